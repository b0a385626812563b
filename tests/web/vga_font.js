// The VGA font straight from its file (a TrueType file whose outlines are the
// ROM's dots), apart from the build's tool and FreeType: a function from a
// Unicode character to its 16 scan lines of 9 dots, bit 8 the leftmost dot and
// bit 0 the ninth column.
'use strict';
const fs = require('fs');

// 16 dots to the em of 1600 units, the baseline 12 dots below the cell's top.
// A dot is set when its centre lies inside the outline (non-zero winding); the
// outlines are straight lines only, so a curve means another font.
const kUnitsPerDot = 100;
const kAscentDots = 12;

function loadVgaFont(file) {
  const b = fs.readFileSync(file);
  const table = {};
  for (let i = 0, n = b.readUInt16BE(4); i < n; i++) {
    const entry = 12 + 16 * i;
    table[b.toString('latin1', entry, entry + 4)] = b.readUInt32BE(entry + 8);
  }
  for (const tag of ['head', 'cmap', 'loca', 'glyf']) {
    if (table[tag] === undefined) throw new Error(`${file} has no ${tag} table`);
  }
  if (b.readUInt16BE(table.head + 18) !== 16 * kUnitsPerDot) throw new Error(`${file} is not 16 dots to the em`);
  const longOffsets = b.readInt16BE(table.head + 50) === 1;

  // The Windows Unicode map, format 4.
  let map = null;
  for (let i = 0, n = b.readUInt16BE(table.cmap + 2); i < n; i++) {
    const record = table.cmap + 4 + 8 * i;
    const sub = table.cmap + b.readUInt32BE(record + 4);
    if (b.readUInt16BE(record) === 3 && b.readUInt16BE(record + 2) === 1 && b.readUInt16BE(sub) === 4) map = sub;
  }
  if (map === null) throw new Error(`${file} has no Unicode map`);
  function glyphIndex(ch) {
    const segments = b.readUInt16BE(map + 6) / 2;
    const ends = map + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
    for (let s = 0; s < segments; s++) {
      if (ch > b.readUInt16BE(ends + 2 * s)) continue;
      const start = b.readUInt16BE(starts + 2 * s);
      if (ch < start) return 0;
      const offset = b.readUInt16BE(offsets + 2 * s);
      let glyph = ch;
      if (offset !== 0) {
        glyph = b.readUInt16BE(offsets + 2 * s + offset + 2 * (ch - start));
        if (glyph === 0) return 0;
      }
      return (glyph + b.readUInt16BE(deltas + 2 * s)) & 0xFFFF;
    }
    return 0;
  }

  function outline(glyph) {
    const from = longOffsets ? b.readUInt32BE(table.loca + 4 * glyph) : 2 * b.readUInt16BE(table.loca + 2 * glyph);
    const to = longOffsets ? b.readUInt32BE(table.loca + 4 * glyph + 4) : 2 * b.readUInt16BE(table.loca + 2 * glyph + 2);
    if (to === from) return [];
    const at = table.glyf + from;
    const count = b.readInt16BE(at);
    if (count < 0) throw new Error(`glyph ${glyph} is a composite`);
    const ends = [];
    for (let c = 0; c < count; c++) ends.push(b.readUInt16BE(at + 10 + 2 * c));
    const points = count ? ends[count - 1] + 1 : 0;
    let p = at + 10 + 2 * count;
    p += 2 + b.readUInt16BE(p);
    const flags = [];
    while (flags.length < points) {
      const flag = b[p++];
      flags.push(flag);
      if (flag & 8) for (let r = b[p++]; r > 0; r--) flags.push(flag);
    }
    const xs = [], ys = [];
    for (const [list, shortBit, sameBit] of [[xs, 2, 16], [ys, 4, 32]]) {
      let value = 0;
      for (let i = 0; i < points; i++) {
        if (flags[i] & shortBit) value += (flags[i] & sameBit) ? b[p++] : -b[p++];
        else if (!(flags[i] & sameBit)) { value += b.readInt16BE(p); p += 2; }
        list.push(value);
      }
    }
    const contours = [];
    let first = 0;
    for (const end of ends) {
      const contour = [];
      for (let i = first; i <= end; i++) {
        if (!(flags[i] & 1)) throw new Error(`glyph ${glyph} has a curve`);
        contour.push([xs[i], ys[i]]);
      }
      contours.push(contour);
      first = end + 1;
    }
    return contours;
  }

  function inside(contours, x, y) {
    let winding = 0;
    for (const contour of contours) {
      for (let i = 0; i < contour.length; i++) {
        const [ax, ay] = contour[i], [bx, by] = contour[(i + 1) % contour.length];
        if ((ay <= y) === (by <= y)) continue;
        if (ax + (y - ay) * (bx - ax) / (by - ay) > x) winding += by > ay ? 1 : -1;
      }
    }
    return winding !== 0;
  }

  return (ch) => {
    const glyph = glyphIndex(ch);
    if (glyph === 0) throw new Error(`the font has no glyph for U+${ch.toString(16)}`);
    const contours = outline(glyph);
    const rows = [];
    for (let y = 0; y < 16; y++) {
      let line = 0;
      for (let x = 0; x < 9; x++) {
        if (inside(contours, (x + 0.5) * kUnitsPerDot, (kAscentDots - y - 0.5) * kUnitsPerDot)) line |= 1 << (8 - x);
      }
      rows.push(line);
    }
    return rows;
  };
}

// Whether dot x (0-8) of a scan line is set.
const dotSet = (line, x) => ((line >> (8 - x)) & 1) === 1;

module.exports = { loadVgaFont, dotSet };

// The picture on the screen: the canvas sized in device pixels and placed on
// whole device pixels at every scale factor; the dots even at a size that is
// no whole multiple (every run of dots as long on the screen as its dots
// make it, to within half a pixel); whole multiples only as the player's
// choice, remembered.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

// The canvas's backing size and place, in device pixels, once it is laid out.
async function canvasLayout(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const room = document.getElementById('room').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {
      ratio, width: canvas.width, height: canvas.height, roomWidth: room.width * ratio, roomHeight: room.height * ratio,
      left: box.left * ratio, top: box.top * ratio, shownWidth: box.width * ratio, shownHeight: box.height * ratio,
    };
  });
}

const kDevices = [
  { what: 'a desktop at scale factor 2', context: { viewport: { width: 960, height: 760 }, deviceScaleFactor: 2 } },
  { what: 'a phone-sized page at scale factor 3', context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 } },
  { what: 'a laptop at scale factor 1.25', context: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1.25 } },
];

for (const device of kDevices) {
  test(`${device.what}: the canvas has a pixel for every device pixel it covers, on whole device pixels`, async () => {
    const game = await h.openGame(browser, 'file', { context: device.context });
    await h.waitForGrid(game.page, 'first picture', (rows, cells, status) => status.copies > 0);
    const at = await canvasLayout(game.page);
    assert.strictEqual(at.ratio, device.context.deviceScaleFactor);
    // Layout rounds to 1/64 of a CSS pixel.
    const kLayoutStep = at.ratio / 64;
    assert.ok(Math.abs(at.shownWidth - at.width) <= kLayoutStep, `canvas ${at.width} wide shown over ${at.shownWidth} device pixels`);
    assert.ok(Math.abs(at.shownHeight - at.height) <= kLayoutStep, `canvas ${at.height} high shown over ${at.shownHeight} device pixels`);
    for (const edge of [at.left, at.top]) {
      assert.ok(Math.abs(edge - Math.round(edge)) <= kLayoutStep, `an edge at ${edge} device pixels`);
    }
    // The largest 4:3 that fits, in the device's own pixels.
    const largest = Math.min(at.roomWidth, (at.roomHeight * 4) / 3);
    assert.ok(at.width <= largest + 0.5 && at.width >= largest - 2 * at.ratio, `${at.width} wide where ${largest} fits`);
    assert.ok(Math.abs(at.width * 3 - at.height * 4) <= 4 * at.ratio, `${at.width} x ${at.height} is not 4:3`);
    assert.deepStrictEqual(game.seen.errors, []);
    await game.context.close();
  });
}

// In the page: every run of one colour between black dots, along the dot rows
// and columns where the dots either side are the same (so that nothing but
// the run's own dots blends into it), measured on the screen's canvas by how
// much of its colour it holds. Returns the runs measured and the worst error.
function measureRuns() {
  return window.grumwold.settled().then(({ picture }) => {
    const canvas = document.getElementById('screen');
    const W = canvas.width, H = canvas.height;
    const screen = canvas.getContext('2d').getImageData(0, 0, W, H).data;
    const sx = W / 720, sy = H / 400;
    const dot = (x, y) => (y * 720 + x) * 4;
    const sameDot = (a, b) => picture[a] === picture[b] && picture[a + 1] === picture[b + 1] && picture[a + 2] === picture[b + 2];
    const black = (i) => picture[i] === 0 && picture[i + 1] === 0 && picture[i + 2] === 0;
    const result = { runs: 0, worst: 0, where: '' };
    // along: dots of a line (x, y) for i = 0..n-1; across: the neighbours of a
    // dot off the line; pixelAt: the screen's byte offset of pixel p along the
    // line drawn through the dot line's middle.
    function measure(n, scale, dotAt, sameAcross, pixelAt, pixels, name) {
      let i = 0;
      while (i < n) {
        if (black(dotAt(i))) { i++; continue; }
        let j = i;
        while (j + 1 < n && sameDot(dotAt(j + 1), dotAt(i))) j++;
        const end = j + 1;
        // Two black dots each side and the same dots beside the line all along.
        let clean = i >= 2 && end + 2 <= n;
        for (let k = i - 2; clean && k < end + 2; k++) clean = sameAcross(k);
        for (const k of [i - 1, i - 2, end, end + 1]) if (clean) clean = black(dotAt(k));
        if (clean) {
          const c = dotAt(i);
          const channel = [0, 1, 2].reduce((best, ch) => (picture[c + ch] > picture[c + best] ? ch : best), 0);
          let held = 0;
          for (let p = Math.floor((i - 1) * scale); p < Math.min(pixels, Math.ceil((end + 1) * scale)); p++) {
            held += screen[pixelAt(p) + channel] / picture[c + channel];
          }
          const error = Math.abs(held - (end - i) * scale);
          result.runs++;
          if (error > result.worst) {
            result.worst = error;
            result.where = `${name} ${i}-${end - 1}: ${held.toFixed(2)} pixels for ${((end - i) * scale).toFixed(2)}`;
          }
        }
        i = end;
      }
    }
    for (let y = 1; y < 399; y++) {
      const Y = Math.floor((y + 0.5) * sy);
      measure(720, sx, (x) => dot(x, y), (x) => sameDot(dot(x, y - 1), dot(x, y)) && sameDot(dot(x, y + 1), dot(x, y)),
        (p) => (Y * W + p) * 4, W, `row ${y}, dots`);
    }
    for (let x = 1; x < 719; x++) {
      const X = Math.floor((x + 0.5) * sx);
      measure(400, sy, (y) => dot(x, y), (y) => sameDot(dot(x - 1, y), dot(x, y)) && sameDot(dot(x + 1, y), dot(x, y)),
        (p) => (p * W + X) * 4, H, `column ${x}, dots`);
    }
    return { ...result, width: W, height: H };
  });
}

test('at 1280 x 800 every run of dots is as long on the screen as its dots make it, to within half a pixel', async () => {
  const game = await h.openGame(browser, 'file', { viewport: { width: 1280, height: 800 } });
  await h.toStartScreen(game.page);
  const runs = await game.page.evaluate(measureRuns);
  // Not a whole multiple: the case where nearest sampling alone is uneven.
  assert.ok(runs.width % 720 !== 0 && runs.height % 400 !== 0, `${runs.width} x ${runs.height}`);
  assert.ok(runs.runs > 100, `only ${runs.runs} runs of dots measured`);
  assert.ok(runs.worst <= 0.5, `uneven dots: ${runs.where}`);
  await game.context.close();
});

test('whole multiples only, as the player chooses: every dot the same block of pixels, on black; remembered', async () => {
  const game = await h.openGame(browser, 'file', { viewport: { width: 1600, height: 900 } });
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  const button = game.page.getByRole('button', { name: 'Whole dots' });
  assert.strictEqual(await button.getAttribute('aria-pressed'), 'false');
  await button.click();
  const exact = () => game.page.evaluate(async () => {
    const { picture } = await window.grumwold.settled();
    const canvas = document.getElementById('screen');
    const { width: W, height: H } = canvas;
    if (W % 720 !== 0 || H % 400 !== 0) return `${W} x ${H} is no whole multiple`;
    const kx = W / 720, ky = H / 400;
    const screen = canvas.getContext('2d').getImageData(0, 0, W, H).data;
    for (let Y = 0; Y < H; Y++) {
      for (let X = 0; X < W; X++) {
        const s = (Y * W + X) * 4, d = (Math.floor(Y / ky) * 720 + Math.floor(X / kx)) * 4;
        for (let c = 0; c < 3; c++) if (screen[s + c] !== picture[d + c]) return `pixel (${X}, ${Y}) is not its dot`;
      }
    }
    return `${kx} x ${ky}`;
  });
  // 1600 x 872 above the line: twice as wide and twice as high is the
  // largest that fits near 4:3.
  assert.strictEqual(await exact(), '2 x 2');
  assert.strictEqual(await button.getAttribute('aria-pressed'), 'true');
  assert.strictEqual(await game.page.evaluate(() => document.activeElement.id), 'screen', 'the keys stay with the game');
  await game.page.reload();
  await h.waitForGrid(game.page, 'speed menu again', h.showsText('Please Select:'));
  assert.strictEqual(await exact(), '2 x 2', 'the choice is remembered');
  await button.click();
  const back = await canvasLayout(game.page);
  assert.ok(back.width % 720 !== 0, 'sharp scaling again at the full size');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

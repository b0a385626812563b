// The page shows the PC's own screen: the speed menu's "8086" in the VGA's
// glyphs (the zero with its dot, read from the font file) and, at the
// multiplier prompt, the cursor on the VGA BIOS's scan lines 13 and 14 of its
// cell, in the colour in force.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');
const { loadVgaFont, dotSet } = require('./vga_font');

const glyphOf = loadVgaFont(process.env.GRUMWOLD_VGA_FONT || '/usr/share/fonts/pc/Px_IBM_VGA9.ttf');
const kWidth = 720;
const kWhite = [255, 255, 255], kBlack = [0, 0, 0];

async function picture(page) {
  return page.evaluate(() => Array.from(window.grumwold.picture()));
}
const dot = (pixels, x, y) => Array.from(pixels.slice((y * kWidth + x) * 4, (y * kWidth + x) * 4 + 3));

// Whether the cell at (row, col), from 1, shows `lines` (16 scan lines of 9 dots) in `ink`.
function cellShows(pixels, row, col, lines, ink) {
  for (let y = 0; y < 16; y++) {
    for (let x = 0; x < 9; x++) {
      const want = dotSet(lines[y], x) ? ink : kBlack;
      if (dot(pixels, (col - 1) * 9 + x, (row - 1) * 16 + y).some((v, i) => v !== want[i])) return false;
    }
  }
  return true;
}

// Polls the renderer's picture in the page until `shows` holds.
async function waitForPicture(page, what, shows, deadlineMs = 30000) {
  const until = performance.now() + deadlineMs;
  for (;;) {
    if (shows(await picture(page))) return;
    if (performance.now() > until) assert.fail(`the picture never showed ${what}`);
    await page.waitForTimeout(20);
  }
}

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

test('the speed menu shows the VGA\'s zero and the prompt the VGA\'s cursor', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('1. 8086/8088/186'));
  // "1. 8086/8088/186" from column 18 of row 12, in white: the zero is column 22.
  const text = '8086';
  await waitForPicture(game.page, '"8086" in the font file\'s glyphs', (pixels) =>
    [...text].every((ch, i) => cellShows(pixels, 12, 21 + i, glyphOf(ch.codePointAt(0)), kWhite)));

  await game.page.keyboard.press('3');
  const prompt = 'Enter multiplier (1=286/386): ';
  await h.waitForGrid(game.page, 'multiplier prompt', h.showsText(prompt));
  const underline = Array.from({ length: 16 }, (_, y) => (y === 13 || y === 14 ? 0x1FF : 0));
  await waitForPicture(game.page, 'the cursor on scan lines 13 and 14', (pixels) =>
    cellShows(pixels, 16, prompt.length + 1, underline, kWhite));

  await game.context.close();
});

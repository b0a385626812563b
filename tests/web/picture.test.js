// The picture in the page: the canvas shows exactly the game's picture of the
// grid at the canvas's size (the renderer's dots laid onto its pixels, as the
// native tests of the scaling check), and the renderer's dots are the font
// file's own in the PC's colours.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

const { loadVgaFont, dotSet } = require('./vga_font');

const fontFile = process.env.GRUMWOLD_VGA_FONT || '/usr/share/fonts/pc/Px_IBM_VGA9.ttf';
const glyphOf = loadVgaFont(fontFile);
// The code page 437 codes the tests draw, as the Unicode characters they stand
// for: ASCII is itself, and the block and lines are the code page's.
const kUnicodeOf = { 196: 0x2500, 205: 0x2550, 219: 0x2588 };
const glyph = (code) => glyphOf(code < 128 ? code : kUnicodeOf[code]);

// The VGA's sixteen text colours.
const kPalette = ['000000', '0000AA', '00AA00', '00AAAA', 'AA0000', 'AA00AA', 'AA5500', 'AAAAAA',
  '555555', '5555FF', '55FF55', '55FFFF', 'FF5555', 'FF55FF', 'FFFF55', 'FFFFFF']
  .map((hex) => [0, 2, 4].map((i) => parseInt(hex.substr(i, 2), 16)));

const kWidth = 720;
const dot = (pixels, x, y) => Array.from(pixels.slice((y * kWidth + x) * 4, (y * kWidth + x) * 4 + 3));

// Every dot of the cell at (row, col), counted from 1, against the font's
// glyph in the colour, all nine columns; the ninth is the VGA's: the eighth
// again for the line-drawing codes 192-223, blank for every other.
function checkCell(pixels, row, col, code, colour, what) {
  const lines = glyph(code);
  const lit = kPalette[colour & 15], dark = kPalette[0];
  for (let y = 0; y < 16; y++) {
    assert.strictEqual(dotSet(lines[y], 8), code >= 192 && code <= 223 && dotSet(lines[y], 7),
      `${what}: code ${code}, the ninth column of scan line ${y} in the font file`);
    for (let x = 0; x < 9; x++) {
      assert.deepStrictEqual(dot(pixels, (col - 1) * 9 + x, (row - 1) * 16 + y), dotSet(lines[y], x) ? lit : dark,
        `${what}: code ${code} colour ${colour}, dot (${x}, ${y}) of the cell`);
    }
  }
}

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

// The canvas against the game's picture, with the renderer's dots, read at
// one moment, once the canvas has every change the game made.
async function canvasAndPicture(page) {
  return page.evaluate(() => window.grumwold.settled());
}

// The same once the game's picture is of its grid: a change to the grid is
// shown only when its time has come, so the grid read may be a moment ahead
// of every picture. With the cursor hidden, the grid drawn apart by the
// renderer is then the game's own picture, dot for dot.
async function canvasAndPictureOfGrid(page, deadlineMs = 30000) {
  const until = performance.now() + deadlineMs;
  for (;;) {
    const look = await page.evaluate(async () => {
      const settled = await window.grumwold.settled();
      const drawn = window.grumwold.render(settled.cells);
      return drawn.every((byte, i) => byte === settled.picture[i]) ? settled : null;
    });
    if (look) return look;
    if (performance.now() > until) assert.fail(`the game's picture was not of its grid within ${deadlineMs} ms`);
    await page.waitForTimeout(20);
  }
}

function canvasShowsThePicture(settled, what) {
  assert.strictEqual(settled.canvasDiffers, null, `${what}: the canvas differs from the game's picture`);
}

test('the canvas shows the renderer\'s picture, cell for cell the font\'s dots', async () => {
  const game = await h.openGame(browser, 'file');
  await h.toStartScreen(game.page);
  const still = await canvasAndPictureOfGrid(game.page);
  canvasShowsThePicture(still, 'start screen');

  // Cells the start screen is known to hold: the P of "Press SPACE to start" in
  // yellow, a solid block of the logo, the banner's double line (whose ninth
  // column repeats the eighth), and a blank.
  const cellAt = (row, col) => still.cells[row - 1][col - 1];
  assert.deepStrictEqual(cellAt(14, 30), ['P'.charCodeAt(0), 14]);
  checkCell(still.picture, 14, 30, 'P'.charCodeAt(0), 14, 'a letter');
  let block = null, line = null;
  still.cells.forEach((row, r) => row.forEach(([code, colour], c) => {
    if (code === 219 && !block) block = [r + 1, c + 1, colour];
    if (code === 205 && !line) line = [r + 1, c + 1, colour];
  }));
  assert.ok(block && line, 'the start screen has a solid block and a double line');
  checkCell(still.picture, block[0], block[1], 219, block[2], 'the solid block');
  checkCell(still.picture, line[0], line[1], 205, line[2], 'a line-drawing character');
  checkCell(still.picture, 16, 1, 32, cellAt(16, 1)[1], 'a blank');

  // In play the picture changes every frame; the canvas follows it exactly.
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level 1', (rows, cells) => cells[3].some(([code, colour]) => code === 88 && colour === 13));
  for (let i = 0; i < 5; i++) {
    const moving = await canvasAndPicture(game.page);
    canvasShowsThePicture(moving, `level 1, look ${i + 1}`);
    await game.page.waitForTimeout(97);
  }
  await game.context.close();
});

// Level 1 from the start screen, the hero on row 4.
const { heroColumn } = h;
const intoLevel1 = async (page) => heroColumn((await h.intoLevel1(page)).cells);

test('in level 1 a frame of the game is one wake-up of the page, its picture on the canvas in that wake-up', async () => {
  const game = await h.openGame(browser, 'file', { initScript: h.countWakeUps });
  const first = await intoLevel1(game.page);
  // The level stands still a moment as it begins; it is measured running.
  await h.waitForGrid(game.page, 'the hero running', (rows, cells) => heroColumn(cells) >= first + 2);
  // At each of the game's sleeps (the end of its turn): whether the turn
  // showed something, and whether the canvas had it by the time the game slept.
  const seen = await game.page.evaluate(async () => {
    const { status } = window.grumwold, sleep = Module.page.sleep, turns = [];
    let shows = status.shows, copies = status.copies;
    Module.page.sleep = (ms) => {
      const asleep = sleep(ms);
      turns.push({ showed: status.shows > shows, copied: status.copies > copies, hero: window.grumwold.grid()[3].findIndex(([code, colour]) => code === 88 && colour === 13) + 1 });
      shows = status.shows;
      copies = status.copies;
      return asleep;
    };
    const woken = { ...window.pageWakeUps };
    await new Promise((resolve) => setTimeout(resolve, 2000));
    Module.page.sleep = sleep;
    return { turns, woken: Object.fromEntries(Object.entries(window.pageWakeUps).map(([kind, n]) => [kind, n - woken[kind]])) };
  });
  const drawn = seen.turns.filter((turn) => turn.showed);
  assert.ok(drawn.length >= 20, `the game drew in only ${drawn.length} turns in 2 s of level 1`);
  assert.deepStrictEqual(drawn.filter((turn) => !turn.copied), [], 'turns whose picture was not on the canvas as the game slept');
  // The hero steps a column a frame; the page's timer wakes for each (and
  // once for this test's own two seconds), and no animation frame besides. A
  // turn a loaded machine gives while the game is behind comes by a message.
  const heroes = seen.turns.map((turn) => turn.hero).filter((column) => column > 0);
  const steps = heroes.slice(1).filter((column, i) => column !== heroes[i]).length;
  assert.ok(steps >= 20, `the hero stepped only ${steps} times in 2 s of level 1`);
  assert.strictEqual(seen.woken.frames, 0, 'animation frames the page woke for');
  assert.ok(seen.woken.timers <= 1.1 * steps + 1, `${seen.woken.timers} timers woke the page for ${steps} frames of the game`);
  await game.context.close();
});

test('a page that is given no animation frames plays and shows every picture', async () => {
  // A browser may hold back a page's animation frames (a page behind others, a
  // screen that is off) while it still runs its timers.
  const game = await h.openGame(browser, 'file', { initScript: () => { window.requestAnimationFrame = () => 0; } });
  const settledWithin = (deadlineMs, what) => Promise.race([
    canvasAndPictureOfGrid(game.page, deadlineMs),
    new Promise((resolve, reject) => setTimeout(() => reject(new Error(`the canvas never had the picture of ${what}`)), deadlineMs + 1000)),
  ]);
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  const menu = await settledWithin(5000, 'the speed menu');
  canvasShowsThePicture(menu, 'speed menu');
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  await game.page.keyboard.press('n');
  await game.page.keyboard.press('Enter');
  await h.waitForGrid(game.page, 'start screen', h.showsText('Press SPACE to start'), 40000);
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await game.page.keyboard.press('Space');
  const first = await h.waitForGrid(game.page, 'level 1', (rows, cells) => heroColumn(cells) > 0);
  await h.waitForGrid(game.page, 'the hero running', (rows, cells) => heroColumn(cells) >= heroColumn(first.cells) + 5);
  for (let i = 0; i < 3; i++) {
    const moving = await Promise.race([game.page.evaluate(() => window.grumwold.settled()),
      new Promise((resolve, reject) => setTimeout(() => reject(new Error('the canvas never had level 1\'s picture')), 5000))]);
    canvasShowsThePicture(moving, `level 1, look ${i + 1}`);
    await game.page.waitForTimeout(97);
  }
  await game.context.close();
});

test('the renderer in the page draws the sixteen colours and the cursor', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'the game running', (rows, cells, status) => status.state === 'running');
  const cells = Array.from({ length: 25 }, () => Array.from({ length: 80 }, () => [32, 7]));
  for (let colour = 0; colour < 16; colour++) {
    cells[0][colour] = [219, colour];
    cells[1][colour] = ['A'.charCodeAt(0), colour];
    cells[2][colour] = [196, colour];  // a single line: its ninth column repeats the eighth
    cells[3][colour] = ['g'.charCodeAt(0), colour | 0x10];  // only the low four bits are the colour
  }
  const pixels = await game.page.evaluate((grid) => Array.from(window.grumwold.render(grid)), cells);
  for (let colour = 0; colour < 16; colour++) {
    checkCell(pixels, 1, colour + 1, 219, colour, 'solid block');
    checkCell(pixels, 2, colour + 1, 65, colour, 'letter');
    checkCell(pixels, 3, colour + 1, 196, colour, 'line');
    checkCell(pixels, 4, colour + 1, 103, colour, 'letter with a high colour bit');
  }
  checkCell(pixels, 10, 40, 32, 7, 'blank');

  // The cursor on a blank cell, on the VGA BIOS's scan lines of 80 x 25 text
  // mode: the underline on lines 13 and 14, the insert mode's half block on the
  // lower half, 8 to 15.
  for (const [block, first, last] of [[false, 13, 14], [true, 8, 15]]) {
    const drawn = await game.page.evaluate(([grid, b]) => Array.from(window.grumwold.render(grid, { row: 10, col: 40, shown: true, block: b })), [cells, block]);
    for (let y = 0; y < 16; y++) {
      const lit = dot(drawn, 39 * 9 + 3, 9 * 16 + y).some((v) => v !== 0);
      assert.strictEqual(lit, y >= first && y <= last, `${block ? 'half block' : 'underline'} cursor, scan line ${y}`);
    }
  }
  await game.context.close();
});

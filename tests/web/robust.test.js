// What a player in a browser may do to the page: storms of keys, the window
// resized, the focus and the page lost and given back over and over, sound
// refused, a fault; the game plays on (or says in one line that it stopped).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

const heroColumn = (cells) => cells[3].findIndex(([code, colour]) => code === 88 && colour === 13) + 1;

async function intoLevel1(game) {
  await h.toStartScreen(game.page);
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await game.page.keyboard.press('Space');
  return h.waitForGrid(game.page, 'hero on row 4', (rows, cells) => heroColumn(cells) > 0);
}

// The canvas holds the game's picture at its size.
async function canvasIsPicture(page) {
  return page.evaluate(async () => (await window.grumwold.settled()).canvasDiffers === null);
}

const kVisibilityHooks = () => {
  window.testHidden = false;
  Object.defineProperty(Document.prototype, 'hidden', { get: () => window.testHidden, configurable: true });
  Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (window.testHidden ? 'hidden' : 'visible'), configurable: true });
  window.setTestHidden = (hidden) => { window.testHidden = hidden; document.dispatchEvent(new Event('visibilitychange')); };
};

test('storms of keys, resizes, focus and visibility changes: the game plays on', async () => {
  const game = await h.openGame(browser, 'file', { initScript: kVisibilityHooks });
  const start = await intoLevel1(game);
  const from = heroColumn(start.cells);

  // Hundreds of keys the level does not take, as fast as they come, some held
  // down (repeats); the queue drops what it cannot hold.
  for (let i = 0; i < 300; i++) await game.page.keyboard.press(i % 2 ? 'ArrowUp' : 'q');
  await game.page.keyboard.down('x');
  for (let i = 0; i < 50; i++) await game.page.keyboard.down('x');  // auto-repeat
  await game.page.keyboard.up('x');

  // The window resized, focus lost and regained, the page hidden and shown.
  for (const [width, height] of [[320, 240], [1600, 500], [500, 1200], [961, 721], [100, 60], [960, 760]]) {
    await game.page.setViewportSize({ width, height });
    await game.page.evaluate(() => { window.dispatchEvent(new Event('blur')); window.dispatchEvent(new Event('focus')); });
    await game.page.evaluate(() => { window.setTestHidden(true); window.setTestHidden(false); });
  }
  const later = await h.waitForGrid(game.page, 'hero running on', (rows, cells) => heroColumn(cells) >= from + 5 || heroColumn(cells) === 0);
  assert.ok(later.status.state === 'running');
  assert.ok(await canvasIsPicture(game.page), 'the canvas shows the game\'s picture');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

// The module's calls are on the page before the module is: keys pressed while
// it loads are the browser's, and the run starts as if none had come.
test('keys pressed while the page loads: the run starts all the same', async () => {
  for (let attempt = 0; attempt < 3; attempt++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto('file://' + require('node:path').join(h.buildDir, 'grumwold.html'), { waitUntil: 'commit' });
    for (let k = 0; k < 40; k++) {
      await page.keyboard.press('x').catch(() => {});
      await page.waitForTimeout(5);
    }
    await h.waitForGrid(page, 'speed menu', h.showsText('Please Select:'));
    assert.strictEqual(await page.evaluate(() => window.grumwold.status.state), 'running');
    assert.deepStrictEqual(errors, []);
    await context.close();
  }
});

test('the screen keeps 4:3 at the largest size that fits, above the line', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'first picture', (rows, cells, status) => status.shows > 0);
  for (const [width, height] of [[960, 760], [1600, 500], [500, 1200], [800, 632], [333, 777]]) {
    await game.page.setViewportSize({ width, height });
    // What is wrong with the layout at this size, or '' once it is right.
    const wrong = () => game.page.evaluate(([pageWidth]) => {
      const canvas = document.getElementById('screen').getBoundingClientRect();
      const bar = document.getElementById('bar').getBoundingClientRect();
      if (Math.abs(canvas.width * 3 - canvas.height * 4) > 4) return `${canvas.width} x ${canvas.height} is not 4:3`;
      if (canvas.left < 0 || canvas.right > pageWidth + 0.5) return 'the screen is wider than the page';
      if (canvas.top < 0 || canvas.bottom > bar.top + 0.5) return 'the screen runs into the line';
      // The largest that fits: as wide as the page or as high as the room above the line.
      if (pageWidth - canvas.width > 2 && bar.top - canvas.height > 2) return `${canvas.width} x ${canvas.height} is not the largest`;
      return '';
    }, [width]);
    const until = performance.now() + 30000;
    let problem = await wrong();
    while (problem && performance.now() < until) {
      await game.page.waitForTimeout(20);
      problem = await wrong();
    }
    assert.strictEqual(problem, '', `${width} x ${height}`);
  }
  await game.context.close();
});

test('sound refused by the browser: the tune\'s time passes in silence and the game goes on', async () => {
  const game = await h.openGame(browser, 'file', {
    initScript: () => {
      window.AudioContext = function Refused() { throw new Error('NotAllowedError: audio refused'); };
      window.webkitAudioContext = window.AudioContext;
    },
  });
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  await game.page.keyboard.press('y');
  await game.page.keyboard.press('Enter');
  await h.waitForGrid(game.page, 'start screen after the silent tune', h.showsText('Press SPACE to start'), 40000);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('a fault shows one line on the page and leaves the last picture', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  // The page's canvas fails from now on.
  await game.page.evaluate(() => { Module.page.show = () => { throw new Error('the canvas went away'); }; });
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'the fault shown', (rows, cells, status) => status.state === 'fault');
  const line = await game.page.textContent('#line');
  assert.match(line, /^The game stopped: .*the canvas went away.* Play again$/);
  assert.ok(!line.includes('\n'));
  const lit = await game.page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.some((byte, i) => i % 4 !== 3 && byte !== 0);
  });
  assert.ok(lit, 'the last picture stays on the canvas');
  await game.context.close();
});

test('at the end of a run the line offers another, which starts from the title', async () => {
  const game = await h.openGame(browser, 'file');
  await h.toTheBreak(game.page);
  await game.page.keyboard.press('Enter');
  await h.waitForGrid(game.page, 'end of the run', (rows, cells, status) => status.state === 'ended');
  // The page reloads: the new run is looked for once it has loaded, not in
  // the page going away, whose reads would fail as it goes.
  const reloaded = game.page.waitForEvent('load');
  await game.page.click('#line a');
  await reloaded;
  await h.waitForGrid(game.page, 'a new run', (rows, cells, status) => status.state === 'running' && !rows.some((row) => row.includes('*Break*')));
  await h.waitForGrid(game.page, 'the menu of the new run', h.showsText('Please Select:'));
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('the keys the game takes lose their default action; the browser keeps its own', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  // Registered after the page's own listener, so it sees what that one did.
  await game.page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => window.keysSeen.push([e.key, e.defaultPrevented]));
  });
  const cases = [
    ['Space', ' ', true], ['Tab', 'Tab', true], ['ArrowDown', 'ArrowDown', true], ['PageDown', 'PageDown', true],
    ['Backspace', 'Backspace', true], ['Control+c', 'c', true], ['F1', 'F1', true], ['Alt+ArrowLeft', 'ArrowLeft', true],
    ['F12', 'F12', false], ['Control+l', 'l', false], ['Meta+a', 'a', false],
  ];
  for (const [press, key, prevented] of cases) {
    await game.page.evaluate(() => { window.keysSeen.length = 0; });
    await game.page.keyboard.press(press);
    const seen = await game.page.evaluate(() => window.keysSeen);
    const event = seen.find(([k]) => k === key);
    assert.ok(event, `${press}: no keydown seen`);
    assert.strictEqual(event[1], prevented, `${press}: default action ${prevented ? 'kept' : 'prevented'}`);
  }
  const scrolled = await game.page.evaluate(() => [window.scrollX, window.scrollY, document.activeElement.id]);
  assert.deepStrictEqual(scrolled, [0, 0, 'screen'], 'the page did not scroll and the screen kept the focus');
  await game.context.close();
});

test('F11 and the button under the screen go full screen and back, the keys staying with the game', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  const fullScreen = async (want) => {
    const until = performance.now() + 30000;
    while ((await game.page.evaluate(() => !!document.fullscreenElement)) !== want) {
      if (performance.now() > until) throw new Error(`full screen is not ${want ? 'on' : 'off'} within 30 s`);
      await game.page.waitForTimeout(20);
    }
  };
  await game.page.keyboard.press('F11');
  await fullScreen(true);
  await game.page.keyboard.press('F11');
  await fullScreen(false);
  await game.page.click('#full');
  await fullScreen(true);
  assert.strictEqual(await game.page.evaluate(() => document.activeElement.id), 'screen');
  // Keys still reach the game, full screen or not.
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  await game.page.click('#full');
  await fullScreen(false);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

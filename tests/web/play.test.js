// The game played in the page, from the disk and from a web server: the title,
// the prompts, the start screen, level 1, the password to level 2, the break at
// a prompt, a hidden page; no request leaves the page's own files and the
// browser's console stays free of errors.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser, server;
test.before(async () => {
  browser = await h.launch();
  server = await h.serve();
});
test.after(async () => {
  await browser.close();
  await server.close();
});

// The hero's column on row 4 of level 1 (a light magenta X), or 0. On its own,
// for the page to run too: rows are counted from 1 on the screen.
const { heroColumn } = h;

// What must hold of every page at its end: only its own files were asked for
// and nothing went to the console as an error.
function checkClean(game, where) {
  const own = where === 'file' ? game.url : server.url;
  const foreign = game.seen.requests.filter((url) => !url.startsWith(own) && !url.startsWith(where === 'file' ? 'file://' + h.buildDir : own));
  assert.deepStrictEqual(foreign, [], 'requests that left the page\'s own files');
  assert.deepStrictEqual(game.seen.errors, [], 'errors in the browser\'s console');
}

for (const where of ['file', 'http']) {
  const at = () => (where === 'file' ? 'file' : server.url);

  test(`${where}: the title's first picture, then the menu`, async () => {
    const game = await h.openGame(browser, at());
    // The first picture is the maker's line at the bottom of the screen, the
    // menu comes after the logo has risen into place.
    await h.waitForGrid(game.page, 'first title picture', (rows, cells, status) => status.shows > 0);
    assert.ok(await h.canvasLit(game.page) > 0, 'the first picture shows something');
    await h.waitForGrid(game.page, 'menu', h.showsText('Please Select:'), 20000);
    // Only the served page has a manifest and a service worker.
    const offline = await game.page.evaluate(() => [!!document.querySelector('link[rel="manifest"]'),
      !!(navigator.serviceWorker && navigator.serviceWorker.controller)]);
    assert.strictEqual(offline[0], where === 'http');
    if (where === 'file') assert.strictEqual(offline[1], false);
    checkClean(game, where);
    await game.context.close();
  });

  test(`${where}: keys through the prompts to the start screen and into level 1, the hero running on row 4`, async () => {
    const game = await h.openGame(browser, at());
    await h.toStartScreen(game.page);
    await game.page.keyboard.press('Space');
    await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
    await game.page.keyboard.press('Space');
    const first = await h.waitForGrid(game.page, 'hero on row 4', (rows, cells) => heroColumn(cells) > 0);
    const from = heroColumn(first.cells);
    const later = await h.waitForGrid(game.page, 'hero moving on row 4',
      (rows, cells) => heroColumn(cells) >= from + 3);
    assert.ok(heroColumn(later.cells) > from);
    checkClean(game, where);
    await game.context.close();
  });
}

test('the password path to level 2', async () => {
  const game = await h.openGame(browser, 'file');
  await h.toStartScreen(game.page);
  await h.passwordToLevel2(game.page, 'Glop');
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-2 card', h.showsText('LEVEL 2: THE SEWERS'));
  checkClean(game, 'file');
  await game.context.close();
});

test('Ctrl+Pause at a prompt shows *Break* and ends the run', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  await h.type(game.page, 'ab');
  await game.page.keyboard.press('ArrowLeft');
  await game.page.keyboard.press('Control+Pause');
  // At the editing position: over the "b".
  await h.waitForGrid(game.page, '*Break*', h.showsText('a*Break*'));
  await h.waitForGrid(game.page, 'the last prompt', h.showsText('Hit any key to return to system'));
  await game.page.keyboard.press('x');
  const end = await h.waitForGrid(game.page, 'end of the run', (rows, cells, status) => status.state === 'ended');
  assert.ok(end.rows.some((row) => row.includes('*Break*')), 'the last picture stays');
  const line = await game.page.textContent('#line');
  assert.match(line, /Play again/);
  checkClean(game, 'file');
  await game.context.close();
});

test('a hidden page stands still and goes on where it was when shown', async () => {
  // The page is hidden and shown as the browser would: document.hidden and the
  // visibilitychange event.
  const game = await h.openGame(browser, 'file', {
    initScript: () => {
      window.testHidden = false;
      Object.defineProperty(Document.prototype, 'hidden', { get: () => window.testHidden, configurable: true });
      Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (window.testHidden ? 'hidden' : 'visible'), configurable: true });
      window.setTestHidden = (hidden) => { window.testHidden = hidden; document.dispatchEvent(new Event('visibilitychange')); };
    },
  });
  await h.toStartScreen(game.page);
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'hero on row 4', (rows, cells) => heroColumn(cells) >= 3);
  await game.page.evaluate(() => window.setTestHidden(true));
  const hidden = heroColumn((await h.waitForGrid(game.page, 'hero', () => true)).cells);
  const showsBefore = await game.page.evaluate(() => window.grumwold.status.shows);
  // Hidden for as long as the hero takes for many steps when shown.
  const started = performance.now();
  while (performance.now() - started < 1500) {
    const now = heroColumn((await h.waitForGrid(game.page, 'hero', () => true)).cells);
    assert.strictEqual(now, hidden, 'the hero moved while the page was hidden');
    await game.page.waitForTimeout(100);
  }
  assert.strictEqual(await game.page.evaluate(() => window.grumwold.status.shows), showsBefore, 'nothing drawn while hidden');
  const heroAtWaits = await h.recordAtEveryWait(game.page, heroColumn);
  await game.page.evaluate(() => window.setTestHidden(false));
  const after = await heroAtWaits('hero moving again', (column) => column !== hidden);
  // On from where it was: one step further, not the steps of the hidden time.
  assert.ok(Math.abs(after - hidden) <= 2, `hero jumped from ${hidden} to ${after}`);
  checkClean(game, 'file');
  await game.context.close();
});

test('the VUB.TXT link under the picture shows the instructions over a game that stands still, and it goes on where it stood', async () => {
  const game = await h.openGame(browser, 'file');
  await h.toStartScreen(game.page);
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'hero on row 4', (rows, cells) => heroColumn(cells) >= 3);
  await game.page.getByRole('link', { name: 'VUB.TXT' }).click();
  const dialog = game.page.getByRole('dialog');
  await dialog.waitFor({ state: 'visible' });
  // The file itself, as the tree holds it.
  const text = await dialog.locator('pre').textContent();
  const file = require('fs').readFileSync(require('path').join(__dirname, '..', '..', 'VUB.TXT'), 'utf8');
  assert.strictEqual(text, file.replace(/\n+$/, ''));
  const stood = heroColumn((await h.waitForGrid(game.page, 'hero', () => true)).cells);
  const showsBefore = await game.page.evaluate(() => window.grumwold.status.shows);
  // The keys are the text's (scrolling it), not the game's.
  await game.page.keyboard.press('PageDown');
  await game.page.keyboard.press('Space');
  const started = performance.now();
  while (performance.now() - started < 1500) {
    assert.strictEqual(heroColumn((await h.waitForGrid(game.page, 'hero', () => true)).cells), stood, 'the hero moved under the instructions');
    await game.page.waitForTimeout(100);
  }
  assert.strictEqual(await game.page.evaluate(() => window.grumwold.status.shows), showsBefore, 'nothing drawn meanwhile');
  const heroAtWaits = await h.recordAtEveryWait(game.page, heroColumn);
  await game.page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'hidden' });
  // The keys are the game's again. A dialog is hidden at once and hands the
  // focus back to the link, but its close event, which gives the focus to the
  // screen, comes in a task of its own: waited for, not read once.
  await game.page.waitForFunction(() => document.activeElement.id === 'screen', null, { timeout: 30000 });
  const after = await heroAtWaits('hero moving again', (column) => column !== stood);
  assert.ok(Math.abs(after - stood) <= 2, `hero jumped from ${stood} to ${after}`);
  checkClean(game, 'file');
  await game.context.close();
});

// The width and height of a PNG file, from its header.
function pngSize(file) {
  const bytes = require('fs').readFileSync(file);
  assert.strictEqual(bytes.toString('latin1', 1, 4), 'PNG', `${file} is a PNG`);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('http: the served page has a web app manifest with its icons, and once visited it loads and plays offline', async () => {
  const game = await h.openGame(browser, server.url);
  await h.waitForGrid(game.page, 'menu', h.showsText('Please Select:'), 20000);
  const manifest = await game.page.evaluate(async () => (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
  assert.strictEqual(manifest.name, 'Grumwold');
  assert.strictEqual(manifest.display, 'standalone');
  assert.strictEqual(manifest.background_color, '#000000');
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `an icon of ${size} px`);
    assert.deepStrictEqual(pngSize(require('path').join(h.buildDir, icon.src)), [size, size]);
  }
  // The service worker in charge, its files kept; then no network at all.
  await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await game.context.setOffline(true);
  await game.page.reload();
  await h.waitForGrid(game.page, 'menu, offline', h.showsText('Please Select:'), 20000);
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question, offline', h.showsText('Sound (Y/N)'));
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

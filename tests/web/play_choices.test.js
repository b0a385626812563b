// The player's choices on the page: the Keys dialog listens for the key to
// choose, refuses the browser's own keys, the game's own and a key for both
// moves, and the page remembers what was chosen; a jump key chosen jumps and
// SPACE then does nothing in play. Slow motion by its buttons and by F7 and
// F8, for a run that is played and not for a replay, asked for as fast as
// the buttons can be clicked without the game stopping.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

// The hero's row in level 1 (a light magenta X), or 0. On its own, for the
// page to run too.
const heroRow = (cells) => cells.findIndex((row) => row.some(([code, colour]) => code === 88 && colour === 13)) + 1;

const said = (page) => page.locator('#keys-said').textContent();

// Presses `key` for the Keys dialog's button `move` ('jump' or 'stand', how:
// 'choose' or 'add') and returns what the dialog then says.
async function chooseKey(page, move, how, key) {
  await page.locator(`#keys button[data-move="${move}"][data-how="${how}"]`).click();
  assert.match(await said(page), new RegExp(`^Press the key for ${move}`));
  await page.keyboard.press(key);
  return said(page);
}

test('a jump key chosen in the Keys dialog jumps, SPACE does nothing in play, and the page remembers it', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.locator('#keys-open').click();
  assert.ok(await game.page.locator('#keys').isVisible());
  assert.strictEqual(await game.page.locator('#jump-keys').textContent(), 'space, pad-a');

  // Keys refused, each in one line, and nothing changed by them.
  const refused = [
    ['jump', 'F12', /^Not taken: F12 is the browser's own key\.$/],
    ['jump', 'Control+w', /^Not taken: Ctrl\+W is the browser's own key\.$/],
    ['jump', 'F5', /^Not taken: F5 is the browser's own key\.$/],
    ['jump', 'p', /^Not taken: p is the start screen's key for the password\.$/],
    ['jump', '2', /^Not taken: 2 is the speed menu's own key\.$/],
    ['jump', 'F7', /^Not taken: f7 is slow motion's key\.$/],
    ['jump', 's', /^Not taken: s is chosen for both jump and stand\.$/],
  ];
  for (const [move, key, says] of refused) {
    assert.match(await chooseKey(game.page, move, 'choose', key), says, key);
  }
  assert.strictEqual(await game.page.locator('#jump-keys').textContent(), 'space, pad-a');
  assert.strictEqual(game.page.url(), game.url, 'the page was not reloaded');

  assert.strictEqual(await chooseKey(game.page, 'jump', 'choose', 'j'), 'Jump is now j.');
  assert.strictEqual(await chooseKey(game.page, 'stand', 'add', 'k'), 'Stand is now s, pad-x, k.');
  assert.match(await chooseKey(game.page, 'stand', 'add', 'j'), /^Not taken: j is chosen for both jump and stand\.$/);
  // Esc while listening leaves the keys, and the dialog, as they were.
  await game.page.locator('#keys button[data-move="jump"][data-how="add"]').click();
  await game.page.keyboard.press('Escape');
  assert.strictEqual(await said(game.page), 'Left as it was.');
  assert.ok(await game.page.locator('#keys').isVisible());
  await game.page.keyboard.press('Escape');
  assert.strictEqual(await game.page.locator('#keys').isVisible(), false);

  // The prompts take every key as it is; the start screen hears j as SPACE
  // and not SPACE itself.
  await h.toStartScreen(game.page);
  const screens = await h.recordAtEveryWait(game.page, (cells) => cells.map((row) => String.fromCharCode(...row.map(([code]) => code))).join('\n'));
  await game.page.keyboard.press('Space');
  await game.page.waitForTimeout(700);
  await screens('the start screen after SPACE', (text) => text.includes('Press SPACE to start'));
  const afterSpace = await game.page.evaluate(() => window.grumwoldSeen.slice(-1)[0] || '');
  assert.ok(!afterSpace.includes('BOING CITY'), 'SPACE started level 1');
  assert.ok((await h.waitForGrid(game.page, 'start screen', h.showsText('Press SPACE to start'))).rows);
  await game.page.keyboard.press('j');
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await game.page.keyboard.press('j');
  await h.waitForGrid(game.page, 'hero on row 4', (rows, cells) => heroRow(cells) === 4);

  // SPACE in play: the hero stays on his row for a second of frames.
  const rowsAfterSpace = await h.recordAtEveryWait(game.page, heroRow);
  await game.page.keyboard.press('Space');
  const seen = await game.page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(window.grumwoldSeen.slice()), 1000)));
  assert.ok(seen.length > 10, 'the game ran meanwhile');
  assert.ok(seen.every((row) => row === 4 || row === 0), `the hero left row 4 after SPACE: ${JSON.stringify(seen)}`);
  // j jumps.
  await game.page.keyboard.press('j');
  await rowsAfterSpace('the hero jumping after j', (row) => row > 0 && row < 4);

  // Remembered for the next visit.
  const again = await game.context.newPage();
  await again.goto(game.url);
  await h.waitForGrid(again, 'speed menu', h.showsText('Please Select:'));
  await again.locator('#keys-open').click();
  assert.strictEqual(await again.locator('#jump-keys').textContent(), 'j');
  assert.strictEqual(await again.locator('#stand-keys').textContent(), 's, pad-x, k');
  await again.locator('#keys-own').click();
  assert.strictEqual(await again.locator('#jump-keys').textContent(), 'space, pad-a');
  assert.strictEqual(await again.evaluate(() => localStorage.getItem('grumwold.keys')), null);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('slow motion by its buttons and by F7 and F8, however fast they are pressed; none for a replay', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  const pace = () => game.page.locator('#pace').textContent();
  assert.ok(await game.page.locator('#slow').isVisible());
  assert.strictEqual(await pace(), 'Full pace');
  const paceBecomes = (text) => game.page.waitForFunction((t) => document.getElementById('pace').textContent === t, text);
  await game.page.locator('#slower').click();
  await paceBecomes('Slow motion 3/4');
  await game.page.keyboard.press('F7');
  await paceBecomes('Slow motion 1/2');
  await game.page.keyboard.press('F7');
  await paceBecomes('Slow motion 1/4');
  await game.page.keyboard.press('F7');
  await game.page.keyboard.press('F8');
  await paceBecomes('Slow motion 1/2');
  await game.page.locator('#faster').click();
  await game.page.locator('#faster').click();
  await paceBecomes('Full pace');

  // Clicked hundreds of times at once: the game takes what it can and plays on.
  await game.page.evaluate(() => {
    for (let i = 0; i < 300; i++) document.getElementById(i % 2 ? 'faster' : 'slower').click();
  });
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  assert.match(await pace(), /^(Full pace|Slow motion (3\/4|1\/2|1\/4))$/);
  assert.deepStrictEqual(game.seen.errors, []);

  // A replay goes at its own pace: no slow motion offered.
  const replay = await game.context.newPage();
  await replay.goto(game.url + '#demo');
  await h.waitForGrid(replay, 'the replay under way', (rows, cells, status) => status.shows > 0);
  await replay.waitForTimeout(500);
  assert.strictEqual(await replay.locator('#slow').isVisible(), false);
  await game.context.close();
});

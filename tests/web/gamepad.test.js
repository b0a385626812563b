// A gamepad on the page, through a stand-in of navigator.getGamepads: no pad
// read before one connects; the south button makes the hero jump; a pad that
// goes mid-jump leaves the game playing, and the page stops reading pads.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

// A standard-mapping pad of the test's own, and the count of looks at the pads.
const kPadStandIn = () => {
  window.testPads = [null, null, null, null];
  window.padLooks = 0;
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    value: () => { window.padLooks++; return window.testPads; }, configurable: true,
  });
  const event = (type, pad) => { const e = new Event(type); e.gamepad = pad; window.dispatchEvent(e); };
  window.connectPad = () => {
    const pad = { index: 0, id: 'a test pad', connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    window.testPads[0] = pad;
    event('gamepadconnected', pad);
  };
  window.setButton = (i, pressed) => { window.testPads[0].buttons[i] = { pressed, touched: pressed, value: pressed ? 1 : 0 }; };
  window.disconnectPad = () => {
    const pad = window.testPads[0];
    pad.connected = false;
    window.testPads[0] = null;
    event('gamepaddisconnected', pad);
  };
};

const heroRow = (cells) => cells.findIndex((row) => row.some(([code, colour]) => code === 88 && colour === 13)) + 1;

test('the south button makes the hero jump; a pad gone mid-jump leaves the game playing', async () => {
  const game = await h.openGame(browser, 'file', { initScript: kPadStandIn });
  await h.toStartScreen(game.page);
  await game.page.waitForTimeout(300);
  assert.strictEqual(await game.page.evaluate(() => window.padLooks), 0, 'pads read while none is connected');

  await game.page.evaluate(() => window.connectPad());
  const press = async (i) => {
    await game.page.evaluate((b) => window.setButton(b, true), i);
    await game.page.waitForFunction((n) => window.padLooks > n, await game.page.evaluate(() => window.padLooks + 1));
    await game.page.evaluate((b) => window.setButton(b, false), i);
  };
  await press(0);
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await press(0);
  await h.waitForGrid(game.page, 'hero on row 4', (rows, cells) => heroRow(cells) === 4);
  const heroRows = await h.recordAtEveryWait(game.page, heroRow);
  await game.page.evaluate(() => window.setButton(0, true));
  await heroRows('the hero jumping', (row) => row > 0 && row < 4);
  // Gone with the button held.
  await game.page.evaluate(() => window.disconnectPad());
  const looks = await game.page.evaluate(() => window.padLooks);
  await h.waitForGrid(game.page, 'the hero back on row 4', (rows, cells) => heroRow(cells) === 4);
  const on = await h.waitForGrid(game.page, 'the game going on', (rows, cells, status) => status.state === 'running');
  assert.ok(heroRow(on.cells) > 0);
  assert.ok(await game.page.evaluate((n) => window.padLooks <= n + 1, looks), 'pads still read with none connected');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

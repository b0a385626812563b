// A gamepad on the page, through a stand-in of navigator.getGamepads: the
// page listens for pads only once the player has asked (the Gamepad button,
// remembered), and lets go of them when asked again; no pad read before one
// connects; the south button makes the hero jump; a pad that goes mid-jump
// leaves the game playing, and the page stops reading pads.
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
  // The page's listeners for pads now: while there is one, the browser looks
  // for pads all the time.
  window.padListeners = new Set();
  const add = EventTarget.prototype.addEventListener, remove = EventTarget.prototype.removeEventListener;
  const isPadEvent = (type) => type === 'gamepadconnected' || type === 'gamepaddisconnected';
  EventTarget.prototype.addEventListener = function (type, listener, ...rest) {
    if (this === window && isPadEvent(type)) window.padListeners.add(type + ':' + String(listener));
    return add.call(this, type, listener, ...rest);
  };
  EventTarget.prototype.removeEventListener = function (type, listener, ...rest) {
    if (this === window && isPadEvent(type)) window.padListeners.delete(type + ':' + String(listener));
    return remove.call(this, type, listener, ...rest);
  };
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

const padListeners = (page) => page.evaluate(() => window.padListeners.size);
const padsButton = (page) => page.getByRole('button', { name: 'Gamepad' });

test('the page listens for pads only once asked, remembers it, and lets go when asked again', async () => {
  const game = await h.openGame(browser, 'file', { initScript: kPadStandIn });
  await h.toStartScreen(game.page);
  assert.strictEqual(await padListeners(game.page), 0, 'listening for pads before the player asked');
  // A pad pressed now is not the page's.
  await game.page.evaluate(() => { window.connectPad(); window.setButton(0, true); });
  await game.page.waitForTimeout(300);
  assert.strictEqual(await game.page.evaluate(() => window.padLooks), 0, 'a pad read before the player asked');
  assert.strictEqual(await game.page.evaluate(() => window.grumwold.status.pressed), 0);

  const button = padsButton(game.page);
  assert.strictEqual(await button.getAttribute('aria-pressed'), 'false');
  await button.click();
  assert.strictEqual(await button.getAttribute('aria-pressed'), 'true');
  assert.strictEqual(await padListeners(game.page), 2);
  assert.strictEqual(await game.page.evaluate(() => document.activeElement.id), 'screen', 'the keys stay with the game');

  await game.page.reload();
  await h.waitForGrid(game.page, 'speed menu again', h.showsText('Please Select:'));
  assert.strictEqual(await padListeners(game.page), 2, 'the choice is not remembered');
  assert.strictEqual(await padsButton(game.page).getAttribute('aria-pressed'), 'true');

  // Asked again: no listener left, and a pad that connects is not read.
  await padsButton(game.page).click();
  assert.strictEqual(await padListeners(game.page), 0);
  assert.strictEqual(await padsButton(game.page).getAttribute('aria-pressed'), 'false');
  await game.page.evaluate(() => window.connectPad());
  await game.page.waitForTimeout(300);
  assert.strictEqual(await game.page.evaluate(() => window.padLooks), 0, 'a pad read after the player let go of them');
  await game.page.reload();
  await h.waitForGrid(game.page, 'speed menu once more', h.showsText('Please Select:'));
  assert.strictEqual(await padListeners(game.page), 0, 'letting go is not remembered');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('a browser without the Gamepad API is offered no choice of pads', async () => {
  const game = await h.openGame(browser, 'file', { initScript: () => { delete Navigator.prototype.getGamepads; } });
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  assert.strictEqual(await padsButton(game.page).isVisible(), false);
  assert.ok(await game.page.getByRole('button', { name: 'Full screen' }).isVisible());
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('the south button makes the hero jump; a pad gone mid-jump leaves the game playing', async () => {
  const game = await h.openGame(browser, 'file', { initScript: kPadStandIn });
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await padsButton(game.page).click();
  await h.toStartScreen(game.page);
  await game.page.waitForTimeout(300);
  assert.strictEqual(await game.page.evaluate(() => window.padLooks), 0, 'pads read while none is connected');

  await game.page.evaluate(() => window.connectPad());
  // Held until the page has looked twice, and let go until it has looked once
  // more: headless Chromium draws no frame while nothing changes, so the next
  // press could otherwise come before any look saw this one end.
  const looked = async (more) => game.page.waitForFunction((n) => window.padLooks > n,
    await game.page.evaluate((m) => window.padLooks + m - 1, more));
  const press = async (i) => {
    await game.page.evaluate((b) => window.setButton(b, true), i);
    await looked(2);
    await game.page.evaluate((b) => window.setButton(b, false), i);
    await looked(1);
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

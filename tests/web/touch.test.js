// The page on phones and tablets (Chromium's device emulation: touch, no
// keyboard): the on-screen keys play the whole way, the text field takes the
// answers and the password, the picture is never covered or cut and the page
// never scrolls; a keyboard's key hides the keys, a touch brings them back;
// a storm of fingers changes nothing but the keys.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

const kDevices = {
  'phone, portrait': { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  'phone, landscape': { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
  'tablet, portrait': { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 },
  'tablet, landscape': { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 },
};

const openOn = (device) => h.openGame(browser, 'file', { context: { ...kDevices[device], isMobile: true, hasTouch: true } });
const key = (page, name) => page.getByRole('button', { name, exact: true });
const heroAt = (cells) => {
  for (let r = 0; r < 25; r++) {
    const c = cells[r].findIndex(([code, colour]) => code === 88 && colour === 13);
    if (c >= 0) return { row: r + 1, col: c + 1 };
  }
  return null;
};

// What is wrong with the layout, or '' once it is right: the picture wholly
// in the viewport, no control over it or (laid out for touch) smaller than a
// finger (44 x 44 CSS pixels), no scroll, no zoom.
async function layoutProblem(page) {
  return page.evaluate(() => {
    const inside = (a, b) => a.left >= b.left - 0.5 && a.top >= b.top - 0.5 && a.right <= b.right + 0.5 && a.bottom <= b.bottom + 0.5;
    const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    const picture = document.getElementById('screen').getBoundingClientRect();
    const view = { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight };
    if (!inside(picture, view)) return `the picture ${JSON.stringify(picture)} is not inside the viewport`;
    for (const control of document.querySelectorAll('button, input, a')) {
      const box = control.getBoundingClientRect();
      if (box.width === 0) continue;
      if (overlap(box, picture)) return `"${control.textContent || control.id}" covers the picture`;
      if (!inside(box, view)) return `"${control.textContent || control.id}" is cut off`;
      if (document.body.classList.contains('touch') && (box.width < 44 || box.height < 44)) return `"${control.textContent || control.id}" is ${box.width} x ${box.height}`;
    }
    const full = document.getElementById('full');
    if (full.getBoundingClientRect().height > 2.2 * parseFloat(getComputedStyle(full).fontSize)) return 'the full-screen button wraps';
    const root = document.documentElement;
    if (root.scrollWidth > window.innerWidth || root.scrollHeight > window.innerHeight) return 'the page scrolls';
    if (window.visualViewport && window.visualViewport.scale !== 1) return 'the page is zoomed';
    return '';
  });
}

async function waitForLayout(page, what) {
  const until = performance.now() + 30000;
  let problem = await layoutProblem(page);
  while (problem && performance.now() < until) {
    await page.waitForTimeout(20);
    problem = await layoutProblem(page);
  }
  assert.strictEqual(problem, '', what);
}

// The speed, the sound answer typed through the text field, to the start screen.
async function toStartScreenByTouch(page) {
  await h.waitForGrid(page, 'speed menu', h.showsText('Please Select:'));
  await key(page, '2').tap();
  await h.waitForGrid(page, 'sound question', h.showsText('Sound (Y/N)'));
  const field = page.getByRole('textbox', { name: 'Sound (Y/N)?' });
  await field.waitFor({ state: 'visible' });
  assert.ok(!(await key(page, 'SPACE').isVisible()), 'SPACE is not offered while a line is typed');
  await page.locator('#screen').tap();  // the picture brings the field up
  await page.waitForFunction(() => document.activeElement.id === 'typed', null, { timeout: 30000 });
  await page.keyboard.insertText('n');
  await h.waitForGrid(page, 'the answer typed', (rows) => rows.some((row) => row.includes('Sound (Y/N)') && /\)\?\s*n/.test(row)));
  await key(page, 'Enter').tap();
  await h.waitForGrid(page, 'start screen', h.showsText('Press SPACE to start'), 40000);
  await key(page, 'SPACE').waitFor({ state: 'visible' });
}

for (const device of Object.keys(kDevices)) {
  test(`${device}: the keys are shown, the picture is uncovered and whole, the page does not scroll`, async () => {
    const game = await openOn(device);
    await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
    for (const name of ['SPACE', 'S', 'P', '1', '2', '3']) {
      assert.ok(await key(game.page, name).isVisible(), `the ${name} key is shown`);
    }
    await waitForLayout(game.page, `${device}, the menu`);
    await key(game.page, '2').tap();
    await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
    for (const name of ['Y', 'N', 'Enter', 'Backspace']) {
      await key(game.page, name).waitFor({ state: 'visible' });
    }
    await waitForLayout(game.page, `${device}, the prompt`);
    assert.deepStrictEqual(game.seen.errors, []);
    await game.context.close();
  });
}

test('phone: by touch alone to the start screen, into level 1, and SPACE makes the hero jump', async () => {
  const game = await openOn('phone, portrait');
  await toStartScreenByTouch(game.page);
  await key(game.page, 'SPACE').tap();
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await game.page.locator('#screen').tap();  // a tap on the picture is SPACE
  const start = await h.waitForGrid(game.page, 'hero on row 4', (rows, cells) => heroAt(cells) && heroAt(cells).row === 4);
  assert.ok(heroAt(start.cells));
  const heroAtWaits = await h.recordAtEveryWait(game.page, heroAt);
  await key(game.page, 'SPACE').tap();
  await heroAtWaits('the hero off row 4', (at) => at && at.row < 4);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('phone: the password typed through the text field leads to level 2', async () => {
  const game = await openOn('phone, landscape');
  await toStartScreenByTouch(game.page);
  await key(game.page, 'P').tap();
  await h.waitForGrid(game.page, 'password prompt', h.showsText('Your password is...? '));
  await game.page.locator('#typed').tap();
  await game.page.keyboard.insertText('Glop');
  await key(game.page, 'Enter').tap();
  await h.waitForGrid(game.page, 'LEVEL 2 lines', h.showsText('LEVEL 2'));
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('a keyboard\'s key hides the keys and a touch brings them back; a storm of fingers changes nothing but the keys', async () => {
  const game = await openOn('tablet, portrait');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  await game.page.locator('#controls').waitFor({ state: 'hidden' });
  await waitForLayout(game.page, 'without the keys');
  await game.page.locator('#screen').tap();
  await game.page.locator('#controls').waitFor({ state: 'visible' });
  await game.page.keyboard.press('n');
  await game.page.keyboard.press('Enter');
  await h.waitForGrid(game.page, 'start screen', h.showsText('Press SPACE to start'), 40000);
  await game.page.locator('#screen').tap();  // SPACE, and the keys back
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));

  // Five fingers at once on S, P, 1, 2 and 3, down and up, forty times.
  const centres = await game.page.evaluate(() => ['S', 'P', '1', '2', '3'].map((name) => {
    const button = [...document.querySelectorAll('#play-keys button')].find((b) => b.textContent === name);
    const box = button.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }));
  const before = await game.page.evaluate(() => ({ pressed: window.grumwold.status.pressed, html: document.body.innerHTML.length }));
  const cdp = await game.context.newCDPSession(game.page);
  for (let i = 0; i < 40; i++) {
    const touchPoints = centres.map((c, id) => ({ x: c.x + (i % 3), y: c.y, id }));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  const after = await game.page.evaluate(() => ({
    pressed: window.grumwold.status.pressed, html: document.body.innerHTML.length,
    scroll: [window.scrollX, window.scrollY], zoom: window.visualViewport.scale, selected: String(window.getSelection()),
  }));
  assert.strictEqual(after.pressed - before.pressed, 200, 'every finger pressed its own key');
  assert.deepStrictEqual(after.scroll, [0, 0]);
  assert.strictEqual(after.zoom, 1);
  assert.strictEqual(after.selected, '');
  await waitForLayout(game.page, 'after the storm');
  const still = await h.waitForGrid(game.page, 'the game going on', (rows, cells, status) => status.state === 'running');
  assert.ok(still.rows.some((row) => row.includes('Level 1: BOING CITY STREETS')), 'the card waits for SPACE alone');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

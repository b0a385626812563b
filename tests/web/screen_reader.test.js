// The page for a player who hears it: the Screen reader button (remembered),
// the screen's rows as text in the document against the grid the page has,
// the picture labelled by its stage, the live region (what is new, at most
// once each half second, never the level's picture), every control reached
// by Tab with its focus in sight, Escape closing the instructions; and no
// violation of axe-core's WCAG 2.1 A and AA rules at the menu, a prompt, the
// start screen, level 1, the end of a run, the instructions, a replay and on
// a phone.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

const kAxe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const kWcag21 = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

// Code page 437 as Unicode: code 0 is a blank, 1-31 and 127 the PC's picture
// glyphs, 128-255 the code page's own characters (255 the no-break space).
const kCp437 = [...' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'].concat(
  Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i)), ['⌂'],
  [...'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0']);

// The rows a reader should read off a grid: each row's characters, the blanks
// after its last one left out, the blank rows left out.
const rowsOf = (cells) => cells.map((row) => row.map(([code]) => kCp437[code]).join('').replace(/ +$/, ''))
  .filter((row) => row !== '');

const readerOn = () => { localStorage.setItem('grumwold.reader', 'on'); };

async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ content: kAxe });
  const violations = await page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.help}; at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, kWcag21);
  return violations;
}

// The view's text is the grid's, a typed line's cursor said in a last line
// on the row that holds the prompt; the picture labelled by `stage` (or by
// any stage, when none is given). Each look reads the view and the grid at
// one moment, once every change the game showed has reached the page; where
// the game changes the grid faster than the page shows it (the password's
// stream of lines), the grid may be ahead of the picture at a look, and the
// next looks are taken until one finds the picture's moment.
async function viewIsGrid(page, where, stage) {
  const until = performance.now() + 10000;
  for (;;) {
    const { rows, label, cells, typing } = await page.evaluate(async () => ({
      ...(await window.grumwold.reading()), typing: document.body.classList.contains('typing'),
    }));
    try {
      const expected = rowsOf(cells);
      if (typing) {
        const cursor = /^The cursor: row (\d+), column (\d+)(, inserting)?\.$/.exec(rows[rows.length - 1] || '');
        assert.ok(cursor, `${where}: a line is typed and the view says where the cursor stands: ${rows[rows.length - 1]}`);
        const row = cells[Number(cursor[1]) - 1].map(([code]) => kCp437[code]).join('');
        assert.ok(/\S/.test(row.slice(0, Number(cursor[2]) - 1)), `${where}: the cursor's row holds the prompt before it`);
        rows.pop();
      }
      assert.deepStrictEqual(rows, expected, `${where}: the view against the grid`);
      if (stage) assert.strictEqual(label, stage, `${where}: the picture's label`);
      else assert.ok(label && label !== "The game's screen", `${where}: the picture labelled by its stage (${label})`);
      return;
    } catch (e) {
      if (performance.now() > until) throw e;
      await page.waitForTimeout(10);
    }
  }
}

async function checkAt(page, where, stage) {
  await viewIsGrid(page, where, stage);
  assert.deepStrictEqual(await axeViolations(page), [], `${where}: axe-core's WCAG 2.1 A and AA rules`);
}

const { heroColumn, intoLevel1 } = h;

const announced = (page) => page.evaluate(() => window.grumwold.status.announced.map((a) => a.text));

test('the button turns the view on and is remembered; the menu, a prompt, the start screen, level 1 and the instructions read as the grid and pass axe-core', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  const button = game.page.getByRole('button', { name: 'Screen reader' });
  assert.strictEqual(await button.getAttribute('aria-pressed'), 'false');
  assert.strictEqual(await game.page.evaluate(() => document.getElementById('reading').hidden), true, 'off, no view');
  assert.deepStrictEqual(await axeViolations(game.page), [], 'the menu with the view off');
  await button.click();
  assert.strictEqual(await button.getAttribute('aria-pressed'), 'true');
  await game.page.reload();
  await h.waitForGrid(game.page, 'speed menu again', h.showsText('Please Select:'));
  assert.strictEqual(await button.getAttribute('aria-pressed'), 'true', 'remembered');
  await game.page.locator('#screen').focus();
  await checkAt(game.page, 'the menu', 'Speed menu');

  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  await game.page.waitForFunction(() => document.body.classList.contains('typing'), null, { timeout: 30000 });
  await h.type(game.page, 'n');
  await h.waitForGrid(game.page, 'the answer typed', h.showsText('Sound (Y/N)? n'));
  await checkAt(game.page, 'the sound question', 'Sound question');
  // The line input's beep (Up means nothing at a prompt) is a sound alone: it is said too.
  await game.page.keyboard.press('ArrowUp');
  await game.page.waitForFunction(() => window.grumwold.status.announced.some((a) => a.text.split('\n').includes('Beep.')), null, { timeout: 30000 });

  await game.page.keyboard.press('Enter');
  await h.waitForGrid(game.page, 'start screen', h.showsText('Press SPACE to start'), 40000);
  await checkAt(game.page, 'the start screen', 'Start screen');
  await game.page.waitForFunction(() => window.grumwold.status.announced.some((a) => a.text.includes('Press SPACE to start')),
    null, { timeout: 30000 });
  const said = await game.page.evaluate(() => window.grumwold.status.announced);
  for (let i = 1; i < said.length; i++) assert.ok(said[i].at - said[i - 1].at >= 499, `announcements ${said[i - 1].at} and ${said[i].at} within half a second`);
  assert.ok(said.some((a) => a.text.includes('Sound (Y/N)?')), `the prompt was said: ${JSON.stringify(said)}`);

  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await checkAt(game.page, 'the level-1 card', 'Level 1 card');
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'hero on row 4', (rows, cells) => heroColumn(cells) > 0);
  await game.page.waitForTimeout(500);
  await checkAt(game.page, 'level 1', 'Level 1');
  await viewIsGrid(game.page, 'level 1 again, the hero on his way', 'Level 1');

  // The instructions by the keyboard: Tab to their link, Enter; Escape closes them.
  await game.page.locator('#screen').focus();
  let reached = null;
  for (let i = 0; i < 12 && reached !== 'VUB.TXT'; i++) {
    await game.page.keyboard.press('Tab');
    reached = await game.page.evaluate(() => document.activeElement.textContent);
  }
  assert.strictEqual(reached, 'VUB.TXT', 'the instructions reached by Tab');
  await game.page.keyboard.press('Enter');
  const dialog = game.page.getByRole('dialog');
  await dialog.waitFor({ state: 'visible' });
  await checkAt(game.page, 'the instructions', 'Level 1');
  await game.page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'hidden' });
  await game.page.waitForFunction(() => document.activeElement.id === 'screen', null, { timeout: 30000 });
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('every control is reached by Tab in the order shown, its focus in sight, and Shift+Tab goes back to the screen', async () => {
  const game = await h.openGame(browser, 'file', { initScript: readerOn });
  await h.toStartScreen(game.page);
  const before = (await h.waitForGrid(game.page, 'start screen', () => true)).rows;
  await game.page.locator('#screen').focus();
  const visited = [];
  for (let i = 0; i < 12; i++) {
    await game.page.keyboard.press('Tab');
    const at = await game.page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return {
        name: e === document.body ? 'the page left' : e.textContent || e.id,
        outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 1,
      };
    });
    if (at.name === 'screen' || at.name === 'the page left') break;
    visited.push(at);
  }
  assert.deepStrictEqual(visited.map((v) => v.name),
    ['Slower', 'Faster', 'Watch a winning run', 'Replay a run…', 'Rewind', 'Keys', 'VUB.TXT', 'Whole dots', 'Gamepad',
      'Full screen', 'Screen reader']);
  for (const v of visited) assert.ok(v.outline, `${v.name}: its focus in sight`);
  // Back from the page's end, control by control to the screen.
  await game.page.keyboard.press('Shift+Tab');
  assert.strictEqual(await game.page.evaluate(() => document.activeElement.textContent), 'Screen reader');
  for (let i = 0; i < visited.length; i++) await game.page.keyboard.press('Shift+Tab');
  assert.strictEqual(await game.page.evaluate(() => document.activeElement.id), 'screen');
  assert.strictEqual(await game.page.evaluate(() => getComputedStyle(document.getElementById('screen-focus')).display), 'block',
    "the screen's focus in sight");
  assert.deepStrictEqual((await h.waitForGrid(game.page, 'start screen', () => true)).rows, before, 'the game took none of these keys');
  // The view off: Tab is the game's key again, as on the PC.
  await game.page.getByRole('button', { name: 'Screen reader' }).click();
  await game.page.locator('#screen').focus();
  await game.page.keyboard.press('Tab');
  assert.strictEqual(await game.page.evaluate(() => document.activeElement.id), 'screen');
  await game.context.close();
});

test('turned on mid-level the view reads the screen at once; turned off, the module reads nothing', async () => {
  const game = await h.openGame(browser, 'file');
  await game.page.evaluate(() => {
    window.readings = 0;
    const reading = Module.page.reading;
    Module.page.reading = (...args) => { window.readings++; reading(...args); };
  });
  await intoLevel1(game.page);
  await game.page.waitForTimeout(500);
  assert.strictEqual(await game.page.evaluate(() => window.readings), 0, 'off, nothing is read');
  await game.page.getByRole('button', { name: 'Screen reader' }).click();
  // The very next frame holds the text: no wait for the game's next picture.
  const first = await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve({
    rows: [...document.getElementById('reading-rows').children].filter((row) => !row.hidden).length, label: document.getElementById('screen').getAttribute('aria-label'),
  }))));
  assert.ok(first.rows >= 5, `the level's rows at once (${first.rows})`);
  assert.strictEqual(first.label, 'Level 1');
  await viewIsGrid(game.page, 'level 1, the view just turned on', 'Level 1');
  const hero = await h.recordAtEveryWait(game.page, heroColumn);
  await hero('the hero walking on', (column) => column > 10);
  await viewIsGrid(game.page, 'level 1, later', 'Level 1');
  // The live region never read the street: only its status lines, if anything.
  for (const text of await announced(game.page)) {
    for (const line of text.split('\n')) assert.match(line, /^(LIVES:|ENERGY:|MIKE'S ENERGY:)/, `said in level 1: ${line}`);
  }
  await game.page.getByRole('button', { name: 'Screen reader' }).click();
  const off = await game.page.evaluate(() => ({
    readings: window.readings, rows: [...document.getElementById('reading-rows').children].filter((row) => !row.hidden).length,
    label: document.getElementById('screen').getAttribute('aria-label'),
  }));
  assert.deepStrictEqual([off.rows, off.label], [0, "The game's screen"]);
  await game.page.waitForTimeout(1000);
  assert.strictEqual(await game.page.evaluate(() => window.readings), off.readings, 'off again, nothing more is read');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('10 s of level 2: at most 20 announcements, each a status line, none a cell of the sewer', async () => {
  const game = await h.openGame(browser, 'file', { initScript: readerOn });
  await h.toStartScreen(game.page);
  await h.passwordToLevel2(game.page, 'glop');
  await checkAt(game.page, 'the password accepted', 'Password accepted');
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-2 card', h.showsText('LEVEL 2: THE SEWERS'));
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level 2', (rows) => rows[0].startsWith('LIVES:'));
  // What the card printed may still be said as the level begins.
  await game.page.waitForTimeout(600);
  const from = await game.page.evaluate(() => window.grumwold.status.announced.length);
  await game.page.waitForTimeout(10000);
  const said = (await announced(game.page)).slice(from);
  assert.ok(said.length <= 20, `${said.length} announcements in 10 s`);
  assert.ok(said.length >= 1, 'the rocks that hit the hero were said');
  for (const text of said) {
    for (const line of text.split('\n')) {
      assert.match(line, /^((LIVES:|ENERGY:|BILL'S ENERGY:)█*|WHOOPS!)$/, `said in level 2: ${JSON.stringify(line)}`);
    }
  }
  await viewIsGrid(game.page, 'level 2');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('the end of a run and a replay read as the grid and pass axe-core', async () => {
  const game = await h.openGame(browser, 'file', { initScript: readerOn });
  await h.toTheBreak(game.page);
  await game.page.keyboard.press('q');
  await h.waitForGrid(game.page, 'end of the run', (rows, cells, status) => status.state === 'ended');
  await game.page.waitForFunction(() => window.grumwold.status.link, null, { timeout: 30000 });
  await checkAt(game.page, 'the end of a run', 'Break');

  const replaying = game.page.waitForEvent('load');
  await game.page.click('text=Watch a winning run');
  await replaying;
  await h.waitForGrid(game.page, 'the replay at the sound question', h.showsText('Sound (Y/N)? y'), 30000);
  await checkAt(game.page, 'a replay');
  await h.waitForGrid(game.page, 'the replay in level 1', (rows) => rows[20].startsWith('LIVES:'), 60000);
  await checkAt(game.page, 'a replay in level 1', 'Level 1');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('phone: the on-screen keys come right after the screen in the order of focus, a press by an assistive tool is a key, and the touch layout passes axe-core', async () => {
  const game = await h.openGame(browser, 'file', {
    initScript: readerOn, context: { viewport: { width: 393, height: 852 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  });
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.locator('#screen').tap();
  await game.page.waitForFunction(() => document.body.classList.contains('touch'), null, { timeout: 30000 });
  await checkAt(game.page, 'the phone at the menu', 'Speed menu');
  // A phone's reader moves by touch, not by Tab (a keyboard's key puts the
  // keyboard layout back): the order of focus, as Tab would take it.
  const order = await game.page.evaluate(() => [...document.querySelectorAll('canvas, button, a[href], input, [tabindex]')]
    .filter((e) => e.tabIndex >= 0 && e.getClientRects().length > 0 && !e.closest('dialog'))
    .map((e) => e.textContent || e.id));
  assert.deepStrictEqual(order,
    ['screen', '1', '2', '3', 'S', 'P', 'SPACE', 'Slower', 'Faster', 'Watch a winning run', 'Replay a run…', 'Rewind', 'More']);
  await game.page.evaluate(() => document.querySelector('#play-keys [data-key="2"]').click());
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  await game.page.waitForFunction(() => document.body.classList.contains('typing'), null, { timeout: 30000 });
  await checkAt(game.page, 'the phone at a prompt', 'Sound question');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

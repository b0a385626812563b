// The line under the picture and the bar's controls at the sizes players use:
// at the end of a run, on a small phone upright and sideways and on a
// desktop, everything it offers is shown whole (never cut, never hidden, never
// over the picture) and works; by touch every target is a finger's size, the
// lesser controls open from the bar's More button, and the instructions wrap
// to a narrow screen at a legible size; the answer field shows the answer
// under its prompt; the line says when the tunes are silent and when the run
// is a replay.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

const kPhones = {
  '320 px phone, upright': { width: 320, height: 568 },
  '320 px phone, sideways': { width: 568, height: 320 },
  '393 px phone, upright': { width: 393, height: 852 },
  '393 px phone, sideways': { width: 852, height: 393 },
};
const kEndOfRun = ['Play again', 'Save this run', 'Link to this run', 'Watch a winning run', 'Replay a run…'];
const kInMenu = ['VUB.TXT', 'Whole dots', 'Gamepad', 'Full screen', 'Screen reader'];
const kTarget = 44;  // CSS pixels, both ways

// The stand-in share sheet keeps what it was given.
const kShareSheet = () => {
  window.shared = [];
  Object.defineProperty(Navigator.prototype, 'share', { configurable: true, value: (data) => { window.shared.push(data); return Promise.resolve(); } });
};

const openPhone = (viewport, options = {}) => h.openGame(browser, 'file',
  { ...options, context: { viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true } });

// What is wrong with the controls named, or '': each shown whole inside the
// viewport, off the picture, its text not cut, and (by touch) at least
// kTarget both ways; the line's text not cut either; the page not scrolled.
async function controlsProblem(page, names, touch) {
  return page.evaluate(({ names, touch, kTarget }) => {
    const inside = (a, b) => a.left >= b.left - 0.5 && a.top >= b.top - 0.5 && a.right <= b.right + 0.5 && a.bottom <= b.bottom + 0.5;
    const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    const view = { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight };
    const picture = document.getElementById('screen').getBoundingClientRect();
    const cut = (e) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1;
    const all = [...document.querySelectorAll('#bar a, #bar button, #controls button, #typed, #transport a, #transport button, #transport [role=slider]')];
    for (const name of names) {
      const control = all.find((e) => e.textContent === name || e.getAttribute('aria-label') === name);
      if (!control) return `no "${name}"`;
      const box = control.getBoundingClientRect();
      if (box.width === 0 || getComputedStyle(control).visibility !== 'visible') return `"${name}" is hidden`;
      if (!inside(box, view)) return `"${name}" ${JSON.stringify(box)} is not inside the viewport`;
      if (overlap(box, picture)) return `"${name}" covers the picture`;
      if (cut(control)) return `"${name}" is cut`;
      if (touch && (box.width < kTarget || box.height < kTarget)) return `"${name}" is ${box.width} x ${box.height}`;
    }
    if (touch) {
      for (const control of all) {
        const box = control.getBoundingClientRect();
        if (box.width > 0 && (box.width < kTarget || box.height < kTarget)) {
          return `"${control.textContent || control.id}" is ${box.width} x ${box.height}`;
        }
      }
    }
    // What the line says (its hint for the keyboard is not shown by touch).
    const line = document.getElementById('line');
    if (line.innerText.trim()) {
      if (line.getBoundingClientRect().width === 0 || cut(line)) return 'the line is cut or hidden';
      if (!inside(line.getBoundingClientRect(), view)) return 'the line is not inside the viewport';
    }
    const root = document.documentElement;
    if (root.scrollWidth > window.innerWidth || root.scrollHeight > window.innerHeight) return 'the page scrolls';
    return '';
  }, { names, touch, kTarget });
}

async function waitForControls(page, names, touch, what) {
  const until = performance.now() + 30000;
  let problem = await controlsProblem(page, names, touch);
  while (problem && performance.now() < until) {
    await page.waitForTimeout(20);
    problem = await controlsProblem(page, names, touch);
  }
  assert.strictEqual(problem, '', what);
}

// A run ended at the sound question (a break, then a key): by the keyboard,
// which hides the on-screen keys; on a touch screen a tap on the picture
// brings the touch layout back.
async function endARun(page, touch) {
  await h.toTheBreak(page);
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.grumwold.status.link, null, { timeout: 30000 });
  if (touch) {
    await page.locator('#screen').tap();
    await page.waitForFunction(() => document.body.classList.contains('touch'), null, { timeout: 30000 });
  }
}

for (const [phone, viewport] of Object.entries(kPhones)) {
  test(`${phone}: the end of a run offers every choice whole, the link goes to the share sheet, the rest opens from More`, async () => {
    const game = await openPhone(viewport, { initScript: kShareSheet });
    await endARun(game.page, true);
    await waitForControls(game.page, [...kEndOfRun, 'More'], true, `${phone}, the end of a run`);
    for (const name of kInMenu) {
      assert.ok(!(await game.page.getByText(name, { exact: true }).isVisible()), `${name} waits behind More`);
    }

    await game.page.getByRole('link', { name: 'Link to this run' }).tap();
    await game.page.waitForFunction(() => window.shared.length === 1, null, { timeout: 30000 });
    const shared = await game.page.evaluate(() => ({ url: window.shared[0].url, link: window.grumwold.status.link }));
    assert.strictEqual(shared.url, shared.link);
    assert.match(shared.url, /#run=[A-Za-z0-9_-]+$/);

    const menu = game.page.getByRole('button', { name: 'More' });
    await menu.tap();
    assert.strictEqual(await menu.getAttribute('aria-expanded'), 'true');
    // Open, the menu stands over the page; its choices must still be whole
    // and a finger's size.
    const menuProblem = await game.page.evaluate(({ names, kTarget }) => {
      const found = [...document.querySelectorAll('#more a, #more button')].filter((e) => names.includes(e.textContent));
      if (found.length !== names.length) return `${found.length} of ${names.length} choices`;
      for (const e of found) {
        const box = e.getBoundingClientRect();
        if (box.left < 0 || box.top < 0 || box.right > window.innerWidth || box.bottom > window.innerHeight) return `"${e.textContent}" is cut off`;
        if (box.width < kTarget || box.height < kTarget) return `"${e.textContent}" is ${box.width} x ${box.height}`;
        const at = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        if (!e.contains(at)) return `"${e.textContent}" is under something`;
      }
      return '';
    }, { names: kInMenu, kTarget });
    assert.strictEqual(menuProblem, '', `${phone}, the menu`);

    // A choice closes the menu: the instructions, wrapped to the screen.
    await game.page.getByRole('link', { name: 'VUB.TXT' }).tap();
    const dialog = game.page.getByRole('dialog');
    await dialog.waitFor({ state: 'visible' });
    assert.strictEqual(await menu.getAttribute('aria-expanded'), 'false');
    const text = await game.page.evaluate(() => {
      const pre = document.querySelector('#instructions pre');
      const box = document.getElementById('instructions').getBoundingClientRect();
      const close = document.querySelector('#instructions button').getBoundingClientRect();
      return {
        font: parseFloat(getComputedStyle(pre).fontSize), across: pre.scrollWidth - pre.clientWidth,
        inside: box.left >= 0 && box.top >= 0 && box.right <= window.innerWidth && box.bottom <= window.innerHeight,
        columns: Math.floor(pre.clientWidth / (parseFloat(getComputedStyle(pre).fontSize) * 0.6)),
        close: [close.width, close.height],
      };
    });
    assert.ok(text.font >= 12, `the instructions at ${text.font} px`);
    assert.ok(text.across <= 1, 'the instructions scroll sideways');
    assert.ok(text.inside, 'the instructions stand inside the viewport');
    assert.ok(text.close.every((side) => side >= kTarget), `Close is ${text.close.join(' x ')}`);
    await game.page.getByRole('button', { name: 'Close' }).tap();
    await dialog.waitFor({ state: 'hidden' });
    assert.deepStrictEqual(game.seen.errors, []);
    await game.context.close();
  });
}

// A replay's transport bar under the picture, paused (its link to the moment
// shown too), and Rewind in a run played: each control whole and a finger's size.
// Two controls shown over each other, or ''.
async function overlapping(page) {
  return page.evaluate(() => {
    const shown = [...document.querySelectorAll('#bar a, #bar button, #controls button, #transport a, #transport button, #transport [role=slider]')]
      .map((e) => ({ name: e.textContent || e.getAttribute('aria-label') || e.id, box: e.getBoundingClientRect() }))
      .filter(({ box }) => box.width > 0 && box.height > 0);
    for (const [i, a] of shown.entries()) {
      for (const b of shown.slice(i + 1)) {
        if (a.box.left < b.box.right - 0.5 && b.box.left < a.box.right - 0.5 && a.box.top < b.box.bottom - 0.5 && b.box.top < a.box.bottom - 0.5) {
          return `"${a.name}" and "${b.name}" overlap`;
        }
      }
    }
    return '';
  });
}
const kTransport = ['Step back', 'Play', 'Step forward', 'Slower', 'Faster', 'Position', 'Take over', 'Link to this moment'];
for (const [phone, viewport] of Object.entries(kPhones)) {
  test(`${phone}: a replay's transport bar and a run's Rewind, every control shown whole and a finger's size`, async () => {
    const game = await openPhone(viewport);
    await game.page.goto(game.url + '#demo&t=31.4');
    await game.page.reload();
    await game.page.waitForFunction(() => window.grumwold && window.grumwold.status.replay && window.grumwold.status.replay.paused
      && document.body.classList.contains('touch'), null, { timeout: 30000 });
    await waitForControls(game.page, [...kTransport, 'More'], true, `${phone}, a paused replay`);
    assert.strictEqual(await overlapping(game.page), '', `${phone}, a paused replay`);
    await game.page.getByRole('button', { name: 'Play', exact: true }).tap();
    await waitForControls(game.page, ['Step back', 'Pause', 'Step forward', 'Slower', 'Faster', 'Position', 'Take over'], true, `${phone}, a replay playing`);

    const played = await openPhone(viewport);
    await h.waitForGrid(played.page, 'the title', h.showsText('Quillfen Present...'));
    await waitForControls(played.page, ['Rewind', 'More'], true, `${phone}, a run played`);
    assert.deepStrictEqual([...game.seen.errors, ...played.seen.errors], []);
    await game.context.close();
    await played.context.close();
  });
}

test('320 px phone: each choice works by touch: save, play again, replay a file, watch the winning run', async () => {
  const demo = require('fs').readFileSync(require('path').join(__dirname, '..', '..', 'src', 'platform', 'core', 'recordings', 'demo', 'won_run.rec'));
  const game = await openPhone(kPhones['320 px phone, upright']);
  const { page } = game;
  await endARun(page, true);
  const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('link', { name: 'Save this run' }).tap()]);
  assert.strictEqual(download.suggestedFilename(), 'grumwold-run.rec');

  const again = page.waitForEvent('load');
  await page.getByRole('link', { name: 'Play again' }).tap();
  await again;
  await h.waitForGrid(page, 'a new run', (rows, cells, status) => status.state === 'running' && rows.some((row) => row.includes('Quillfen Present...')));

  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', { name: 'Replay a run…' }).tap()]);
  const replaying = page.waitForEvent('load');
  await chooser.setFiles({ name: 'won.rec', mimeType: 'text/plain', buffer: demo });
  await replaying;
  await h.waitForGrid(page, 'the file replayed', h.showsText('Quillfen Present...'));
  assert.strictEqual(await page.textContent('#line'), 'Replaying won.rec: Space pauses, the arrows seek, Enter takes over, Esc ends it. A won run, 82.8 s, verified.');

  const watching = page.waitForEvent('load');
  await page.getByRole('button', { name: 'Watch a winning run' }).tap();
  await watching;
  assert.match(page.url(), /#demo$/);
  await h.waitForGrid(page, 'the demo replayed', h.showsText('Sound (Y/N)? y'), 30000);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('320 px phone: a damaged link\'s message is shown whole, under the picture', async () => {
  const game = await openPhone(kPhones['320 px phone, upright']);
  await game.page.goto(game.url + '#run=AAAA');
  await game.page.reload();
  await h.waitForGrid(game.page, 'the title as usual', h.showsText('Quillfen Present...'));
  assert.match(await game.page.textContent('#line'), /^The link, line 1: damaged/);
  await waitForControls(game.page, ['Watch a winning run', 'Replay a run…'], true, 'the damaged link\'s message');
  await game.context.close();
});

test('desktop: the end of a run at 1100 px and a damaged link\'s message at 1280 px are not cut', async () => {
  const game = await h.openGame(browser, 'file', { viewport: { width: 1100, height: 700 } });
  await endARun(game.page, false);
  await waitForControls(game.page, [...kEndOfRun, ...kInMenu], false, '1100 px, the end of a run');
  await game.context.close();

  const damaged = await h.openGame(browser, 'file', { viewport: { width: 1280, height: 800 } });
  await damaged.page.goto(damaged.url + '#run=AAAA');
  await damaged.page.reload();
  await h.waitForGrid(damaged.page, 'the title as usual', h.showsText('Quillfen Present...'));
  assert.match(await damaged.page.textContent('#line'), /the game starts as usual\.$/);
  await waitForControls(damaged.page, ['Watch a winning run', 'Replay a run…', ...kInMenu], false, '1280 px, the damaged link');
  await damaged.context.close();
});

test('by touch the answer field is labelled by its prompt and shows the answer as the game holds it', async () => {
  const game = await openPhone(kPhones['320 px phone, upright']);
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.getByRole('button', { name: '2', exact: true }).tap();
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  const field = game.page.getByRole('textbox', { name: 'Sound (Y/N)?' });
  await field.waitFor({ state: 'visible' });
  await waitForControls(game.page, ['Y', 'N', 'Backspace', 'Enter'], true, 'the prompt\'s keys');
  await field.tap();
  const shows = async (what, value) => {
    try {
      await game.page.waitForFunction((v) => document.getElementById('typed').value === v, value, { timeout: 30000 });
    } catch {
      assert.strictEqual(await game.page.evaluate(() => document.getElementById('typed').value), value, what);
    }
  };
  await game.page.keyboard.insertText('ab');
  await shows('typed on the device\'s keyboard', 'ab');
  await game.page.getByRole('button', { name: 'Backspace', exact: true }).tap();
  await shows('Backspace on the screen', 'a');
  await game.page.getByRole('button', { name: 'Y', exact: true }).tap();
  await shows('Y on the screen', 'ay');
  await h.waitForGrid(game.page, 'the same answer on the screen', (rows) => rows.some((row) => /Sound \(Y\/N\)\? ay\s*$/.test(row)));
  await game.page.getByRole('button', { name: 'Enter', exact: true }).tap();
  await h.waitForGrid(game.page, 'start screen', h.showsText('Press SPACE to start'), 40000);
  assert.strictEqual(await game.page.evaluate(() => document.getElementById('typed').value), '', 'the field is empty once the line is ended');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('the line says at once that the tunes asked for are silent, and that a replay is a replay', async () => {
  const noSound = () => {
    Object.defineProperty(window, 'AudioContext', { configurable: true, value: function NoDevice() { throw new Error('no sound device'); } });
    Object.defineProperty(window, 'webkitAudioContext', { configurable: true, value: undefined });
  };
  const game = await h.openGame(browser, 'file', { initScript: noSound });
  await h.toStartScreen(game.page, 'y');
  const line = await game.page.evaluate(() => ({ text: document.getElementById('line').textContent, state: window.grumwold.status.state }));
  assert.match(line.text, /No sound device could be opened, or it stopped; the tunes are silent\.$/);
  assert.strictEqual(line.state, 'running', 'said while the game runs, not at its end');
  await waitForControls(game.page, ['Watch a winning run'], false, 'the line with the notice');
  await game.context.close();

  const quiet = await h.openGame(browser, 'file', { initScript: noSound });
  await h.toStartScreen(quiet.page, 'n');
  assert.doesNotMatch(await quiet.page.textContent('#line'), /sound/, 'no tunes asked for, nothing to say');
  await quiet.context.close();

  const replay = await h.openGame(browser, 'file');
  await replay.page.goto(replay.url + '#demo');
  await replay.page.reload();
  await h.waitForGrid(replay.page, 'the replay under way', h.showsText('Quillfen Present...'));
  assert.strictEqual(await replay.page.textContent('#line'), 'Replaying the demo: Space pauses, the arrows seek, Enter takes over, Esc ends it. A won run, 82.8 s, verified.');
  assert.strictEqual(await replay.page.title(), 'Grumwold - a replay');
  await replay.context.close();
});

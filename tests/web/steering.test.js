// A replay steered on the page: a link's moment (#demo&t=31.4) opened paused
// on the picture the run has there; the transport bar's buttons doing what
// their keys do; the seek bar by pointer and by its keys; taking the run over
// and the recording made from there; the link to a paused moment; moments
// that are none; keys of the steering pressed faster than the game takes
// them; a paused replay that never wakes; and the rewind of a run played (F9
// and its button).
'use strict';
const fs = require('fs');
const path = require('path');
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

const demoText = fs.readFileSync(path.join(__dirname, '..', '..', 'src', 'platform', 'core', 'recordings', 'demo', 'won_run.rec'), 'utf8');
const demoLines = demoText.trim().split('\n');
const demoLength = Number(demoLines[demoLines.length - 1].split(' ')[0]);

// A key line's sync as [time, step].
const syncOf = (line) => {
  const [time, step] = line.split(' ')[0].split('+');
  return [Number(time), Number(step || 0)];
};

// The page, opened afresh on a fragment (as following a link does).
async function openOn(fragment, options) {
  const game = await h.openGame(browser, 'file', options);
  await game.page.goto(game.url + fragment);
  await game.page.reload();
  return game;
}

// Waits until the bar's state (status.replay) satisfies `condition`.
async function waitForReplay(page, what, condition, deadlineMs = 30000) {
  const until = performance.now() + deadlineMs;
  for (;;) {
    const replay = await page.evaluate(() => (window.grumwold ? window.grumwold.status.replay : undefined));
    if (replay && condition(replay)) return replay;
    if (performance.now() > until) throw new Error(`no ${what} within ${deadlineMs} ms; the bar's state: ${JSON.stringify(replay)}`);
    await page.waitForTimeout(20);
  }
}

const grid = (page) => page.evaluate(() => window.grumwold.grid());
const lineText = (page) => page.evaluate(() => document.getElementById('line').textContent);
const bar = (page) => page.locator('#transport');

// The grid a plain replay has at the sync `at` (microseconds): the demo's
// keys before it and a stop there, replayed from its start (at ×16, which
// keeps the virtual clock's times) until it stops on that picture.
async function gridOfAPlainReplayAt(at) {
  const lines = [demoLines[0], ...demoLines.slice(1, -1).filter((line) => syncOf(line)[0] < at), `${at} end stop rewinds 0 slowed no`];
  const game = await h.openGame(browser, 'file');
  const replaying = game.page.waitForEvent('load');
  await game.page.setInputFiles('#bar input[type=file]', { name: 'cut.rec', mimeType: 'text/plain', buffer: Buffer.from(lines.join('\n') + '\n') });
  await replaying;
  await waitForReplay(game.page, 'the replay begun', () => true);
  for (let i = 0; i < 4; i++) await game.page.getByRole('button', { name: 'Faster' }).click();
  await waitForReplay(game.page, 'at ×16', (r) => r.speed === '\u00d716');
  await game.page.waitForFunction(() => window.grumwold.status.state === 'ended', null, { timeout: 60000 });
  const cells = await grid(game.page);
  await game.context.close();
  return cells;
}

test('#demo&t=31.4 opens paused on the first sync at or after 31.4 s, with the picture a plain replay has there', async () => {
  const game = await openOn('#demo&t=31.4');
  const opened = await waitForReplay(game.page, 'the replay paused', (r) => r.paused);
  assert.ok(opened.at >= 31400000, `paused at ${opened.at}`);
  assert.strictEqual(opened.length, demoLength);
  const seekGrid = await grid(game.page);
  // The picture before it is before 31.4 s: this is the first sync there.
  await game.page.getByRole('button', { name: 'Step back' }).click();
  const before = await waitForReplay(game.page, 'a picture back', (r) => r.at < opened.at);
  assert.ok(before.at < 31400000, `the picture before is at ${before.at}`);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();

  assert.deepStrictEqual(seekGrid, await gridOfAPlainReplayAt(opened.at), 'the page shows the run\'s own grid at that sync');
});

test('each button of the bar does what its key does', async () => {
  const game = await openOn('#demo&t=40');
  const { page } = game;
  const opened = await waitForReplay(page, 'the replay paused', (r) => r.paused);
  const slider = page.getByRole('slider', { name: 'Position' });
  // The level is the one the picture shows: the street's status line is level 1's.
  const level = (await h.waitForGrid(page, 'the picture', () => true)).rows.some((row) => row.includes('MIKE\'S ENERGY:')) ? 1 : 2;
  assert.strictEqual(await slider.getAttribute('aria-valuetext'),
    `${(Math.floor(opened.at / 1e5) / 10).toFixed(1)} s of ${(Math.floor(demoLength / 1e5) / 10).toFixed(1)} s, level ${level}`);

  // Play and pause, by the button and by Space.
  await page.getByRole('button', { name: 'Play', exact: true }).click();
  const going = await waitForReplay(page, 'playing', (r) => !r.paused && r.at > opened.at);
  await page.getByRole('button', { name: 'Pause', exact: true }).click();
  const stopped = await waitForReplay(page, 'paused again', (r) => r.paused);
  assert.ok(stopped.at >= going.at);
  await page.keyboard.press('Space');
  await waitForReplay(page, 'playing by Space', (r) => !r.paused);
  await page.keyboard.press('Space');
  const here = await waitForReplay(page, 'paused by Space', (r) => r.paused);

  // A picture on and back, by the buttons and by . and ,: the same pictures.
  await page.getByRole('button', { name: 'Step forward' }).click();
  const on = await waitForReplay(page, 'a picture on', (r) => r.at > here.at);
  const onGrid = await grid(page);
  await page.getByRole('button', { name: 'Step forward' }).click();
  const next = await waitForReplay(page, 'the next picture', (r) => r.at > on.at);
  assert.notDeepStrictEqual(await grid(page), onGrid, 'a step shows a picture of its own');
  await page.getByRole('button', { name: 'Step back' }).click();
  await waitForReplay(page, 'a picture back', (r) => r.at === on.at);
  assert.deepStrictEqual(await grid(page), onGrid);
  await page.keyboard.press('Period');
  await waitForReplay(page, 'a picture on by .', (r) => r.at === next.at);
  await page.keyboard.press('Comma');
  await waitForReplay(page, 'a picture back by ,', (r) => r.at === on.at);
  assert.deepStrictEqual(await grid(page), onGrid);
  assert.ok((await waitForReplay(page, 'still paused', () => true)).paused, 'stepping leaves it paused');

  // The speeds, ×1/4 to ×16, each shown; - and + by the keys as well.
  const speedText = () => page.textContent('#speed');
  for (const expected of ['\u00d71/2', '\u00d71/4', '\u00d71/4']) {
    await page.getByRole('button', { name: 'Slower' }).click();
    await waitForReplay(page, `speed ${expected}`, (r) => r.speed === expected);
    assert.strictEqual(await speedText(), expected);
  }
  for (const expected of ['\u00d71/2', '\u00d71', '\u00d72', '\u00d74', '\u00d78', '\u00d716', '\u00d716']) {
    await page.getByRole('button', { name: 'Faster' }).click();
    await waitForReplay(page, `speed ${expected}`, (r) => r.speed === expected);
    assert.strictEqual(await speedText(), expected);
  }
  await page.keyboard.press('Minus');
  await waitForReplay(page, 'speed ×8 by -', (r) => r.speed === '\u00d78');
  await page.keyboard.press('Shift+Equal');
  await waitForReplay(page, 'speed ×16 by +', (r) => r.speed === '\u00d716');

  // The arrows: 5 s, with Shift 30 s.
  const steps = [['ArrowRight', 5e6], ['Shift+ArrowRight', 30e6], ['Shift+ArrowLeft', -30e6], ['ArrowLeft', -5e6]];
  for (const [key, by] of steps) {
    const from = (await waitForReplay(page, 'the bar', () => true)).at;
    await page.keyboard.press(key);
    await waitForReplay(page, `${key} from ${from}`, (r) => r.at >= from + by && r.at < from + by + 0.2e6);
  }
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('the seek bar asks for a moment by pointer, and by Home, End, PageUp and PageDown', async () => {
  const game = await openOn('#demo&t=40');
  const { page } = game;
  await waitForReplay(page, 'the replay paused', (r) => r.paused);
  const slider = page.getByRole('slider', { name: 'Position' });
  const track = await page.locator('#seek .track').boundingBox();
  // A press at a quarter of the track: about a quarter of the run.
  await page.mouse.click(track.x + track.width / 4, track.y + track.height / 2);
  const quarter = await waitForReplay(page, 'a quarter of the run', (r) => Math.abs(r.at - demoLength / 4) < 0.02 * demoLength);
  assert.ok(quarter.paused, 'a seek leaves it paused');
  assert.strictEqual(Number(await slider.getAttribute('aria-valuenow')), quarter.at / 1e6);
  // A drag to three quarters ends there.
  await page.mouse.move(track.x + track.width / 4, track.y + track.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) await page.mouse.move(track.x + track.width * (0.25 + i * 0.05), track.y + track.height / 2);
  await page.mouse.up();
  await waitForReplay(page, 'three quarters of the run', (r) => Math.abs(r.at - 0.75 * demoLength) < 0.02 * demoLength);

  await slider.focus();
  // Each key's moment from where the replay stands: the first sync at or after it.
  const first = (r) => r.at < 0.5e6;
  const cases = [
    ['Home', () => first],
    ['PageUp', (from) => (r) => r.at >= from + 30e6 && r.at < from + 30.5e6],
    ['PageUp', (from) => (r) => r.at >= from + 30e6 && r.at < from + 30.5e6],
    ['PageDown', (from) => (r) => r.at >= from - 30e6 && r.at < from - 29.5e6],
    ['End', () => (r) => r.at === demoLength],
    ['PageUp', () => (r) => r.at === demoLength],
    ['PageDown', (from) => (r) => r.at >= from - 30e6 && r.at < from - 29.5e6],
    ['Home', () => first],
    ['PageDown', () => first],
  ];
  for (const [key, where] of cases) {
    const from = (await waitForReplay(page, 'the bar', () => true)).at;
    await page.keyboard.press(key);
    await waitForReplay(page, `the seek bar's ${key} from ${from}`, where(from));
  }
  await page.keyboard.press('End');
  await waitForReplay(page, 'the end', (r) => r.at === demoLength);
  assert.match(await slider.getAttribute('aria-valuetext'), /^82\.8 s of 82\.8 s/);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('Take over: the line says so, the bar goes, the keys are the game\'s, and the recording starts with the original\'s lines up to that sync', async () => {
  const game = await openOn('#demo&t=31.4');
  const { page } = game;
  const at = (await waitForReplay(page, 'the replay paused', (r) => r.paused)).at;
  await page.getByRole('button', { name: 'Take over' }).click();
  await page.waitForFunction(() => window.grumwold.status.replay === null, null, { timeout: 10000 });
  assert.strictEqual(await lineText(page), `You play on from ${(Math.floor(at / 1e5) / 10).toFixed(1)} s: the keys are yours.`);
  assert.ok(await bar(page).isHidden());
  // Ctrl+C is the game's now: in play it ends the run at once.
  await page.keyboard.press('Control+c');
  await h.waitForGrid(page, 'the run broken off', h.showsText('WHOOPS!'));
  await page.waitForFunction(() => window.grumwold.status.recording, null, { timeout: 30000 });
  const recording = (await page.evaluate(() => window.grumwold.status.recording)).trim().split('\n');
  const original = demoLines.slice(1, -1).filter((line) => syncOf(line)[0] <= at);
  assert.match(recording[0], /^grumwold-recording 3 \S+ page$/);
  assert.deepStrictEqual(recording.slice(1, 1 + original.length), original);
  const mine = recording.slice(1 + original.length, -1);
  assert.deepStrictEqual(mine.map((line) => line.split(' ')[1]), ['\\x03'], 'then the player\'s key');
  assert.ok(mine.every((line) => syncOf(line)[0] >= at));
  assert.match(recording[recording.length - 1], /^\d+ end game( |$)/);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('"Link to this moment" while paused opens the replay paused at that moment', async () => {
  const game = await openOn('#demo&t=12.3');
  const { page } = game;
  await waitForReplay(page, 'the replay paused', (r) => r.paused);
  await page.keyboard.press('ArrowRight');
  const there = await waitForReplay(page, '5 s on', (r) => r.paused && r.at >= 17.3e6);
  const link = page.getByRole('link', { name: 'Link to this moment' });
  await page.waitForFunction(() => /&t=/.test(document.querySelector('#transport a').href), null, { timeout: 10000 });
  const href = await link.evaluate((a) => a.href);
  assert.match(href, new RegExp(`#demo&t=${(Math.floor(there.at / 1e5) / 10).toFixed(1).replace('.', '\\.')}$`));
  const thereGrid = await grid(page);
  // Playing, there is no moment to link.
  await page.keyboard.press('Space');
  await waitForReplay(page, 'playing', (r) => !r.paused);
  assert.ok(await link.isHidden());
  await game.context.close();

  const opened = await openOn(new URL(href).hash);
  const again = await waitForReplay(opened.page, 'the link paused', (r) => r.paused);
  // The link names a tenth of a second: the first sync at or after it.
  assert.ok(again.at <= there.at && again.at >= Math.floor(there.at / 1e5) * 1e5, `${again.at} for ${there.at}`);
  if (again.at === there.at) assert.deepStrictEqual(await grid(opened.page), thereGrid);
  await opened.context.close();
});

test('a moment beyond the end stands on the last picture; one negative or not a number is said in one line and let go', async () => {
  const beyond = await openOn('#demo&t=9999');
  const end = await waitForReplay(beyond.page, 'the replay paused at its end', (r) => r.paused);
  assert.strictEqual(end.at, demoLength);
  await h.waitForGrid(beyond.page, 'the run\'s last picture', (rows) => rows.join('').trim() !== '');
  assert.deepStrictEqual(beyond.seen.errors, []);
  await beyond.context.close();

  for (const t of ['-5', 'abc', '1e400x']) {
    const game = await openOn(`#demo&t=${t}`);
    await h.waitForGrid(game.page, 'the replay from its start', h.showsText('Quillfen Present...'));
    const line = await lineText(game.page);
    // Said first; the run's check follows it on the line.
    assert.ok(line.startsWith(`The link's moment t=${t} is not a time of the run; the replay starts at its beginning. `), line);
    const replay = await waitForReplay(game.page, 'the replay going', () => true);
    assert.strictEqual(replay.paused, false, `t=${t}`);
    await game.context.close();
  }
});

test('steering keys pressed faster than the game takes them do not pile up', async () => {
  const game = await openOn('#demo&t=10');
  const { page } = game;
  await waitForReplay(page, 'the replay paused', (r) => r.paused);
  // Forty arrows in one go: the page queues 64 keys at most, and each seek
  // is taken as it comes; none is lost, none is taken twice.
  await page.evaluate(() => {
    for (let i = 0; i < 40; i++) window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', code: 'ArrowRight', bubbles: true }));
  });
  const end = await waitForReplay(page, 'at the end', (r) => r.at === demoLength, 20000);
  // Forty back: the start, where no key is left to take.
  await page.evaluate(() => {
    for (let i = 0; i < 40; i++) window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', code: 'ArrowLeft', bubbles: true }));
  });
  await waitForReplay(page, 'at the run\'s first picture', (r) => r.at < 0.5e6, 20000);
  assert.ok(end.paused);
  const settled = await page.evaluate(() => window.grumwold.status.sleeps);
  await page.waitForTimeout(500);
  assert.strictEqual(await page.evaluate(() => window.grumwold.status.sleeps), settled, 'nothing left to take once they are done');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

test('a paused replay does not wake the page: no wake-up in two seconds', async () => {
  const game = await openOn('#demo&t=31.4');
  await waitForReplay(game.page, 'the replay paused', (r) => r.paused);
  await game.page.waitForTimeout(300);
  const before = await game.page.evaluate(() => window.grumwold.status.sleeps);
  await game.page.waitForTimeout(2000);
  assert.strictEqual(await game.page.evaluate(() => window.grumwold.status.sleeps), before);
  await game.context.close();
});

// Into level 1, a few seconds played.
async function intoPlay(page) {
  await h.toStartScreen(page);
  await page.keyboard.press('Space');
  await h.waitForGrid(page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await page.keyboard.press('Space');
  await page.waitForTimeout(100);
}

test('Rewind in play, by F9 and by its button: back 5 s paused, the next key plays on, the recording is the final timeline', async () => {
  const game = await h.openGame(browser, 'file');
  const { page } = game;
  const rewind = page.getByRole('button', { name: 'Rewind' });
  await intoPlay(page);
  assert.ok(await rewind.isVisible(), 'Rewind is offered while playing');
  assert.ok(await bar(page).isHidden(), 'no replay\'s bar');
  // Play on for a while, held keys and all.
  await page.keyboard.down('s');
  await page.waitForTimeout(1500);
  await page.keyboard.up('s');
  await page.waitForTimeout(14000);
  await page.keyboard.press('F9');
  await page.waitForFunction(() => (window.grumwold.status.rewound ?? null) !== null, null, { timeout: 20000 });
  const first = await page.evaluate(() => window.grumwold.status.rewound);
  assert.match(await lineText(page), /^Rewound to \d+\.\d s, paused/);
  const sleeps = await page.evaluate(() => window.grumwold.status.sleeps);
  await page.waitForTimeout(1000);
  assert.strictEqual(await page.evaluate(() => window.grumwold.status.sleeps), sleeps, 'paused, nothing wakes');
  // The button: 5 s more.
  await rewind.click();
  await page.waitForFunction((at) => (window.grumwold.status.rewound ?? null) !== null && window.grumwold.status.rewound < at, first, { timeout: 20000 });
  const second = await page.evaluate(() => window.grumwold.status.rewound);
  assert.ok(first - second >= 4.9e6 && first - second <= 5.1e6, `${first} then ${second}`);
  // The game's key plays on from there, and is the game's; then Ctrl+C ends the run.
  await page.keyboard.press('s');
  await page.waitForFunction(() => window.grumwold.status.rewound === null, null, { timeout: 20000 });
  assert.strictEqual(await lineText(page), `You play on from ${(Math.floor(second / 1e5) / 10).toFixed(1)} s.`);
  await page.waitForTimeout(500);
  await page.keyboard.press('Control+c');
  await h.waitForGrid(page, 'the run broken off', h.showsText('WHOOPS!'));
  await page.waitForFunction(() => window.grumwold.status.recording, null, { timeout: 30000 });
  assert.ok(await rewind.isHidden(), 'nothing to rewind once the run is over');
  const lines = (await page.evaluate(() => window.grumwold.status.recording)).trim().split('\n');
  const keyLines = lines.slice(1, -1);
  const breakAt = keyLines.findIndex((line) => line.endsWith(' \\x03')) - 1;  // the s, then the break
  assert.ok(breakAt > 0, lines.join('\n'));
  // The keys after the sync it went on from are gone: every key before the
  // break is at or before that sync, and the break after it.
  for (const line of keyLines.slice(0, breakAt)) assert.ok(syncOf(line)[0] <= second, `${line} after ${second}`);
  assert.ok(keyLines[breakAt].endsWith(' s') && syncOf(keyLines[breakAt])[0] >= second, keyLines[breakAt]);
  assert.match(lines[lines.length - 1], /end game/);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

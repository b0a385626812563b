// Figures of the browser build, measured in headless Chromium (not a test):
//   node bench/web/measure.js [build-web] [native build]
// - the size of grumwold.html, and gzipped (goal: under 300 KB);
// - on a phone (touch emulation): CPU at the start screen with the on-screen
//   keys shown, and the time from a tap's pointerdown to the changed picture
//   on the canvas (median), against a key press;
// - navigation to the first title picture, opened from file://;
// - CPU of all the browser's processes (every thread) at the start screen and
//   in level 1, above the same browser showing an empty page; and level 1
//   against a page that puts one cell on a canvas 18 times a second, and
//   against a page that puts level 1's own changes (the cells it changes,
//   recorded from the game, at their places and pace) on such a canvas, side
//   by side (each in a browser of its own, over the same seconds, so that all
//   see the same load), in rounds, with the spread, each split into the
//   browser's own process, the page's renderer and the GPU process; level 1
//   against its own changes once more, each in a browser started afresh, in
//   both orders (goal: at most 1.10x); the start screen with the page's
//   gamepads turned on and off again;
// - level 1's wake-ups of the renderer's main thread per frame: the page's
//   own (the tasks that run a callback of its timers, animation frames or
//   message ports) and all of them as the kernel counts them, beside the page
//   of level 1's own changes;
// - level 1's pace: the hero's steps along row 4 (one a frame) per second in
//   the page, against the native game in a terminal (tmux) when it is built;
// - the screen-reader view: CPU in level 1 with the view on against off, each
//   in a browser of its own, side by side, in rounds (goal: at most 1.2x);
//   off, the readings the module hands the page (goal: none), and on, the
//   rows it changes a second.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync, spawnSync } = require('child_process');

const root = path.join(__dirname, '..', '..');
const webBuild = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const nativeBuild = path.resolve(process.argv[3] || path.join(root, 'build'));
process.env.GRUMWOLD_WEB_BUILD = webBuild;
const h = require(path.join(root, 'tests', 'web', 'harness.js'));

const kCpuSeconds = 10;
const kTicks = 100;  // clock ticks a second of /proc's times (USER_HZ)
const kRounds = 5;   // rounds of level 1 beside the one-cell page
const kRoundSeconds = 2;
const kFloorFrameMs = 55;  // the pace of the pages the game is measured against

// CPU seconds a process has used, all its threads: to the nanosecond from
// each thread's schedstat where the kernel keeps it, else in clock ticks.
function processCpu(pid) {
  try {
    let total = 0;
    for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
      total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
    }
    return total;
  } catch (e) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      return (Number(fields[11]) + Number(fields[12])) / kTicks;
    } catch (gone) {
      return 0;
    }
  }
}

// Every process now: pid -> { ppid, kind } (kind: Chromium's --type, or
// 'browser' for a process without one).
function processTable() {
  const table = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      // Chromium writes its arguments over its command line, with spaces.
      const args = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split(/[\0 ]/);
      const type = args.find((arg) => arg.startsWith('--type='));
      table.set(Number(entry), { ppid, kind: type ? type.slice('--type='.length) : 'browser' });
    } catch (e) { /* gone */ }
  }
  return table;
}

// A process and all its descendants: [pid, kind].
function tree(rootPid, table = processTable()) {
  const found = [[rootPid, table.has(rootPid) ? table.get(rootPid).kind : 'browser']];
  for (let i = 0; i < found.length; i++) {
    for (const [pid, entry] of table) if (entry.ppid === found[i][0]) found.push([pid, entry.kind]);
  }
  return found;
}

// CPU seconds used so far by a process and all its descendants, by kind.
function treeCpuByKind(rootPid) {
  const byKind = { total: 0 };
  for (const [pid, kind] of tree(rootPid)) {
    const cpu = processCpu(pid);
    byKind[kind] = (byKind[kind] || 0) + cpu;
    byKind.total += cpu;
  }
  return byKind;
}

// The share of a core that the browser's processes (this script's
// descendants) used over a time.
async function cpuShare(seconds) {
  const own = () => { const u = process.cpuUsage(); return (u.user + u.system) / 1e6; };
  const before = treeCpuByKind(process.pid).total - own();
  const started = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - started) / 1e9;
  return (treeCpuByKind(process.pid).total - own() - before) / elapsed;
}

// The shares of a core, by kind of process, that each of some browsers
// (their root processes) used over the same time.
async function cpuSharesSideBySide(rootPids, seconds) {
  const before = rootPids.map(treeCpuByKind);
  const started = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = rootPids.map(treeCpuByKind);
  const elapsed = Number(process.hrtime.bigint() - started) / 1e9;
  return after.map((byKind, i) => Object.fromEntries(Object.entries(byKind).map(([kind, cpu]) => [kind, (cpu - (before[i][kind] || 0)) / elapsed])));
}

// The times the main threads of a browser's renderers (a thread's id is its
// process's) have gone to sleep and been woken, as the kernel counts them.
function rendererMainWakeUps(rootPid) {
  let total = 0;
  for (const [pid, kind] of tree(rootPid)) {
    if (kind !== 'renderer') continue;
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      total += Number(/^voluntary_ctxt_switches:\s*(\d+)/m.exec(status)[1]);
    } catch (gone) { /* ended */ }
  }
  return total;
}

// Launches a browser and tells its root process apart (a new child of this script).
async function launchOwned() {
  const children = () => new Set([...processTable()].filter(([, entry]) => entry.ppid === process.pid).map(([pid]) => pid));
  const earlier = children();
  const browser = await h.launch();
  const fresh = [...children()].filter((pid) => !earlier.has(pid));
  if (fresh.length !== 1) throw new Error(`cannot tell the browser's process apart (${fresh.length} new processes)`);
  return { browser, pid: fresh[0] };
}

const percent = (share) => (share * 100).toFixed(2) + '%';
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

// A page that puts changes of dots on a canvas of the game's 720 x 400, shown
// at the bench's size, 18 times a second: frames of [x, y, w, h], one frame
// a time, over and over, each in a colour of its own.
const floorPageOf = (frames) => `<body style="margin:0;background:#000"><canvas id="c" width="720" height="400"
    style="width:960px;height:720px;image-rendering:pixelated"></canvas><script>
    const c = document.getElementById('c').getContext('2d'), frames = ${JSON.stringify(frames)}; let n = 0;
    setInterval(() => {
      n++;
      for (const [x, y, w, h] of frames[n % frames.length]) {
        const dots = c.createImageData(w, h);
        dots.data.fill(n * 37 & 255);
        c.putImageData(dots, x, y);
      }
    }, ${kFloorFrameMs});
    </script></body>`;

function heroColumn(rows) {
  const at = rows[3].indexOf('X');
  return at + 1;
}

// Seconds a step of the hero along row 4, from the columns seen over time.
function paceOf(samples) {
  const moving = samples.filter((s) => s.col >= 5 && s.col <= 70);
  if (moving.length < 2) return null;
  const first = moving[0], last = moving[moving.length - 1];
  return (last.t - first.t) / (last.col - first.col);
}

async function browserFigures() {
  const figures = {};
  const page = fs.readFileSync(path.join(webBuild, 'grumwold.html'));
  figures.size = page.length;
  figures.gzipSize = zlib.gzipSync(page, { level: 9 }).length;

  const main = await launchOwned();
  const { browser } = main;

  // Navigation to the first picture: the page's own clock counts from the
  // navigation; the first copy to the canvas is the first title picture.
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const game = await h.openGame(browser, 'file');
    await h.waitForGrid(game.page, 'first picture', (rows, cells, status) => status.shows > 0, 5000);
    firsts.push(await game.page.evaluate(() => window.grumwold.status.firstShowAt));
    await game.context.close();
  }
  firsts.sort((a, b) => a - b);
  figures.firstPictureMs = firsts[Math.floor(firsts.length / 2)];

  // An empty page, then the start screen and level 1 of the game.
  const empty = await browser.newContext();
  const blank = await empty.newPage();
  await blank.goto('about:blank');
  await new Promise((resolve) => setTimeout(resolve, 2000));
  figures.emptyCpu = await cpuShare(kCpuSeconds);
  await empty.close();

  const game = await h.openGame(browser, 'file', { initScript: h.countWakeUps });
  await h.toStartScreen(game.page);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const idleSleeps = await game.page.evaluate(() => window.grumwold.status.sleeps);
  figures.startScreenCpu = await cpuShare(kCpuSeconds);
  figures.idleWakes = (await game.page.evaluate(() => window.grumwold.status.sleeps)) - idleSleeps;
  // Gamepads turned on: the browser looks for pads while the page listens.
  const padsButton = game.page.getByRole('button', { name: 'Gamepad' });
  await padsButton.click();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  figures.startScreenPadsCpu = await cpuShare(kCpuSeconds);
  await padsButton.click();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  figures.startScreenPadsOffCpu = await cpuShare(kCpuSeconds);

  // The least a page can do at the game's pace: one cell's worth of dots put
  // on a canvas of the same size, shown at the same size, 18 times a second;
  // in a browser of its own, to be measured beside level 1.
  const floor = await launchOwned();
  const floorContext = await floor.browser.newContext({ viewport: { width: 960, height: 760 } });
  const floorPage = await floorContext.newPage();
  await floorPage.setContent(floorPageOf(Array.from({ length: 80 }, (_, column) => [[column * 9, 48, 9, 16]])));

  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'level-1 card', h.showsText('Level 1: BOING CITY STREETS'));
  await game.page.keyboard.press('Space');
  await h.waitForGrid(game.page, 'hero on row 4', (rows) => heroColumn(rows) > 0);
  const samples = [];
  const until = performance.now() + 4500;
  while (performance.now() < until) {
    const { rows } = await h.waitForGrid(game.page, 'hero', () => true);
    const t = await game.page.evaluate(() => performance.now() / 1000);
    samples.push({ t, col: heroColumn(rows) });
    await game.page.waitForTimeout(15);
  }
  figures.browserStep = paceOf(samples);

  // Level 1's own changes, frame by frame (the cells that change between two
  // of its waits, as the renderer redraws them), put on the one-cell page's canvas at their
  // places and at the same pace, in a browser of its own: what the changes
  // cost with nothing else to do.
  const changes = await game.page.evaluate(async () => {
    // The cells that changed between two waits, row by row from the first
    // changed cell to the last, as the renderer redraws them: in dots.
    const page = window.Module.page, { sleep } = page, frames = [];
    let before = window.grumwold.grid();
    page.sleep = (ms) => {
      const now = window.grumwold.grid(), frame = [];
      now.forEach((row, r) => {
        const changed = row.map(([code, colour], c) => code !== before[r][c][0] || colour !== before[r][c][1]);
        const first = changed.indexOf(true), last = changed.lastIndexOf(true);
        if (first >= 0) frame.push([first * 9, r * 16, (last - first + 1) * 9, 16]);
      });
      before = now;
      if (frame.length > 0) frames.push(frame);
      return sleep(ms);
    };
    await new Promise((resolve) => setTimeout(resolve, 2000));
    page.sleep = sleep;
    return frames;
  });
  if (changes.length < 20) throw new Error(`only ${changes.length} frames of level 1 recorded`);
  figures.changes = changes;
  const same = await launchOwned();
  const samePage = await (await same.browser.newContext({ viewport: { width: 960, height: 760 } })).newPage();
  await samePage.setContent(floorPageOf(changes));
  figures.changedCellsPerFrame = changes.reduce((n, frame) => n + frame.reduce((m, [, , w, h]) => m + (w * h) / (9 * 16), 0), 0) / changes.length;
  const counts = async () => ({
    ...await game.page.evaluate(() => {
      const { sleeps, copies, rectangles } = window.grumwold.status;
      return { sleeps, copies, rectangles, woken: { ...window.pageWakeUps }, t: performance.now() / 1000 };
    }),
    mainWakeUps: rendererMainWakeUps(main.pid),
    sameMainWakeUps: rendererMainWakeUps(same.pid),
  });
  const before = await counts();
  const rounds = [];
  // A round first, not counted: a browser's first seconds of a page read high.
  await cpuSharesSideBySide([main.pid, floor.pid, same.pid], kRoundSeconds);
  for (let i = 0; i < kRounds; i++) rounds.push(await cpuSharesSideBySide([main.pid, floor.pid, same.pid], kRoundSeconds));
  const after = await counts();
  const seconds = after.t - before.t;
  if ((after.copies - before.copies) / seconds < 10) throw new Error('level 1 stopped moving while it was measured');
  await floor.browser.close();
  await same.browser.close();
  const meanByKind = (which) => Object.fromEntries(['total', 'browser', 'renderer', 'gpu-process']
    .map((kind) => [kind, mean(rounds.map((round) => round[which][kind] || 0))]));
  figures.level1 = meanByKind(0);
  figures.floor = meanByKind(1);
  figures.level1Cpu = figures.level1.total;
  const ratiosOf = (measured, of, to) => measured.map((round) => round[of].total / round[to].total).sort((a, b) => a - b);
  figures.ratios = ratiosOf(rounds, 0, 1);
  figures.sameRatios = ratiosOf(rounds, 2, 1);
  figures.againstSame = ratiosOf(rounds, 0, 2);
  figures.level1Wakes = (after.sleeps - before.sleeps) / seconds;
  // Per frame of the game (a hero's step), and of the page of level 1's own
  // changes (one each 55 ms).
  const perFrame = (count) => (figures.browserStep ? (count / seconds) * figures.browserStep : null);
  figures.pageWakeUps = Object.fromEntries(Object.keys(after.woken).map((kind) => [kind, perFrame(after.woken[kind] - before.woken[kind])]));
  figures.pageWakeUpsPerFrame = Object.values(figures.pageWakeUps).reduce((a, b) => a + b, 0);
  figures.mainWakeUpsPerFrame = perFrame(after.mainWakeUps - before.mainWakeUps);
  figures.sameMainWakeUpsPerFrame = ((after.sameMainWakeUps - before.sameMainWakeUps) / seconds) * (kFloorFrameMs / 1000);
  // Copies onto the screen's canvas for each of the game's frames (one a
  // hero's step), and the changed rectangles each copy carries.
  figures.copiesPerGameFrame = figures.browserStep ? ((after.copies - before.copies) / seconds) * figures.browserStep : null;
  figures.rectanglesPerCopy = (after.rectangles - before.rectangles) / Math.max(1, after.copies - before.copies);
  await game.context.close();

  // A phone: the on-screen keys shown at the start screen, and the time from
  // a tap to the picture that shows its key (at the sound prompt, the typed
  // letter and its removal) against the same keys pressed.
  const phone = await h.openGame(browser, 'file', {
    context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  await h.waitForGrid(phone.page, 'speed menu', h.showsText('Please Select:'));
  await phone.page.getByRole('button', { name: '2', exact: true }).tap();
  await h.waitForGrid(phone.page, 'sound question', h.showsText('Sound (Y/N)'));
  const latency = async (act) => {
    const times = [];
    for (let i = 0; i < 12; i++) {
      for (const step of ['y', 'Backspace']) {
        await phone.page.evaluate(() => {
          window.benchFrom = null;
          for (const type of ['pointerdown', 'keydown']) {
            window.addEventListener(type, () => { if (window.benchFrom === null) window.benchFrom = performance.now(); },
              { capture: true, once: true });
          }
        });
        await act(step);
        await phone.page.waitForFunction(() => window.benchFrom !== null && window.grumwold.status.lastCopyAt > window.benchFrom);
        times.push(await phone.page.evaluate(() => window.grumwold.status.lastCopyAt - window.benchFrom));
        await phone.page.waitForTimeout(60);
      }
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  figures.tapMs = await latency((step) => phone.page.getByRole('button', { name: step === 'y' ? 'Y' : 'Backspace', exact: true }).tap());
  figures.keyMs = await latency((step) => phone.page.keyboard.press(step));
  // A key of the keyboard hid the keys: a tap brings them back.
  await phone.page.getByRole('button', { name: 'N', exact: true }).waitFor({ state: 'hidden' });
  await phone.page.touchscreen.tap(200, 100);
  await phone.page.keyboard.insertText('n');
  await phone.page.getByRole('button', { name: 'Enter', exact: true }).tap();
  await h.waitForGrid(phone.page, 'start screen', h.showsText('Press SPACE to start'), 40000);
  await phone.page.getByRole('button', { name: 'SPACE', exact: true }).waitFor({ state: 'visible' });
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const phoneSleeps = await phone.page.evaluate(() => window.grumwold.status.sleeps);
  figures.phoneStartCpu = await cpuShare(kCpuSeconds);
  figures.phoneIdleWakes = (await phone.page.evaluate(() => window.grumwold.status.sleeps)) - phoneSleeps;
  await phone.context.close();

  await browser.close();
  return figures;
}

// Two browsers side by side, each started afresh by its `starts` (resolving
// to { browser, pid }, with `game` when it plays the game), over the same
// seconds in rounds; in both orders of starting them (the first browser
// started reads a little higher), the rounds of both taken together. Each
// game's readings, copies and clock are read before and after the rounds.
// The ratios are the first's CPU over the second's.
async function sideBySideInBothOrders(starts) {
  const measured = { ratios: [], cpu: [[], []], counts: [] };
  for (const order of [[0, 1], [1, 0]]) {
    const sides = [];
    for (const which of order) sides[which] = await starts[which]();
    const pids = sides.map((side) => side.pid);
    const counts = () => Promise.all(sides.map((side) => (side.game ? side.game.page.evaluate(() => ({
      readings: window.readings, copies: window.grumwold.status.copies, t: performance.now() / 1000,
    })) : null)));
    // A round first, not counted: a browser's first seconds of a page read high.
    await cpuSharesSideBySide(pids, kRoundSeconds);
    const before = await counts();
    const rounds = [];
    for (let i = 0; i < kRounds; i++) rounds.push(await cpuSharesSideBySide(pids, kRoundSeconds));
    const after = await counts();
    for (const [i, side] of sides.entries()) {
      if (side.game && (after[i].copies - before[i].copies) / (after[i].t - before[i].t) < 10) {
        throw new Error('level 1 stopped moving while it was measured');
      }
      await side.browser.close();
    }
    for (const [first, second] of rounds) {
      measured.ratios.push(first.total / second.total);
      measured.cpu[0].push(first.total);
      measured.cpu[1].push(second.total);
    }
    measured.counts.push({ before, after });
  }
  measured.ratios.sort((a, b) => a - b);
  const [first, second] = measured.cpu.map(mean);
  return { ratios: measured.ratios, first, second, whole: first / second, counts: measured.counts };
}

// A browser of its own playing level 1: the page opened with `options`,
// then `prepare(page)` before it plays.
async function level1InABrowser(options = {}, prepare = async () => {}) {
  const owned = await launchOwned();
  const game = await h.openGame(owned.browser, 'file', options);
  await prepare(game.page);
  await h.intoLevel1(game.page);
  return { ...owned, game };
}

// Level 1 against the page of its own changes, each in a browser of its own
// started afresh for it (the browser of the figures above has played and
// measured the rest first).
async function ownChangesFigures(changes) {
  const measured = await sideBySideInBothOrders([
    () => level1InABrowser(),
    async () => {
      const owned = await launchOwned();
      const page = await (await owned.browser.newContext({ viewport: { width: 960, height: 760 } })).newPage();
      await page.setContent(floorPageOf(changes));
      return owned;
    },
  ]);
  return { ratios: measured.ratios, game: measured.first, same: measured.second, whole: measured.whole };
}

// Level 1 with the screen-reader view on and off, each in a browser of its
// own; with the readings the module hands each page counted.
async function readerFigures() {
  const countReadings = (page) => page.evaluate(() => {
    window.readings = 0;
    const reading = Module.page.reading;
    Module.page.reading = (...args) => { window.readings++; reading(...args); };
  });
  const withView = (on) => () => level1InABrowser({
    initScript: on ? () => localStorage.setItem('grumwold.reader', 'on') : () => localStorage.removeItem('grumwold.reader'),
  }, countReadings);
  const measured = await sideBySideInBothOrders([withView(true), withView(false)]);
  const readings = ({ before, after }, i) => after[i].readings - before[i].readings;
  return {
    ratios: measured.ratios, on: measured.first, off: measured.second, whole: measured.whole,
    readingsOn: mean(measured.counts.map((c) => readings(c, 0) / (c.after[0].t - c.before[0].t))),
    readingsOff: measured.counts.reduce((n, c) => n + readings(c, 1), 0),
  };
}

// The same steps in the native game, in a tmux terminal of 80 x 25.
function nativeStep() {
  const program = path.join(nativeBuild, 'grumwold');
  if (!fs.existsSync(program) || spawnSync('tmux', ['-V']).status !== 0) return null;
  const socket = `grumwold-bench-${process.pid}`;
  const tmux = (...args) => execFileSync('tmux', ['-L', socket, ...args], { encoding: 'utf8' });
  const screen = () => tmux('capture-pane', '-p', '-t', 'game').split('\n');
  const waitFor = (text, seconds) => {
    const until = performance.now() + seconds * 1000;
    while (!screen().some((row) => row.includes(text))) {
      if (performance.now() > until) throw new Error(`the terminal game shows no "${text}"`);
      spawnSync('sleep', ['0.05']);
    }
  };
  try {
    tmux('new-session', '-d', '-s', 'game', '-x', '80', '-y', '25', program);
    waitFor('Please Select:', 30);
    tmux('send-keys', '-t', 'game', '2');
    waitFor('Sound (Y/N)', 10);
    tmux('send-keys', '-t', 'game', 'n', 'Enter');
    waitFor('Press SPACE to start', 30);
    tmux('send-keys', '-t', 'game', 'Space');
    waitFor('Level 1: BOING CITY STREETS', 10);
    tmux('send-keys', '-t', 'game', 'Space');
    const samples = [];
    const until = performance.now() + 6000;
    while (performance.now() < until) {
      const rows = screen();
      samples.push({ t: Number(process.hrtime.bigint()) / 1e9, col: rows[3] ? rows[3].indexOf('X') + 1 : 0 });
      spawnSync('sleep', ['0.015']);
    }
    return paceOf(samples.filter((s) => s.col > 0));
  } finally {
    spawnSync('tmux', ['-L', socket, 'kill-server']);
  }
}

(async () => {
  const f = await browserFigures();
  const own = await ownChangesFigures(f.changes);
  const reader = await readerFigures();
  const native = nativeStep();
  console.log(`grumwold.html: ${(f.size / 1024).toFixed(1)} KiB (${f.size} bytes), gzip -9: ${(f.gzipSize / 1024).toFixed(1)} KiB` +
    ' (goal: under 300 KB)');
  console.log(`navigation to the first title picture (file://, median of 5): ${f.firstPictureMs.toFixed(1)} ms`);
  console.log(`CPU of the browser's processes: empty page ${percent(f.emptyCpu)}, start screen ${percent(f.startScreenCpu)}` +
    ` (${percent(f.startScreenCpu - f.emptyCpu)} above), level 1 ${percent(f.level1Cpu)} (${percent(f.level1Cpu - f.emptyCpu)} above)`);
  const split = (cpu) => `browser ${percent(cpu.browser)}, renderer ${percent(cpu.renderer)}, GPU ${percent(cpu['gpu-process'])}`;
  console.log(`  (level 1: ${f.level1Wakes.toFixed(1)} wake-ups a second; ${split(f.level1)};` +
    ` beside it a browser putting one cell on a canvas 18 times a second: ${percent(f.floor.total)}, ${split(f.floor)})`);
  const beside = (what, value, goal) => console.log(`${what}: ${value} (goal: ${goal})`);
  beside('wake-ups at the start screen while it waits', String(f.idleWakes), '0');
  console.log(`  (start screen with the page's gamepads turned on: ${percent(f.startScreenPadsCpu)}, the browser looking for pads;` +
    ` turned off again: ${percent(f.startScreenPadsOffCpu)})`);
  beside('phone, start screen with the on-screen keys shown: CPU',
    `${percent(f.phoneStartCpu)} (${percent(f.phoneStartCpu - f.emptyCpu)} above the empty page), ${f.phoneIdleWakes} wake-ups`,
    `no worse than the start screen without them, ${percent(f.startScreenCpu)}; 0 wake-ups`);
  console.log(`phone, from a tap's pointerdown to the changed picture on the canvas (median of 24): ${f.tapMs.toFixed(1)} ms` +
    ` (a key press: ${f.keyMs.toFixed(1)} ms)`);
  const count = (value) => (value === null ? 'not measured' : value.toFixed(2));
  beside("level 1, the page's wake-ups of the renderer's main thread per game frame", count(f.pageWakeUpsPerFrame), 'at most 1.1');
  console.log(`  (timers ${count(f.pageWakeUps.timers)}, animation frames ${count(f.pageWakeUps.frames)},` +
    ` messages ${count(f.pageWakeUps.messages)}; all the thread's wake-ups as the kernel counts them: ${count(f.mainWakeUpsPerFrame)},` +
    ` the page of level 1's own changes: ${f.sameMainWakeUpsPerFrame.toFixed(2)})`);
  beside('level 1, canvas copies per game frame',
    f.copiesPerGameFrame === null ? 'not measured' : f.copiesPerGameFrame.toFixed(2), 'at most 1.1');
  console.log(`  (changed rectangles joined in each copy: ${f.rectanglesPerCopy.toFixed(2)})`);
  const spread = (ratios) => `${ratios[Math.floor(ratios.length / 2)].toFixed(2)}x (${ratios[0].toFixed(2)}x to ${ratios[ratios.length - 1].toFixed(2)}x)`;
  beside(`level 1, CPU against the one-cell page (median of ${f.ratios.length} rounds of ${kRoundSeconds} s side by side)`,
    spread(f.ratios), 'at most 1.15x');
  console.log(`  level 1's own changes alone (${f.changedCellsPerFrame.toFixed(1)} cells a frame, at its places and pace) against the one-cell page:` +
    ` ${spread(f.sameRatios)}; level 1 against them in those rounds (its browser started first, after the figures above): ${spread(f.againstSame)}`);
  beside(`level 1, CPU against the page of its own changes (median of ${own.ratios.length} rounds of ${kRoundSeconds} s side by side, fresh browsers, both orders)`,
    spread(own.ratios), 'at most 1.10x');
  // One round's ratio swings with a moment's load on one side; over all the
  // rounds' seconds together it does much less.
  console.log(`  (over all ${own.ratios.length * kRoundSeconds} s of the rounds: ${own.whole.toFixed(2)}x,` +
    ` level 1 ${percent(own.game)}, its own changes ${percent(own.same)})`);

  beside(`level 1, CPU with the screen-reader view on against off (median of ${reader.ratios.length} rounds of ${kRoundSeconds} s side by side, both orders)`,
    spread(reader.ratios), 'at most 1.2x');
  console.log(`  (over all ${reader.ratios.length * kRoundSeconds} s of the rounds: ${reader.whole.toFixed(2)}x,` +
    ` on ${percent(reader.on)}, off ${percent(reader.off)}; on, ${reader.readingsOn.toFixed(1)} readings a second)`);
  beside('level 1, readings handed to the page with the view off', String(reader.readingsOff), '0');

  const fps = (step) => (step ? (1 / step).toFixed(2) + ' frames/s' : 'not measured');
  console.log(`level 1: page ${fps(f.browserStep)}, native in tmux ${fps(native)}` +
    (native && f.browserStep ? `, page/native ${((native / f.browserStep) * 100).toFixed(1)}%` : ''));
})().catch((error) => { console.error(error); process.exit(1); });

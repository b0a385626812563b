// Plays the browser build in headless Chromium: opens the page from the disk or
// from a small server on 127.0.0.1, types keys, and waits (with deadlines) on
// what the page shows. The grid is read from the module's memory through the
// page's test hooks; the picture is read from the canvas itself.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const buildDir = process.env.GRUMWOLD_WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');

function chromiumPath() {
  if (process.env.GRUMWOLD_CHROMIUM) return process.env.GRUMWOLD_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium found: put it on PATH or name it in GRUMWOLD_CHROMIUM');
}

// The network here is closed and the tests want no traffic of the browser's own.
const kChromiumArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--autoplay-policy=user-gesture-required'];

async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), args: kChromiumArgs });
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };

// Serves the build directory on 127.0.0.1; resolves to { url, close, requests }.
function serve() {
  return new Promise((resolve) => {
    const requests = [];
    const server = http.createServer((request, response) => {
      requests.push(request.url);
      const name = path.basename(decodeURIComponent(request.url.split('?')[0])) || 'index.html';
      const file = path.join(buildDir, name);
      if (!kTypes[path.extname(name)] || !fs.existsSync(file)) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(name)] });
      response.end(fs.readFileSync(file));
    });
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, requests, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

// Opens the game in a fresh page. `where` is 'file' (grumwold.html from the
// disk) or a server's URL (its index.html). Every request and every console
// error is kept, for the tests that check them. options.context goes to the
// browser's new context (a device's viewport, scale factor, touch).
async function openGame(browser, where, options = {}) {
  const context = await browser.newContext({ viewport: { width: 960, height: 760 }, ...options.context,
    ...(options.viewport ? { viewport: options.viewport } : {}) });
  const page = await context.newPage();
  const seen = { requests: [], errors: [] };
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('console', (message) => { if (message.type() === 'error') seen.errors.push(message.text()); });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  if (options.initScript) await page.addInitScript(options.initScript);
  const url = where === 'file' ? 'file://' + path.join(buildDir, 'grumwold.html') : where + 'index.html';
  await page.goto(url);
  return { context, page, seen, url };
}

// Waits until the grid satisfies `condition(rows, cells)`; fails with the last
// grid seen when the deadline passes. Deadlines here and in the tests are on
// the monotonic clock (performance.now()): the wall clock may be stepped
// meanwhile, by seconds, and a deadline on it would pass too soon.
async function waitForGrid(page, what, condition, deadlineMs = 30000) {
  const until = performance.now() + deadlineMs;
  for (;;) {
    // Until the module has started there is no grid: the screen is blank.
    const state = await page.evaluate(() => (window.grumwold && window.grumwold.status.state !== 'loading'
      ? { cells: window.grumwold.grid(), status: window.grumwold.status }
      : { cells: Array.from({ length: 25 }, () => Array.from({ length: 80 }, () => [32, 0])), status: window.grumwold ? window.grumwold.status : {} }));
    const rows = state.cells.map((row) => row.map(([code]) => (code >= 32 && code < 127 ? String.fromCharCode(code) : '?')).join(''));
    if (condition(rows, state.cells, state.status)) return { rows, cells: state.cells, status: state.status };
    if (performance.now() > until) throw new Error(`no ${what} within ${deadlineMs} ms; the screen:\n${rows.join('\n')}`);
    await page.waitForTimeout(20);
  }
}

const showsText = (text) => (rows) => rows.some((row) => row.includes(text));

// From now on, what `probe(cells)` (a function of the grid, run in the page)
// makes of the grid at each of the game's waits, kept in the page: every
// frame ends in one, so a brief state (a jump) or the first step after a
// stand-still is seen as the game made it, however late the test looks on a
// loaded machine. Returns a function that waits until `condition(value)`
// holds for one of the values kept, and resolves to the first that does.
async function recordAtEveryWait(page, probe) {
  await page.evaluate((source) => {
    const probeOf = new Function(`return (${source});`)();
    const seen = [];
    window.grumwoldSeen = seen;
    const sleep = Module.page.sleep;
    Module.page.sleep = (ms) => {
      seen.push(probeOf(window.grumwold.grid()));
      return sleep(ms);
    };
  }, probe.toString());
  return async (what, condition, deadlineMs = 30000) => {
    const until = performance.now() + deadlineMs;
    for (let from = 0; ;) {
      const seen = await page.evaluate((at) => window.grumwoldSeen.slice(at), from);
      const found = seen.find(condition);
      if (found !== undefined) return found;
      from += seen.length;
      if (performance.now() > until) throw new Error(`no ${what} within ${deadlineMs} ms; seen at the game's last waits: ${JSON.stringify(seen.slice(-20))}`);
      await page.waitForTimeout(20);
    }
  };
}

async function type(page, text) {
  for (const ch of text) await page.keyboard.press(ch === ' ' ? 'Space' : ch);
}

// The run from the title to the start screen: speed 2 (normal), the sound answer.
async function toStartScreen(page, soundAnswer = 'n') {
  await waitForGrid(page, 'speed menu', showsText('Please Select:'));
  await page.keyboard.press('2');
  await waitForGrid(page, 'sound question', showsText('Sound (Y/N)'));
  await type(page, soundAnswer);
  await page.keyboard.press('Enter');
  await waitForGrid(page, 'start screen', showsText('Press SPACE to start'), 40000);
}

// An init script (openGame's options.initScript) that counts the page's
// wake-ups of the renderer's main thread into window.pageWakeUps: the tasks
// in which a callback of its own runs from a timer, an animation frame (the
// callbacks of one frame are one) or a message port. Keys and other events
// are not counted: a measure of them plays without.
function countWakeUps() {
  const woken = { timers: 0, frames: 0, messages: 0 };
  window.pageWakeUps = woken;
  const counted = (kind, callback) => (typeof callback !== 'function' ? callback : function (...args) {
    woken[kind]++;
    return callback.apply(this, args);
  });
  const { setTimeout, setInterval, requestAnimationFrame } = window;
  window.setTimeout = (callback, ...rest) => setTimeout(counted('timers', callback), ...rest);
  window.setInterval = (callback, ...rest) => setInterval(counted('timers', callback), ...rest);
  let lastFrame = null;
  window.requestAnimationFrame = (callback) => requestAnimationFrame((time) => {
    if (time !== lastFrame) woken.frames++;
    lastFrame = time;
    return callback(time);
  });
  const port = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
  Object.defineProperty(MessagePort.prototype, 'onmessage', {
    ...port, set(callback) { port.set.call(this, counted('messages', callback)); },
  });
}

// How many of the canvas's pixels are not black, once every change the game
// made has reached it.
async function canvasLit(page) {
  return page.evaluate(async () => (await window.grumwold.settled()).canvasLit);
}

// From the title to the break typed at the sound question: the run waits for
// its last key.
async function toTheBreak(page) {
  await waitForGrid(page, 'speed menu', showsText('Please Select:'));
  await page.keyboard.press('2');
  await waitForGrid(page, 'sound question', showsText('Sound (Y/N)'));
  await page.keyboard.press('Control+c');
  await waitForGrid(page, 'the break', showsText('Hit any key to return to system'));
}

// The hero's column on row 4 of level 1 (the X in light magenta), 0 where it is not.
const heroColumn = (cells) => cells[3].findIndex(([code, colour]) => code === 88 && colour === 13) + 1;

// From the start screen into level 1: its grid once the hero stands on row 4.
async function intoLevel1(page) {
  await toStartScreen(page);
  await page.keyboard.press('Space');
  await waitForGrid(page, 'level-1 card', showsText('Level 1: BOING CITY STREETS'));
  await page.keyboard.press('Space');
  return waitForGrid(page, 'hero on row 4', (rows, cells) => heroColumn(cells) > 0);
}

// From the start screen, a password typed at its prompt: the grid once the
// "LEVEL 2" lines stand.
async function passwordToLevel2(page, password) {
  await page.keyboard.press('p');
  await waitForGrid(page, 'password prompt', showsText('Your password is...? '));
  await type(page, password);
  await page.keyboard.press('Enter');
  return waitForGrid(page, 'LEVEL 2 lines', showsText('LEVEL 2'));
}

module.exports = {
  heroColumn, intoLevel1, toTheBreak, passwordToLevel2,
  buildDir, launch, serve, openGame, waitForGrid, showsText, recordAtEveryWait, type, toStartScreen, canvasLit, countWakeUps,
};

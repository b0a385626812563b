// Figures of a steered replay on the page, measured in headless Chromium (not
// a test):
//   node bench/web/seek.js [build-web]
// - a seek anywhere in the demo, from the press on the seek bar to its picture
//   on the canvas (goal: at most 150 ms): moments back and forth across the
//   run, each a press of the pointer at its place on the bar; the median and
//   the slowest;
// - a step back (,) from near the end, to its picture.
'use strict';
const path = require('path');

const root = path.join(__dirname, '..', '..');
process.env.GRUMWOLD_WEB_BUILD = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const h = require(path.join(root, 'tests', 'web', 'harness.js'));

const kGoalMs = 150;
// Back and forth across the run, far and near.
const kPlaces = [0.9, 0.1, 0.5, 0.97, 0.03, 0.7, 0.3, 0.8, 0.2, 0.6, 0.4, 0.99, 0.01, 0.75, 0.25, 0.55, 0.45, 0.85, 0.15, 0.65];

// The moment of the press, and of the first animation frame after the bar
// says the replay is somewhere else with its picture on the canvas.
async function timed(page, press) {
  await page.evaluate(() => {
    window.benchPress = null;
    window.benchFrom = window.grumwold.status.replay.at;
    window.addEventListener('pointerdown', () => { window.benchPress = performance.now(); }, { once: true, capture: true });
    window.addEventListener('keydown', () => { window.benchPress = performance.now(); }, { once: true, capture: true });
  });
  await press();
  return page.evaluate(async () => {
    const deadline = performance.now() + 10000;
    while (window.grumwold.status.replay.at === window.benchFrom && performance.now() < deadline) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    await window.grumwold.settled();
    return { ms: performance.now() - window.benchPress, at: window.grumwold.status.replay.at };
  });
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
  const browser = await h.launch();
  const game = await h.openGame(browser, 'file');
  await game.page.goto(game.url + '#demo&t=0');
  await game.page.reload();
  await game.page.waitForFunction(() => window.grumwold && window.grumwold.status.replay && window.grumwold.status.replay.paused, null, { timeout: 30000 });
  const track = await game.page.locator('#seek .track').boundingBox();
  const seeks = [];
  for (const place of kPlaces) {
    const { ms, at } = await timed(game.page, () => game.page.mouse.click(track.x + track.width * place, track.y + track.height / 2));
    seeks.push(ms);
    console.log(`seek to ${(place * 100).toFixed(0)} % (${(at / 1e6).toFixed(2)} s): ${ms.toFixed(1)} ms`);
  }
  console.log(`seek anywhere in the demo, press to picture: median ${median(seeks).toFixed(1)} ms, slowest ${Math.max(...seeks).toFixed(1)} ms over ${seeks.length} (goal: at most ${kGoalMs} ms)`);

  await game.page.mouse.click(track.x + track.width * 0.98, track.y + track.height / 2);
  await game.page.waitForTimeout(300);
  const steps = [];
  for (let i = 0; i < 10; i++) steps.push((await timed(game.page, () => game.page.keyboard.press('Comma'))).ms);
  console.log(`a step back near the end, key to picture: median ${median(steps).toFixed(1)} ms, slowest ${Math.max(...steps).toFixed(1)} ms`);
  await browser.close();
  if (Math.max(...seeks) > kGoalMs) process.exitCode = 1;
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

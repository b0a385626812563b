// The title tune in the page, with sound on: every tone scheduled on the audio
// clock at its time, pitch and length by the music rules, and the audio
// context suspended once the tune is over.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

// The title tune's strings and the music rules they are played by: notes in
// octave 6, each octave below at half the frequency (to the nearest hertz, a
// half going up); a note of length n lasts 240 / (120 n) s and sounds for 7/8
// of it; a rest is silent.
const kTitleTune = [
  'l16o2cn0n0c<ggan0l2a#', 'l16o2cn0n0c<ggan0l2a#', 'l16o2cn0n0c<ggan0l2a#', 'l16o2cn0n0c<ggan0l2a#',
  'l16o4ccn0n0n0n0<gaa#a#', 'l16o3n0n0n0n0ggaan0n0n0n0', 'l16o3aaa#a#a#a#a#a#bb',
  'l16o4c>c<c>c<c>c<c>c<gggggggg', 'l16o4c>c<c>c<c>c<c>c<gggggggg', 'l16o4c>c<c>c<c>c<c>c<gggggggg',
  'l16o4c>c<c>c<c<aa#c',
];
const kOctave6 = { c: 4186, 'c#': 4435, d: 4699, 'd#': 4978, e: 5274, f: 5588, 'f#': 5920, g: 6272, 'g#': 6645, a: 7040, 'a#': 7459, b: 7902 };

// The tones of a list of strings: [{ hz, start, length }] in seconds from the
// first string's start, and the time the strings end.
function tonesOf(strings) {
  let octave = 4, length = 4, t = 0;
  const tones = [];
  for (const s of strings) {
    for (let i = 0; i < s.length;) {
      const command = s[i++];
      const number = () => { let n = ''; while (i < s.length && /[0-9]/.test(s[i])) n += s[i++]; return Number(n); };
      if (command === 'l') length = number();
      else if (command === 'o') octave = number();
      else if (command === '<') octave = Math.max(0, octave - 1);
      else if (command === '>') octave = Math.min(6, octave + 1);
      else if (command === 'n') { number(); t += 2 / length; }
      else {
        let name = command;
        if (s[i] === '#') name += s[i++];
        const hz = Math.floor(kOctave6[name] / 2 ** (6 - octave) + 0.5);
        tones.push({ hz, start: t, length: (2 / length) * 7 / 8 });
        t += 2 / length;
      }
    }
  }
  return { tones, end: t };
}

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

const kVisibilityHooks = () => {
  window.grumwoldToneLog = [];
  window.testHidden = false;
  Object.defineProperty(Document.prototype, 'hidden', { get: () => window.testHidden, configurable: true });
  Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (window.testHidden ? 'hidden' : 'visible'), configurable: true });
  window.setTestHidden = (hidden) => { window.testHidden = hidden; document.dispatchEvent(new Event('visibilitychange')); };
};

// Plays the title with sound on; `during` runs while the tune plays. Checks
// every tone against the rules, as the game hands it over on its virtual
// clock and as the page puts it on the audio clock, and the context's sleep
// once the tune is over.
async function checkTitleTune(during) {
  const expected = tonesOf(kTitleTune);
  assert.strictEqual(expected.end, 19, 'the title tune lasts 19 s by the rules');

  const game = await h.openGame(browser, 'file', { initScript: kVisibilityHooks });
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  // The context made in the first key press has gone to sleep with nothing to
  // play; the keys of the answer wake it.
  await h.waitForGrid(game.page, 'audio context asleep', (rows, cells, status) => status.audioState === 'suspended');
  // Every tone as the game hands it over, with the audio clock of that moment.
  await game.page.evaluate(() => {
    window.grumwoldHandedOver = [];
    const tone = Module.page.tone;
    Module.page.tone = (hz, start, length, now) => {
      const audio = window.grumwold.audio();
      window.grumwoldHandedOver.push({ hz, start, length, audioAt: audio ? audio.currentTime : null });
      return tone(hz, start, length, now);
    };
  });
  await game.page.keyboard.press('y');
  await game.page.keyboard.press('Enter');
  await during(game.page);
  await h.waitForGrid(game.page, 'start screen after the tune', h.showsText('Press SPACE to start'), 40000);
  const handed = await game.page.evaluate(() => window.grumwoldHandedOver);
  const log = await game.page.evaluate(() => window.grumwoldToneLog);

  // The game's tones on its virtual clock (microseconds): every one at its
  // time, pitch and length by the rules, whatever the load.
  assert.strictEqual(handed.length, expected.tones.length, 'tones handed over');
  const kMicros = 1e-6;
  handed.forEach((tone, i) => {
    const want = expected.tones[i];
    assert.strictEqual(tone.hz, want.hz, `tone ${i + 1}: frequency`);
    assert.ok(Math.abs((tone.start - handed[0].start) * kMicros - want.start) < kMicros, `tone ${i + 1}: handed over for ${(tone.start - handed[0].start) * kMicros} s, not ${want.start} s`);
    assert.ok(Math.abs(tone.length * kMicros - want.length) < kMicros, `tone ${i + 1}: handed over for ${tone.length * kMicros} s long, not ${want.length} s`);
  });
  const last = handed[handed.length - 1];
  assert.ok(Math.abs((last.start + last.length * 8 / 7 - handed[0].start) * kMicros - 19) < kMicros, 'the tune with its last silent eighth lasts 19 s');

  // On the audio clock: a tone handed over before its place in the tune had
  // come sounds exactly there, its whole length, the tune keeping its spacing
  // from the tone before. (A game held up past a tone's place, as a renderer
  // is for seconds on a loaded machine, goes on from where that tone was put.)
  assert.strictEqual(log.length, handed.length, 'tones scheduled');
  const kTolerance = 1e-6;  // the audio clock's times are doubles
  let onItsPlace = true;  // the tone before sounds where the tune put it
  log.forEach((tone, i) => {
    const want = expected.tones[i];
    assert.strictEqual(tone.hz, want.hz, `tone ${i + 1}: frequency`);
    const place = i === 0 ? tone.when : log[i - 1].when + want.start - expected.tones[i - 1].start;
    const inTime = i === 0 || (onItsPlace ? handed[i].audioAt < place : handed[i].audioAt < tone.when);
    if (i > 0 && inTime && onItsPlace) {
      assert.ok(Math.abs(tone.when - place) < kTolerance, `tone ${i + 1}: starts ${tone.when - log[i - 1].when} s after tone ${i}, not ${want.start - expected.tones[i - 1].start} s`);
    }
    if (inTime) {
      assert.ok(Math.abs(tone.end - tone.when - want.length) < kTolerance, `tone ${i + 1}: sounds ${tone.end - tone.when} s, not ${want.length} s`);
    }
    onItsPlace = inTime;
  });

  // Nothing is left to play: the context does not stay running.
  await h.waitForGrid(game.page, 'audio context suspended', (rows, cells, status) => status.audioState === 'suspended');
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
}

test('the title tune\'s tones on the audio clock, then the context suspended', async () => {
  await checkTitleTune(async () => {});
});

test('a page hidden during the tune holds it, sound and game, and it goes on in step', async () => {
  await checkTitleTune(async (page) => {
    await h.waitForGrid(page, 'the tune under way', (rows, cells, status) => status.tones >= 20, 20000);
    await page.evaluate(() => window.setTestHidden(true));
    await h.waitForGrid(page, 'sound held', (rows, cells, status) => status.audioState === 'suspended');
    const tones = await page.evaluate(() => window.grumwold.status.tones);
    await page.waitForTimeout(1500);
    assert.strictEqual(await page.evaluate(() => window.grumwold.status.tones), tones, 'no tone scheduled while hidden');
    await page.evaluate(() => window.setTestHidden(false));
    await h.waitForGrid(page, 'sound going on', (rows, cells, status) => status.audioState === 'running');
  });
});

// The page's one thread held up mid-tune (as a loaded machine holds up a
// renderer for seconds): the strings the game hands over late go on from
// where they were put, in their own spacing.
test('a page held up for 3 s mid-tune goes on in the tune\'s spacing', async () => {
  await checkTitleTune(async (page) => {
    await h.waitForGrid(page, 'the tune under way', (rows, cells, status) => status.tones >= 10);
    await page.evaluate(() => {
      const from = performance.now();
      while (performance.now() - from < 3000) { /* busy: no timer, no task runs */ }
    });
  });
});

// A tune whose first tones come late (the game held up on a loaded machine
// as the tune began) sounds whole, in its own spacing, however late.
for (const late of [0.1, 0.4]) {
  test(`a tune begun ${late} s late keeps its spacing`, async () => {
    const tune = tonesOf(kTitleTune.slice(0, 1));
    const game = await h.openGame(browser, 'file', { initScript: kVisibilityHooks });
    await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
    await game.page.keyboard.press('2');  // the key that makes the audio context
    await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
    // The tones as the game hands them over: in one go, at virtual times from
    // 10 s on, the first `late` seconds past.
    const log = await game.page.evaluate(([tones, lateBy]) => {
      const origin = 10e6;
      for (const { hz, start, length } of tones) Module.page.tone(hz, origin + start * 1e6, length * 1e6, origin + lateBy * 1e6);
      return window.grumwoldToneLog;
    }, [tune.tones, late]);
    assert.strictEqual(log.length, tune.tones.length, 'tones scheduled');
    const kTolerance = 1e-6;
    log.forEach((tone, i) => {
      const want = tune.tones[i];
      assert.strictEqual(tone.hz, want.hz, `tone ${i + 1}: frequency`);
      assert.ok(Math.abs(tone.when - log[0].when - want.start) < kTolerance, `tone ${i + 1}: starts at ${tone.when - log[0].when} s, not ${want.start} s`);
      assert.ok(Math.abs(tone.end - tone.when - want.length) < kTolerance, `tone ${i + 1}: sounds ${tone.end - tone.when} s, not ${want.length} s`);
    });
    assert.deepStrictEqual(game.seen.errors, []);
    await game.context.close();
  });
}

test('a key the line refuses beeps: 800 Hz for 125 ms', async () => {
  const game = await h.openGame(browser, 'file', { initScript: kVisibilityHooks });
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.keyboard.press('2');
  await h.waitForGrid(game.page, 'sound question', h.showsText('Sound (Y/N)'));
  // Alt with a letter is a scan code the line input does not take.
  await game.page.keyboard.press('Alt+q');
  await h.waitForGrid(game.page, 'the beep', (rows, cells, status) => status.tones === 1);
  const [beep] = await game.page.evaluate(() => window.grumwoldToneLog);
  assert.strictEqual(beep.hz, 800);
  assert.ok(Math.abs(beep.end - beep.when - 0.125) < 1e-6, `the beep lasts ${beep.end - beep.when} s`);
  assert.deepStrictEqual(game.seen.errors, []);
  await game.context.close();
});

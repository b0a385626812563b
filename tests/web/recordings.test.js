// Recordings on the page: a run's recording offered at its end, as a file and
// as a link; a link opening into its replay, which is the same run again (the
// replay recorded is the recording); a damaged link or a refused recording said
// in one line while the game starts as usual; the winning run behind its
// button; a run recorded in the terminal replayed here to the headless host's
// last grid; and keys taken at later syncs of one time replayed at those syncs.
'use strict';
const fs = require('fs');
const path = require('path');
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

let browser;
test.before(async () => { browser = await h.launch(); });
test.after(async () => { await browser.close(); });

// The page, opened afresh on a fragment (as following a link does).
async function openOn(fragment) {
  const game = await h.openGame(browser, 'file');
  await game.page.goto(game.url + fragment);
  await game.page.reload();
  return game;
}

async function lineText(page) {
  return page.evaluate(() => document.getElementById('line').textContent);
}

async function ended(page, deadlineMs = 60000) {
  await page.waitForFunction(() => window.grumwold && window.grumwold.status.link, null, { timeout: deadlineMs });
  return page.evaluate(() => ({ recording: window.grumwold.status.recording, link: window.grumwold.status.link }));
}

// The recording made on the page from the break at the multiplier's prompt.
async function brokenOffRun() {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
  await game.page.keyboard.press('3');
  await h.waitForGrid(game.page, 'multiplier prompt', h.showsText('Enter multiplier'));
  await h.type(game.page, '12');
  await game.page.keyboard.press('Control+c');
  await h.waitForGrid(game.page, 'the break', h.showsText('Hit any key to return to system'));
  await game.page.keyboard.press('q');
  const run = await ended(game.page);
  await game.context.close();
  return run;
}

test('a run\'s end offers its recording as a file and as a link, and the link replays the same run', async () => {
  const played = await brokenOffRun();
  const lines = played.recording.trim().split('\n');
  assert.match(lines[0], /^grumwold-recording 3 \S+ page$/);
  assert.deepStrictEqual(lines.slice(1, -1).map((l) => l.split(' ')[1]), ['3', '1', '2', '\\x03', 'q']);
  assert.match(lines[lines.length - 1], /^\d+ end game break level 0 from 0 lives 0 energy 0 rewinds 0 slowed no grid [0-9A-F]{16}$/);
  // A link of a few hundred characters at most.
  assert.ok(played.link.length < 400, played.link);

  const replay = await openOn(new URL(played.link).hash);
  // The page's own recording is the run it says it is: checked before it plays.
  await h.waitForGrid(replay.page, 'the title, replayed', h.showsText('Quillfen Present...'), 30000);
  assert.match(await lineText(replay.page), /^Replaying The link: Space pauses, the arrows seek, Enter takes over, Esc ends it\. A run ended by a break, \d+\.\d s, verified\.$/);
  await h.waitForGrid(replay.page, 'the break, replayed', h.showsText('*Break*'));
  const again = await ended(replay.page);
  assert.strictEqual(again.recording, played.recording, 'the replay recorded is the same recording');
  const saved = await replay.page.evaluate(async () => {
    const file = [...document.querySelectorAll('#line a')].find((a) => a.textContent === 'Save this run');
    return { name: file.download, text: await (await fetch(file.href)).text() };
  });
  assert.strictEqual(saved.name, 'grumwold-run.rec');
  assert.strictEqual(saved.text, played.recording);
  await replay.context.close();
});

test('a damaged link and a refused recording are one line under the picture, and the game starts as usual', async () => {
  const cases = [
    { fragment: '#run=this-is-not!a-recording', says: /^The link, line 1: damaged/ },
    { fragment: '#run=AAAA', says: /^The link, line 1: damaged/ },
    { fragment: null, text: 'grumwold-recording 1 0.9 page\n200 a\n100 b\n300 end game\n', says: /^The link, line 3: the time goes back/ },
    { fragment: null, text: 'grumwold-recording 9 5.0 page\n100 end game\n', says: /^The link, line 1: made by a newer grumwold/ },
  ];
  const maker = await h.openGame(browser, 'file');
  for (const c of cases) {
    const fragment = c.fragment || '#run=' + await maker.page.evaluate(async (text) => {
      const packed = await new Response(new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer();
      return btoa(String.fromCharCode(...new Uint8Array(packed))).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }, c.text);
    const game = await openOn(fragment);
    await h.waitForGrid(game.page, 'the title as usual', h.showsText('Quillfen Present...'), 30000);
    assert.match(await lineText(game.page), c.says);
    await game.context.close();
  }
  await maker.context.close();
});

test('the button plays the winning run that comes with the game: the prompts answer themselves', async () => {
  const game = await h.openGame(browser, 'file');
  const replaying = game.page.waitForEvent('load');
  await game.page.click('text=Watch a winning run');
  await replaying;
  assert.match(game.page.url(), /#demo$/);
  await h.waitForGrid(game.page, 'the sound question answered by the replay', h.showsText('Sound (Y/N)? y'), 30000);
  // A key ends the replay, leaving its picture and the line of a run's end.
  await game.page.keyboard.press('x');
  await ended(game.page);
  assert.match(await lineText(game.page), /The run is over/);
  await game.context.close();
});

test('the page checks a run before it replays it: the demo verifies; a copy whose keys were cut does not, and is replayed all the same', async () => {
  const demoPath = path.join(__dirname, '..', '..', 'src', 'platform', 'core', 'recordings', 'demo', 'won_run.rec');
  const demo = fs.readFileSync(demoPath, 'latin1');
  const game = await openOn('#demo');
  await h.waitForGrid(game.page, 'the sound question answered by the replay', h.showsText('Sound (Y/N)? y'), 30000);
  assert.strictEqual(await lineText(game.page), 'Replaying the demo: Space pauses, the arrows seek, Enter takes over, Esc ends it. A won run, 82.8 s, verified.');
  await game.context.close();

  // The keys after 40 s left out, the end line kept: the game ends the run otherwise.
  const cut = demo.split('\n').filter((l) => l.includes(' end ') || !/^\d+ /.test(l) || Number(l.split(' ')[0]) <= 40000000).join('\n');
  const maker = await h.openGame(browser, 'file');
  const fragment = '#run=' + await maker.page.evaluate(async (text) => {
    const packed = await new Response(new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer();
    return btoa(String.fromCharCode(...new Uint8Array(packed))).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }, cut);
  await maker.context.close();
  const lying = await openOn(fragment);
  await h.waitForGrid(lying.page, 'the sound question answered by the replay', h.showsText('Sound (Y/N)? y'), 30000);
  assert.match(await lineText(lying.page),
    /^Replaying The link: Space pauses, the arrows seek, Enter takes over, Esc ends it\. This recording does not verify: it says the game ended it at 82\.8 s, outcome won, .*; the replay gives lost in level 1 at \d+\.\d s, outcome lost, .*; it is replayed all the same\.$/);
  await lying.context.close();
});

test('a recording chosen with the button is replayed; a file that is not one is one line, and the game goes on', async () => {
  const demo = fs.readFileSync(path.join(__dirname, '..', '..', 'src', 'platform', 'core', 'recordings', 'demo', 'won_run.rec'));
  const game = await h.openGame(browser, 'file');
  const replaying = game.page.waitForEvent('load');
  await game.page.setInputFiles('#bar input[type=file]', { name: 'won.rec', mimeType: 'text/plain', buffer: demo });
  await replaying;
  await h.waitForGrid(game.page, 'the sound question answered by the replay', h.showsText('Sound (Y/N)? y'), 30000);
  // The page starts afresh on the file.
  const reloaded = game.page.waitForEvent('load');
  await game.page.setInputFiles('#bar input[type=file]', { name: 'picture.rec', mimeType: 'image/png', buffer: Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d]) });
  await reloaded;
  await h.waitForGrid(game.page, 'the title as usual', h.showsText('Quillfen Present...'), 30000);
  assert.match(await lineText(game.page), /^picture\.rec, line 1: not a grumwold recording/);
  await game.context.close();
});

test('the winning run that comes with the game reaches the credits, at its pace', async () => {
  const game = await openOn('#demo');
  await h.waitForGrid(game.page, 'the credits', h.showsText('CONGRATULATIONS!'), 200000);
  const { recording } = await ended(game.page);
  assert.match(recording.trim().split('\n').pop(), /^\d+ end game won level 2 from 1 lives [1-3] energy [1-3] bill 0 rewinds 0 slowed no grid [0-9A-F]{16}$/);
  await game.context.close();
});

// The run recorded in the terminal by the tests that replay it everywhere
// (GRUMWOLD_EVERYWHERE: its recording, and the headless host's last grid).
const everywhere = process.env.GRUMWOLD_EVERYWHERE;
const noEverywhere = !everywhere && 'no terminal run given (GRUMWOLD_EVERYWHERE)';

// A recording opened through its link, replayed to its end; the replay
// recorded again.
async function replayedThroughItsLink(recording) {
  const maker = await h.openGame(browser, 'file');
  const packed = await maker.page.evaluate(async (text) => {
    const bytes = await new Response(new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer();
    return btoa(String.fromCharCode(...new Uint8Array(bytes))).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }, recording);
  await maker.context.close();
  const game = await openOn('#run=' + packed);
  const again = await ended(game.page, 120000);
  return { game, again };
}

test('a run recorded in the terminal replays here to the headless host\'s last grid at the same time', { skip: noEverywhere }, async () => {
  const recording = fs.readFileSync(path.join(everywhere, 'run.rec'), 'utf8');
  const golden = fs.readFileSync(path.join(everywhere, 'last.txt'), 'utf8').split('\n');
  const { game, again } = await replayedThroughItsLink(recording);
  // The same keys at the same times, and the same end.
  assert.deepStrictEqual(again.recording.split('\n').slice(1), recording.split('\n').slice(1));
  // The grid: 25 lines of glyphs in the golden file, the colours after a separator.
  const cells = await game.page.evaluate(() => window.grumwold.grid());
  const colours = golden.slice(26, 51);
  for (let r = 0; r < 25; r++) {
    for (let c = 0; c < 80; c++) {
      const [code, colour] = cells[r][c];
      const want = colours[r][c] || '.';
      if (want !== '.') assert.strictEqual(colour, parseInt(want, 16), `colour at row ${r + 1}, column ${c + 1}`);
      if (code >= 33 && code < 127) assert.strictEqual(String.fromCharCode(code), [...golden[r]][c], `row ${r + 1}, column ${c + 1}`);
    }
  }
  await game.context.close();
});

// Keys taken at later syncs of one virtual time (written TIME+N) come at those
// very syncs here too: the replay recorded is the recording again.
test('keys taken at later syncs of one time are replayed at those syncs', { skip: noEverywhere }, async () => {
  const recording = fs.readFileSync(path.join(everywhere, 'later_syncs.rec'), 'utf8');
  assert.match(recording, /^\d+\+\d+ /m, 'the run has a key at a later sync of its time');
  const { game, again } = await replayedThroughItsLink(recording);
  assert.deepStrictEqual(again.recording.split('\n').slice(1), recording.split('\n').slice(1));
  await game.context.close();
});

// A file dropped on the page, made in the page from its bytes.
async function drop(page, files) {
  await page.evaluate((list) => {
    const dropped = new DataTransfer();
    for (const f of list) dropped.items.add(new File([Uint8Array.from(f.bytes)], f.name));
    document.getElementById('room').dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
  }, files);
}

const bytesOf = (text) => [...Buffer.from(text, 'latin1')];

test('dropped files are read byte for byte as the native programs read them, with site storage blocked', async () => {
  const blocked = () => {
    for (const name of ['localStorage', 'sessionStorage']) {
      Object.defineProperty(window, name, { get() { throw new DOMException('The user denied storage.', 'SecurityError'); } });
    }
  };
  const cases = [
    // Cut short by a kill: replayed to its last key, which the game takes, and stopped there.
    { name: 'cut.rec', text: 'grumwold-recording 2 0.9 terminal\n9200000 2\n', takes: /\n92\d{5} 2\n\d+ end stop rewinds 0 slowed no\n$/,
      says: /^The run is over\. Play again cut\.rec: the recording has no end line: replayed to its last key at 9\.2 s\. Save this run/ },
    { name: 'bom.rec', text: '\xEF\xBB\xBFgrumwold-recording 2 0.9 page\n100 end game\n',
      says: /^bom\.rec, line 1: not a grumwold recording \(text, but not in the format\)$/ },
    { name: 'ff.rec', text: 'grumwold-recording 2 0.9 page\n100 a\xFF\n200 end game\n',
      says: /^ff\.rec, line 2: binary data \(a byte 0xFF\)$/ },
  ];
  for (const c of cases) {
    const game = await h.openGame(browser, 'file', { initScript: blocked });
    const reloaded = game.page.waitForEvent('load');
    await drop(game.page, [{ name: c.name, bytes: bytesOf(c.text) }]);
    await reloaded;
    if (c.takes) {
      assert.match((await ended(game.page)).recording, c.takes);
    } else {
      await h.waitForGrid(game.page, 'the title as usual', h.showsText('Quillfen Present...'), 30000);
    }
    assert.match(await lineText(game.page), c.says);
    assert.notStrictEqual(await game.page.evaluate(() => window.grumwold.status.state), 'fault');
    await game.context.close();
  }
});

test('several files dropped at once are one line, and none is read', async () => {
  const game = await h.openGame(browser, 'file');
  await h.waitForGrid(game.page, 'the title', h.showsText('Quillfen Present...'), 30000);
  const text = bytesOf('grumwold-recording 2 0.9 page\n100 end game\n');
  await drop(game.page, [{ name: 'a.rec', bytes: text }, { name: 'b.rec', bytes: text }]);
  assert.strictEqual(await lineText(game.page), '2 files were dropped: drop one recording at a time.');
  assert.doesNotMatch(game.page.url(), /#replay/);
  await game.context.close();
});

test('a link of a recording of a megabyte plays, and one that inflates past 8 MiB is refused unread', async () => {
  const maker = await h.openGame(browser, 'file');
  const links = await maker.page.evaluate(async () => {
    const pack = async (bytes) => {
      const packed = new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer());
      let binary = '';
      for (let i = 0; i < packed.length; i += 0x8000) binary += String.fromCharCode(...packed.subarray(i, i + 0x8000));
      return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    };
    // 100,000 keys the speed menu does not take, then the end.
    let text = 'grumwold-recording 2 0.9 page\n';
    for (let i = 0; i < 100000; i++) text += `${1000000 + i * 30} x\n`;
    text += '5000000 end stop\n';
    return { large: await pack(new TextEncoder().encode(text)), size: text.length, bomb: await pack(new Uint8Array(20 << 20)) };
  });
  await maker.context.close();
  assert.ok(links.size > 1000000, String(links.size));

  const large = await openOn('#run=' + links.large);
  const run = await ended(large.page, 60000);
  assert.match(run.recording.trim().split('\n').pop(), /^\d+ end stop rewinds 0 slowed no$/);
  assert.match(await lineText(large.page), /^The run is over/);
  assert.strictEqual(await large.page.evaluate(() => window.grumwold.status.state), 'ended');
  await large.context.close();

  const bomb = await openOn('#run=' + links.bomb);
  await h.waitForGrid(bomb.page, 'the title as usual', h.showsText('Quillfen Present...'), 30000);
  assert.strictEqual(await lineText(bomb.page),
    'The link, line 1: far larger than a recording (more than 8 MiB), not read; the game starts as usual.');
  await bomb.context.close();
});

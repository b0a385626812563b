// Runs kept and shared. Every run on the page is recorded; at its end the
// line under the picture offers the recording as a file ("Save this run") and
// as a link (grumwold.html#run=..., the recording deflated and in base64url).
// A page opened on such a link replays its run, and so does one given a
// recording by dropping it on the page or choosing it with the button (its
// bytes kept in the page's history entry across the reload, which needs no
// site storage); the other button replays the winning run that comes with the
// game (#demo). The game's reader gets the bytes as they are, as the native
// programs do; anything over 8 MiB is refused before it is read whole (a
// link's inflation stops there). A recording the game refuses is one line
// under the picture, and the game starts as usual.
/* exported makeRuns */
'use strict';

function makeRuns(status, sound) {
  const kMaxRecordingBytes = 8 * 1024 * 1024;  // as the game's reader (recording.hpp)
  const kKept = 'grumwoldRun';  // the history entry's state: { name, bytes }
  const kTooLarge = 'far larger than a recording (more than 8 MiB), not read';
  const line = document.getElementById('line');
  const bar = document.getElementById('bar');
  const room = document.getElementById('room');

  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('not base64url');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  // The bytes out of a stream, or null once they are more than `most`: a
  // deflate bomb stops there, its reader cancelled. The bytes go in by pieces
  // of 4 KiB, each taken only when the stream asks for more, so that what one
  // piece inflates to (at most about 4 MiB) is all that waits to be read.
  async function through(stream, bytes, most = Infinity) {
    let given = 0;
    const pieces = new ReadableStream({
      pull(controller) {
        if (given >= bytes.length) {
          controller.close();
          return;
        }
        controller.enqueue(bytes.slice(given, given + 4096));
        given += 4096;
      },
    }, { highWaterMark: 0 });
    const reader = pieces.pipeThrough(stream).getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      length += value.length;
      if (length > most) {
        await reader.cancel();
        return null;
      }
      parts.push(value);
    }
    const joined = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      joined.set(part, at);
      at += part.length;
    }
    return joined;
  }

  async function packBytes(bytes) {
    return toBase64Url(await through(new CompressionStream('deflate-raw'), bytes));
  }

  async function pack(text) {
    return packBytes(new TextEncoder().encode(text));
  }

  // What a link's fragment holds: its bytes, or why it holds no recording.
  async function unpack(fragment) {
    try {
      const bytes = await through(new DecompressionStream('deflate-raw'), fromBase64Url(fragment), kMaxRecordingBytes);
      return bytes === null ? { problem: kTooLarge } : { bytes };
    } catch {
      return { problem: 'damaged, it holds no recording' };
    }
  }

  // The file kept for its replay in this history entry, if any.
  function kept() {
    const state = history.state && history.state[kKept];
    return state && typeof state.name === 'string' && state.bytes instanceof Uint8Array ? state : null;
  }

  function say(text) {
    line.textContent = text;
  }

  // A sentence after what the line says.
  function note(text) {
    line.append(' ' + text);
  }

  // A link's moment: #run=...&t=31.4 (seconds of game time) opens the replay
  // paused there. What is not a time is said and let go.
  function momentOf(params) {
    const t = new URLSearchParams(params).get('t');
    if (t === null) return undefined;
    const at = /^\s*\d+(\.\d*)?\s*$|^\s*\.\d+\s*$/.test(t) ? Number(t) : NaN;
    if (!Number.isFinite(at)) {
      say(`The link's moment t=${t.slice(0, 20)} is not a time of the run; the replay starts at its beginning.`);
      return undefined;
    }
    return at;
  }

  // What the page was opened on: the fragment's run, and its moment.
  const [opened, ...params] = location.hash.split('&');
  let chosenRun = null;

  // The run this page is to replay, decided before the game starts: a text
  // for the game's reader, with the name its refusal would give; 'demo' for
  // the game's own; null to play.
  const chosen = (async () => {
    const hash = opened;
    const at = () => momentOf(params.join('&'));
    if (hash === '#demo') return { demo: true, name: 'the demo', at: at() };
    if (hash.startsWith('#run=')) {
      const link = await unpack(hash.slice('#run='.length));
      if (link.problem) {
        say(`The link, line 1: ${link.problem}; the game starts as usual.`);
        return null;
      }
      return { demo: false, name: 'The link', bytes: link.bytes, at: at() };
    }
    if (hash === '#replay') {
      const file = kept();
      if (file) return { demo: false, name: file.name, bytes: file.bytes, at: at() };
    }
    return null;
  })().then((run) => {
    // Said on the line and in the title until the game says more.
    if (run) {
      if (!line.textContent.startsWith("The link's moment")) {
        say(`Replaying ${run.name}: Space pauses, the arrows seek, Enter takes over, Esc ends it.`);
      }
      document.title = 'Grumwold - a replay';
    }
    chosenRun = run;
    return run;
  });

  // A link that opens this replay paused at game time `at` (microseconds).
  async function linkAt(at) {
    const run = chosenRun;
    if (!run) return null;
    const t = `&t=${(Math.floor(at / 100000) / 10).toFixed(1)}`;
    const base = location.pathname + location.search;
    if (run.demo) return base + '#demo' + t;
    if (opened.startsWith('#run=')) return base + opened + t;
    return base + '#run=' + (await packBytes(run.bytes)) + t;
  }

  // Replays a run: the page starts afresh on it.
  function replay(hash) {
    history.replaceState(null, '', location.pathname + location.search + hash);
    location.reload();
  }

  async function replayFile(file) {
    if (!file) return;
    if (file.size > kMaxRecordingBytes) {
      say(`${file.name}, line 1: ${kTooLarge}`);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      say(`${file.name}: cannot be read (${e.message})`);
      return;
    }
    try {
      history.replaceState({ [kKept]: { name: file.name, bytes } }, '', location.pathname + location.search + '#replay');
    } catch (e) {
      say(`${file.name}: cannot be kept for its replay (${e.message})`);
      return;
    }
    location.reload();
  }

  function replayFiles(files) {
    if (files.length > 1) {
      say(`${files.length} files were dropped: drop one recording at a time.`);
      return;
    }
    replayFile(files[0]);
  }

  function button(label, title, click) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.title = title;
    b.addEventListener('click', click);
    bar.insertBefore(b, bar.querySelector('#menu'));
    return b;
  }

  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.rec,text/plain';
  chooser.hidden = true;
  chooser.addEventListener('change', () => replayFiles(chooser.files));
  bar.appendChild(chooser);
  button('Watch a winning run', 'The winning run that comes with the game, to steer or take over', () => replay('#demo'));
  button('Replay a run…', 'A recording saved from this page or made with grumwold --record', () => chooser.click());

  room.addEventListener('dragover', (e) => e.preventDefault());
  room.addEventListener('drop', (e) => {
    e.preventDefault();
    replayFiles(e.dataTransfer.files);
  });
  // A replay plays its tunes once the player has touched the page; a key
  // would end it, a click does not.
  room.addEventListener('pointerdown', () => sound.startSound());

  // The run is over: its recording, as a file and as a link, after the line
  // that says so.
  async function recorded(text) {
    status.recording = text;
    const file = document.createElement('a');
    file.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    file.download = 'grumwold-run.rec';
    file.textContent = 'Save this run';
    const link = document.createElement('a');
    link.href = location.pathname + location.search + '#run=' + (await pack(text));
    link.textContent = 'Link to this run';
    // Where the system has a share sheet the link goes to it; elsewhere (or
    // when it cannot take the link) it opens the replay.
    link.addEventListener('click', (e) => {
      e.preventDefault();
      if (!navigator.share) {
        replay(new URL(link.href).hash);
        return;
      }
      navigator.share({ title: 'Grumwold: a run', url: link.href }).catch((error) => {
        if (error.name !== 'AbortError') replay(new URL(link.href).hash);
      });
    });
    status.link = link.href;
    line.append(' ', file, ' ', link);
  }

  return { chosen: () => chosen, say, note, recorded, linkAt };
}

// Runs kept and shared. Every run on the page is recorded; at its end the
// line under the picture offers the recording as a file ("Save this run") and
// as a link (grumwold.html#run=..., the recording deflated and in base64url).
// A page opened on such a link replays its run, and so does one given a
// recording by dropping it on the page or choosing it with the button; the
// other button replays the winning run that comes with the game (#demo). A
// recording the game refuses is one line under the picture, and the game
// starts as usual.
/* exported makeRuns */
'use strict';

function makeRuns(status, sound) {
  const kMaxRecordingBytes = 8 * 1024 * 1024;  // as the game's reader (recording.hpp)
  const kStoreText = 'grumwold.replay.text', kStoreName = 'grumwold.replay.name';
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

  async function through(stream, bytes) {
    const response = new Response(new Blob([bytes]).stream().pipeThrough(stream));
    return new Uint8Array(await response.arrayBuffer());
  }

  async function pack(text) {
    return toBase64Url(await through(new CompressionStream('deflate-raw'), new TextEncoder().encode(text)));
  }

  // What a link's fragment holds, or null when it holds no recording at all.
  async function unpack(fragment) {
    try {
      const bytes = await through(new DecompressionStream('deflate-raw'), fromBase64Url(fragment));
      if (bytes.length > kMaxRecordingBytes) return null;
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      return null;
    }
  }

  function say(text) {
    line.textContent = text;
  }

  // The run this page is to replay, decided before the game starts: a text
  // for the game's reader, with the name its refusal would give; 'demo' for
  // the game's own; null to play.
  const chosen = (async () => {
    const hash = location.hash;
    if (hash === '#demo') return { demo: true, name: 'the demo' };
    if (hash.startsWith('#run=')) {
      const text = await unpack(hash.slice('#run='.length));
      if (text === null) {
        say('The link, line 1: damaged, it holds no recording; the game starts as usual.');
        return null;
      }
      return { demo: false, name: 'the link', text };
    }
    if (hash === '#replay') {
      const text = sessionStorage.getItem(kStoreText);
      if (text !== null) return { demo: false, name: sessionStorage.getItem(kStoreName) || 'the file', text };
    }
    return null;
  })().then((run) => {
    // Said on the line and in the title until the game says more.
    if (run) {
      say(`Replaying ${run.name}: any key ends it.`);
      document.title = 'Grumwold - a replay';
    }
    return run;
  });

  // Replays a run: the page starts afresh on it.
  function replay(hash) {
    history.replaceState(null, '', location.pathname + location.search + hash);
    location.reload();
  }

  async function replayFile(file) {
    if (!file) return;
    if (file.size > kMaxRecordingBytes) {
      say(`${file.name}, line 1: far larger than a recording (more than 8 MiB), not read`);
      return;
    }
    try {
      sessionStorage.setItem(kStoreText, await file.text());
      sessionStorage.setItem(kStoreName, file.name);
    } catch (e) {
      say(`${file.name}: cannot be read (${e.message})`);
      return;
    }
    replay('#replay');
  }

  function button(label, title, click) {
    const b = document.createElement('button');
    b.type = 'button';
    b.tabIndex = -1;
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
  chooser.addEventListener('change', () => replayFile(chooser.files[0]));
  bar.appendChild(chooser);
  button('Watch a winning run', 'The winning run that comes with the game; any key ends it', () => replay('#demo'));
  button('Replay a run…', 'A recording saved from this page or made with grumwold --record', () => chooser.click());

  room.addEventListener('dragover', (e) => e.preventDefault());
  room.addEventListener('drop', (e) => {
    e.preventDefault();
    replayFile(e.dataTransfer.files[0]);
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

  return { chosen: () => chosen, say, recorded };
}

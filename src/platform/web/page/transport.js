// The transport bar of a replay: under the picture while a replay runs. Its
// buttons steer the replay as the keys do (each hands the game's host the
// very key), its seek bar asks for any moment of the run, with the run's
// markers as ticks, and it shows where the replay is and at what speed. While
// paused it offers a link to that moment (#run=...&t=31.4). Taking the run
// over ends it: the keys are the player's again. A run played gets Rewind
// beside the page's line instead (F9: 5 s of game time back, paused; a key
// of the game plays on from there).
/* exported makeTransport */
'use strict';

function makeTransport(status, keys, runs) {
  const kMarkerNames = ['a level begins', 'a life lost', 'Bill arrives', 'a level ends', 'the end of the run'];
  const stage = document.getElementById('stage');
  const bar = document.createElement('div');
  bar.id = 'transport';
  bar.hidden = true;
  bar.setAttribute('role', 'group');
  bar.setAttribute('aria-label', 'Replay');

  let length = 0, at = 0, paused = false, markers = [];

  // A button that types a key of the steering. No focus is taken from the
  // picture by a pointer, so the keys go on steering.
  function button(label, title, code, key, modifiers = 0) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.title = title;
    b.addEventListener('pointerdown', (e) => e.preventDefault());
    b.addEventListener('click', () => keys.steer(code, key, modifiers));
    bar.appendChild(b);
    return b;
  }

  const stepBack = button('Step back', 'One picture back (,)', 'Comma', ',');
  const play = button('Pause', 'Pause or play (Space)', 'Space', ' ');
  const stepForward = button('Step forward', 'One picture on (.)', 'Period', '.');
  const slower = button('Slower', 'Half the speed (-)', 'Minus', '-');
  const speed = document.createElement('span');
  speed.id = 'speed';
  speed.textContent = '\u00d71';
  bar.appendChild(speed);
  const faster = button('Faster', 'Twice the speed (+)', 'Equal', '+', 1);

  // The seek bar: a track with the markers as ticks and a thumb where the
  // replay is; a press, a drag or its keys ask for a moment.
  const seek = document.createElement('div');
  seek.id = 'seek';
  seek.tabIndex = 0;
  seek.setAttribute('role', 'slider');
  seek.setAttribute('aria-label', 'Position');
  seek.setAttribute('aria-valuemin', '0');
  const track = document.createElement('div');
  track.className = 'track';
  const thumb = document.createElement('div');
  thumb.className = 'thumb';
  track.appendChild(thumb);
  seek.appendChild(track);
  bar.appendChild(seek);

  const takeOver = button('Take over', 'Play on from this picture (Enter)', 'Enter', 'Enter');
  const link = document.createElement('a');
  link.textContent = 'Link to this moment';
  link.hidden = true;
  bar.appendChild(link);

  // A run played: Rewind, in the bar of the page's line under the picture
  // (beside the page's other controls, by touch as well).
  const rewind = document.createElement('button');
  rewind.type = 'button';
  rewind.id = 'rewind';
  rewind.textContent = 'Rewind';
  rewind.title = 'Back 5 s of the run, paused; a key of the game plays on (F9)';
  rewind.hidden = true;
  rewind.addEventListener('pointerdown', (e) => e.preventDefault());
  rewind.addEventListener('click', () => keys.steer('F9', 'F9', 0));
  const lineBar = document.getElementById('bar');
  lineBar.insertBefore(rewind, lineBar.querySelector('#menu'));

  stage.after(bar);
  // Space and Enter on a button focused by Tab are that button's, not keys
  // for the steering as well.
  bar.addEventListener('keydown', (e) => {
    if (e.target instanceof HTMLButtonElement && (e.key === ' ' || e.key === 'Enter')) e.stopPropagation();
  });

  const seconds = (us) => (Math.floor(us / 100000) / 10).toFixed(1);

  function levelAt(us) {
    let level = 0;
    for (const marker of markers) {
      if (marker.at > us) break;
      if (marker.level) level = marker.level;
    }
    return level;
  }

  function positionText() {
    const level = levelAt(at);
    return `${seconds(Math.min(at, length))} s of ${seconds(length)} s` + (level ? `, level ${level}` : '');
  }

  let asked = null;
  // One moment asked for a frame, however fast the pointer moves.
  function ask(us) {
    const target = Math.max(0, Math.min(length, Math.round(us)));
    if (asked === null) {
      requestAnimationFrame(() => {
        keys.steer('GrumwoldSeek', String(asked), 0);
        asked = null;
      });
    }
    asked = target;
  }

  function momentOf(e) {
    const box = track.getBoundingClientRect();
    return box.width > 0 ? ((e.clientX - box.left) / box.width) * length : 0;
  }

  let dragging = null;
  seek.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    dragging = e.pointerId;
    seek.setPointerCapture(e.pointerId);
    ask(momentOf(e));
  });
  seek.addEventListener('pointermove', (e) => { if (dragging === e.pointerId) ask(momentOf(e)); });
  for (const end of ['pointerup', 'pointercancel']) {
    seek.addEventListener(end, (e) => { if (dragging === e.pointerId) dragging = null; });
  }
  // The slider's own keys; the arrows are the steering's (5 s) anyway.
  seek.addEventListener('keydown', (e) => {
    const to = { Home: 0, End: length, PageUp: at + 30e6, PageDown: at - 30e6 }[e.key];
    if (to === undefined) return;
    e.preventDefault();
    e.stopPropagation();
    ask(to);
  });

  function drawMarkers() {
    for (const tick of track.querySelectorAll('.tick')) tick.remove();
    for (const marker of markers) {
      const tick = document.createElement('div');
      tick.className = 'tick';
      tick.style.left = `${length ? (100 * marker.at) / length : 0}%`;
      tick.title = `${seconds(marker.at)} s: ${kMarkerNames[marker.kind] || 'a marker'}`;
      track.insertBefore(tick, thumb);
    }
  }

  function started(runLength, runMarkers) {
    length = runLength;
    markers = runMarkers.slice().sort((a, b) => a.at - b.at);
    seek.setAttribute('aria-valuemax', String(length / 1e6));
    drawMarkers();
    bar.hidden = false;
    document.body.classList.add('replaying');
    status.replay = { at: 0, length, paused: false, speed: '\u00d71', markers: markers.length };
  }

  async function shown(now, runLength, num, den, isPaused) {
    at = now;
    length = runLength;
    paused = isPaused;
    const speedText = '\u00d7' + (den === 1 ? String(num) : `${num}/${den}`);
    speed.textContent = speedText;
    play.textContent = paused ? 'Play' : 'Pause';
    thumb.style.left = `${length ? (100 * Math.min(at, length)) / length : 0}%`;
    seek.setAttribute('aria-valuenow', String(Math.min(at, length) / 1e6));
    seek.setAttribute('aria-valuetext', positionText());
    status.replay = { at, length, paused, speed: speedText, markers: markers.length };
    link.hidden = !paused;
    if (paused) {
      const target = await runs.linkAt(at);
      if (target && paused && at === now) link.href = target;
      else if (!target) link.hidden = true;
    }
  }

  function takenOver(from) {
    bar.hidden = true;
    document.body.classList.remove('replaying');
    status.replay = null;
    runs.say(`You play on from ${seconds(from)} s: the keys are yours.`);
  }

  function playing() {
    rewind.hidden = false;
    status.rewound = null;
  }

  function rewound(to) {
    status.rewound = to;
    runs.say(`Rewound to ${seconds(to)} s, paused: a key of the game plays on from here, Rewind (F9) goes back 5 s more.`);
  }

  function rewindLeft(from) {
    status.rewound = null;
    runs.say(`You play on from ${seconds(from)} s.`);
  }

  // The run is over: nothing is left to rewind.
  function ended() { rewind.hidden = true; }

  // Kept out of the way of the keys: the slider and the buttons are the
  // pointer's and the Tab key's.
  for (const control of [stepBack, play, stepForward, slower, faster, takeOver]) control.tabIndex = 0;

  return { started, shown, takenOver, playing, rewound, rewindLeft, ended };
}

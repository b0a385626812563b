// The page around the game: the canvas, the keys, the sound and the line under
// the screen. The game's module calls into Module.page (see page_bridge.cpp).
'use strict';

(function () {
  const kWidth = 720, kHeight = 400;
  const kToneLevel = 0.25;       // a quarter of full scale, as the native tone output
  const kEdge = 0.001;           // 1 ms ramps at both ends of a tone, as the native output
  const kLead = 0.05;            // how far ahead of the audio clock the first tone of a tune goes
  const kMaxAhead = 0.25;        // a tune this far behind its place stood still with the context: put in step again
  const kSuspendAfter = 1.0;     // silence after which the context is suspended (longer than a tune's rests)
  const kMaxPendingKeys = 64;    // more than the game's own queue holds

  const canvas = document.getElementById('screen');
  const line = document.getElementById('line');
  const context2d = canvas.getContext('2d', { alpha: false, willReadFrequently: true });

  // Test hooks read this; nothing in the page depends on it.
  const status = { state: 'loading', shows: 0, firstShowAt: null, tones: 0, sleeps: 0 };

  // --- the picture -------------------------------------------------------
  let image = null;
  let screenAddress = 0, pixelsAddress = 0;

  function imageOver(address) {
    if (!image || image.data.buffer !== HEAPU8.buffer || image.address !== address) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, address, kWidth * kHeight * 4), kWidth, kHeight);
      image.address = address;
    }
    return image;
  }

  function show(address, x, y, w, h) {
    context2d.putImageData(imageOver(address), 0, 0, x, y, w, h);
    status.shows++;
    if (status.firstShowAt === null) status.firstShowAt = performance.now();
  }

  // The largest 4:3 that fits above the line, on black.
  function fit() {
    const room = document.getElementById('room');
    const width = room.clientWidth, height = room.clientHeight;
    const w = Math.max(1, Math.floor(Math.min(width, height * 4 / 3)));
    const h = Math.floor(w * 3 / 4);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  document.getElementById('full').addEventListener('click', () => { toggleFullScreen(); canvas.focus(); });

  // --- waking the game ---------------------------------------------------
  let wake = null;
  const channel = new MessageChannel();
  channel.port1.onmessage = () => wakeUp();

  function wakeUp() {
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  // Resolves at the timer (ms < 0: none), or earlier on a key or when the
  // page is hidden or shown.
  function sleep(ms) {
    status.sleeps++;
    return new Promise((resolve) => {
      let timer = null;
      wake = () => { if (timer !== null) clearTimeout(timer); resolve(); };
      if (ms === 0) channel.port2.postMessage(0);
      // Whole milliseconds, rounded up: a timer that fires early costs a second wake-up.
      else if (ms > 0) timer = setTimeout(wakeUp, Math.ceil(ms));
    });
  }

  // --- keys --------------------------------------------------------------
  const pendingKeys = [];

  // The browser's own keys stay the browser's: reload, its tools, the system's
  // shortcuts and Ctrl with a letter (only Ctrl+C is the game's).
  function browserKeeps(e) {
    if (e.metaKey || e.key === 'F5' || e.key === 'F12') return true;
    if (!e.ctrlKey || e.altKey) return false;
    return (/^Key[A-Z]$/.test(e.code) && e.code !== 'KeyC') || e.code === 'Minus' || e.code === 'Equal';
  }

  function onKeyDown(e) {
    startSound();
    if (e.key === 'F11') {
      e.preventDefault();
      toggleFullScreen();
      return;
    }
    if (browserKeeps(e) || e.isComposing) return;
    e.preventDefault();
    if (status.state !== 'running' || pendingKeys.length >= kMaxPendingKeys) return;
    const modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    pendingKeys.push({ code: e.code || '', key: e.key || '', modifiers });
    wakeUp();
  }
  window.addEventListener('keydown', onKeyDown);

  function nextKey() {
    return pendingKeys.length ? pendingKeys.shift() : null;
  }

  // --- sound -------------------------------------------------------------
  let audio = null;          // made in the first key press: browsers allow sound only after one
  let anchor = null;         // { virtual (us), audio (s) }: the two clocks in step for a tune
  let soundingUntil = 0;     // audio time the last tone scheduled ends
  let suspendTimer = null;

  // In a key press: the context is made, or woken, while the browser allows
  // it (a tune always follows a key: the sound answer, SPACE at a card); it is
  // suspended again when nothing comes to play.
  function startSound() {
    try {
      if (!audio) {
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) return;
        audio = new AudioContextClass();
        audio.onstatechange = () => { status.audioState = audio.state; };
        status.audioState = audio.state;
      } else if (audio.state === 'suspended' && !document.hidden) {
        audio.resume().catch(() => {});
      }
      soundingUntil = Math.max(soundingUntil, audio.currentTime);  // the silence counts from now
      suspendWhenSilent();
    } catch (error) {
      audio = null;  // sound refused: the game plays on silent
    }
  }

  // Suspends the context once nothing has been left to play for a while.
  function suspendWhenSilent() {
    if (suspendTimer !== null) clearTimeout(suspendTimer);
    suspendTimer = null;
    if (!audio || audio.state === 'closed') return;
    const left = soundingUntil + kSuspendAfter - audio.currentTime;
    if (left > 0) {
      suspendTimer = setTimeout(suspendWhenSilent, left * 1000 + 20);
    } else if (audio.state === 'running') {
      audio.suspend().catch(() => {});
    }
  }

  function schedule(hz, when, seconds) {
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    const end = when + seconds;
    const edge = Math.min(kEdge, seconds / 2);
    gain.gain.setValueAtTime(0, when);
    gain.gain.linearRampToValueAtTime(kToneLevel, when + edge);
    gain.gain.setValueAtTime(kToneLevel, end - edge);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(when);
    oscillator.stop(end);
    oscillator.onended = () => { oscillator.disconnect(); gain.disconnect(); };
    status.tones++;
    if (window.grumwoldToneLog) window.grumwoldToneLog.push({ hz, when, end });
  }

  // One tone at virtual time start (us), `now` being the virtual time of this
  // moment. The tones of one tune keep their spacing exactly on the audio clock.
  function tone(hz, start, length, now) {
    if (!audio || audio.state === 'closed' || !(hz > 0) || !(length > 0)) return;
    try {
      if (audio.state === 'suspended' && !document.hidden) audio.resume().catch(() => {});
      // Where the tone belongs by this moment, and where the tune's first
      // tone puts it: the second keeps the tune's spacing exact.
      const ideal = audio.currentTime + kLead + Math.max(0, start - now) / 1e6;
      const seconds = length / 1e6;
      let when = anchor ? anchor.audio + (start - anchor.virtual) / 1e6 : -1;
      if (!anchor || when + seconds <= audio.currentTime || when > ideal + kMaxAhead) {
        // A new tune, one too late to sound at all, or one after the context
        // stood still: the clocks are put in step again.
        anchor = { virtual: start, audio: ideal };
        when = ideal;
      }
      // A tone a little late sounds the rest of its length, and the tune stays in step.
      const from = Math.max(when, audio.currentTime);
      schedule(hz, from, when + seconds - from);
      soundingUntil = Math.max(soundingUntil, when + seconds);
      suspendWhenSilent();
    } catch (error) {
      // Sound failed mid-run: silent from here on, the game goes on.
      audio = null;
    }
  }

  function beep() {
    if (!audio || audio.state === 'closed') return;
    try {
      if (audio.state === 'suspended' && !document.hidden) audio.resume().catch(() => {});
      const when = Math.max(audio.currentTime + kLead, soundingUntil);
      schedule(800, when, 0.125);
      soundingUntil = when + 0.125;
      suspendWhenSilent();
    } catch (error) {
      audio = null;
    }
  }

  // Hidden, the game stands still, and so do its tones.
  document.addEventListener('visibilitychange', () => {
    if (audio && audio.state !== 'closed') {
      if (document.hidden) audio.suspend().catch(() => {});
      else if (soundingUntil > audio.currentTime) audio.resume().then(suspendWhenSilent, () => {});
    }
    wakeUp();
  });

  // --- the end of a run --------------------------------------------------
  function offerAnotherRun(text) {
    line.textContent = text + ' ';
    const again = document.createElement('a');
    again.href = '';
    again.textContent = 'Play again';
    again.addEventListener('click', (e) => { e.preventDefault(); location.reload(); });
    line.appendChild(again);
  }

  function ended() {
    status.state = 'ended';
    pendingKeys.length = 0;
    offerAnotherRun('The run is over.');
  }

  function fault(what) {
    if (status.state === 'fault') return;
    status.state = 'fault';
    status.fault = String(what);
    wake = null;
    offerAnotherRun('The game stopped: ' + String(what).split('\n')[0] + '.');
  }

  window.addEventListener('error', (e) => fault(e.message || 'a script error'));
  window.addEventListener('unhandledrejection', (e) => fault((e.reason && e.reason.message) || String(e.reason)));

  function attach(screen, pixels) {
    if (screen) screenAddress = screen;
    if (pixels) pixelsAddress = pixels;
    if (status.state === 'loading') status.state = 'running';
  }

  // What the tests look at: the grid (25 rows of 80 [code, colour]) and the
  // renderer's own picture, both read straight from the module's memory.
  window.grumwold = {
    status,
    grid() {
      const rows = [];
      for (let r = 0; r < 25; r++) {
        const row = [];
        for (let c = 0; c < 80; c++) {
          const at = screenAddress + 2 * (r * 80 + c);
          row.push([HEAPU8[at], HEAPU8[at + 1]]);
        }
        rows.push(row);
      }
      return rows;
    },
    picture() { return HEAPU8.slice(pixelsAddress, pixelsAddress + kWidth * kHeight * 4); },
    // The renderer drawing a grid of the test's own: cells is 25 rows of 80
    // [code, colour]; returns the RGBA bytes of its picture.
    render(cells, cursor = { row: 1, col: 1, shown: false, block: false }) {
      const grid = Module._grumwold_test_grid();
      cells.forEach((row, r) => row.forEach(([code, colour], c) => {
        HEAPU8[grid + 2 * (r * 80 + c)] = code;
        HEAPU8[grid + 2 * (r * 80 + c) + 1] = colour;
      }));
      const pixels = Module._grumwold_test_render(cursor.row, cursor.col, cursor.shown ? 1 : 0, cursor.block ? 1 : 0);
      return HEAPU8.slice(pixels, pixels + kWidth * kHeight * 4);
    },
    audio() { return audio; },
  };

  window.Module = {
    page: { sleep, nextKey, show, tone, beep, attach, ended, fault },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fault(what || 'aborted'),
  };

  fit();
  canvas.focus();
})();

// Gamepads, through the Gamepad API's standard mapping: the south button
// (A, Cross) is SPACE, the west button (X, Square) is S, Start is Enter,
// Back/Select is Esc, the d-pad gives the arrow keys; the east and north
// buttons and the shoulders give nothing unless the player's keys name them. Pads are read once an
// animation frame, and only while one is connected: the page starts reading
// them at "gamepadconnected" and stops when the last has gone.
//
// The page listens for pads only once the player has asked for them (the
// Gamepad button, remembered from visit to visit). While a page listens, the
// browser looks for pads some 250 times a second on its behalf, pad or no pad,
// so listening from the start would keep every player's browser busy while the
// game waits for nothing.
/* exported makeGamepads */
/* global makeChoice */
'use strict';

function makeGamepads(keys, picture) {
  // Standard-mapping button index: [KeyboardEvent.code, .key]
  const kButtons = new Map([
    [0, ['Space', ' ']],
    [2, ['KeyS', 's']],
    [9, ['Enter', 'Enter']],
    [8, ['Escape', 'Escape']],
    [12, ['ArrowUp', 'ArrowUp']],
    [13, ['ArrowDown', 'ArrowDown']],
    [14, ['ArrowLeft', 'ArrowLeft']],
    [15, ['ArrowRight', 'ArrowRight']],
    [1, ['', '']],
    [3, ['', '']],
    [4, ['', '']],
    [5, ['', '']],
  ]);
  const choice = makeChoice('grumwold.gamepads');
  const button = document.getElementById('pads');
  const held = new Map();  // pad index -> Set of the buttons held at the last look
  let listening = false;
  let reading = false;

  const connectedPads = () => Array.from(navigator.getGamepads()).filter((pad) => pad && pad.connected);

  function look() {
    const pads = listening ? connectedPads() : [];
    if (pads.length === 0) {
      reading = false;
      held.clear();
      return;
    }
    for (const pad of pads) {
      const before = held.get(pad.index) || new Set();
      const now = new Set();
      pad.buttons.forEach((b, i) => { if (b && b.pressed) now.add(i); });
      // A press is a key; holding it is not more of them.
      for (const i of now) if (!before.has(i) && kButtons.has(i)) keys.press(...kButtons.get(i), i);
      held.set(pad.index, now);
    }
    requestAnimationFrame(look);
  }

  function connected() {
    if (!reading) {
      reading = true;
      requestAnimationFrame(look);
    }
  }
  // A pad gone mid-press leaves nothing held.
  function disconnected(e) {
    if (e.gamepad) held.delete(e.gamepad.index);
  }

  // With no listener left the browser stops looking for pads; the next look
  // of a frame already asked for reads none and ends the reading.
  function listen(on) {
    if (on === listening) return;
    listening = on;
    const change = on ? 'addEventListener' : 'removeEventListener';
    window[change]('gamepadconnected', connected);
    window[change]('gamepaddisconnected', disconnected);
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  // A browser without pads offers no choice of them.
  if (!navigator.getGamepads) {
    button.hidden = true;
    return;
  }
  button.addEventListener('click', () => {
    choice.set(!listening);
    listen(choice.isOn());
    picture.canvas.focus();
  });
  listen(choice.isOn());
}

// Gamepads, through the Gamepad API's standard mapping: the south button
// (A, Cross) is SPACE, the west button (X, Square) is S, Start is Enter,
// Back/Select is Esc, the d-pad gives the arrow keys. Pads are read once an
// animation frame, and only while one is connected: the page starts reading
// them at "gamepadconnected" and stops when the last has gone.
/* exported makeGamepads */
'use strict';

function makeGamepads(keys) {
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
  ]);
  const held = new Map();  // pad index -> Set of the buttons held at the last look
  let reading = false;

  const connectedPads = () => Array.from(navigator.getGamepads ? navigator.getGamepads() : [])
    .filter((pad) => pad && pad.connected);

  function look() {
    const pads = connectedPads();
    if (pads.length === 0) {
      reading = false;
      held.clear();
      return;
    }
    for (const pad of pads) {
      const before = held.get(pad.index) || new Set();
      const now = new Set();
      pad.buttons.forEach((button, i) => { if (button && button.pressed) now.add(i); });
      // A press is a key; holding it is not more of them.
      for (const i of now) if (!before.has(i) && kButtons.has(i)) keys.press(...kButtons.get(i));
      held.set(pad.index, now);
    }
    requestAnimationFrame(look);
  }

  window.addEventListener('gamepadconnected', () => {
    if (!reading) {
      reading = true;
      requestAnimationFrame(look);
    }
  });
  // A pad gone mid-press leaves nothing held.
  window.addEventListener('gamepaddisconnected', (e) => { if (e.gamepad) held.delete(e.gamepad.index); });
}

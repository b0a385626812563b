// Keys: the page's keydown events, and the keys of the on-screen controls and
// gamepads, queued for the game as they came (the game's host turns them into
// PC keys).
/* exported makeKeys */
'use strict';

// isHeld: whether the game stands still and takes no key (the instructions
// are open over it: the keys are theirs).
function makeKeys(status, waker, sound, picture, isHeld) {
  const kMaxPendingKeys = 64;  // more than the game's own queue holds
  const pendingKeys = [];

  const encoder = new TextEncoder();

  function modifiersOf(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  }

  // Writes a text into one of the module's key buffers, cut to whole
  // characters, with its terminating zero.
  function writeText(address, size, text) {
    const { written } = encoder.encodeInto(text, HEAPU8.subarray(address, address + size - 1));
    HEAPU8[address + written] = 0;
  }

  // The browser's own keys stay the browser's: the game's rules say which
  // (the module answers while the event is in hand). Before the module runs,
  // every key is.
  function browserKeeps(e) {
    if (typeof Module._grumwold_browser_keeps !== 'function') return true;
    const size = Module._grumwold_key_buffer_size();
    writeText(Module._grumwold_key_code_buffer(), size, e.code || '');
    writeText(Module._grumwold_key_value_buffer(), size, e.key || '');
    return Module._grumwold_browser_keeps(modifiersOf(e)) !== 0;
  }

  const physicalKeyListeners = [];

  function onKeyDown(e) {
    if (isHeld()) return;
    // A device keyboard's text still being made (a composition, or a key it
    // does not name): it arrives as the text field's input.
    if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process') return;
    sound.startSound();
    // Not typed into the page's text field: a keyboard of the player's own.
    if (!(e.target && e.target.id === 'typed')) physicalKeyListeners.forEach((listener) => listener());
    if (e.key === 'F11') {
      e.preventDefault();
      picture.toggleFullScreen();
      return;
    }
    if (browserKeeps(e)) return;
    e.preventDefault();
    queue(e.code || '', e.key || '', modifiersOf(e));
  }
  window.addEventListener('keydown', onKeyDown);

  function queue(code, key, modifiers) {
    if (status.state !== 'running' || pendingKeys.length >= kMaxPendingKeys) return;
    pendingKeys.push({ code, key, modifiers });
    waker.wakeUp();
  }

  // A key of the on-screen controls or a gamepad: as the keyboard's key of
  // that place and meaning, through the same path.
  function press(code, key) {
    if (isHeld()) return;
    status.pressed++;
    sound.startSound();
    queue(code, key, 0);
  }

  // A key of the replay's transport bar, with its modifiers (Shift for +).
  function steer(code, key, modifiers) {
    if (isHeld()) return;
    queue(code, key, modifiers);
  }

  function nextKey() {
    return pendingKeys.length ? pendingKeys.shift() : null;
  }

  function forget() { pendingKeys.length = 0; }

  return { nextKey, forget, press, steer, onPhysicalKey: (listener) => physicalKeyListeners.push(listener) };
}

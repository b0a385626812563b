// Keys: the page's keydown events, queued for the game as they came (the
// game's host turns them into PC keys).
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

  function onKeyDown(e) {
    if (isHeld()) return;
    sound.startSound();
    if (e.key === 'F11') {
      e.preventDefault();
      picture.toggleFullScreen();
      return;
    }
    if (browserKeeps(e) || e.isComposing) return;
    e.preventDefault();
    if (status.state !== 'running' || pendingKeys.length >= kMaxPendingKeys) return;
    pendingKeys.push({ code: e.code || '', key: e.key || '', modifiers: modifiersOf(e) });
    waker.wakeUp();
  }
  window.addEventListener('keydown', onKeyDown);

  function nextKey() {
    return pendingKeys.length ? pendingKeys.shift() : null;
  }

  function forget() { pendingKeys.length = 0; }

  return { nextKey, forget };
}

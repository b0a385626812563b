// Keys: the page's keydown events, and the keys of the on-screen controls and
// gamepads, queued for the game as they came (the game's host turns them into
// PC keys, through the player's keys for jump and stand); what the player asks
// of the page's slow motion buttons and Keys dialog, queued beside them; and
// the next key taken for the Keys dialog instead, while it listens for one.
/* exported makeKeys */
'use strict';

// isHeld: whether the game stands still and takes no key (the instructions
// are open over it: the keys are theirs).
function makeKeys(status, waker, sound, picture, isHeld) {
  const kMaxPendingKeys = 64;  // more than the game's own queue holds
  const pendingKeys = [];
  const pendingRequests = [];
  let capture = null;  // while the Keys dialog listens: what takes the next key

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
  // every key is: its calls are there before it is, and fail if made.
  function browserKeeps(e) {
    if (status.state === 'loading' || typeof Module._grumwold_browser_keeps !== 'function') return true;
    const size = Module._grumwold_key_buffer_size();
    writeText(Module._grumwold_key_code_buffer(), size, e.code || '');
    writeText(Module._grumwold_key_value_buffer(), size, e.key || '');
    return Module._grumwold_browser_keeps(modifiersOf(e)) !== 0;
  }

  const physicalKeyListeners = [];
  const pageKeys = [];  // tests of the keys the page keeps for itself

  // A key a control of the page takes is the control's: on a button or a
  // link, Enter and Space press it, Tab and Escape go on; in a field or a
  // dialog every key. Any other key goes to the game, wherever the focus is
  // (F7 after a click on Slower). The page's text field for the device's
  // keyboard is the game's.
  const kControlKeys = ['Enter', ' ', 'Tab', 'Escape'];
  const onControl = (e) => {
    if (!(e.target instanceof Element) || e.target.id === 'typed') return false;
    if (e.target.closest('input, select, textarea, dialog') !== null) return true;
    return kControlKeys.includes(e.key) && e.target.closest('button, a[href]') !== null;
  };

  function onKeyDown(e) {
    // A modifier alone is not the key chosen: the key it is held with is.
    const modifierAlone = ['Control', 'Shift', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock'].includes(e.key);
    if (capture && !modifierAlone && !e.isComposing && e.key !== 'Unidentified' && e.key !== 'Process') {
      const taker = capture;
      capture = null;
      e.preventDefault();
      taker({ code: e.code || '', key: e.key || '', modifiers: modifiersOf(e), pad: -1 });
      return;
    }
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
    if (onControl(e) || pageKeys.some((keeps) => keeps(e))) return;
    if (browserKeeps(e)) return;
    e.preventDefault();
    queue(e.code || '', e.key || '', modifiersOf(e));
  }
  window.addEventListener('keydown', onKeyDown);

  function queue(code, key, modifiers, pad = -1) {
    if (status.state !== 'running' || pendingKeys.length >= kMaxPendingKeys) return;
    pendingKeys.push({ code, key, modifiers, pad });
    waker.wakeUp();
  }

  // A key of the on-screen controls or a gamepad: as the keyboard's key of
  // that place and meaning, through the same path; a pad's button also by its
  // index in the standard layout (`pad`), for the player's keys.
  function press(code, key, pad = -1) {
    if (capture && pad >= 0) {
      const taker = capture;
      capture = null;
      taker({ code, key, modifiers: 0, pad });
      return;
    }
    if (isHeld()) return;
    status.pressed++;
    sound.startSound();
    queue(code, key, 0, pad);
  }

  // A key of the replay's transport bar, with its modifiers (Shift for +).
  function steer(code, key, modifiers) {
    if (isHeld()) return;
    queue(code, key, modifiers);
  }

  function nextKey() {
    return pendingKeys.length ? pendingKeys.shift() : null;
  }

  function forget() {
    pendingKeys.length = 0;
    pendingRequests.length = 0;
  }

  // kind: 1 slower, 2 faster, 3 the keys for jump and stand (`text`, as the
  // keys file says them). Slow motion asked for many times over is as many
  // steps, and no more than the keys' room: a pile of them is let go.
  function request(kind, text) {
    // Asked before the game runs (the keys the page remembers), it waits for it.
    if ((status.state !== 'running' && status.state !== 'loading') || pendingRequests.length >= kMaxPendingKeys) return;
    pendingRequests.push(text === undefined ? { kind } : { kind, keys: text });
    waker.wakeUp();
  }

  function nextRequest() {
    return pendingRequests.length ? pendingRequests.shift() : null;
  }

  return {
    nextKey, nextRequest, request, forget, press, steer,
    onPhysicalKey: (listener) => physicalKeyListeners.push(listener),
    // The next key pressed (or pad button) goes to `taker` instead of the game.
    captureNext: (taker) => { capture = taker; },
    stopCapture: () => { capture = null; },
    leaveToPage: (keeps) => pageKeys.push(keeps),
  };
}

// The page around the game: its pieces put together and handed to the
// module as Module.page, the calls the game makes (see page_bridge.cpp).
/* global makePicture, makeWaker, makeSound, makeKeys, makeRunEnd, makeTestHooks */
'use strict';

// Test hooks read this; nothing in the page depends on it.
// shows: the game's changed rectangles; rectangles: those taken from the
// module's memory; copies: drawings onto the screen's canvas (one an
// animation frame that has changes).
const pageStatus = { state: 'loading', shows: 0, rectangles: 0, copies: 0, firstShowAt: null, tones: 0, sleeps: 0 };

const picture = makePicture(pageStatus);
const waker = makeWaker(pageStatus);
const sound = makeSound(pageStatus);
const keys = makeKeys(pageStatus, waker, sound, picture);
const runEnd = makeRunEnd(pageStatus, waker, keys);
const hooks = makeTestHooks(pageStatus, picture, sound);

// Hidden or shown again, the game looks at once.
document.addEventListener('visibilitychange', () => waker.wakeUp());

window.Module = {
  page: {
    sleep: waker.sleep,
    nextKey: keys.nextKey,
    show: picture.show,
    tone: sound.tone,
    beep: sound.beep,
    attach: hooks.attach,
    ended: runEnd.ended,
    fault: runEnd.fault,
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => runEnd.fault(what || 'aborted'),
};

picture.canvas.focus();

// The page around the game: its pieces put together and handed to the
// module as Module.page, the calls the game makes (see page_bridge.cpp).
/* global makePicture, makeWaker, makeSound, makeInstructions, makeKeys, makeTouch, makeGamepads, makePlayChoices, makeMenu, makeScreenReader, makeRunEnd, makeTestHooks, makeOffline, makeRuns, makeTransport */
'use strict';

// Test hooks read this; nothing in the page depends on it.
// shows: the game's changed rectangles; rectangles: those taken from the
// module's memory; copies: drawings onto the screen's canvas (one a turn of
// the game, up to its sleep, that has changes), the last at lastCopyAt; pressed: keys of
// the on-screen controls and gamepads.
const pageStatus = {
  state: 'loading', shows: 0, rectangles: 0, copies: 0, firstShowAt: null, lastCopyAt: null, tones: 0, sleeps: 0, pressed: 0,
};

// The game stands still while the page is hidden or a dialog (the
// instructions, the Keys) is open.
function paused() { return document.hidden || instructions.isOpen() || playChoices.isOpen(); }
function pausedOrGoing() {
  sound.hold();
  waker.wakeUp();
}

const picture = makePicture(pageStatus);
const waker = makeWaker(pageStatus, picture.endOfTurn);
const sound = makeSound(pageStatus, paused);
const instructions = makeInstructions(pausedOrGoing);
const keys = makeKeys(pageStatus, waker, sound, picture, () => instructions.isOpen() || playChoices.isOpen());
const touch = makeTouch(keys, picture, picture.fit);
makeGamepads(keys, picture);
const playChoices = makePlayChoices(pageStatus, keys, pausedOrGoing);
makeMenu();
const reader = makeScreenReader(pageStatus, keys, picture);
const runEnd = makeRunEnd(pageStatus, waker, keys, touch);
const hooks = makeTestHooks(pageStatus, picture, sound);
const runs = makeRuns(pageStatus, sound);
window.grumwold.reading = reader.settled;
const transport = makeTransport(pageStatus, keys, runs);

// Hidden or shown again, the game looks at once.
document.addEventListener('visibilitychange', pausedOrGoing);

window.Module = {
  page: {
    sleep: waker.sleep,
    paused,
    nextKey: keys.nextKey,
    nextRequest: keys.nextRequest,
    pace: playChoices.pace,
    show: picture.show,
    tone: sound.tone,
    beep: (hz, length) => {
      sound.beep(hz, length);
      reader.beeped();
    },
    typing: touch.setTyping,
    typed: touch.typedLine,
    attach: (screen, pixels) => {
      hooks.attach(screen, pixels);
      picture.started();
      reader.start();
    },
    reading: reader.read,
    ended: (...how) => {
      transport.ended();
      return runEnd.ended(...how);
    },
    fault: runEnd.fault,
    chosen: runs.chosen,
    say: runs.say,
    note: runs.note,
    recorded: runs.recorded,
    replay: transport,
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => runEnd.fault(what || 'aborted'),
};

makeOffline();
picture.canvas.focus();

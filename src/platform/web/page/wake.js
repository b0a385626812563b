// Waking the game: it sleeps in the page until a timer, a key, or the page
// hidden or shown again, whichever comes first. Each sleep ends the game's
// turn: endOfTurn() puts what the turn drew on the screen first, so that a
// frame of the game is one wake-up of the page, its timer's.
/* exported makeWaker */
'use strict';

function makeWaker(status, endOfTurn) {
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
    endOfTurn();
    status.sleeps++;
    return new Promise((resolve) => {
      let timer = null;
      wake = () => { if (timer !== null) clearTimeout(timer); resolve(); };
      if (ms === 0) channel.port2.postMessage(0);
      // Whole milliseconds, rounded up: a timer that fires early costs a second wake-up.
      else if (ms > 0) timer = setTimeout(wakeUp, Math.ceil(ms));
    });
  }

  // A game that has stopped is never woken again.
  function forget() { wake = null; }

  return { sleep, wakeUp, forget };
}

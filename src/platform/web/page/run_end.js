// The end of a run: the last picture stays, and the line under it says why
// and offers another run.
/* exported makeRunEnd */
'use strict';

function makeRunEnd(status, waker, keys, touch) {
  const line = document.getElementById('line');

  function offerAnotherRun(text) {
    line.textContent = text + ' ';
    const again = document.createElement('a');
    again.href = '';
    again.textContent = 'Play again';
    again.addEventListener('click', (e) => {
      e.preventDefault();
      // A fresh game, not the replay the page may have been opened on.
      history.replaceState(null, '', location.pathname + location.search);
      location.reload();
    });
    line.appendChild(again);
  }

  function ended() {
    status.state = 'ended';
    keys.forget();
    touch.setTyping(false);
    offerAnotherRun('The run is over.');
  }

  function fault(what) {
    if (status.state === 'fault') return;
    status.state = 'fault';
    status.fault = String(what);
    waker.forget();
    offerAnotherRun('The game stopped: ' + String(what).split('\n')[0] + '.');
  }

  window.addEventListener('error', (e) => fault(e.message || 'a script error'));
  window.addEventListener('unhandledrejection', (e) => fault((e.reason && e.reason.message) || String(e.reason)));

  return { ended, fault };
}

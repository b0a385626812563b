// The bar's More button, shown by touch: the lesser controls (the
// instructions, whole dots, gamepads, full screen) open above the bar, so that
// on a phone the bar keeps its room for the line and the replays. A choice, or
// a touch elsewhere, closes them. Elsewhere they stand in the bar itself.
/* exported makeMenu */
'use strict';

function makeMenu() {
  const body = document.body;
  const button = document.getElementById('menu');
  const more = document.getElementById('more');

  function setOpen(on) {
    body.classList.toggle('menu-open', on);
    button.setAttribute('aria-expanded', on ? 'true' : 'false');
  }

  button.addEventListener('click', () => setOpen(!body.classList.contains('menu-open')));
  more.addEventListener('click', () => setOpen(false));
  window.addEventListener('pointerdown', (e) => {
    if (!more.contains(e.target) && !button.contains(e.target)) setOpen(false);
  }, { capture: true });
}

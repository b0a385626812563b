// The instructions (VUB.TXT, put into the page when it is built), opened over
// the game by the link under the picture. While they are open the game stands
// still, as when the page is hidden, and takes no key; closed, it goes on
// where it stood.
/* exported makeInstructions */
'use strict';

function makeInstructions(onChange) {
  const dialog = document.getElementById('instructions');
  const link = document.getElementById('vub');
  let open = false;

  function setOpen(now) {
    if (open === now) return;
    open = now;
    onChange();
  }

  link.addEventListener('click', (e) => {
    e.preventDefault();
    if (open) return;
    dialog.showModal();
    dialog.querySelector('pre').scrollTop = 0;
    setOpen(true);
  });
  // Esc, the button, or a click outside the text closes them.
  dialog.addEventListener('close', () => {
    setOpen(false);
    document.getElementById('screen').focus();
  });
  dialog.addEventListener('click', (e) => { if (e.target === dialog) dialog.close(); });

  return { isOpen: () => open };
}

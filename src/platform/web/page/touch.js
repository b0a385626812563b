// On-screen keys, for touch: shown when the page is used by touch (a coarse
// pointer, or the first touch), hidden again when a key of a keyboard is
// pressed, back at the next touch. What they offer follows what the game
// waits for: while a line is typed at a prompt, a text field for the device's
// own keyboard with Y, N, Backspace and Enter beside it; otherwise SPACE (the
// thumb's key), S, P and 1, 2, 3. A key is sent on pointerdown, each finger
// its own; a tap on the picture is SPACE, or brings the text field up while a
// line is typed.
/* exported makeTouch */
'use strict';

function makeTouch(keys, picture, onLayout) {
  const body = document.body;
  const typed = document.getElementById('typed');
  let typing = false;

  // A button's key: its place (KeyboardEvent.code) and meaning (.key).
  const keyOf = (button) => [button.dataset.code, button.dataset.key];

  function show(on) {
    if (body.classList.contains('touch') === on) return;
    body.classList.toggle('touch', on);
    document.getElementById('controls').hidden = !on;
    onLayout();
  }

  function setTyping(on) {
    typing = on;
    if (!on) typedLine('', '', 0);
    body.classList.toggle('typing', on);
    document.getElementById('play-keys').hidden = on;
    document.getElementById('line-keys').hidden = !on;
    if (!on && document.activeElement === typed) {
      typed.blur();
      picture.canvas.focus();
    }
  }

  for (const button of document.querySelectorAll('#controls button')) {
    button.addEventListener('pointerdown', (e) => {
      // No focus taken, no mouse emulation, no selection: the key alone.
      e.preventDefault();
      keys.press(...keyOf(button));
      button.classList.add('down');
    });
    for (const end of ['pointerup', 'pointercancel', 'pointerleave']) {
      button.addEventListener(end, () => button.classList.remove('down'));
    }
    // A click (a keyboard's Enter on the button, an assistive tool) is a press
    // when no pointer went down on it.
    button.addEventListener('click', (e) => { if (e.detail === 0) keys.press(...keyOf(button)); });
  }
  document.getElementById('controls').addEventListener('contextmenu', (e) => e.preventDefault());

  // The device's keyboard types into the field: each character, Backspace
  // and Enter go to the game as keys, and the field shows the answer as the
  // game holds it (typed), under the prompt it answers. A word the keyboard
  // composes goes when it is done.
  const promptLabel = document.getElementById('typed-prompt');
  let answer = '', caret = 0, composing = false;
  const send = (text) => { for (const ch of text) keys.press('', ch); };
  function placeCaret() {
    if (!composing && document.activeElement === typed) typed.setSelectionRange(caret, caret);
  }
  function showAnswer() {
    if (composing) return;
    typed.value = answer;
    placeCaret();
  }
  // The game's word on the line: the prompt, the answer, the caret (in characters).
  function typedLine(prompt, text, at) {
    promptLabel.textContent = prompt || 'The answer';
    answer = text;
    caret = [...text].slice(0, at).join('').length;
    showAnswer();
  }
  typed.addEventListener('beforeinput', (e) => {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    e.preventDefault();
    if (e.inputType === 'deleteContentBackward') keys.press('Backspace', 'Backspace');
    else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') keys.press('Enter', 'Enter');
    else if (typeof e.data === 'string') send(e.data);
  });
  typed.addEventListener('compositionstart', () => { composing = true; });
  typed.addEventListener('compositionend', (e) => {
    composing = false;
    send(e.data || '');
    showAnswer();
  });
  // What got in all the same, outside a composition: the change from the
  // answer shown, as Backspaces and characters; the field shows the game's
  // answer again.
  typed.addEventListener('input', (e) => {
    if (e.isComposing || composing) return;
    const now = typed.value;
    let same = 0;
    while (same < now.length && same < answer.length && now[same] === answer[same]) same++;
    for (let i = same; i < answer.length; i++) keys.press('Backspace', 'Backspace');
    send(now.slice(same));
    showAnswer();
  });
  for (const event of ['focus', 'pointerup']) typed.addEventListener(event, () => setTimeout(placeCaret));

  picture.canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse') return;
    if (typing) return;  // the text field comes up with the click that follows
    e.preventDefault();
    keys.press('Space', ' ');
  });
  picture.canvas.addEventListener('click', () => {
    if (typing && body.classList.contains('touch')) typed.focus();
  });

  // The first touch, and every touch after a keyboard's key.
  window.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch' || e.pointerType === 'pen') show(true); },
    { capture: true });
  keys.onPhysicalKey(() => show(false));
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) show(true);
  setTyping(false);

  return { setTyping, typedLine };
}

// The screen-reader view, for a player who hears the page: turned on by its
// button (remembered), the screen's rows stand in the document as text, out
// of sight (code page 437 as Unicode; where a line is typed, where the
// cursor stands), the picture is labelled by the stage it shows, and a polite
// live region says what the game newly prints as lines: at most one
// announcement each half second, the lines of that time together, never the
// level's picture. Tab and Shift+Tab then go from control to control.
// Off, the module reads nothing and nothing here runs.
/* exported makeScreenReader */
/* global makeChoice */
'use strict';

function makeScreenReader(status, keys, picture) {
  const kEachMs = 500;         // at most one announcement in this time
  const kKeptAnnouncements = 100;
  const kUnlabelled = "The game's screen";
  const choice = makeChoice('grumwold.reader');
  const button = document.getElementById('reader');
  const view = document.getElementById('reading');
  const rows = document.getElementById('reading-rows');
  const news = document.getElementById('news');
  const canvas = picture.canvas;
  let on = false;
  let started = false;
  let reading = null;      // { text, stage } not yet put in the document
  let frameAsked = false;
  let said = new Map();    // row -> line, waiting for its turn to be said (row 0: the beep)
  let lastSaidAt = -Infinity;
  let sayTimer = null;
  status.announced = [];   // what the live region said, the latest kept

  // The module's call: the screen read as text, whenever it changed.
  function read(text, stage, printed) {
    if (!on) return;
    reading = { text, stage };
    if (!frameAsked) {
      frameAsked = true;
      requestAnimationFrame(putInDocument);
    }
    if (printed) {
      for (const line of printed.split('\n')) {
        const colon = line.indexOf(':');
        said.set(Number(line.slice(0, colon)), line.slice(colon + 1));
      }
      sayInTurn();
    }
  }

  // In step with the picture: the rows that changed, and the label.
  function putInDocument() {
    frameAsked = false;
    if (!reading || !on) return;
    const lines = reading.text === '' ? [] : reading.text.split('\n');
    while (rows.children.length > lines.length) rows.lastChild.remove();
    while (rows.children.length < lines.length) rows.appendChild(document.createElement('div'));
    lines.forEach((line, i) => { if (rows.children[i].textContent !== line) rows.children[i].textContent = line; });
    if (canvas.getAttribute('aria-label') !== reading.stage) canvas.setAttribute('aria-label', reading.stage);
    reading = null;
  }

  // The lines waiting, said together once half a second has passed since
  // the last announcement; a row printed again meanwhile is said as it is now.
  function sayInTurn() {
    if (sayTimer !== null || said.size === 0) return;
    const wait = lastSaidAt + kEachMs - performance.now();
    if (wait > 0) {
      sayTimer = setTimeout(() => { sayTimer = null; sayInTurn(); }, wait);
      return;
    }
    const text = [...said.entries()].sort(([a], [b]) => a - b).map(([, line]) => line).join('\n');
    said = new Map();
    lastSaidAt = performance.now();
    // The same words again are words again: the region is emptied first.
    if (news.textContent === text) news.textContent = '';
    news.textContent = text;
    status.announced.push({ at: lastSaidAt, text });
    if (status.announced.length > kKeptAnnouncements) status.announced.shift();
  }

  // The line input's beep is a sound alone: the view says it too.
  function beeped() {
    if (!on) return;
    said.set(0, 'Beep.');
    sayInTurn();
  }

  function tellModule() {
    if (started && typeof Module._grumwold_screen_reader === 'function') Module._grumwold_screen_reader(on ? 1 : 0);
  }

  function setOn(now) {
    on = now;
    choice.set(now);
    button.setAttribute('aria-pressed', now ? 'true' : 'false');
    document.body.classList.toggle('reader', now);
    view.hidden = !now;
    if (!now) {
      reading = null;
      said = new Map();
      if (sayTimer !== null) clearTimeout(sayTimer);
      sayTimer = null;
      rows.replaceChildren();
      news.textContent = '';
      canvas.setAttribute('aria-label', kUnlabelled);
    }
    tellModule();
  }

  // The game has started: the module can read the screen from now on.
  function start() {
    if (started) return;
    started = true;
    tellModule();
  }

  // With the view on, Tab and Shift+Tab are the page's: from the screen to
  // the controls and back (the PC's Tab at a prompt is lost then).
  keys.leaveToPage((e) => on && e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey);

  button.addEventListener('click', () => setOn(!on));
  setOn(choice.isOn());

  // For the tests: the view as the document holds it, with the grid of the
  // same moment, once every change has reached the page.
  async function settled() {
    while (frameAsked || picture.pending()) await new Promise((resolve) => requestAnimationFrame(resolve));
    return {
      rows: [...rows.children].map((row) => row.textContent),
      label: canvas.getAttribute('aria-label'),
      cells: window.grumwold.grid(),
    };
  }

  return { read, beeped, start, settled };
}

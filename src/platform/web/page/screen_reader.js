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
  const kFollowMs = 500;       // a changing screen put in the document at most once in this time
  const kFrameMs = 60;         // a little more than a frame of the game at its usual pace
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
  let changes = new Map();  // row -> text, read but not yet put in the document
  let cursorLine = null;     // the cursor's line, read but not yet put in the document
  let stageRead = null;
  let asked = false;         // a putting into the document is on its way
  let putTimer = null;       // the timer that puts it, should no turn of the game come first
  let lastPutAt = -Infinity;
  let rowTexts = [];         // the text node of each row in the document; the cursor's last
  let said = new Map();      // row -> line, waiting for its turn to be said (row 0: the beep)
  let lastSaidAt = -Infinity;
  let sayTimer = null;
  status.announced = [];     // what the live region said, the latest kept

  // The rows in the document, once: the 25 of the screen (a blank one
  // hidden, so left out) and the line of the cursor.
  function makeRows() {
    rowTexts = Array.from({ length: 26 }, () => {
      const row = document.createElement('div');
      const text = document.createTextNode('');
      row.hidden = true;
      row.appendChild(text);
      rows.appendChild(row);
      return text;
    });
  }

  // The rows split from "row:text" lines.
  function* numbered(lines) {
    if (!lines) return;
    for (const line of lines.split('\n')) {
      const colon = line.indexOf(':');
      yield [Number(line.slice(0, colon)), line.slice(colon + 1)];
    }
  }

  // The module's call: the rows of the screen that changed, the cursor's
  // line, the stage and what was newly printed.
  function read(changed, cursor, stage, printed) {
    if (!on) return;
    for (const [row, text] of numbered(changed)) changes.set(row, text);
    cursorLine = cursor;
    stageRead = stage;
    askToPut();
    if (printed) {
      for (const [row, text] of numbered(printed)) said.set(row, text);
      sayInTurn();
    }
  }

  // A change after a still time goes into the document at once, in the
  // game's turn that made it (so with the picture's own frame, not one of its
  // own); while the picture keeps changing (a level), what changed goes in
  // each kFollowMs, together, in the first turn after that time: a reader
  // reads the rows when asked, and each change costs the page a layout of
  // them. Should no turn come by then (the screen stood still), a timer puts
  // it in a game's frame later.
  function askToPut() {
    const wait = lastPutAt + kFollowMs - performance.now();
    if (wait <= 0) {
      putInDocument();
      return;
    }
    if (!asked) {
      asked = true;
      putTimer = setTimeout(putInDocument, wait + kFrameMs);
    }
  }

  // The rows that changed, each its text node's data, and the label.
  function putInDocument() {
    asked = false;
    if (putTimer !== null) clearTimeout(putTimer);
    putTimer = null;
    lastPutAt = performance.now();
    if (!on) return;
    if (rowTexts.length === 0) makeRows();
    const put = (text, line) => {
      if (text.data === line) return;
      text.data = line;
      text.parentNode.hidden = line === '';
    };
    for (const [row, line] of changes) put(rowTexts[row - 1], line);
    put(rowTexts[25], cursorLine);
    changes = new Map();
    if (canvas.getAttribute('aria-label') !== stageRead) canvas.setAttribute('aria-label', stageRead);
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
    lastPutAt = -Infinity;  // turned on, the screen goes in at once
    if (!now) {
      changes = new Map();
      said = new Map();
      if (sayTimer !== null) clearTimeout(sayTimer);
      sayTimer = null;
      rows.replaceChildren();
      rowTexts = [];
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
    while (asked || picture.pending()) await new Promise((resolve) => requestAnimationFrame(resolve));
    return {
      rows: [...rows.children].filter((row) => !row.hidden).map((row) => row.textContent),
      label: canvas.getAttribute('aria-label'),
      cells: window.grumwold.grid(),
    };
  }

  return { read, beeped, start, settled };
}

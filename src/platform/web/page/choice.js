// A choice of the player's that the page remembers from one visit to the
// next (in localStorage: its value for on, or nothing for off, the default).
// Where nothing can be stored (a sandbox, a private window) it holds for this
// visit only.
/* exported makeChoice */
'use strict';

function makeChoice(key, onValue = 'on') {
  let on = false;
  try {
    on = localStorage.getItem(key) === onValue;
  } catch {
    // The default.
  }
  return {
    isOn: () => on,
    set(value) {
      on = value;
      try {
        if (value) localStorage.setItem(key, onValue);
        else localStorage.removeItem(key);
      } catch {
        // Not remembered, but in force for this visit.
      }
    },
  };
}

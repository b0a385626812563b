// The player's choices for a run that is played: slow motion (the Slower and
// Faster buttons under the picture, as F7 and F8) and the keys for jump and
// stand (the Keys dialog, which listens for the key to choose, and which the
// page remembers in its storage, as the keys file says them). The game's host
// takes them as requests beside the keys; the module names a key and says
// whether keys go together, by the game's own rules.
/* exported makePlayChoices */
'use strict';

function makePlayChoices(status, keys, onChange) {
  const kStored = 'grumwold.keys';
  const kOwn = { jump: ['space', 'pad-a'], stand: ['s', 'pad-x'] };
  const dialog = document.getElementById('keys');
  const opener = document.getElementById('keys-open');
  const said = document.getElementById('keys-said');
  const slow = document.getElementById('slow');
  const paceText = document.getElementById('pace');
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  let chosen = { jump: kOwn.jump.slice(), stand: kOwn.stand.slice() };
  let open = false;

  const asText = (lists) => `jump = ${lists.jump.join(', ')}\nstand = ${lists.stand.join(', ')}\n`;
  const moduleAnswers = () => typeof Module._grumwold_key_name === 'function';

  function answer() {
    const address = Module._grumwold_answer();
    let end = address;
    while (HEAPU8[end] !== 0) end++;
    return decoder.decode(HEAPU8.subarray(address, end));
  }

  // Whether the game takes these keys: '' when it does, else why not.
  function refusal(lists) {
    const address = Module._grumwold_keys_buffer();
    const size = Module._grumwold_keys_buffer_size();
    const { written } = encoder.encodeInto(asText(lists), HEAPU8.subarray(address, address + size - 1));
    HEAPU8[address + written] = 0;
    return Module._grumwold_check_keys() ? '' : answer();
  }

  function show() {
    document.getElementById('jump-keys').textContent = chosen.jump.join(', ');
    document.getElementById('stand-keys').textContent = chosen.stand.join(', ');
  }

  function remember() {
    try {
      const own = chosen.jump.join() === kOwn.jump.join() && chosen.stand.join() === kOwn.stand.join();
      if (own) localStorage.removeItem(kStored);
      else localStorage.setItem(kStored, asText(chosen));
    } catch {
      // Not remembered, but in force for this visit.
    }
  }

  function take(lists) {
    chosen = lists;
    show();
    remember();
    keys.request(3, asText(chosen));
  }

  // A remembered choice, as the page last kept it: read back by the same
  // plain rule; anything else is left alone and the game's own keys stay.
  function readStored(text) {
    const lists = { jump: kOwn.jump.slice(), stand: kOwn.stand.slice() };
    for (const line of text.split('\n')) {
      const m = /^(jump|stand) = (.+)$/.exec(line);
      if (m) lists[m[1]] = m[2].split(', ');
    }
    return lists;
  }
  try {
    const stored = localStorage.getItem(kStored);
    if (stored && stored.length < 1024) {
      chosen = readStored(stored);
      keys.request(3, asText(chosen));
    }
  } catch {
    // Nothing remembered.
  }
  show();

  function listen(move, adding) {
    if (!moduleAnswers()) {
      said.textContent = 'The game is still loading: try again in a moment.';
      return;
    }
    said.textContent = `Press the key for ${move} (Esc leaves it as it is).`;
    keys.captureNext((e) => {
      if (e.pad < 0 && e.key === 'Escape') {
        said.textContent = 'Left as it was.';
        return;
      }
      const size = Module._grumwold_key_buffer_size();
      const write = (address, text) => {
        const { written } = encoder.encodeInto(text, HEAPU8.subarray(address, address + size - 1));
        HEAPU8[address + written] = 0;
      };
      write(Module._grumwold_key_code_buffer(), e.code);
      write(Module._grumwold_key_value_buffer(), e.key);
      if (!Module._grumwold_key_name(e.modifiers, e.pad)) {
        said.textContent = `Not taken: ${answer()}.`;
        return;
      }
      const name = answer();
      const lists = { jump: chosen.jump.slice(), stand: chosen.stand.slice() };
      lists[move] = adding ? lists[move].filter((k) => k !== name).concat([name]) : [name];
      const why = refusal(lists);
      if (why) {
        said.textContent = `Not taken: ${why}.`;
        return;
      }
      take(lists);
      said.textContent = `${move === 'jump' ? 'Jump' : 'Stand'} is now ${lists[move].join(', ')}.`;
    });
  }

  dialog.querySelectorAll('button[data-move]').forEach((button) => {
    button.addEventListener('click', () => listen(button.dataset.move, button.dataset.how === 'add'));
  });
  document.getElementById('keys-own').addEventListener('click', () => {
    keys.stopCapture();
    take({ jump: kOwn.jump.slice(), stand: kOwn.stand.slice() });
    said.textContent = 'The game\'s own keys: space and s.';
  });

  function setOpen(now) {
    if (open === now) return;
    open = now;
    onChange();
  }
  opener.addEventListener('click', () => {
    if (open) return;
    said.textContent = '';
    dialog.showModal();
    setOpen(true);
  });
  dialog.addEventListener('close', () => {
    keys.stopCapture();
    setOpen(false);
    document.getElementById('screen').focus();
  });

  // The slow motion buttons: shown once the game says the run is played.
  document.getElementById('slower').addEventListener('click', () => keys.request(1));
  document.getElementById('faster').addEventListener('click', () => keys.request(2));
  function pace(num, den) {
    slow.hidden = false;
    status.pace = `${num}/${den}`;
    paceText.textContent = num === den ? 'Full pace' : `Slow motion ${num}/${den}`;
  }

  return { isOpen: () => open, pace };
}

// Sound: the game's square-wave tones on the Web Audio clock, each tune kept
// in step with the game's virtual clock.
/* exported makeSound */
'use strict';

// isHeld: whether the game stands still (the page hidden, the instructions
// open); hold() is called when that changes.
function makeSound(status, isHeld) {
  const kToneLevel = 0.25;       // a quarter of full scale, as the native tone output
  const kEdge = 0.001;           // 1 ms ramps at both ends of a tone, as the native output
  const kLead = 0.05;            // how far ahead of the audio clock the first tone of a tune goes
  const kMaxAhead = 0.25;        // a tune this far behind its place stood still with the context: put in step again
  const kSuspendAfter = 1.0;     // silence after which the context is suspended (longer than a tune's rests)

  let audio = null;          // made in the first key press: browsers allow sound only after one
  let refused = false;       // the browser has no sound for the page, or it failed
  let toldSilent = false;
  let anchor = null;         // { virtual (us), audio (s) }: the two clocks in step for a tune
  let soundingUntil = 0;     // audio time the last tone scheduled ends
  let suspendTimer = null;

  // In a key press: the context is made, or woken, while the browser allows
  // it (a tune always follows a key: the sound answer, SPACE at a card); it is
  // suspended again when nothing comes to play.
  function startSound() {
    try {
      if (!audio) {
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) {
          refused = true;
          return;
        }
        audio = new AudioContextClass();
        audio.onstatechange = () => { status.audioState = audio.state; };
        status.audioState = audio.state;
      } else if (audio.state === 'suspended' && !isHeld()) {
        audio.resume().catch(() => {});
      }
      soundingUntil = Math.max(soundingUntil, audio.currentTime);  // the silence counts from now
      suspendWhenSilent();
    } catch {
      audio = null;  // sound refused: the game plays on silent
      refused = true;
    }
  }

  // Tunes asked for that cannot sound are said at once on the line under
  // the picture, after what it says.
  function tellSilent() {
    if (toldSilent) return;
    toldSilent = true;
    status.silent = true;
    const line = document.getElementById('line');
    const notice = document.createElement('span');
    notice.className = 'silent';
    notice.textContent = 'No sound device could be opened, or it stopped; the tunes are silent.';
    line.append(line.textContent ? ' ' : '', notice);
  }

  // Suspends the context once nothing has been left to play for a while.
  function suspendWhenSilent() {
    if (suspendTimer !== null) clearTimeout(suspendTimer);
    suspendTimer = null;
    if (!audio || audio.state === 'closed') return;
    const left = soundingUntil + kSuspendAfter - audio.currentTime;
    if (left > 0) {
      suspendTimer = setTimeout(suspendWhenSilent, left * 1000 + 20);
    } else if (audio.state === 'running') {
      audio.suspend().catch(() => {});
    }
  }

  function schedule(hz, when, seconds) {
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    const end = when + seconds;
    const edge = Math.min(kEdge, seconds / 2);
    gain.gain.setValueAtTime(0, when);
    gain.gain.linearRampToValueAtTime(kToneLevel, when + edge);
    gain.gain.setValueAtTime(kToneLevel, end - edge);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(when);
    oscillator.stop(end);
    oscillator.onended = () => { oscillator.disconnect(); gain.disconnect(); };
    status.tones++;
    if (window.grumwoldToneLog) window.grumwoldToneLog.push({ hz, when, end });
  }

  // One tone at virtual time start (us), `now` being the virtual time of this
  // moment. The tones of one tune keep their spacing exactly on the audio clock.
  function tone(hz, start, length, now) {
    if (refused || (audio && audio.state === 'closed')) tellSilent();
    if (!audio || audio.state === 'closed' || !(hz > 0) || !(length > 0)) return;
    try {
      if (audio.state === 'suspended' && !isHeld()) audio.resume().catch(() => {});
      // Where the tone belongs by this moment (in the past when the game is
      // behind), the soonest it can start, and where the tune's first tone
      // puts it: the last keeps the tune's spacing exact.
      const inStep = audio.currentTime + kLead + (start - now) / 1e6;
      const ideal = Math.max(inStep, audio.currentTime + kLead);
      const seconds = length / 1e6;
      let when = anchor ? anchor.audio + (start - anchor.virtual) / 1e6 : -1;
      // A tune started late (the game behind when it began) sounds whole, that
      // much behind its place; the lag let go since counts off it.
      if (anchor) anchor.behind = Math.min(anchor.behind, Math.max(0, when - inStep));
      if (!anchor || when + seconds <= audio.currentTime || when > inStep + anchor.behind + kMaxAhead) {
        // A new tune, one too late to sound at all, or one after the context
        // stood still: the clocks are put in step again.
        anchor = { virtual: start, audio: ideal, behind: ideal - inStep };
        when = ideal;
      }
      // A tone a little late sounds the rest of its length, and the tune stays in step.
      const from = Math.max(when, audio.currentTime);
      schedule(hz, from, when + seconds - from);
      soundingUntil = Math.max(soundingUntil, when + seconds);
      suspendWhenSilent();
    } catch {
      // Sound failed mid-run: silent from here on, the game goes on.
      audio = null;
      refused = true;
    }
  }

  // The line input's beep (its pitch and length come from the game), after
  // the tones still to sound.
  function beep(hz, length) {
    if (!audio || audio.state === 'closed') return;
    try {
      if (audio.state === 'suspended' && !isHeld()) audio.resume().catch(() => {});
      const when = Math.max(audio.currentTime + kLead, soundingUntil);
      const seconds = length / 1e6;
      schedule(hz, when, seconds);
      soundingUntil = when + seconds;
      suspendWhenSilent();
    } catch {
      audio = null;
    }
  }

  // Standing still, the game's tones stand still with it.
  function hold() {
    if (!audio || audio.state === 'closed') return;
    if (isHeld()) audio.suspend().catch(() => {});
    else if (soundingUntil > audio.currentTime) audio.resume().then(suspendWhenSilent, () => {});
  }

  return { startSound, tone, beep, hold, audio: () => audio };
}

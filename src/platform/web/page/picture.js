// The picture: the module keeps it at the canvas's own size (the renderer's
// dots laid onto the canvas's device pixels by the window's rule, see
// page_picture.cpp) and says which rectangles of it changed; at the end of
// each of the game's turns (when it sleeps) they are copied onto the canvas
// as they are, in the wake-up that made them (the browser shows the canvas
// as it is at its next frame: a frame of the game is one wake-up). The
// canvas is sized in device pixels and sits on whole device pixels. Scaled
// "sharp" (nearest to the largest whole multiple that fits, then smoothly to
// the exact size), so that every dot has the same size to within one blended
// screen pixel; or, as the player chooses, in whole multiples only, on black.
// And the full-screen switch.
/* exported makePicture */
/* global makeChoice */
'use strict';

function makePicture(status) {
  const kWidth = 720, kHeight = 400;
  const scaleChoice = makeChoice('grumwold.scale', 'integer');  // whole multiples, or sharp
  const room = document.getElementById('room');
  const canvas = document.getElementById('screen');
  const screen2d = canvas.getContext('2d', { alpha: false });

  let image = null;
  const kMostRectangles = 64;  // changed rectangles kept apart in one copy
  let pending = [];            // the pixels changed since the last copy: [{ x0, y0, x1, y1 }]
  let drawQueued = false;      // what the turn changed is drawn at its end
  let shown = { at: 0, width: 0, height: 0 };  // the module's picture
  let integerOnly = scaleChoice.isOn();
  let layout = { kx: 1, ky: 1, told: false };  // told: the module draws at the canvas's size
  let moduleRuns = false;      // its calls are there before it is, and fail if made

  // The module's picture as image data over its memory; made again only
  // when the memory or the picture moved.
  function imageOver({ at, width, height }) {
    if (!image || image.data.buffer !== HEAPU8.buffer || image.address !== at || image.width !== width ||
        image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, width * height * 4), width, height);
      image.address = at;
    }
    return image;
  }

  // The game's call: a rectangle of its picture (width x height pixels, at
  // `at` in its memory) changed. It goes to the canvas when the game's turn
  // ends, with the others of that turn.
  function show(at, width, height, x, y, w, h) {
    status.shows++;
    shown = { at, width, height };
    if (w <= 0 || h <= 0) return;
    if (pending.length < kMostRectangles) {
      pending.push({ x0: x, y0: y, x1: x + w, y1: y + h });
    } else {
      // So many apart that their box costs no more than they do.
      const box = pending.reduce(joined, { x0: x, y0: y, x1: x + w, y1: y + h });
      pending = [box];
    }
    queueDraw();
  }

  const joined = (a, b) => ({
    x0: Math.min(a.x0, b.x0), y0: Math.min(a.y0, b.y0), x1: Math.max(a.x1, b.x1), y1: Math.max(a.y1, b.y1),
  });

  // A turn ends when the module waits or stops: either way its calls return
  // and the microtasks run, in the same wake-up. So what a turn changed is
  // drawn at its end whatever ended it (a sleep draws it at once, the run's
  // last picture here), and no animation frame is asked for.
  function queueDraw() {
    if (drawQueued) return;
    drawQueued = true;
    queueMicrotask(() => {
      drawQueued = false;
      drawChanges();
    });
  }

  // The game's turn is over (it sleeps): what it changed goes onto the screen now.
  function endOfTurn() { drawChanges(); }

  // The changed rectangles from the module's memory onto the canvas, each
  // copied as it is.
  function drawChanges() {
    if (pending.length === 0) return;
    // A picture of another size than the canvas is one the module has not
    // been told of yet: the fit that tells it draws the whole.
    if (shown.width === canvas.width && shown.height === canvas.height) {
      const image = imageOver(shown);
      for (const r of pending) screen2d.putImageData(image, 0, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      status.copies++;
      status.lastCopyAt = performance.now();
      if (status.firstShowAt === null) status.firstShowAt = status.lastCopyAt;
    }
    status.rectangles += pending.length;
    pending = [];
  }

  // The module's picture as the canvas should show it (the tests compare them).
  function picturePixels() {
    const { at, width, height } = shown;
    return { width, height, pixels: at === 0 ? new Uint8Array(0) : HEAPU8.slice(at, at + width * height * 4) };
  }

  function setIntegerOnly(on) {
    integerOnly = on;
    scaleChoice.set(on);
    scaleButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    fit();
  }

  // The whole multiples (kx, ky) of the dots for width x height device
  // pixels, by the window's rule, asked of the module (picture_scale). Until
  // the module runs, one each way: it fits again as it starts.
  function wholeMultiples(width, height) {
    if (!moduleRuns) return { kx: 1, ky: 1 };
    const both = Module._grumwold_whole_multiples(width, height);
    return { kx: both >> 16, ky: both & 0xFFFF };
  }

  // Whole device pixels per CSS pixel when the ratio is whole, so that the
  // canvas's CSS size and place are whole CSS pixels too.
  const wholeStep = (ratio) => (Number.isInteger(ratio) ? ratio : 1);

  // The picture placed in the room: the largest 4:3 that fits (or the whole
  // multiples that fit), centred, on whole device pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = room.getBoundingClientRect();
    const step = wholeStep(ratio);
    const floorTo = (v) => Math.floor(v / step + 1e-6) * step;
    const left = Math.ceil(box.left * ratio - 1e-6), top = Math.ceil(box.top * ratio - 1e-6);
    const width = Math.max(0, Math.floor(box.right * ratio + 1e-6) - left);
    const height = Math.max(0, Math.floor(box.bottom * ratio + 1e-6) - top);
    let w, h, kx, ky;
    if (integerOnly) {
      ({ kx, ky } = wholeMultiples(width, height));
      w = kWidth * kx;
      h = kHeight * ky;
    } else {
      w = Math.max(step, floorTo(Math.min(width, (height * 4) / 3)));
      h = Math.max(step, floorTo((w * 3) / 4));
      kx = Math.max(1, Math.floor(w / kWidth));
      ky = Math.max(1, Math.floor(h / kHeight));
    }
    const x = floorTo(left + Math.max(0, (width - w) / 2)), y = floorTo(top + Math.max(0, (height - h) / 2));
    canvas.style.left = x / ratio - box.left + 'px';
    canvas.style.top = y / ratio - box.top + 'px';
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    if (canvas.width !== w || canvas.height !== h || kx !== layout.kx || ky !== layout.ky || !layout.told) {
      // The module draws its picture at the new size and hands it over whole;
      // a run stopped on a fault may not, and the canvas then keeps its last
      // picture, stretched by the browser.
      const told = moduleRuns && tellModule(w, h, kx, ky);
      const last = told ? null : copyOf(canvas);
      canvas.width = w;  // clears it
      canvas.height = h;
      layout = { kx, ky, told };
      if (told) {
        drawChanges();
      } else if (last) {
        screen2d.imageSmoothingEnabled = true;
        screen2d.drawImage(last, 0, 0, w, h);
      }
    }
    status.layout = { ratio, width: w, height: h, kx, ky, integerOnly };
  }

  let watchedRatio = null;
  // A new device pixel ratio (the page zoomed, the window moved to another
  // screen) fits the picture again.
  function watchRatio() {
    if (watchedRatio) watchedRatio.removeEventListener('change', onRatioChange);
    watchedRatio = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    watchedRatio.addEventListener('change', onRatioChange);
  }
  function onRatioChange() {
    watchRatio();
    fit();
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  if (window.ResizeObserver) new ResizeObserver(fit).observe(room);
  watchRatio();

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  document.getElementById('full').addEventListener('click', () => { toggleFullScreen(); canvas.focus(); });
  const scaleButton = document.getElementById('scale');
  scaleButton.addEventListener('click', () => { setIntegerOnly(!integerOnly); canvas.focus(); });
  scaleButton.setAttribute('aria-pressed', integerOnly ? 'true' : 'false');

  // Whether the module draws its picture at a canvas of w x h pixels (the
  // dots repeated kx x ky on the way).
  function tellModule(w, h, kx, ky) {
    try {
      if (Module._grumwold_picture_fit(w, h, kx, ky) === 1) return true;
      console.warn(`the game's picture cannot be drawn at ${w} x ${h} pixels`);
    } catch (stopped) { /* the module has stopped on a fault */ }
    return false;
  }

  const copyOf = (source) => {
    if (source.width === 0 || source.height === 0) return null;
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    copy.getContext('2d').drawImage(source, 0, 0);
    return copy;
  };

  // The module runs: it is told the canvas's size and draws at it from now on.
  function started() {
    moduleRuns = true;
    layout.told = false;
    fit();
  }

  fit();
  return {
    kWidth, kHeight, canvas, show, endOfTurn, fit, started, picturePixels, toggleFullScreen,
    pending: () => pending.length > 0,
  };
}

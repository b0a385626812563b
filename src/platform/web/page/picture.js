// The picture: at the end of each of the game's turns (when it sleeps), the
// rectangles of the renderer's 720 x 400 dots that changed in that turn are
// taken into a canvas of their own, then all of them drawn onto the screen's
// canvas in one copy, in the wake-up that made them (the browser shows the
// canvas as it is at its next frame: a frame of the game is one wake-up).
// That canvas is sized in device pixels and sits on whole device pixels. Scaled "sharp" (nearest to the largest whole
// multiple that fits, then smoothly to the exact size), so that every dot has
// the same size to within one blended screen pixel; or, as the player
// chooses, in whole multiples only, on black. And the full-screen switch.
/* exported makePicture */
/* global makeChoice */
'use strict';

function makePicture(status) {
  const kWidth = 720, kHeight = 400;
  const scaleChoice = makeChoice('grumwold.scale', 'integer');  // whole multiples, or sharp
  const room = document.getElementById('room');
  const canvas = document.getElementById('screen');
  const screen2d = canvas.getContext('2d', { alpha: false });
  // The dots as the game drew them (the tests read them back).
  const dots = document.createElement('canvas');
  dots.width = kWidth;
  dots.height = kHeight;
  const dots2d = dots.getContext('2d', { alpha: false, willReadFrequently: true });
  // The dots at whole multiples, on the way to a size that is not one.
  const multiple = document.createElement('canvas');
  const multiple2d = multiple.getContext('2d', { alpha: false });

  let image = null;
  const kMostRectangles = 64;  // changed rectangles kept apart in one copy
  let pending = [];            // the dots changed since the last copy: [{ x0, y0, x1, y1 }]
  let drawQueued = false;      // what the turn changed is drawn at its end
  let address = 0;
  let integerOnly = scaleChoice.isOn();
  let layout = { kx: 1, ky: 1, sharpStage: false };

  // The renderer's picture as image data over the module's memory; made again
  // only when the memory or the picture moved.
  function imageOver(at) {
    if (!image || image.data.buffer !== HEAPU8.buffer || image.address !== at) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, kWidth * kHeight * 4), kWidth, kHeight);
      image.address = at;
    }
    return image;
  }

  // The game's call: a rectangle of its picture changed. It goes to the
  // canvas when the game's turn ends, with the others of that turn.
  function show(at, x, y, w, h) {
    status.shows++;
    address = at;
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

  // The changed rectangles go from the module's memory into the dots'
  // canvas, then all of them onto the screen in one copy (one drawing,
  // clipped to them).
  function drawChanges() {
    if (pending.length === 0) return;
    if (integerOnly && !askedModule) fit();
    const image = imageOver(address);
    for (const r of pending) dots2d.putImageData(image, 0, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    status.rectangles += pending.length;
    present(pending);
    pending = [];
    status.copies++;
    status.lastCopyAt = performance.now();
    if (status.firstShowAt === null) status.firstShowAt = status.lastCopyAt;
  }

  // Draws `source` over the whole of `target` in one drawing, only inside the
  // rectangles (whole pixels of the target) that the change reaches.
  function drawInside(target2d, source, smooth, boxes) {
    const width = target2d.canvas.width, height = target2d.canvas.height;
    target2d.save();
    target2d.beginPath();
    for (const [x0, y0, x1, y1] of boxes) {
      const left = Math.max(0, x0), top = Math.max(0, y0);
      const right = Math.min(width, x1), bottom = Math.min(height, y1);
      if (right > left && bottom > top) target2d.rect(left, top, right - left, bottom - top);
    }
    target2d.clip();
    target2d.imageSmoothingEnabled = smooth;
    target2d.imageSmoothingQuality = 'low';  // bilinear: one blended pixel at a dot's edge
    target2d.drawImage(source, 0, 0, source.width, source.height, 0, 0, width, height);
    target2d.restore();
  }

  // The changed rectangles of dots from their own canvas onto the screen.
  function present(rects) {
    const { kx, ky, sharpStage } = layout;
    const whole = rects.map((r) => [r.x0 * kx, r.y0 * ky, r.x1 * kx, r.y1 * ky]);
    if (!sharpStage) {
      // Whole multiples straight onto the screen.
      drawInside(screen2d, dots, false, whole);
      return;
    }
    let source = dots;
    if (kx > 1 || ky > 1) {
      drawInside(multiple2d, dots, false, whole);
      source = multiple;
    }
    // Smoothly to the exact size: a screen pixel blends the dots next to the
    // one it falls on, so the change reaches one pixel further each way.
    const sx = canvas.width / kWidth, sy = canvas.height / kHeight;
    drawInside(screen2d, source, true, rects.map((r) => [Math.floor(r.x0 * sx) - 1, Math.floor(r.y0 * sy) - 1,
      Math.ceil(r.x1 * sx) + 1, Math.ceil(r.y1 * sy) + 1]));
  }

  function setIntegerOnly(on) {
    integerOnly = on;
    scaleChoice.set(on);
    scaleButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    fit();
  }

  // The whole multiples (kx, ky) of the dots for width x height device
  // pixels, by the window's rule, asked of the module (picture_scale). Until
  // the module runs (its calls are there before it is, and fail if made), one
  // each way: the first frame it draws fits again.
  let askedModule = false;
  function wholeMultiples(width, height) {
    askedModule = status.state !== 'loading';
    if (!askedModule) return { kx: 1, ky: 1 };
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
    const sharpStage = w !== kWidth * kx || h !== kHeight * ky;
    const x = floorTo(left + Math.max(0, (width - w) / 2)), y = floorTo(top + Math.max(0, (height - h) / 2));
    canvas.style.left = x / ratio - box.left + 'px';
    canvas.style.top = y / ratio - box.top + 'px';
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    if (canvas.width !== w || canvas.height !== h || kx !== layout.kx || ky !== layout.ky ||
        sharpStage !== layout.sharpStage) {
      canvas.width = w;  // clears it: drawn whole again below
      canvas.height = h;
      layout = { kx, ky, sharpStage };
      if (sharpStage && (kx > 1 || ky > 1)) {
        multiple.width = kWidth * kx;
        multiple.height = kHeight * ky;
      } else {
        multiple.width = multiple.height = 1;  // not needed: no memory held
      }
      if (address !== 0) present([{ x0: 0, y0: 0, x1: kWidth, y1: kHeight }]);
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

  fit();
  return { kWidth, kHeight, canvas, dots, show, endOfTurn, fit, toggleFullScreen, pending: () => pending.length > 0 };
}

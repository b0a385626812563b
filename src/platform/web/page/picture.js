// The picture: the renderer's dots copied to the canvas, kept at the largest
// 4:3 that fits above the line, and the full-screen switch.
/* exported makePicture */
'use strict';

function makePicture(status) {
  const kWidth = 720, kHeight = 400;
  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  let image = null;

  // The renderer's picture as image data over the module's memory; made again
  // only when the memory or the picture moved.
  function imageOver(address) {
    if (!image || image.data.buffer !== HEAPU8.buffer || image.address !== address) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, address, kWidth * kHeight * 4), kWidth, kHeight);
      image.address = address;
    }
    return image;
  }

  function show(address, x, y, w, h) {
    context2d.putImageData(imageOver(address), 0, 0, x, y, w, h);
    status.shows++;
    if (status.firstShowAt === null) status.firstShowAt = performance.now();
  }

  // The largest 4:3 that fits above the line, on black.
  function fit() {
    const room = document.getElementById('room');
    const width = room.clientWidth, height = room.clientHeight;
    const w = Math.max(1, Math.floor(Math.min(width, height * 4 / 3)));
    const h = Math.floor(w * 3 / 4);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  document.getElementById('full').addEventListener('click', () => { toggleFullScreen(); canvas.focus(); });

  fit();
  return { kWidth, kHeight, canvas, show, toggleFullScreen };
}

// What the tests look at: the grid (25 rows of 80 [code, colour]) and the
// renderer's own picture, both read straight from the module's memory, the
// canvas against the module's picture at its size, and the renderer drawing a
// grid of the test's own. Nothing in the page depends on them.
/* exported makeTestHooks */
'use strict';

function makeTestHooks(status, picture, sound) {
  const { kWidth, kHeight } = picture;
  let screenAddress = 0, pixelsAddress = 0;

  // The module says where the grid and the picture live.
  function attach(screen, pixels) {
    if (screen) screenAddress = screen;
    if (pixels) pixelsAddress = pixels;
    if (status.state === 'loading') status.state = 'running';
  }

  window.grumwold = {
    status,
    grid() {
      const rows = [];
      for (let r = 0; r < 25; r++) {
        const row = [];
        for (let c = 0; c < 80; c++) {
          const at = screenAddress + 2 * (r * 80 + c);
          row.push([HEAPU8[at], HEAPU8[at + 1]]);
        }
        rows.push(row);
      }
      return rows;
    },
    picture() { return HEAPU8.slice(pixelsAddress, pixelsAddress + kWidth * kHeight * 4); },
    // The renderer drawing a grid of the test's own: cells is 25 rows of 80
    // [code, colour]; returns the RGBA bytes of its picture.
    render(cells, cursor = { row: 1, col: 1, shown: false, block: false }) {
      const grid = Module._grumwold_test_grid();
      cells.forEach((row, r) => row.forEach(([code, colour], c) => {
        HEAPU8[grid + 2 * (r * 80 + c)] = code;
        HEAPU8[grid + 2 * (r * 80 + c) + 1] = colour;
      }));
      const pixels = Module._grumwold_test_render(cursor.row, cursor.col, cursor.shown ? 1 : 0, cursor.block ? 1 : 0);
      return HEAPU8.slice(pixels, pixels + kWidth * kHeight * 4);
    },
    audio: sound.audio,
    // The renderer's picture and the grid, with what the canvas shows, read
    // at one moment once every change the game made has reached the canvas:
    // canvasDiffers is null when the canvas holds the module's picture at its
    // size pixel for pixel, else where it first does not; canvasLit counts its
    // pixels that are not black.
    async settled() {
      while (picture.pending()) await new Promise((resolve) => requestAnimationFrame(resolve));
      const { canvas } = picture;
      const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const kept = picture.picturePixels();
      let canvasDiffers = null, canvasLit = 0;
      if (kept.width !== canvas.width || kept.height !== canvas.height) {
        canvasDiffers = `a picture of ${kept.width} x ${kept.height} for a canvas of ${canvas.width} x ${canvas.height}`;
      }
      for (let i = 0; i < shown.length; i += 4) {
        if (shown[i] || shown[i + 1] || shown[i + 2]) canvasLit++;
        if (canvasDiffers === null && (shown[i] !== kept.pixels[i] || shown[i + 1] !== kept.pixels[i + 1] ||
            shown[i + 2] !== kept.pixels[i + 2])) {
          canvasDiffers = `pixel (${(i / 4) % canvas.width}, ${Math.floor(i / 4 / canvas.width)})`;
        }
      }
      return { canvasDiffers, canvasLit, picture: Array.from(this.picture()), cells: this.grid() };
    },
  };

  return { attach };
}

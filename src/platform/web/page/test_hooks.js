// What the tests look at: the grid (25 rows of 80 [code, colour]) and the
// renderer's own picture, both read straight from the module's memory, and
// the renderer drawing a grid of the test's own. Nothing in the page depends
// on them.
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
    // The dots on the page's canvas of them, with the renderer's picture and
    // the grid of the same moment, read once every change the game made has
    // reached the canvas.
    async settled() {
      while (picture.pending()) await new Promise((resolve) => requestAnimationFrame(resolve));
      const shown = picture.dots.getContext('2d').getImageData(0, 0, kWidth, kHeight).data;
      return { shown: Array.from(shown), picture: Array.from(this.picture()), cells: this.grid() };
    },
  };

  return { attach };
}

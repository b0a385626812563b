// Fills the page's shell:
//   node make_page.js SHELL GAME_JS GAME_WASM INSTRUCTIONS UNPACK_JS SERVICE_WORKER_JS OUT_DIR PIECE.js...
// joins the page's pieces, in the order given, into one script, minified by
// terser (its module on node's path: the build points NODE_PATH at Debian's),
// puts the instructions (a plain text file) into their place, and writes
// OUT_DIR/index.html (beside the .js and .wasm, for a web server, with its
// web app manifest and service worker: manifest.webmanifest and sw.js, the
// icons icon-192.png and icon-512.png being in OUT_DIR already) and
// OUT_DIR/grumwold.html (everything inlined, to open from the disk: the
// WebAssembly packed into UNPACK_JS, which unpacks it).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');
const { minify } = require('terser');
const { pageScript: joinedPieces } = require('./page_script');

const [shellFile, gameFile, wasmFile, instructionsFile, unpackFile, workerFile, outDir, ...pieceFiles] =
  process.argv.slice(2);
if (!outDir || pieceFiles.length === 0) {
  console.error('usage: node make_page.js SHELL GAME_JS GAME_WASM INSTRUCTIONS UNPACK_JS SERVICE_WORKER_JS OUT_DIR PIECE.js...');
  process.exit(2);
}
const shell = fs.readFileSync(shellFile, 'utf8');
const gameScript = fs.readFileSync(gameFile, 'utf8');
const wasm = fs.readFileSync(wasmFile);
const instructions = fs.readFileSync(instructionsFile, 'utf8');
const unpack = fs.readFileSync(unpackFile, 'utf8');
const worker = fs.readFileSync(workerFile, 'utf8');

// The joined script, compressed and its local names shortened: all of them
// are the one function's, and no property is renamed (the game's module calls
// Module.page's, the tests window.grumwold's). Only the comments it had are
// gone; a script's text still never closes its element (inline, below).
async function minified(script) {
  const result = await minify(script, { ecma: 2020, compress: true, mangle: true, format: { comments: false } });
  return result.code + '\n';
}

minified(joinedPieces(pieceFiles)).then(fillPages, (error) => {
  console.error(`make_page.js: the page's script cannot be minified: ${error.message || error}` +
    (error.line ? ` (joined script, line ${error.line}, column ${error.col})` : ''));
  process.exit(1);
});

function fillPages(pageScript) {
  // A script's text must not close its own element; a text is HTML-escaped.
  const inline = (text) => text.replace(/<\/(script)/gi, '<\\/$1');
  const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const fill = (game, head = '') => shell
    .replace('<!--HEAD-->', () => head)
    .replace('/*INSTRUCTIONS*/', () => escaped(instructions.replace(/\r\n/g, '\n').replace(/\n+$/, '')))
    .replace('/*PAGE_SCRIPT*/', () => inline(pageScript))
    .replace('/*GAME_SCRIPT*/', () => game);

  // The served page: its manifest (a phone can put it on its home screen) and
  // a service worker keeping its files, whose cache is named by the build.
  const icons = [192, 512].map((size) => ({ src: `icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png' }));
  const manifest = {
    name: 'Grumwold', short_name: 'Grumwold', description: 'A small action game of the PC text screen',
    start_url: './', scope: './', display: 'standalone', background_color: '#000000', theme_color: '#000000', icons,
  };
  const served = fill(`<script src="${path.basename(gameFile)}"></script>`,
    '<link rel="manifest" href="manifest.webmanifest">\n<meta name="theme-color" content="#000000">');
  const files = ['./', 'index.html', path.basename(gameFile), path.basename(wasmFile), 'manifest.webmanifest',
    ...icons.map((icon) => icon.src)];
  const version = crypto.createHash('sha256').update(served).update(gameScript).update(wasm)
    .update(files.map((name) => (name.endsWith('.png') ? fs.readFileSync(path.join(outDir, name)) : '')).join('')).digest('hex').slice(0, 16);
  fs.writeFileSync(path.join(outDir, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
  fs.writeFileSync(path.join(outDir, 'sw.js'),
    worker.replace('/*VERSION*/', version).replace('/*FILES*/[]', () => JSON.stringify(files)));
  const packed = zlib.gzipSync(wasm, { level: 9 }).toString('base64');
  const single = fill(
    '<script>\n' + unpack.replace('/*PACKED_WASM*/', () => packed) + '</script>\n' +
    '<script>\n' + inline(gameScript) + '\n</script>');

  fs.writeFileSync(path.join(outDir, 'index.html'), served);
  fs.writeFileSync(path.join(outDir, 'grumwold.html'), single);
}

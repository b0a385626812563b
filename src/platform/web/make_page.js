// Fills the page's shell: node make_page.js SHELL PAGE_JS GAME_JS GAME_WASM OUT_DIR
// writes OUT_DIR/index.html (beside the .js and .wasm, for a web server) and
// OUT_DIR/grumwold.html (everything inlined, to open from the disk).
'use strict';
const fs = require('fs');
const path = require('path');

const [shellFile, pageFile, gameFile, wasmFile, outDir] = process.argv.slice(2);
const shell = fs.readFileSync(shellFile, 'utf8');
const pageScript = fs.readFileSync(pageFile, 'utf8');
const gameScript = fs.readFileSync(gameFile, 'utf8');
const wasm = fs.readFileSync(wasmFile);

// A script's text must not close its own element.
const inline = (text) => text.replace(/<\/(script)/gi, '<\\/$1');
const fill = (game) => shell.replace('/*PAGE_SCRIPT*/', () => inline(pageScript)).replace('/*GAME_SCRIPT*/', () => game);

const served = fill(`<script src="${path.basename(gameFile)}"></script>`);
// The WebAssembly goes in as base64 and is handed to the module, so that
// nothing is fetched, not even from the disk.
const single = fill(
  '<script>\n' +
  `Module.wasmBinary = Uint8Array.from(atob('${wasm.toString('base64')}'), (c) => c.charCodeAt(0));\n` +
  inline(gameScript) + '\n</script>');

fs.writeFileSync(path.join(outDir, 'index.html'), served);
fs.writeFileSync(path.join(outDir, 'grumwold.html'), single);

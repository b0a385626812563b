// The page's script: its pieces, in the order given, joined into one function,
// so that they share one scope and nothing of theirs but what they hand out is
// seen by the game's module or the window. make_page.js puts it in the page
// (minified), and the lint checks it, as written, in the scope the page runs
// it in.
'use strict';
const fs = require('fs');
const path = require('path');

function pageScript(pieceFiles) {
  return '(function () {\n' +
    pieceFiles.map((file) => `// ---- ${path.basename(file)}\n` + fs.readFileSync(file, 'utf8')).join('\n') +
    '})();\n';
}

module.exports = { pageScript };

// ESLint over the game's JavaScript, from the tree's root, with the pinned
// ESLint of this folder's package-lock.json; no warning passes. Given the page's
// pieces (in the order the page joins them), it also checks their joined
// script, as the page runs it: a name declared in two pieces is one scope's.
//   node lint.js [PIECE.js...]
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const eslintDir = path.join(__dirname, 'node_modules', 'eslint');
const eslint = path.join(eslintDir, 'bin', 'eslint.js');
if (!fs.existsSync(eslint)) {
  console.error('ESLint is not installed: run `npm ci` in tests/web (make test does)');
  process.exit(1);
}
const root = path.join(__dirname, '..', '..');
const config = path.join(__dirname, 'eslint.config.js');
const run = spawnSync(process.execPath, [eslint, '--config', config, '--max-warnings', '0', '.'],
  { cwd: root, stdio: 'inherit' });
if (run.status !== 0) process.exit(run.status === null ? 1 : run.status);

const pieces = process.argv.slice(2);
if (pieces.length > 0) lintJoinedPage(pieces).then((clean) => process.exit(clean ? 0 : 1));

async function lintJoinedPage(pieceFiles) {
  const { ESLint } = require(eslintDir);
  const { pageScript } = require(path.join(root, 'src', 'platform', 'web', 'page_script.js'));
  // Joined, each piece's 'use strict' is a statement inside the one function,
  // and the names a piece takes from another (its /* global */ and
  // /* exported */ comments) are that function's own: those comments are
  // blanked, lines kept.
  const joined = pageScript(pieceFiles)
    .replace(/\/\*\s*(global|exported)\s[^*]*\*\//g, (comment) => comment.replace(/[^\n]/g, ' '));
  const linter = new ESLint({ cwd: root, overrideConfigFile: config, overrideConfig: { rules: { strict: 'off' } } });
  const results = await linter.lintText(joined,
    { filePath: path.join(root, 'src', 'platform', 'web', 'page', 'joined-page.js') });
  const problems = results.flatMap((result) => result.messages);
  if (problems.length === 0) return true;
  // Said by piece and line, as the joined text marks where each piece begins.
  const lines = joined.split('\n');
  for (const problem of problems) {
    let piece = '?', first = 0;
    for (let i = 0; i < problem.line; i++) {
      const mark = /^\/\/ ---- (.*)$/.exec(lines[i]);
      if (mark) { piece = mark[1]; first = i + 1; }
    }
    console.error(`the joined page script: ${piece}:${problem.line - first}:${problem.column}: ${problem.message} (${problem.ruleId})`);
  }
  return false;
}

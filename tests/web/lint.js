// ESLint over the game's JavaScript, from the tree's root, with the pinned
// ESLint of this folder's package-lock.json; no warning passes.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const eslint = path.join(__dirname, 'node_modules', 'eslint', 'bin', 'eslint.js');
if (!fs.existsSync(eslint)) {
  console.error('ESLint is not installed: run `npm ci` in tests/web (make test does)');
  process.exit(1);
}
const root = path.join(__dirname, '..', '..');
const run = spawnSync(process.execPath,
  [eslint, '--config', path.join(__dirname, 'eslint.config.js'), '--max-warnings', '0', '.'],
  { cwd: root, stdio: 'inherit' });
process.exit(run.status === null ? 1 : run.status);

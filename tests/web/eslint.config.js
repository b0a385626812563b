// ESLint over the game's JavaScript: the page's pieces, its build script, the
// browser tests and the browser benchmark. Run from the tree's root:
//   tests/web/node_modules/.bin/eslint --config tests/web/eslint.config.js
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  { ignores: ['**/node_modules/', 'build*/'] },
  js.configs.recommended,
  {
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      strict: ['error', 'global'],
    },
  },
  // The page's pieces: plain scripts, joined into one function by
  // make_page.js, beside the game's module (its memory and its exports).
  {
    files: ['src/platform/web/page/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, HEAPU8: 'readonly', Module: 'writable' },
    },
  },
  {
    files: ['src/platform/web/service_worker.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.serviceworker } },
  },
  // Node's scripts. The tests and the benchmark also hand functions to the
  // browser (page.evaluate), which see the page's globals.
  {
    files: ['src/platform/web/make_page.js', 'src/platform/web/page_script.js', 'tests/web/**/*.js', 'bench/web/**/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      globals: { ...globals.node, ...globals.browser, Module: 'readonly', HEAPU8: 'readonly' },
    },
  },
];

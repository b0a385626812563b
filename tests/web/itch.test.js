// The zip for itch.io: the served page from its files alone (GRUMWOLD_WEB_BUILD
// names the folder it was unpacked into), index.html at its root, plays to
// the speed menu, asking for no file the zip does not hold.
'use strict';
const fs = require('fs');
const test = require('node:test');
const assert = require('node:assert');
const h = require('./harness');

test('the unpacked zip plays, and every file the page asks for is in it', async () => {
  const browser = await h.launch();
  const server = await h.serve();
  try {
    const game = await h.openGame(browser, server.url);
    await h.waitForGrid(game.page, 'speed menu', h.showsText('Please Select:'));
    const held = new Set(fs.readdirSync(h.buildDir));
    assert.ok(held.has('index.html'), 'index.html at the root');
    const missing = server.requests.map((url) => decodeURIComponent(url.split('?')[0]).replace(/^\//, '') || 'index.html')
      .filter((name) => !held.has(name));
    assert.deepStrictEqual(missing, []);
    assert.deepStrictEqual(game.seen.errors, []);
    await game.context.close();
  } finally {
    await server.close();
    await browser.close();
  }
});

// The browser build as an installed web app: its manifest, and its service worker, which keeps
// the page, wasm and data for offline play and swaps in a newer build when one is served.
// Headless Chromium as a landscape phone; the build served on 127.0.0.1, then not at all.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../web/serve.mjs';

import { phone, launch, game, until } from './phone-page.mjs';
const build = process.env.QV_WEB_BUILD;
let server, port, browser, context, page, nextBuild;

function listen(dir, at = 0) {
  return serve(dir, at).then((s) => {
    server = s;
    port = s.address().port;
  });
}
function stop() {
  server.closeAllConnections();
  return new Promise((ok) => server.close(ok));
}

before(async () => {
  await listen(build);
  browser = await launch();
  context = await browser.newContext(phone);
  page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
});

after(async () => {
  await browser?.close();
  if (server?.listening) await stop();
  if (nextBuild) rmSync(nextBuild, { recursive: true, force: true });
});

// The simulated ad networks fill after a while of real time; a full-screen ad would take the
// presses meant for the game, so none is ever ready here.
async function started(p) {
  await p.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
  for (const ad of ['admob', 'admob_rewarded', 'vidora', 'vidora_rewarded', 'heyzap']) {
    assert.ok((await game(p, { cmd: 'fill', ad, ready: false })).ok);
  }
}
// The worker's caches by name, each with the paths it holds.
const caches = (p) => p.evaluate(async () => {
  const out = {};
  for (const name of await self.caches.keys()) {
    const keys = await (await self.caches.open(name)).keys();
    out[name] = keys.map((r) => new URL(r.url).pathname).sort();
  }
  return out;
});
const versionOf = (dir) =>
  /const CACHE = '([^']+)'/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];


test('the page names its manifest: landscape, full screen, icons, theme colour', async () => {
  await page.goto(`http://127.0.0.1:${port}/`);
  await started(page);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const res = await fetch(link.href);
    return { type: res.headers.get('content-type'), body: await res.json() };
  });
  assert.match(manifest.type, /^application\/manifest\+json/);
  assert.equal(manifest.body.name, 'Quorvale');
  assert.equal(manifest.body.display, 'fullscreen');
  assert.equal(manifest.body.orientation, 'landscape');
  assert.match(manifest.body.theme_color, /^#[0-9a-f]{6}$/i);
  for (const icon of manifest.body.icons) {
    const size = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return `${img.naturalWidth}x${img.naturalHeight}`;
    }, icon.src);
    assert.equal(size, icon.sizes, `${icon.src} is as large as the manifest says`);
  }
});

test('once loaded, the game reloads and plays offline, its save still there', async () => {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             { timeout: 60000 });
  const kept = await caches(page);
  assert.deepEqual(Object.keys(kept), [versionOf(build)]);
  for (const f of ['/', '/index.html', '/index.js', '/index.wasm', '/index.data']) {
    assert.ok(kept[versionOf(build)].includes(f), `${f} is kept: ${kept[versionOf(build)]}`);
  }
  await game(page, { cmd: 'set', key: 'Score', int: 2468 });
  await page.waitForFunction(() => !Module.qvPage.syncing && Module.qvPage.syncs > 0);

  await stop(); // nothing serves the game any more
  await context.setOffline(true);
  await page.reload();
  await started(page);
  assert.equal((await game(page, { cmd: 'get', key: 'Score' })).int, 2468);
  const shown = (a) => a.ok && a.active && a.interactable;
  await until(page, { cmd: 'button', name: 'ClickBeginer' }, shown, 'the main menu');
  for (const action of ['ClickBeginer', 'SelectCharcter']) {
    assert.ok((await game(page, { cmd: 'press', action })).ok, action);
  }
  await until(page, { cmd: 'scene' }, (a) => a.scene === 'LevelSelection', 'the level selection');
  await until(page, { cmd: 'button', name: 'Level1Button' }, shown, 'the level 1 button');
  assert.ok((await game(page, { cmd: 'press', action: 'Level1' })).ok);
  await until(page, { cmd: 'scene' }, (a) => a.scene === 'NewMainScene', 'level 1', 60);
  await until(page, { cmd: 'active', name: 'Gas' }, (a) => a.active, 'the driving controls');
});

test('a newer build, once served, replaces the kept one and removes its cache', async () => {
  // The same game with another page: a new build as far as the worker can tell.
  nextBuild = mkdtempSync(join(tmpdir(), 'qv-next-build-'));
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
                   'sw.js', 'icons']) {
    cpSync(join(build, f), join(nextBuild, f), { recursive: true });
  }
  const html = readFileSync(join(build, 'index.html'), 'utf8');
  writeFileSync(join(nextBuild, 'index.html'),
                html.replace('</body>', '<!-- next build -->\n</body>'));
  const old = versionOf(build);
  const next = `${old}-next`;
  writeFileSync(join(nextBuild, 'sw.js'),
                readFileSync(join(build, 'sw.js'), 'utf8').replace(old, next));

  await context.setOffline(false);
  await listen(nextBuild, port); // same origin, so the same worker's scope
  await page.reload();
  await started(page);
  const end = Date.now() + 60000;
  while (Date.now() < end && JSON.stringify(Object.keys(await caches(page))) !== `["${next}"]`) {
    await page.waitForTimeout(200);
  }
  assert.deepEqual(Object.keys(await caches(page)), [next], 'the old build\'s cache is gone');
  await page.reload();
  await started(page);
  assert.match(await page.content(), /next build/, 'the page now comes from the newer build');
  assert.equal((await game(page, { cmd: 'get', key: 'Score' })).int, 2468);
});

// The browser build played as a phone would: headless Chromium in a 915x412 landscape viewport
// with touch, real touch events at the places the game says its widgets are, and the game's
// console (Module.qvPage.command) to read what happened.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { serve } from '../../web/serve.mjs';

import { phone, launch, game, until } from './phone-page.mjs';
let server, browser, context, page, url;

before(async () => {
  server = await serve(process.env.QV_WEB_BUILD, 0);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
  context = await browser.newContext(phone);
  page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
});

after(async () => {
  await browser?.close();
  server?.close();
});



async function open(p) {
  await p.goto(url);
  await p.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
}

// A finger on the widget's centre, held for `ms`, through Chromium's touch input.
async function touch(p, name, ms = 80) {
  const at = await game(p, { cmd: 'where', name });
  assert.ok(at.ok, `${name}: ${JSON.stringify(at)}`);
  const cdp = await p.context().newCDPSession(p);
  await cdp.send('Input.dispatchTouchEvent',
                 { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] });
  await p.waitForTimeout(ms);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const shown = (name) => [{ cmd: 'button', name }, (a) => a.ok && a.active && a.interactable];

test('touch taps go from the main menu into level 1, and GO drives the car', async () => {
  await open(page);
  await until(page, ...shown('ClickBeginer'), 'the main menu after its loading screen');
  await touch(page, 'ClickBeginer');
  await until(page, ...shown('SelectBtn'), 'the car panel after Beginner');
  await touch(page, 'SelectBtn');
  await until(page, { cmd: 'scene' }, (a) => a.scene === 'LevelSelection', 'level selection');
  await until(page, ...shown('Level1Button'), 'the level 1 button');
  await touch(page, 'Level1Button');
  await until(page, { cmd: 'scene' }, (a) => a.scene === 'NewMainScene', 'level 1', 60);
  await until(page, { cmd: 'active', name: 'Gas' }, (a) => a.active, 'the GO pedal');

  const start = await until(page, { cmd: 'car' }, (a) => a.ok, 'the player car');
  await touch(page, 'Gas', 2500);
  const moved = await game(page, { cmd: 'car' });
  const metres = Math.hypot(moved.x - start.x, moved.z - start.z);
  assert.ok(metres > 1.0, `the car moved ${metres.toFixed(2)} m while GO was held: ` +
                          `${JSON.stringify(start)} then ${JSON.stringify(moved)}`);
  assert.equal((await game(page, { cmd: 'get', key: 'Level' })).int, 1);
});

test('a reload keeps the progress', async () => {
  const before = await game(page, { cmd: 'get', key: 'Level' });
  assert.equal(before.int, 1, 'the level chosen by touch is saved');
  await game(page, { cmd: 'set', key: 'Score', int: 4321 });
  // Every committed write is copied to the browser's storage at once; wait for the copy.
  await page.waitForFunction(() => !Module.qvPage.syncing && Module.qvPage.syncs > 0);
  await page.reload();
  await page.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
  assert.equal((await game(page, { cmd: 'get', key: 'Score' })).int, 4321);
  assert.equal((await game(page, { cmd: 'get', key: 'Level' })).int, 1);
  assert.equal(await page.evaluate(() => Module.qvPage.saveClaimed), true);
});

test('a second tab finds the save taken, says so, and leaves it alone', async () => {
  const second = await context.newPage();
  await open(second);
  assert.equal(await second.evaluate(() => Module.qvPage.saveClaimed), false);
  const title = await until(second, { cmd: 'text', name: 'NoticeTitle' }, (a) => a.text !== '',
                            'the notice on the main menu');
  assert.match(title.text, /in use/);
  // Worded for a browser tab: the save's folder inside the page means nothing to the player.
  const why = await game(second, { cmd: 'text', name: 'NoticeText' });
  assert.match(why.text, /another tab/i);
  assert.doesNotMatch(why.text, /\/save/);
  await game(second, { cmd: 'set', key: 'Score', int: 5 });
  assert.equal((await game(second, { cmd: 'get', key: 'Score' })).int, 5, 'it plays on, unsaved');
  assert.equal(await second.evaluate(() => Module.qvPage.syncs), 0, 'nothing copied from it');
  await second.close();
  assert.equal((await game(page, { cmd: 'get', key: 'Score' })).int, 4321);
});

async function reopen(p) {
  await p.reload();
  await p.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
}

test('a set is answered once it is in the browser\'s storage: a reload right after keeps it', async () => {
  for (let i = 1; i <= 20; i++) {
    assert.deepEqual(await game(page, { cmd: 'set', key: 'Score', int: 5000 + i }), { ok: true });
    assert.deepEqual(await game(page, { cmd: 'set', key: `Stars${i}`, int: 3 }), { ok: true });
  }
  await reopen(page); // no wait for any copy: every answered write is in already
  assert.equal((await game(page, { cmd: 'get', key: 'Score' })).int, 5020);
  assert.equal((await game(page, { cmd: 'get', key: 'Stars20' })).int, 3);
});

test('a copy the browser\'s storage refuses is answered with an error, shown, and retried', async () => {
  await page.evaluate(() => {
    window.qvRealPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('the quota is used up', 'QuotaExceededError');
    };
  });
  const refused = await game(page, { cmd: 'set', key: 'Score', int: 777 });
  assert.equal(refused.ok, false, JSON.stringify(refused));
  assert.match(refused.error, /browser's storage did not take the save/);
  assert.equal((await game(page, { cmd: 'get', key: 'Score' })).pending, true);
  await until(page, { cmd: 'text', name: 'SaveStatusText' }, (a) => /storage/.test(a.text),
              'the save strip naming the browser\'s storage');
  await page.evaluate(() => { IDBObjectStore.prototype.put = window.qvRealPut; });
  await until(page, { cmd: 'get', key: 'Score' }, (a) => a.int === 777 && !a.pending,
              'the retried copy');
  await until(page, { cmd: 'active', name: 'SaveStatusStrip' }, (a) => !a.active,
              'the strip gone once the copy went through');
  await reopen(page);
  assert.equal((await game(page, { cmd: 'get', key: 'Score' })).int, 777);
});

test('what the page draws is not blank', async () => {
  // Kept beside the build for a person to look at.
  const png = (await page.screenshot({ path: join(process.env.QV_WEB_BUILD, 'browser-test.png') }))
                .toString('base64');
  // Chromium decodes its own screenshot; a blank or one-colour canvas has few distinct colours.
  const colours = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png);
  assert.ok(colours > 50, `only ${colours} colours on screen`);
});

test('Share run puts the run in the link, and the link plays it in another browser', async () => {
  // No full-screen ad over the panel to take the tap.
  for (const ad of ['admob', 'vidora']) await game(page, { cmd: 'fill', ad, ready: false });
  await game(page, { cmd: 'set', key: 'Level', int: 1 });
  await game(page, { cmd: 'set', key: 'Car', int: 0 });
  await game(page, { cmd: 'load', scene: 'NewMainScene' });
  await until(page, { cmd: 'scene' }, (a) => a.scene === 'NewMainScene', 'level 1', 60);
  await until(page, { cmd: 'autopilot', on: true }, (a) => a.ok, 'the autopilot');
  await until(page, ...shown('WonShareRun'), 'Share run on the level-complete panel', 120);
  await touch(page, 'WonShareRun');
  const link = await until(page, { cmd: 'scene' }, () => page.url().includes('#run='),
                           'the run in the address').then(() => page.url());
  assert.ok(link.length < 8000, `a link of ${link.length} characters`);

  // A browser that never saw the run: its own storage, nothing kept.
  const other = await browser.newContext(phone);
  const shared = await other.newPage();
  await shared.goto(link);
  await shared.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
  await until(shared, { cmd: 'scene' }, (a) => a.scene === 'NewMainScene', 'the shared run', 60);
  await until(shared, { cmd: 'active', name: 'ReplayBar' }, (a) => a.active, 'the replay bar');
  await until(shared, { cmd: 'active', name: 'LevelCompletePanel' }, (a) => a.active,
              'the replay parked', 120);
  // The replay checks its end against the run's to the bit and would say so here.
  assert.equal((await game(shared, { cmd: 'active', name: 'ReplayNotice' })).active, false);
  assert.equal((await game(shared, { cmd: 'get', key: 'Score' })).int, 0, 'a replay pays nothing');
  await other.close();
});

// The browser figures, measured in one run: the page's size (raw and gzip), the time from page
// load to the first drawn frame, and the frame's own cost in levels 1 and 11 with the autopilot
// driving the level's route, in headless Chromium at 915x412 (software WebGL), each against the
// bare page (bare.html: one full-screen lit, textured quad a frame) measured in the same run.
// Frames are not held to the display's 60 a second (no vsync, no frame-rate limit), so a
// frame's length is what drawing it costs, not the wait for the next slot.
// Usage: node bench/web/measure.mjs WEB_BUILD_DIR PLAYWRIGHT_INDEX_MJS [SECONDS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';

const [dir, driver, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 5);
const { chromium } = await import(driver);
const server = await serve(dir, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.QV_CHROMIUM || '/usr/bin/chromium',
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--disable-gpu-vsync', '--disable-frame-rate-limit'],
});
const phone = { viewport: { width: 915, height: 412 }, isMobile: true, hasTouch: true,
                deviceScaleFactor: 1 };

async function open(page) {
  await page.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
  // performance.now() counts from the start of the navigation.
  return page.evaluate(() => Module.qvPage.firstFrameAt);
}

async function fps(page) {
  const f0 = await page.evaluate(() => [Module.qvPage.frames, performance.now()]);
  await page.waitForTimeout(seconds * 1000);
  const f1 = await page.evaluate(() => [Module.qvPage.frames, performance.now()]);
  return ((f1[0] - f0[0]) * 1000) / (f1[1] - f0[1]);
}

async function fresh(path) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(base + path);
  return { context, page, first: await open(page) };
}

const game = (page, cmd) => page.evaluate((c) => Module.qvPage.command(c), cmd);

async function level(n) {
  const { context, page } = await fresh('index.html');
  await game(page, { cmd: 'set', key: 'Level', int: n });
  await game(page, { cmd: 'load', scene: 'NewMainScene' });
  const end = Date.now() + 60000;
  // The level has started once its pedals show; then the autopilot drives its route, as a
  // player would, so the car and its shadow move every frame.
  while (!(await game(page, { cmd: 'active', name: 'Gas' })).active) {
    if (Date.now() > end) throw new Error(`level ${n} did not start`);
    await page.waitForTimeout(100);
  }
  await game(page, { cmd: 'autopilot', on: true });
  // Past the level's first frames, and long enough for the Auto quality to settle its scale.
  await page.waitForTimeout(6000);
  const value = await fps(page);
  await context.close();
  return value;
}

const sizes = {};
for (const ext of ['wasm', 'js', 'data', 'html']) {
  const bytes = readFileSync(join(dir, `index.${ext}`));
  sizes[ext] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
}
const bare = await fresh('bare.html');
const bareFps = await fps(bare.page);
await bare.context.close();
const menu = await fresh('index.html');
await menu.context.close();
const level1 = await level(1);
const level11 = await level(11);
await browser.close();
server.close();

const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
console.log('size        raw         gzip');
let raw = 0, gz = 0;
for (const [ext, s] of Object.entries(sizes)) {
  console.log(`index.${ext.padEnd(5)} ${kb(s.raw).padStart(10)}  ${kb(s.gzip).padStart(10)}`);
  raw += s.raw;
  gz += s.gzip;
}
console.log(`total       ${kb(raw).padStart(10)}  ${kb(gz).padStart(10)}`);
console.log(`first frame after page load: game ${menu.first.toFixed(0)} ms, bare page ` +
            `${bare.first.toFixed(0)} ms (x${(menu.first / bare.first).toFixed(2)})`);
const ms = (f) => (1000 / f).toFixed(1) + ' ms';
console.log(`frame at 915x412, unpaced, the autopilot driving: bare page ${ms(bareFps)}, level 1 ` +
            `${ms(level1)} (x${(bareFps / level1).toFixed(2)} the bare frame), level 11 ` +
            `${ms(level11)} (x${(bareFps / level11).toFixed(2)})`);

// make screenshots: the pictures of the game the README shows, in docs/screens/. The desktop
// build in a window under Xvfb, driven through its console; the browser build in headless
// Chromium at a phone's 915x412. Usage: node scripts/screenshots.mjs BUILD_DIR WEB_BUILD_DIR
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const [build, webBuild] = process.argv.slice(2).map((p) => resolve(p));
const out = resolve(new URL('../docs/screens', import.meta.url).pathname);
mkdirSync(out, { recursive: true });
const data = mkdtempSync(join(tmpdir(), 'qv-screens-'));

// The game's console, one JSON line each way.
function startGame() {
  const game = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', join(build, 'src/quorvale'),
                                  '--console', '--data-dir', data],
                     { stdio: ['pipe', 'pipe', 'inherit'], env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  const lines = createInterface({ input: game.stdout });
  const waiting = [];
  lines.on('line', (l) => waiting.shift()?.(JSON.parse(l)));
  const ask = (cmd) => new Promise((done) => { waiting.push(done); game.stdin.write(JSON.stringify(cmd) + '\n'); });
  return { game, ask };
}
const { game, ask } = startGame();
async function until(cmd, check, what) {
  for (let i = 0; i < 600; i++) {
    const a = await ask(cmd);
    if (check(a)) return a;
    await ask({ cmd: 'frames', n: 5 });
  }
  throw new Error('screenshots: still waiting for ' + what);
}
const shown = (name) => [{ cmd: 'button', name }, (a) => a.ok && a.active && a.interactable, name];
async function shot(name) {
  await ask({ cmd: 'frames', n: 30 });
  const a = await ask({ cmd: 'screenshot', path: join(out, name + '.png') });
  if (!a.ok) throw new Error('screenshots: ' + name + ': ' + a.error);
  console.log('docs/screens/' + name + '.png');
}
async function level(n, seconds) {
  await ask({ cmd: 'set', key: 'Level', int: n });
  await ask({ cmd: 'load', scene: 'NewMainScene' });
  await until({ cmd: 'active', name: 'Gas' }, (a) => a.active, 'level ' + n);
  await ask({ cmd: 'autopilot', on: true });
  await ask({ cmd: 'seconds', s: seconds });
  await shot(`level${String(n).padStart(2, '0')}`);
}

await ask({ cmd: 'window', width: 1280, height: 720 });
await ask({ cmd: 'set', key: 'Score', int: 5200 });
await until(...shown('ClickBeginer'));
await shot('main-menu');
await ask({ cmd: 'press', action: 'ClickBeginer' });
await until(...shown('SelectBtn'));
await shot('car-panel');
await ask({ cmd: 'load', scene: 'Garage' });
await until({ cmd: 'scene' }, (a) => a.scene === 'Garage', 'the garage');
await ask({ cmd: 'frames', n: 120 });
await shot('garage');
// A moment of each level's drive: the approach, the car park, a night, the decks, the last.
for (const [n, s] of [[1, 6], [11, 8], [15, 8], [18, 14], [25, 10]]) await level(n, s);
await ask({ cmd: 'quit' });
game.on('exit', () => rmSync(data, { recursive: true, force: true }));

// The browser build as a phone shows it.
const driver = spawn('bash', [resolve(new URL('../tests/web/driver.sh', import.meta.url).pathname)]);
let driverPath = '';
driver.stdout.on('data', (d) => { driverPath += d; });
await new Promise((done) => driver.on('exit', done));
const { chromium } = await import(driverPath.trim());
const { serve } = await import('../web/serve.mjs');
const server = await serve(webBuild, 0);
const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.QV_CHROMIUM || '/usr/bin/chromium', args });
const page = await (await browser.newContext({ viewport: { width: 915, height: 412 }, isMobile: true,
                                                hasTouch: true, serviceWorkers: 'block' })).newPage();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForFunction(() => {
  try {
    const b = Module.qvPage.command({ cmd: 'button', name: 'ClickBeginer' });
    return b.ok && b.active && b.interactable;
  } catch (e) { return false; }
}, null, { timeout: 120000, polling: 200 });
await page.waitForTimeout(1000);
await page.screenshot({ path: join(out, 'browser-915x412.png') });
console.log('docs/screens/browser-915x412.png');
await browser.close();
server.close();

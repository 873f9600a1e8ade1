// Plays levels of the browser build (build-web/, `make web`) in headless Chromium as a 915x412
// phone, by touch alone (fingers on the pedals and < > pads) or with --keys by the arrow keys,
// steered along the level's route (tests/web/route-driver.mjs), and says how many tries each
// took.
// Usage: node scripts/play-in-browser.mjs [--keys] [LEVELS, 1,2,3 by default] [TRIES, 5]
//        [SECONDS a try, 120]
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
process.env.QV_PLAYWRIGHT ??= execFileSync('bash', [join(root, 'tests/web/driver.sh')],
                                           { encoding: 'utf8' }).trim();
process.env.QV_CHROMIUM ??= '/usr/bin/chromium';
const { serve } = await import(join(root, 'web/serve.mjs'));
const { phone, launch } = await import(join(root, 'tests/web/phone-page.mjs'));
const { driveByKeys, driveByTouch, mainMenu, openLevel } =
  await import(join(root, 'tests/web/route-driver.mjs'));

const args = process.argv.slice(2);
const keys = args[0] === '--keys';
if (keys) args.shift();
const levels = (args[0] || '1,2,3').split(',').map(Number);
const most = Number(args[1] || 5), seconds = Number(args[2] || 120);
const server = await serve(process.env.QV_WEB_BUILD || join(root, 'build-web'), 0);
const browser = await launch();
try {
  const page = await (await browser.newContext(phone)).newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  page.on('crash', () => console.log('the page crashed'));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
  await mainMenu(page);
  for (const level of levels) {
    let run;
    for (let tries = 1; tries <= most; tries++) {
      await openLevel(page, level);
      run = await (keys ? driveByKeys : driveByTouch)(page, seconds);
      console.log(JSON.stringify({ level, by: keys ? 'keys' : 'touch', try: tries, ...run }));
      if (run.won) break;
    }
  }
} finally {
  await browser.close();
  server.close();
}

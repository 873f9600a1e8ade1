// What the browser tests share: headless Chromium as a 915x412 landscape phone with touch, and
// the game's console on a page (Module.qvPage.command).
import assert from 'node:assert/strict';

const { chromium } = await import(process.env.QV_PLAYWRIGHT);

export const phone = { viewport: { width: 915, height: 412 }, isMobile: true, hasTouch: true,
                       deviceScaleFactor: 1 };

// Chromium with software WebGL2; `extra` flags beside the usual ones.
export function launch(extra = []) {
  return chromium.launch({
    executablePath: process.env.QV_CHROMIUM,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...extra],
  });
}

export const game = (p, cmd) => p.evaluate((c) => Module.qvPage.command(c), cmd);

// Polls the game until `check` holds on its answer to `cmd`.
export async function until(p, cmd, check, what, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await game(p, cmd);
    if (check(last)) return last;
    await p.waitForTimeout(100);
  }
  assert.fail(`${what}: still ${JSON.stringify(last)} after ${seconds} s`);
}

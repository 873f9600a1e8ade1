// Driving by touch in the browser build: fingers (Chromium's touch input) on the pedals and < >
// pads where the game says they are; a held pad stays held beside other fingers, and level 1 is
// won by touch alone, steered along the level's route as a player follows the arrow.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve } from '../../web/serve.mjs';
import { phone, launch, game, until } from './phone-page.mjs';
import { driveByTouch, mainMenu, openLevel } from './route-driver.mjs';

let server, browser, page;

before(async () => {
  server = await serve(process.env.QV_WEB_BUILD, 0);
  browser = await launch();
  page = await (await browser.newContext(phone)).newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.Module?.qvPage?.frames > 0, null, { timeout: 60000 });
  await mainMenu(page);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Some browsers number every new touch afresh, so a tap can come with any id at all.
test('a thumb on a pad stays down while another finger, of any id, takes the gas', async () => {
  await openLevel(page, 1);
  const right = await game(page, { cmd: 'where', name: 'SteerRight' });
  const gas = await game(page, { cmd: 'where', name: 'Gas' });
  const cdp = await page.context().newCDPSession(page);
  const thumb = { x: right.x, y: right.y, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb] });
  await until(page, { cmd: 'car' }, (a) => a.steer > 0.99, 'full lock from the held pad');
  await cdp.send('Input.dispatchTouchEvent',
                 { type: 'touchStart', touchPoints: [thumb, { x: gas.x, y: gas.y, id: 10 }] });
  const moving = await until(page, { cmd: 'car' }, (a) => a.speed > 2, 'the car on the gas');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  assert.ok(moving.steer > 0.99, `the held pad let go: ${JSON.stringify(moving)}`);
});

test('level 1 is won by touch alone, without a hit', async () => {
  await openLevel(page, 1);
  const run = await driveByTouch(page, 150);
  assert.ok(run.won, `not won by touch: ${JSON.stringify(run)}`);
  assert.equal(run.hits, '0 / 3');
});

// Drives the level in play as a player follows the arrow, by touch alone (fingers on the HUD's
// pedals and < > pads through Chromium's touch input) or by the keys: a pursuit of the level's
// own route (the console's `route`), with the wheel read back from `car` as a player watches it.
import { game, until } from './phone-page.mjs';

const PADS = ['Gas', 'Brake', 'Reverse', 'SteerLeft', 'SteerRight'];
const WHEELBASE = 2.6; // metres, about every car's
const MAX_STEER = 0.6; // radians at full lock, about every car's
const FORWARD_KMH = 8;
const REVERSE_KMH = 4;

// The route as legs of one direction, each from where the last ended.
function legsOf(from, waypoints) {
  const legs = [];
  let last = from;
  for (const p of waypoints) {
    if (!legs.length || legs.at(-1).reverse !== p.reverse) {
      legs.push({ reverse: p.reverse, pts: [last] });
    }
    const leg = legs.at(-1);
    if (Math.hypot(p.x - leg.pts.at(-1).x, p.z - leg.pts.at(-1).z) > 0.01) leg.pts.push(p);
    last = p;
  }
  for (const leg of legs) {
    leg.along = [0];
    for (let k = 1; k < leg.pts.length; k++) {
      const a = leg.pts[k - 1], b = leg.pts[k];
      leg.along.push(leg.along[k - 1] + Math.hypot(b.x - a.x, b.z - a.z));
    }
  }
  return legs.filter((l) => l.pts.length > 1);
}

// The nearest place along the leg from segment `seg` on (straight on before its start and past
// its end).
function project(leg, p, seg) {
  const n = leg.pts.length - 1;
  let best = Infinity, s = 0, at = seg;
  for (let k = seg; k < Math.min(n, seg + 3); k++) {
    const a = leg.pts[k], b = leg.pts[k + 1], len = leg.along[k + 1] - leg.along[k];
    let t = ((p.x - a.x) * (b.x - a.x) + (p.z - a.z) * (b.z - a.z)) / (len * len);
    t = Math.min(Math.max(t, k === 0 ? -Infinity : 0), k + 1 === n ? Infinity : 1);
    const d = Math.hypot(a.x + t * (b.x - a.x) - p.x, a.z + t * (b.z - a.z) - p.z);
    if (d < best) { best = d; s = leg.along[k] + t * len; at = k; }
  }
  return { s, seg: at };
}

function pointAt(leg, s) {
  let k = 0;
  while (k + 2 < leg.pts.length && leg.along[k + 1] < s) k++;
  const a = leg.pts[k], b = leg.pts[k + 1];
  const t = (s - leg.along[k]) / (leg.along[k + 1] - leg.along[k]);
  return { x: a.x + t * (b.x - a.x), z: a.z + t * (b.z - a.z) };
}

// One finger per pad, kept down until lifted. Chromium's touch input lifts fingers only all at
// once, so a finger that goes lifts them all and those that stay go down again.
class Fingers {
  constructor(cdp, where) { this.cdp = cdp; this.where = where; this.down = new Set(); }
  async hold(names) {
    const want = new Set(names);
    if (want.size === this.down.size && [...want].every((n) => this.down.has(n))) return;
    if ([...this.down].some((n) => !want.has(n))) {
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    if (want.size) {
      const touchPoints = [...want].map((n) => ({ x: this.where[n].x, y: this.where[n].y,
                                                  id: PADS.indexOf(n) + 1 }));
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
    }
    this.down = want;
  }
}

function look(page) {
  return page.evaluate(() => {
    const c = (cmd) => Module.qvPage.command(cmd);
    return { car: c({ cmd: 'car' }), won: c({ cmd: 'active', name: 'LevelCompletePanel' }).active,
             lost: c({ cmd: 'active', name: 'levelfailpanel' }).active,
             hits: c({ cmd: 'text', name: 'hitText' }).text };
  });
}

// Which pads to hold now: the pedals keep a walking pace (slower near a stop), the < > pads
// turn the wheel toward what the pursuit wants and let it come back when lifted.
function pads(plan, car) {
  const { legs } = plan;
  const leg = legs[plan.leg];
  const yaw = car.yaw * Math.PI / 180;
  const fwd = { x: -Math.sin(yaw), z: -Math.cos(yaw) }, right = { x: -fwd.z, z: fwd.x };
  const dir = leg.reverse ? -1 : 1, lastLeg = plan.leg === legs.length - 1;
  const rear = { x: car.x - fwd.x * WHEELBASE / 2, z: car.z - fwd.z * WHEELBASE / 2 };
  const at = project(leg, rear, plan.seg);
  plan.seg = at.seg;
  const n = leg.pts.length - 1, end = leg.pts[n], before = leg.pts[n - 1];
  const len = Math.hypot(end.x - before.x, end.z - before.z);
  const toEnd = plan.seg + 1 === n
    ? ((end.x - car.x) * (end.x - before.x) + (end.z - car.z) * (end.z - before.z)) / len
    : leg.along[n] - (at.s + dir * WHEELBASE / 2);
  const u = car.speed * dir; // km/h along the leg
  if (toEnd <= (lastLeg ? 0.25 : 0.6)) {
    // At a stop: stand, then take the next leg (after the last, wait for the win).
    if (!lastLeg && Math.abs(car.speed) < 0.5) { plan.leg++; plan.seg = 0; }
    return ['Brake'];
  }
  const reach = 2.4 + 0.45 * Math.abs(u) / 3.6;
  const aimAt = pointAt(leg, at.s + reach), aim = { x: aimAt.x - rear.x, z: aimAt.z - rear.z };
  const alpha = Math.atan2(aim.x * right.x + aim.z * right.z,
                           dir * (aim.x * fwd.x + aim.z * fwd.z));
  const curvature = 2 * Math.sin(alpha) / Math.max(Math.hypot(aim.x, aim.z), 0.5);
  const steer = Math.max(-1, Math.min(1, Math.atan(WHEELBASE * curvature) / MAX_STEER));
  const cap = leg.reverse ? REVERSE_KMH : FORWARD_KMH;
  const want = Math.min(cap, Math.max(1.2, 3.6 * Math.sqrt(1.6 * Math.max(toEnd, 0))));
  const held = [];
  if (u < -0.5 || u > want + 1.5) held.push('Brake');
  else if (u < want - 0.8) held.push(leg.reverse ? 'Reverse' : 'Gas');
  if (steer > 0.08 && car.steer < steer) held.push('SteerRight');
  else if (steer < -0.08 && car.steer > steer) held.push('SteerLeft');
  return held;
}

// Waits for the main menu after its loading screen, whose banner then is gone.
export function mainMenu(page) {
  return until(page, { cmd: 'button', name: 'ClickBeginer' },
               (a) => a.ok && a.active && a.interactable,
               'the main menu after its loading screen', 60);
}

// Opens `level` with no full-screen ad to take the fingers, and waits for its pedals.
export async function openLevel(page, level) {
  for (const ad of ['admob', 'vidora']) await game(page, { cmd: 'fill', ad, ready: false });
  await game(page, { cmd: 'set', key: 'Level', int: level });
  const frame = await page.evaluate(() => Module.qvPage.frames);
  await game(page, { cmd: 'load', scene: 'NewMainScene' });
  // The scene changes at the end of the next frame: until then the last one answers.
  await page.waitForFunction((f) => Module.qvPage.frames > f + 2, frame, { timeout: 60000 });
  await until(page, { cmd: 'scene' }, (a) => a.scene === 'NewMainScene', `level ${level}`, 60);
  await until(page, { cmd: 'active', name: 'Gas' }, (a) => a.active, 'the pedals', 60);
}

// The arrow keys and Space, held as the pads would be.
const KEYS = { Gas: 'ArrowUp', Reverse: 'ArrowDown', Brake: 'Space', SteerLeft: 'ArrowLeft',
               SteerRight: 'ArrowRight' };
class Keys {
  constructor(keyboard) { this.keyboard = keyboard; this.down = new Set(); }
  async hold(names) {
    for (const n of this.down) if (!names.includes(n)) await this.keyboard.up(KEYS[n]);
    for (const n of names) if (!this.down.has(n)) await this.keyboard.down(KEYS[n]);
    this.down = new Set(names);
  }
}

// Drives the level on screen until it is won or lost, or `seconds` of real time pass, with
// `hands` (Fingers or Keys). The page must be in the level with its pedals showing. Answers how
// it ended.
async function drive(page, seconds, hands) {
  const route = await game(page, { cmd: 'route' });
  if (!route.ok) throw new Error(`route: ${JSON.stringify(route)}`);
  let seen = await look(page);
  const plan = { legs: legsOf(seen.car, route.waypoints), leg: 0, seg: 0 };
  const start = Date.now();
  try {
    while (Date.now() - start < seconds * 1000 && !seen.won && !seen.lost) {
      await hands.hold(pads(plan, seen.car));
      await page.waitForTimeout(60);
      seen = await look(page);
    }
  } finally {
    await hands.hold([]);
  }
  return { won: seen.won, lost: seen.lost, hits: seen.hits,
           seconds: Math.round((Date.now() - start) / 100) / 10 };
}

export async function driveByTouch(page, seconds = 120) {
  const where = {};
  for (const name of PADS) {
    where[name] = await game(page, { cmd: 'where', name });
    if (!where[name].ok) throw new Error(`${name}: ${JSON.stringify(where[name])}`);
  }
  const cdp = await page.context().newCDPSession(page);
  try {
    return await drive(page, seconds, new Fingers(cdp, where));
  } finally {
    await cdp.detach();
  }
}

export function driveByKeys(page, seconds = 120) {
  return drive(page, seconds, new Keys(page.keyboard));
}

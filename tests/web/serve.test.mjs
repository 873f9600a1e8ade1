// The build's server: gzip to a browser that asks for it, the file as it is otherwise, a new
// gzip once the file changes, and nothing outside the served folder.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync, utimesSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { serve } from '../../web/serve.mjs';

const dir = mkdtempSync(join(tmpdir(), 'qv-serve-'));
const script = 'console.log("quorvale");\n'.repeat(2000);
writeFileSync(join(dir, 'index.js'), script);
writeFileSync(join(dir, 'icon.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]));
const server = await serve(dir, 0);
const { port } = server.address();
after(() => {
  server.closeAllConnections();
  server.close();
  rmSync(dir, { recursive: true, force: true });
});

function get(path, encoding) {
  return new Promise((ok, fail) => {
    const headers = encoding === undefined ? {} : { 'Accept-Encoding': encoding };
    request({ host: '127.0.0.1', port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ res, body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

test('gzip only where the browser takes it and the file is not compressed already', async () => {
  const cases = [
    // [path, Accept-Encoding, gzipped]
    ['/index.js', 'gzip, deflate, br', true],
    ['/index.js', 'br;q=1.0, gzip;q=0.8', true],
    ['/index.js', 'gzip;q=0', false],  // refused outright
    ['/index.js', 'deflate', false],
    ['/index.js', undefined, false],
    ['/icon.png', 'gzip', false],
  ];
  for (const [path, encoding, zipped] of cases) {
    const { res, body } = await get(path, encoding);
    const what = `${path} with ${encoding}`;
    assert.equal(res.statusCode, 200, what);
    assert.equal(res.headers['content-encoding'], zipped ? 'gzip' : undefined, what);
    assert.equal(Number(res.headers['content-length']), body.length, what);
    assert.equal(res.headers['vary'], 'Accept-Encoding', what);
    const plain = zipped ? gunzipSync(body) : body;
    if (path === '/index.js') {
      assert.equal(plain.toString(), script, what);
      if (zipped) assert.ok(body.length < script.length / 10, what);
    }
  }
});

test('a rebuilt file is gzipped anew', async () => {
  await get('/index.js', 'gzip');
  const changed = 'console.log("rebuilt");\n';
  writeFileSync(join(dir, 'index.js'), changed);
  const later = new Date(Date.now() + 5000);
  utimesSync(join(dir, 'index.js'), later, later);
  const { body } = await get('/index.js', 'gzip');
  assert.equal(gunzipSync(body).toString(), changed);
});

test('missing files and paths outside the folder are refused', async () => {
  assert.equal((await get('/nothing.js', 'gzip')).res.statusCode, 404);
  assert.equal((await get('/..%2f..%2fetc%2fpasswd', 'gzip')).res.statusCode, 403);
});

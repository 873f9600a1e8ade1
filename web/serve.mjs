// Serves a folder (the browser build) over HTTP on 127.0.0.1, with the types browsers insist
// on for .wasm, gzipped to a browser that takes it (the page, script, wasm and data: 5.3 MB
// raw, 2.1 MB gzipped). Usage: node web/serve.mjs DIR [PORT]; port 0 picks a free one. Prints
// the address on its first line of output.
import { createServer } from 'node:http';
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// Already compressed: sent as they are.
const stored = new Set(['.png']);

// Each file's gzip, made at its first request and again once the file changes (a rebuild).
const zipped = new Map();  // path -> { mtimeMs, size, body }
function gzipped(file, st) {
  const kept = zipped.get(file);
  if (kept && kept.mtimeMs === st.mtimeMs && kept.size === st.size) return kept.body;
  const body = gzipSync(readFileSync(file), { level: 9 });
  zipped.set(file, { mtimeMs: st.mtimeMs, size: st.size, body });
  return body;
}

function takes_gzip(req) {
  return /(^|[\s,])gzip(\s*;\s*q=(?!0(\.0*)?\s*($|,))[\d.]+)?\s*($|,)/.test(
    req.headers['accept-encoding'] || '');
}

export function serve(dir, port = 0, host = '127.0.0.1') {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end('outside the served folder');
      return;
    }
    let st;
    try {
      st = statSync(file);
      if (!st.isFile()) throw new Error('not a file');
    } catch {
      res.writeHead(404).end('not found: ' + path);
      return;
    }
    const head = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    if (!stored.has(extname(file)) && takes_gzip(req)) {
      let body;
      try {
        body = gzipped(file, st);
      } catch (e) {
        res.writeHead(500).end('cannot read ' + path + ': ' + e.message);
        return;
      }
      res.writeHead(200, { ...head, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
      res.end(body);
      return;
    }
    res.writeHead(200, { ...head, 'Content-Length': st.size });
    createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  try {
    statSync(join(dir, 'index.html'));
  } catch {
    console.error(`serve: ${dir}/index.html is missing; run make web first`);
    process.exit(2);
  }
  const server = await serve(dir, port);
  const { address, port: p } = server.address();
  console.log(`http://${address}:${p}/`);
}

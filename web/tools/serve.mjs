// Serves the browser build's page:
//
//   node web/tools/serve.mjs SITE [--port N] [--lan]
//
// on 127.0.0.1 (every interface with --lan, so a phone on the same network can open it),
// and prints the address to open. Files go out with their type (the wasm as
// application/wasm, which browsers require to compile while downloading), gzip-compressed
// where the build left a .gz copy and the browser takes it, and marked to be revalidated
// on every use, so a new build is picked up at once. --port 0 takes a free port.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

function parseArgs(argv) {
  const args = { site: null, port: 8080, lan: false };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--port') args.port = Number(argv[++i]);
    else if (argv[i] === '--lan') args.lan = true;
    else if (!args.site) args.site = argv[i];
    else throw new Error(`unexpected argument ${argv[i]}`);
  }
  if (!args.site || !Number.isInteger(args.port) || args.port < 0 || args.port > 65535)
    throw new Error('usage: serve.mjs SITE [--port N] [--lan]');
  return args;
}

// The file a request names inside the site, or null for anything outside it.
function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://site').pathname);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, `.${name}`);
  return file.startsWith(root + path.sep) ? file : null;
}

function handle(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = fileFor(root, request.url);
  let stat = null;
  try {
    stat = file && fs.statSync(file);
  } catch {}
  if (!stat || !stat.isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
    Vary: 'Accept-Encoding',
  };
  let body = file;
  const gz = `${file}.gz`;
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && fs.existsSync(gz)) {
    body = gz;
    headers['Content-Encoding'] = 'gzip';
  }
  const sent = fs.statSync(body);
  const tag = `"${sent.size.toString(16)}-${Math.floor(sent.mtimeMs).toString(16)}"`;
  headers.ETag = tag;
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = sent.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') response.end();
  else fs.createReadStream(body).pipe(response);
}

function lanAddresses() {
  return Object.values(os.networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
}

const args = parseArgs(process.argv.slice(2));
const root = fs.realpathSync(args.site);
const server = http.createServer((request, response) => handle(root, request, response));
server.listen(args.port, args.lan ? '0.0.0.0' : '127.0.0.1', () => {
  const { port } = server.address();
  console.log(`Bayline is served at http://127.0.0.1:${port}/`);
  if (args.lan) {
    for (const address of lanAddresses()) console.log(`  on this network: http://${address}:${port}/`);
  }
  console.log('Press Ctrl+C to stop.');
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));

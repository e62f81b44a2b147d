// Assembles the browser build's page into one folder:
//
//   node web/tools/make_site.mjs --out SITE --page web/page --game bayline.js
//                                --data bayline.data --data-js bayline.data.js
//
// It copies the page's files and the game's (bayline.js with the bayline.wasm beside it,
// the packed assets), names the build by a digest of every file (the version), writes
// build.json (version, and each file's size as sent and compressed) for the page's
// progress bar, fills the service worker's template with the version and the file list,
// and puts a gzip copy beside each file worth compressing, which web/tools/serve.mjs sends
// to browsers that take it. Files of an earlier build that are no longer part of it go.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`unexpected argument ${argv[i]}`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['out', 'page', 'game', 'data', 'data-js'])
    if (!args[name]) throw new Error(`missing --${name}`);
  return args;
}

const COMPRESSIBLE = /\.(wasm|data|js|html|css|json|webmanifest|svg)$/;
const TEMPLATE = 'sw.js';   // written last, with the version and the file list

function listFiles(dir, prefix = '') {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const rel = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) out.push(...listFiles(path.join(dir, entry.name), rel));
    else out.push(rel);
  }
  return out;
}

function copyIfChanged(from, to) {
  const bytes = fs.readFileSync(from);
  if (fs.existsSync(to) && fs.readFileSync(to).equals(bytes)) return bytes;
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.writeFileSync(to, bytes);
  return bytes;
}

function writeIfChanged(file, bytes) {
  if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) return;
  fs.writeFileSync(file, bytes);
}

function main() {
  const args = parseArgs(process.argv.slice(2));
  const out = path.resolve(args.out);
  fs.mkdirSync(out, { recursive: true });

  const sources = new Map();   // site name -> source file
  for (const rel of listFiles(args.page)) if (rel !== TEMPLATE) sources.set(rel, path.join(args.page, rel));
  const wasm = args.game.replace(/\.js$/, '.wasm');
  sources.set('bayline.js', args.game);
  sources.set('bayline.wasm', wasm);
  sources.set('bayline.data', args.data);
  sources.set('bayline.data.js', args['data-js']);

  const version = createHash('sha256');
  const files = {};
  for (const [name, from] of [...sources].sort(([a], [b]) => a.localeCompare(b))) {
    const bytes = copyIfChanged(from, path.join(out, name));
    version.update(name).update('\0').update(bytes);
    const entry = { bytes: bytes.length };
    if (COMPRESSIBLE.test(name)) {
      const gz = path.join(out, `${name}.gz`);
      const stale = !fs.existsSync(gz) || fs.statSync(gz).mtimeMs < fs.statSync(path.join(out, name)).mtimeMs;
      if (stale) fs.writeFileSync(gz, zlib.gzipSync(bytes, { level: 9 }));
      entry.gzip = fs.statSync(gz).size;
      entry.brotli = zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }).length;
    }
    files[name] = entry;
  }
  const id = version.digest('hex').slice(0, 16);

  const build = { version: id, files };
  writeIfChanged(path.join(out, 'build.json'), Buffer.from(JSON.stringify(build, null, 2) + '\n'));
  files['build.json'] = { bytes: fs.statSync(path.join(out, 'build.json')).size };

  // The offline cache holds every file the page loads, under this build's version.
  const cached = ['./', ...Object.keys(files).filter((name) => name !== 'build.json'), 'build.json'];
  const worker = fs.readFileSync(path.join(args.page, TEMPLATE), 'utf8')
    .replace('__BAYLINE_VERSION__', id)
    .replace('__BAYLINE_FILES__', JSON.stringify(cached));
  writeIfChanged(path.join(out, TEMPLATE), Buffer.from(worker));

  const keep = new Set([...Object.keys(files), TEMPLATE]);
  for (const name of Object.keys(files)) if (COMPRESSIBLE.test(name)) keep.add(`${name}.gz`);
  for (const rel of listFiles(out)) if (!keep.has(rel)) fs.rmSync(path.join(out, rel));

  const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
  const sent = ['bayline.wasm', 'bayline.data'].reduce((sum, name) => sum + files[name].gzip, 0);
  console.log(`site ${out}: version ${id}; bayline.wasm ${kb(files['bayline.wasm'].bytes)}, ` +
              `bayline.data ${kb(files['bayline.data'].bytes)}; both gzip-compressed ${kb(sent)}`);
}

main();

// The browser build's figures, written as a benchmark result file for the bench table:
// the download (the page's files gzipped), the load up to the first drawn frame of the start
// scene in headless Chromium, and the frame time of level 1's hunting view in Chromium beside
// the desktop build's on the same view, in the same run.
// Usage: node web_bench.mjs --site DIR --desktop SCOPEHUNT --out RESULT.json [--work DIR]
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageTest = path.resolve(here, '../../tests/web/page_test.mjs');
const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const needed of ['site', 'desktop', 'out']) {
  if (!args[needed]) throw new Error(`--${needed} is needed`);
}
const work = args.work || fs.mkdtempSync(path.join(os.tmpdir(), 'scopehunt-web-bench-'));
const size = '960x540';

function run(command, argv, until) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, argv, {stdio: ['ignore', 'pipe', 'inherit']});
    let out = '';
    child.stdout.on('data', chunk => {
      out += chunk;
      if (until && until.test(out)) child.kill('SIGTERM');
    });
    child.on('error', reject);
    child.on('exit', () => resolve(out));
  });
}

async function page(mode, query = '') {
  const out = await run('node', [pageTest, '--site', args.site, '--profile', path.join(work, mode),
                                 '--fresh', '--mode', mode, '--size', size, '--query', query,
                                 '--timeout', '90']);
  const line = out.split('\n').find(l => l.startsWith('bench: '));
  if (!line) throw new Error(`no figures from the page (${mode}):\n${out.slice(-2000)}`);
  return JSON.parse(line.slice(7));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

let gzipped = 0;
for (const name of fs.readdirSync(args.site)) {
  gzipped += zlib.gzipSync(fs.readFileSync(path.join(args.site, name)), {level: 9}).length;
}

const loads = [];
for (let i = 0; i < 3; ++i) loads.push((await page('load')).firstFrameMs);

// The same look at level 1 in both builds: the page's canvas and the desktop's off-screen
// picture, the same size and seed.
const browser = (await page('preview', 'headless&screenshots=/pictures&seed=1')).frameMs;
const desktopData = fs.mkdtempSync(path.join(work, 'desktop-'));
const desktopOut = await run(args.desktop, ['--headless', '--screenshots', path.join(desktopData, 'pictures'),
                                            '--data-dir', desktopData, '--seed', '1', '--size', size],
                             /level 1: [\d.]+ ms a frame/);
const desktopMatch = desktopOut.match(/level 1: ([\d.]+) ms a frame/);
if (!desktopMatch) throw new Error('no figure from the desktop build:\n' + desktopOut);
const desktop = Number(desktopMatch[1]);

const result = {
  benchmarks: [
    {name: 'BM_WebDownload', run_type: 'iteration', gzipped_mb: gzipped / 1e6},
    {name: 'BM_WebFirstFrame', run_type: 'iteration', first_frame_ms: median(loads),
     loads_ms: loads.join(' ')},
    {name: 'BM_WebHuntingView', run_type: 'iteration', browser_ms: browser, desktop_ms: desktop,
     ratio: browser / desktop},
  ],
};
fs.writeFileSync(args.out, JSON.stringify(result, null, 1));
console.log(`download ${(gzipped / 1e6).toFixed(2)} MB gzipped; first frame ${median(loads).toFixed(0)} ms ` +
            `(${loads.map(v => v.toFixed(0)).join(', ')}); level 1 view ${browser} ms in Chromium, ` +
            `${desktop} ms on the desktop (${(browser / desktop).toFixed(2)}x)`);

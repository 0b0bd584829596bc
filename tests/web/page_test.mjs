// Opens the browser build's page in headless Chromium, driven over its own DevTools protocol
// on a pipe (no packages, no network port), and waits for the page's "N passed, N failed".
// Usage: node page_test.mjs --site DIR --profile DIR --mode play|reload|offline|load|preview
//        [--fresh]
//        [--out DIR]
//        [--size WxH] [--touch] [--timeout SECONDS] [--query EXTRA] [--wait SECONDS]
// The load and preview modes are the benchmarks' (a line "bench: {...}" with the figures).
// The page is served by web/serve.py on 127.0.0.1. The profile folder keeps the page's
// IndexedDB from one run to the next (--fresh starts it empty), and the port, since the
// browser keeps a page's storage by its address. Exit status 0 when every check passed.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

function options(argv) {
  const out = {mode: 'play', size: '960x540', timeout: 100, query: '', touch: false, fresh: false};
  for (let i = 0; i < argv.length; ++i) {
    const key = argv[i].replace(/^--/, '');
    if (key === 'touch' || key === 'fresh') out[key] = true;
    else out[key] = argv[++i];
  }
  for (const needed of ['site', 'profile']) {
    if (!out[needed]) throw new Error(`--${needed} is needed`);
  }
  return out;
}

const opts = options(process.argv.slice(2));
const deadline = Date.now() + Number(opts.timeout) * 1000;
const children = [];
function stopAll(status) {
  for (const child of children) {
    try {
      child.kill('SIGKILL');
    } catch (e) {
    }
  }
  process.exit(status);
}
function fail(message) {
  console.error('page test: ' + message);
  stopAll(1);
}
setTimeout(() => fail(`no result within ${opts.timeout} s`), Number(opts.timeout) * 1000).unref();

// The project's server on 127.0.0.1: on the port the profile's page had, or a free one.
function serve() {
  const portFile = path.join(opts.profile, 'scopehunt-port');
  if (opts.fresh) fs.rmSync(opts.profile, {recursive: true, force: true});
  fs.mkdirSync(opts.profile, {recursive: true});
  const port = fs.existsSync(portFile) ? fs.readFileSync(portFile, 'utf8').trim() : '0';
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'web/serve.py'), opts.site, port],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    children.push(server);
    let text = '';
    server.stdout.on('data', chunk => {
      text += chunk;
      const match = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (match) {
        fs.writeFileSync(portFile, match[1]);
        resolve({address: match[0], server});
      }
    });
    server.once('exit', code => reject(new Error('the server stopped: ' + code)));
  });
}

function chromium() {
  const [width, height] = opts.size.split('x').map(Number);
  const args = [
    '--headless=new', '--remote-debugging-pipe', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${opts.profile}`,
    `--window-size=${width},${height}`, '--enable-logging=stderr', '--v=0', 'about:blank',
  ];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const browser = spawn(process.env.CHROMIUM || 'chromium', args,
                        {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
  children.push(browser);
  browser.stderr.on('data', () => {});
  browser.on('exit', code => fail('chromium stopped: ' + code));
  return browser;
}

// The DevTools protocol: JSON messages ended by a NUL byte, commands on fd 3, answers on fd 4.
class Protocol {
  constructor(browser) {
    this.out = browser.stdio[3];
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = '';
    browser.stdio[4].on('data', chunk => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const {resolve, reject} = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(JSON.stringify(message.error)));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    this.out.write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, {resolve, reject}));
  }
}

function sleep(ms) {
  return new Promise(resolve => setTimeout(resolve, ms));
}

async function main() {
  const {address, server} = await serve();
  const cdp = new Protocol(chromium());
  const {targetId} = await cdp.send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await cdp.send('Target.attachToTarget', {targetId, flatten: true});
  const page = (method, params) => cdp.send(method, params, sessionId);
  cdp.listeners.push(message => {
    if (message.method === 'Runtime.consoleAPICalled') {
      console.log(message.params.args.map(a => a.value ?? a.description ?? '').join(' '));
    } else if (message.method === 'Runtime.exceptionThrown') {
      const details = message.params.exceptionDetails;
      const frames = (details.stackTrace?.callFrames ?? []).map(f => `${f.functionName}@${f.url.split('/').pop()}:${f.lineNumber}:${f.columnNumber}`);
      console.log('page exception: ' + (details.exception?.description ?? details.text) + ' ' + frames.join(' < '));
    }
  });
  await page('Runtime.enable');
  await page('Page.enable');
  const [width, height] = opts.size.split('x').map(Number);
  await page('Emulation.setDeviceMetricsOverride',
             {width, height, deviceScaleFactor: 1, mobile: opts.touch});
  if (opts.touch) await page('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  let query = `test=${opts.mode}&${opts.query}`;
  // The reload checks the coins the play before it saved.
  const coinsFile = opts.out && path.join(opts.out, 'coins.txt');
  if (opts.mode === 'reload' && coinsFile && fs.existsSync(coinsFile)) {
    query += `&coins=${fs.readFileSync(coinsFile, 'utf8').trim()}`;
  }
  const started = Date.now();
  await page('Page.navigate', {url: `${address}?${query}`});
  const evaluate = async expression =>
      (await page('Runtime.evaluate', {expression, returnByValue: true})).result.value;
  const waitForSummary = async () => {
    let found = null;
    while (!found && Date.now() < deadline) {
      await sleep(200);
      found = await evaluate('window.testSummary || null');
    }
    console.log(`page test: "${found}" after ${((Date.now() - started) / 1000).toFixed(1)} s`);
    return found;
  };
  let summary = await waitForSummary();
  if (opts.mode === 'offline' && summary && summary.endsWith(' 0 failed')) {
    // No server any more: the page comes back from what its service worker kept.
    server.kill('SIGKILL');
    await new Promise(resolve => server.once('exit', resolve));
    await page('Page.reload', {ignoreCache: false});
    summary = await waitForSummary();
  }
  // A look at the page some time after the checks (pictures of the page at a phone's size).
  if (opts.wait) await sleep(Number(opts.wait) * 1000);
  if (opts.out) {
    fs.mkdirSync(opts.out, {recursive: true});
    const shot = await page('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(path.join(opts.out, `page-${opts.mode}-${opts.size}.png`),
                     Buffer.from(shot.data, 'base64'));
    const picture = await evaluate('window.aimingPicture || null');
    if (picture) fs.writeFileSync(path.join(opts.out, 'aiming.png'), Buffer.from(picture, 'base64'));
    const coins = await evaluate('window.savedCoins ?? null');
    if (opts.mode === 'play') fs.writeFileSync(coinsFile, String(coins ?? ''));
  }
  const figures = await evaluate('window.benchFigures || null');
  if (figures) console.log('bench: ' + JSON.stringify(figures));
  const match = summary && summary.match(/^(\d+) passed, (\d+) failed$/);
  stopAll(match && Number(match[1]) > 0 && Number(match[2]) === 0 ? 0 : 1);
}

main().catch(error => fail(error.stack || String(error)));

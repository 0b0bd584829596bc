// The page around the game: its command line from the address, its output, its offline copy,
// and the page tests (?test=play, ?test=reload) that print "N passed, N failed".
'use strict';

const params = new URLSearchParams(location.search);
const status = document.getElementById('status');
const canvas = document.getElementById('canvas');
const testMode = params.get('test');
const lines = [];
let lastError = '';
// The page tests' own parameters, not the game's.
const pageParams = ['test', 'coins'];

// ?autoplay&levels=0&fps becomes --autoplay --levels 0 --fps; each value stays one argument and
// the game's own parser refuses what it does not know.
function commandLine() {
  const args = [];
  for (const [key, value] of params) {
    if (pageParams.includes(key) || !/^[a-z][a-z-]*$/.test(key)) continue;
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  return args;
}

// Frames the game drew; the load benchmark reads `firstFrameAt` (milliseconds since the page
// began loading).
let framesDrawn = 0;
function frameDrawn() {
  if (framesDrawn++ === 0) {
    window.firstFrameAt = performance.now();
    status.remove();
  }
  window.framesDrawn = framesDrawn;
}

var Module = {
  canvas: canvas,
  arguments: commandLine(),
  print(text) {
    lines.push(text);
    console.log(text);
  },
  printErr(text) {
    lastError = text;
    console.log(text);
  },
  setStatus(text) {
    if (text && status.isConnected) status.textContent = text;
  },
  onExit(code) {
    if (code !== 0) status.textContent = 'The game stopped: ' + (lastError || 'status ' + code);
  },
  onAbort(what) {
    status.textContent = 'The game stopped: ' + what;
    if (testMode) finishTests([['the game runs', false]]);
  },
  onFrameDrawn: frameDrawn,
  // A page test takes pictures of the page itself, which needs the canvas kept between frames.
  keepDrawing: !!testMode,
  onRuntimeInitialized() {
    if (testMode) runTests();
  },
};

// A fault that stops the game ends a page test at once.
window.addEventListener('error', event => {
  if (testMode && !window.testSummary) finishTests([['the game runs: ' + event.message, false]]);
});

// The page's files are kept for playing offline; a cross-origin isolated page needs the worker
// to answer from its own origin, which it does.
if ('serviceWorker' in navigator && location.protocol !== 'file:' &&
    (!testMode || testMode === 'offline')) {
  navigator.serviceWorker.register('sw.js').catch(e => console.log('no offline copy: ' + e));
}

// ---- Page tests ----------------------------------------------------------------------------

function finishTests(checks) {
  let passed = 0;
  for (const [name, ok] of checks) {
    console.log((ok ? 'ok: ' : 'FAILED: ') + name);
    if (ok) ++passed;
  }
  const summary = `${passed} passed, ${checks.length - passed} failed`;
  console.log(summary);
  window.testSummary = summary;
}

function until(condition, seconds) {
  return new Promise(resolve => {
    const end = performance.now() + seconds * 1000;
    (function poll() {
      if (condition()) resolve(true);
      else if (performance.now() > end) resolve(false);
      else setTimeout(poll, 50);
    })();
  });
}

// The save as IndexedDB holds it, read past the game's own file system.
function storedSave() {
  return new Promise(resolve => {
    const open = indexedDB.open('/save');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA')
                    .get('/save/scopehunt/prefs.txt');
      get.onerror = () => resolve(null);
      get.onsuccess = () => {
        const entry = get.result;
        resolve(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
      };
    };
  });
}

function base64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

function saveValue(text, key) {
  const match = text && text.match(new RegExp('^' + key + '=(-?\\d+)$', 'm'));
  return match ? Number(match[1]) : null;
}

async function runTests() {
  const checks = [];
  await until(() => framesDrawn > 0, 10);
  checks.push(['a frame is drawn', framesDrawn > 0]);
  // Asked only once the game made its context: asking first would make one with the
  // browser's defaults, which the game would then be handed.
  const gl = canvas.getContext('webgl2');
  checks.push(['the canvas draws with WebGL 2', !!gl && !gl.getContextAttributes().antialias]);
  if (testMode === 'play') {
    const ended = await until(() => lines.some(l => l.startsWith('summary ')), 120);
    const levelLine = lines.find(l => l.startsWith('level 0 ')) || '';
    checks.push(['the built-in player wins level 1: ' + levelLine,
                 ended && levelLine.includes(' won ')]);
    checks.push([`its fingers went through the page: ${Module.relayedTouches || 0} touch events`,
                 (Module.relayedTouches || 0) > 0]);
    const pictures = FS.analyzePath('/pictures').exists ? FS.readdir('/pictures') : [];
    const aiming = pictures.find(name => name.endsWith('level-1-scope-view.png'));
    checks.push(['a picture of the aiming screen', !!aiming]);
    if (aiming) window.aimingPicture = base64(FS.readFile('/pictures/' + aiming));
    // Copied out at the end of the frame that saved it; some IndexedDB work later it is
    // there.
    let save = null;
    for (let tries = 0; tries < 50 && !(saveValue(save, 'Unlocked') >= 1); ++tries) {
      await new Promise(resolve => setTimeout(resolve, 100));
      save = await storedSave();
    }
    checks.push(['the won level is in IndexedDB', saveValue(save, 'Unlocked') >= 1]);
    window.savedCoins = saveValue(save, 'Coins');
  } else if (testMode === 'offline') {
    // The first visit leaves the files with the service worker; the harness then stops the
    // server and loads the page again, which must come up from them alone.
    const kept = await until(() => !!navigator.serviceWorker.controller, 20) &&
                 (await caches.open('scopehunt').then(c => c.keys())).length;
    checks.push([`the page's files are kept for offline play (${kept || 0} files)`, kept >= 7]);
  } else if (testMode === 'load') {
    // The benchmark of the first drawn frame: milliseconds from the start of the page's load.
    window.benchFigures = {firstFrameMs: window.firstFrameAt};
  } else if (testMode === 'preview') {
    // The benchmark of the hunting view: the game's own look at level 1 (?headless&screenshots).
    await until(() => lines.some(l => l.startsWith('level 1: ')), 60);
    const line = lines.find(l => l.startsWith('level 1: ')) || '';
    const match = line.match(/^level 1: ([\d.]+) ms a frame/);
    checks.push(['the level 1 view is timed: ' + line, !!match]);
    window.benchFigures = {frameMs: match ? Number(match[1]) : null};
  } else if (testMode === 'reload') {
    const file = '/save/scopehunt/prefs.txt';
    const text = FS.analyzePath(file).exists ? FS.readFile(file, {encoding: 'utf8'}) : null;
    checks.push(['the save is found after a reload', saveValue(text, 'Unlocked') >= 1]);
    const coins = params.get('coins');
    if (coins !== null) {
      checks.push(['the coins won are kept', saveValue(text, 'Coins') === Number(coins)]);
    }
  }
  finishTests(checks);
}

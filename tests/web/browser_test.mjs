// The browser build in a real browser: serves build-web/ on a local port, opens it in Debian's
// headless Chromium (puppeteer-core, pointed at /usr/bin/chromium), lets the game play one
// round by itself (the address's autoplay switch), then reloads the page and checks that the
// lobby is drawn with Korean text and that the level and apples were kept; then opens it where
// storage is refused and checks that the game plays and says so, and with a damaged record,
// which must be kept aside while the game starts afresh. The word finder's search field is
// typed into through the page's text input, and a word file chosen with the page's file
// picker is read by the game. Any other console error
// or page error fails the run. Prints the page's figures: time from page load to the first
// lobby frame (cold and warm), the compressed download, and the frame time while playing.
// Usage: node browser_test.mjs [build-web dir] [screenshot dir]
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const root = path.resolve(process.argv[2] || path.join(import.meta.dirname, '../../build-web'));
const shots = path.resolve(process.argv[3] || root);
const chromium = process.env.MOLBANE_CHROMIUM || '/usr/bin/chromium';
const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
  '.json': 'application/json' };

function fail(message) {
  console.error(`browser test: FAILED: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

// A static server like the one scripts/play-web.sh starts, on a free port.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

async function waitFor(page, what, test, seconds) {
  try {
    await page.waitForFunction(test, { timeout: seconds * 1000, polling: 100 });
  } catch (e) {
    const seen = await page.evaluate(() => JSON.stringify({ ...window.molbane, frames: window.molbane?.frames?.length,
      texts: window.molbane?.texts?.slice(0, 8) })).catch(() => 'nothing');
    fail(`${what} did not happen within ${seconds} s (page status: ${seen})`);
  }
}

// What the canvas shows: how many pixels differ from the background and how many colours.
function canvasContent(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let differing = 0;
    for (let i = 0; i < data.length; i += 16) {
      colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      if (Math.abs(data[i] - data[0]) + Math.abs(data[i + 1] - data[1]) + Math.abs(data[i + 2] - data[2]) > 24) ++differing;
    }
    return { colours: colours.size, differingShare: differing / (data.length / 16) };
  });
}

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'molbane-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, userDataDir: profile,
  args: ['--no-sandbox', '--lang=ko-KR', '--window-size=540,960', '--autoplay-policy=no-user-gesture-required'],
  defaultViewport: { width: 432, height: 768, deviceScaleFactor: 1.25, isMobile: true, hasTouch: true },
});
const errors = [];
const figures = {};
try {
  const page = await browser.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()}`);
    else if (process.env.MOLBANE_WEB_VERBOSE) console.log(`page: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));

  // 1. One round played by the game itself.
  await page.goto(base + '?autoplay=1&lang=ko&seed=7', { waitUntil: 'load' });
  await waitFor(page, 'the lobby', () => window.molbane && window.molbane.lobbyAt !== null, 60);
  figures.coldLobbyMs = await page.evaluate(() => window.molbane.lobbyAt);
  await page.keyboard.press('Shift');  // a person's first gesture: the page may start its sound
  const before = await page.evaluate(() => window.molbane.state);
  await waitFor(page, 'the round', () => window.molbane.round === true, 60);
  await new Promise((r) => setTimeout(r, 1200));  // the board dealt, the first pairs touched
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'browser-test-round.png') });
  await waitFor(page, 'one autoplayed round', () => window.molbane.autoplay !== null, 180);
  const played = await page.evaluate(() => ({ autoplay: window.molbane.autoplay, state: window.molbane.state,
    storage: window.molbane.storage, frames: window.molbane.roundFrames }));
  const audioFrames = await page.evaluate(() => window.molbane.audioFrames || 0);
  if (audioFrames < 44100) fail(`the game's sound reached the page's audio output for ${audioFrames} samples only`);
  if (played.autoplay.rounds !== 1) fail(`autoplay played ${played.autoplay.rounds} rounds, not 1`);
  if (played.storage !== 'ready') fail(`storage is ${played.storage}`);
  if (played.autoplay.wins === 1 && played.state.level !== before.level + 1)
    fail(`a won round took the level from ${before.level} to ${played.state.level}`);
  if (played.frames.length < 60) fail(`only ${played.frames.length} frames were drawn while the round ran`);
  figures.frameMedianMs = median(played.frames);
  figures.frameP95Ms = [...played.frames].sort((a, b) => a - b)[Math.floor(0.95 * played.frames.length)];
  figures.roundFrames = played.frames.length;
  // The store writes after the result screen saves; let the last write land.
  await waitFor(page, 'the save reaching storage', () => window.molbane.savedAt !== undefined, 10);
  await new Promise((r) => setTimeout(r, 1000));

  // 2. Reloaded: the same progress, the lobby drawn with Hangul.
  await page.goto(base + '?lang=ko', { waitUntil: 'load' });
  await waitFor(page, 'the lobby after the reload', () => window.molbane && window.molbane.lobbyAt !== null, 60);
  figures.warmLobbyMs = await page.evaluate(() => window.molbane.lobbyAt);
  await new Promise((r) => setTimeout(r, 1500));  // the lobby's fade in
  const kept = await page.evaluate(() => window.molbane.state);
  if (!kept || kept.level !== played.state.level || kept.apples !== played.state.apples)
    fail(`after the reload the game has ${JSON.stringify(kept)}, not ${JSON.stringify(played.state)}`);
  const texts = await page.evaluate(() => window.molbane.texts);
  const hangul = texts.filter((t) => /[\uAC00-\uD7A3]/.test(t));
  if (hangul.length === 0) fail(`the lobby draws no Korean text (texts: ${JSON.stringify(texts.slice(0, 10))})`);
  const content = await canvasContent(page);
  if (content.colours < 16 || content.differingShare < 0.05) fail(`the canvas looks blank: ${JSON.stringify(content)}`);
  await page.screenshot({ path: path.join(shots, 'browser-test-lobby.png') });

  // The word finder's search field types through the page's own text input (the keyboard and
  // input method of a phone): a touch on the lobby's finder button, a word typed, Enter.
  const finder = await page.evaluate(() => window.molbane.textBoxes.find(([t]) => t.includes('찾기')));
  if (!finder) fail('the lobby shows no word finder button');
  const scale = await page.evaluate(() => window.devicePixelRatio);
  await page.touchscreen.tap((finder[1] + finder[3] / 2) / scale, (finder[2] + finder[4] / 2) / scale);
  await waitFor(page, 'the search field taking the keyboard', () => document.activeElement?.id === 'text-input', 10);
  await page.keyboard.type('apple');
  await waitFor(page, 'the typed word in the search field', () => window.molbane.texts.some((t) => t.startsWith('apple')), 5);
  await page.keyboard.press('Enter');
  await waitFor(page, 'the word found', () => window.molbane.texts.includes('사과'), 5);
  await page.screenshot({ path: path.join(shots, 'browser-test-finder.png') });
  await page.keyboard.press('Escape');  // the back key closes the finder

  // A custom word file chosen through the page's file picker reaches the game's word import.
  const words = path.join(profile, 'a.txt');
  fs.writeFileSync(words, 'apple\t사과\nriver\t강\n');
  await page.click('#menu-button');
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), page.click('#words')]);
  await chooser.accept([words]);
  await waitFor(page, 'the word file read', () => window.molbane.texts.some((t) => t.includes('단어 2개를 불러왔어요')), 10);

  // 3. A browser that refuses storage (private mode, no quota): the game plays on from memory
  //    and says once that progress will not be kept.
  const refusing = await browser.createBrowserContext();
  const privatePage = await refusing.newPage();
  await privatePage.setViewport({ width: 432, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  privatePage.on('console', (m) => m.type() === 'error' && errors.push(`console (no storage): ${m.text()}`));
  privatePage.on('pageerror', (e) => errors.push(`page error (no storage): ${e.message}`));
  await privatePage.evaluateOnNewDocument(() => {
    indexedDB.open = () => { throw new DOMException('refused', 'SecurityError'); };
  });
  await privatePage.goto(base + '?lang=ko&no-offline', { waitUntil: 'load' });
  await waitFor(privatePage, 'the lobby without storage', () => window.molbane && window.molbane.lobbyAt !== null, 60);
  await waitFor(privatePage, 'the notice that progress is not kept',
    () => window.molbane.texts.some((t) => t.includes('저장할 수 없어요')), 10);
  if ((await privatePage.evaluate(() => window.molbane.storage)) !== 'refused') fail('the refused storage went unnoticed');
  await refusing.close();

  // 4. A stored record that cannot be read (damaged): the game starts afresh, says why in its
  //    error log (the one console error expected here) and keeps the record aside.
  const damaged = await browser.createBrowserContext();
  const damagedPage = await damaged.newPage();
  let unreadableLogged = false;
  damagedPage.on('console', (m) => {
    if (m.type() !== 'error') return;
    if (m.text().includes('could not be read')) unreadableLogged = true;
    else errors.push(`console (damaged record): ${m.text()}`);
  });
  damagedPage.on('pageerror', (e) => errors.push(`page error (damaged record): ${e.message}`));
  await damagedPage.goto(base + '?lang=ko&no-offline', { waitUntil: 'load' });
  await waitFor(damagedPage, 'the first lobby', () => window.molbane && window.molbane.savedAt !== undefined, 60);
  await damagedPage.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('molbane', 1);
    open.onsuccess = () => {
      const tx = open.result.transaction('store', 'readwrite');
      tx.objectStore('store').put({ text: '{"Apple": ["i", 5', savedAt: 0 }, 'progress');
      tx.oncomplete = resolve;
    };
  }));
  await damagedPage.reload({ waitUntil: 'load' });
  await waitFor(damagedPage, 'the lobby after a damaged record', () => window.molbane && window.molbane.lobbyAt !== null, 60);
  const aside = await damagedPage.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('molbane', 1);
    open.onsuccess = () => {
      const keys = open.result.transaction('store').objectStore('store').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.filter((k) => String(k).startsWith('progress-unreadable-')).length);
    };
  }));
  const fresh = await damagedPage.evaluate(() => window.molbane.state);
  if (!unreadableLogged) fail('a damaged record was read without a word in the error log');
  if (aside !== 1) fail(`the damaged record was not kept aside (${aside} copies)`);
  if (!fresh || fresh.apples !== 100) fail(`after a damaged record the game has ${JSON.stringify(fresh)}`);
  await damaged.close();

  // The download a first visit makes, compressed as a server would send it.
  figures.downloadBytes = 0;
  for (const f of ['index.html', 'molbane-web.js', 'molbane.js', 'molbane.wasm', 'molbane.data', 'sw.js',
    'manifest.webmanifest', 'icon.svg'])
    figures.downloadBytes += zlib.gzipSync(fs.readFileSync(path.join(root, f)), { level: 9 }).length;
  if (errors.length) fail(`the page reported errors:\n  ${errors.join('\n  ')}`);
  console.log(`browser test: one round (${played.autoplay.wins ? 'won' : 'lost'}), level ${kept.level} and ` +
    `${kept.apples} apples kept over a reload; lobby drawn with Korean ("${hangul[0]}"); a word typed into ` +
    'the finder and a word file read through the page; without storage ' +
    'the game plays and says that progress will not be kept; a damaged record is kept aside');
  console.log(`browser test: page load to first lobby frame ${figures.coldLobbyMs.toFixed(0)} ms (first visit), ` +
    `${figures.warmLobbyMs.toFixed(0)} ms (warm cache); download ${(figures.downloadBytes / 1048576).toFixed(2)} MiB ` +
    `compressed; frame time while playing (${figures.roundFrames} frames) median ${figures.frameMedianMs.toFixed(2)} ms, ` +
    `95th percentile ${figures.frameP95Ms.toFixed(2)} ms`);
  fs.writeFileSync(path.join(root, 'browser-test.json'), JSON.stringify(figures, null, 2) + '\n');
} catch (e) {
  if (!process.exitCode) {
    console.error(`browser test: FAILED: ${e.message}`);
    process.exitCode = 1;
  }
  if (errors.length) console.error(`  page errors:\n  ${errors.join('\n  ')}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

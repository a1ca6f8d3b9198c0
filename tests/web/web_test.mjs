// The browser build in a real headless Chromium, driven over its DevTools protocol: the page is
// served from 127.0.0.1, shown at a phone's portrait size with touch and started with a tap.
// A stored level must survive closing the tab and opening the page again (each write reaches
// IndexedDB by itself), the drawing surface must keep to at most twice the page's pixels on a
// 3x phone, a tap on the start button must reach the game as the finger, and the bot must win
// level 1 (read from the console trace); screenshots of the menu and of play go to the output
// folder with the console lines and the bot's trace.
//
// node --experimental-websocket tests/web/web_test.mjs <page folder> <output folder>
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';

const pageDir = resolve(process.argv[2] || 'build/web');
const outDir = resolve(process.argv[3] || 'build/web-test');
const browser = process.env.RS_CHROMIUM || 'chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 1, mobile: true };
const maxPixelRatio = 2;
const levelTimeout = Number(process.env.RS_WEB_TEST_LEVEL_SECONDS || 480) * 1e3;

function fail(message) {
  console.error('web-test: FAIL: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// A static server for the page folder only, on a free port of 127.0.0.1.
function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.data': 'application/octet-stream', '.png': 'image/png' };
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(root + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

function startBrowser(profile) {
  const child = spawn(browser, [
    '--headless=new', '--no-sandbox', '--remote-debugging-port=0', '--remote-debugging-address=127.0.0.1',
    `--user-data-dir=${profile}`, '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--no-first-run', '--no-default-browser-check',
    '--autoplay-policy=user-gesture-required', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  return new Promise((done, reject) => {
    let text = '';
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (found) done({ child, url: found[1] });
    });
    child.on('exit', (code) => reject(new Error('chromium exited with ' + code + ': ' + text)));
  });
}

// The DevTools protocol over one page's WebSocket.
class Page {
  constructor(socket) {
    this.socket = socket;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.addEventListener('message', (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.pending.has(message.id)) {
        const { done, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else done(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    });
  }
  // A new tab of the browser, as a player opens one.
  static async open(browserUrl) {
    const port = new URL(browserUrl).port;
    const target = await (await fetch(`http://127.0.0.1:${port}/json/new?about:blank`,
                                      { method: 'PUT' })).json();
    const socket = new WebSocket(target.webSocketDebuggerUrl);
    await new Promise((done, reject) => {
      socket.addEventListener('open', done);
      socket.addEventListener('error', reject);
    });
    const page = new Page(socket);
    page.port = port;
    page.targetId = target.id;
    return page;
  }
  // Closes the tab as a player does: no unload work of the page's own is waited for.
  async closeTab() {
    this.socket.close();
    await fetch(`http://127.0.0.1:${this.port}/json/close/${this.targetId}`);
  }
  send(method, params = {}) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((done, reject) => this.pending.set(id, { done, reject }));
  }
  on(listener) { this.listeners.push(listener); }
  close() { this.socket.close(); }
}

// Console lines of the page, with a way to wait for one.
class ConsoleLog {
  constructor(page) {
    this.lines = [];
    this.all = [];
    this.waiters = [];
    page.on((message) => {
      if (message.method === 'Runtime.consoleAPICalled') {
        const text = message.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        this.add(text);
      } else if (message.method === 'Runtime.exceptionThrown') {
        this.add('exception: ' + JSON.stringify(message.params.exceptionDetails.exception?.description ??
                                                 message.params.exceptionDetails.text));
      }
    });
  }
  add(text) {
    this.lines.push(text);
    this.all.push(text);
    for (const w of [...this.waiters]) {
      if (w.test(text)) {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        w.done(text);
      }
    }
  }
  clear() { this.lines = []; }
  waitFor(test, what, timeout) {
    const seen = this.lines.find(test);
    if (seen) return Promise.resolve(seen);
    return new Promise((done, reject) => {
      // The timer goes with the wait, so a met wait leaves nothing to keep node running.
      let timer;
      const waiter = { test, done: (text) => { clearTimeout(timer); done(text); } };
      this.waiters.push(waiter);
      timer = setTimeout(() => {
        if (this.waiters.includes(waiter)) {
          this.waiters.splice(this.waiters.indexOf(waiter), 1);
          reject(new Error(`no console line ${what} within ${timeout / 1000} s; last lines:\n` +
                           this.lines.slice(-15).join('\n')));
        }
      }, timeout);
    });
  }
  traces() {
    return this.lines.filter((l) => l.startsWith('{"frame"')).map((l) => JSON.parse(l));
  }
}

async function tap(page, x, y) {
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await new Promise((r) => setTimeout(r, 120));
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function load(page, log, url) {
  log.clear();
  await page.send('Page.navigate', { url });
  await log.waitFor((l) => l.startsWith('ropeswarm: ready'), '"ropeswarm: ready"', 60e3);
  // The overlay takes the tap; the game starts inside it.
  await tap(page, phone.width / 2, phone.height / 2);
  return log.waitFor((l) => l.startsWith('ropeswarm: first frame'), '"ropeswarm: first frame"', 60e3);
}

async function screenshot(page, name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  const file = join(outDir, name);
  writeFileSync(file, Buffer.from(data, 'base64'));
  return file;
}

async function main() {
  if (!existsSync(join(pageDir, 'index.html'))) fail(`${pageDir}/index.html is missing (run scripts/web)`);
  mkdirSync(outDir, { recursive: true });
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = mkdtempSync(join(tmpdir(), 'ropeswarm-web-'));
  const { child, url } = await startBrowser(profile);
  let page;
  let log;
  const logs = [];
  // A tab at the phone's size (at `scale` device pixels per page pixel) with touch.
  async function openTab(scale) {
    page = await Page.open(url);
    log = new ConsoleLog(page);
    logs.push(log);
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: scale });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  }
  async function evaluate(expression) {
    const { result } = await page.send('Runtime.evaluate', { expression, returnByValue: true });
    return result.value;
  }
  try {
    // 1. The stored level survives closing the tab: a tab on a 3x phone starts the page at
    // level 3 (the flag stores it); once every write has reached IndexedDB (nothing else, no
    // pause nor blur, copies it there) the tab is closed and the page opened in a new one.
    await openTab(3);
    const first = await load(page, log, `${base}?level=3&seed=1&trace`);
    console.log('web-test: ' + first);
    await log.waitFor((l) => l.startsWith('{"frame"') && /"level":3\b/.test(l), 'at level 3', 30e3);
    const surface = await evaluate(
      '[document.getElementById("canvas").width, document.getElementById("canvas").height]');
    const wanted = [phone.width * maxPixelRatio, phone.height * maxPixelRatio];
    if (surface[0] !== wanted[0] || surface[1] !== wanted[1]) {
      fail(`on a 3x phone the drawing surface is ${surface.join(' x ')}, not ${wanted.join(' x ')}`);
    }
    console.log(`web-test: the drawing surface on a 3x phone is ${surface.join(' x ')}`);
    const settledBy = Date.now() + 30e3;
    while (!(await evaluate('Module.rsDataSettled()'))) {
      if (Date.now() > settledBy) fail('the stored data did not reach IndexedDB within 30 s');
      await new Promise((r) => setTimeout(r, 100));
    }
    await page.closeTab();
    await openTab(1);
    const second = await load(page, log, `${base}?trace&seed=1`);
    console.log('web-test: in a new tab: ' + second);
    const kept = await log.waitFor((l) => l.startsWith('{"frame"') && /"level":\d+/.test(l),
                                   'with a level', 30e3);
    const level = JSON.parse(kept).level;
    if (level !== 3) fail(`in a new tab the game is at level ${level}, not 3`);
    console.log('web-test: closing the tab kept level 3');
    await new Promise((r) => setTimeout(r, 1500));
    await screenshot(page, 'menu.png');
    // 2. A tap on the start button (the lower part of the main menu) reaches the game.
    await tap(page, phone.width / 2, phone.height * 0.78);
    await log.waitFor((l) => l.startsWith('{"frame"') && /"state":"(COUNTDOWN|PLAY)"/.test(l),
                      'with the level started by the tap', 30e3);
    console.log('web-test: the tap started the level');

    await new Promise((r) => setTimeout(r, 2000));
    console.log('web-test: screenshot ' + await screenshot(page, 'level.png'));

    // 3. The bot plays level 1 from the query string, one 1/60 s step a frame. The software
    // renderer draws a quarter of the pixels (half the ratio), which takes minutes off.
    await page.send('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 0.5 });
    const third = await load(page, log, `${base}?autoplay&level=1&seed=1&fixedstep&trace`);
    console.log('web-test: ' + third);
    await new Promise((r) => setTimeout(r, 3000));
    console.log('web-test: screenshot ' + await screenshot(page, 'play.png'));
    const won = await log.waitFor((l) => l.startsWith('{"frame"') && /"outcome":"win"/.test(l) &&
                                         /"level":1\b/.test(l), 'with level 1 won', levelTimeout);
    console.log('web-test: level 1 won: ' + won.slice(0, 160));
    writeFileSync(join(outDir, 'trace.jsonl'),
                  log.lines.filter((l) => l.startsWith('{"frame"')).join('\n') + '\n');
    await log.waitFor((l) => l.startsWith('{"frame"') && /"level":2\b/.test(l), 'at level 2', 60e3);
    console.log('web-test: PASS');
  } catch (error) {
    if (!process.exitCode) console.error('web-test: FAIL: ' + error.message);
    process.exitCode = 1;
  } finally {
    writeFileSync(join(outDir, 'console.txt'),
                  logs.map((l, i) => `--- tab ${i + 1}\n` + l.all.join('\n')).join('\n') + '\n');
    if (page) page.close();
    const exited = new Promise((r) => child.once('exit', r));
    child.kill();
    await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
    server.close();
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // The browser's last writes into its profile; the folder is in the temp dir.
    }
  }
}

main().catch((error) => {
  if (!process.exitCode) console.error('web-test: FAIL: ' + error.message);
  process.exitCode = 1;
});

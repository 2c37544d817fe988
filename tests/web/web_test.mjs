// Krivon's page in a real browser: Debian's chromium driven by playwright-core, the page served on
// 127.0.0.1 by a server this test starts and stops. The canvas is read back and compared pixel for
// pixel with the frames the desktop renderer draws.
//   node web_test.mjs WEB_BUILD_DIR FRAMES_DIR FRAME_DUMP
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, existsSync, statSync } from 'node:fs';
import { join, extname, delimiter } from 'node:path';

const [webDir, framesDir, frameDump] = process.argv.slice(2);
// The palette, the title and the presses of minus after which the view stays, as the desktop
// build has them.
const { palette, title, zoomOutLimit } = JSON.parse(readFileSync(join(framesDir, 'page_facts.json'), 'utf8'));
const closingText = readFileSync(join(framesDir, 'closing.txt'), 'utf8');

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) { passed++; console.log(`ok   ${name}`); } else { failed++; console.log(`FAIL ${name} ${detail}`); }
}

function findChromium() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error('chromium is not on PATH (apt-get install chromium)');
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
// The least a page does to show a new 640 x 480 frame on a canvas for every key: the page's key
// to frame and load times are measured against it.
const barePage = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head><body>
<canvas width="640" height="480"></canvas><script>
  const context = document.querySelector('canvas').getContext('2d');
  const image = context.createImageData(640, 480), words = new Uint32Array(image.data.buffer);
  let frames = 0;
  function draw() {
    words.fill(0xff000000 | (frames * 40) & 0xff);
    context.putImageData(image, 0, 0);
    window.krivonFramesShown = ++frames;
  }
  document.addEventListener('keydown', (event) => { event.preventDefault(); draw(); });
  draw();
</script></body></html>`;

// The built files; no_canvas.html, the page with its canvas taken out; bare.html, the bare page;
// in_frame.html, another page with a text field and the page in an iframe. `deployed` holds
// files that take the place of the built ones (a later build), `cacheControl` a Cache-Control
// header for every answer.
const deployed = new Map();
let cacheControl = '';
const server = createServer((request, response) => {
  const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
  const headers = (type) => ({ 'Content-Type': type, ...(cacheControl ? { 'Cache-Control': cacheControl } : {}) });
  if (name === 'bare.html') {
    response.writeHead(200, headers('text/html'));
    response.end(barePage);
    return;
  }
  if (name === 'no_canvas.html') {
    const page = readFileSync(join(webDir, 'index.html'), 'utf8').replace(/<canvas[^>]*><\/canvas>/, '');
    response.writeHead(200, headers('text/html'));
    response.end(page);
    return;
  }
  if (name === 'in_frame.html') {
    response.writeHead(200, headers('text/html'));
    response.end('<!DOCTYPE html><input id="field" autofocus><iframe src="index.html" width="700" height="600"></iframe>');
    return;
  }
  const file = join(webDir, name);
  if (deployed.has(name)) {
    response.writeHead(200, headers(types[extname(name)] || 'application/octet-stream'));
    response.end(deployed.get(name));
    return;
  }
  if (!/^[\w.-]+$/.test(name) || !existsSync(file)) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, headers(types[extname(file)] || 'application/octet-stream'));
  response.end(readFileSync(file));
});

// A later build as a deployment would bring it: the program's WebAssembly with one more (custom)
// section, so other bytes doing the same, under names of its own; index.html naming them and a
// service worker listing them, the digests it holds of each file as `digestOf` gives them.
function laterBuild(tag, digestOf = (name, bytes) => createHash('sha256').update(bytes).digest('hex')) {
  const worker = readFileSync(join(webDir, 'service-worker.js'), 'utf8');
  const index = readFileSync(join(webDir, 'index.html'), 'utf8');
  const [, oldName] = index.match(/src="(krivon-[0-9a-f]+)\.js"/);
  const newName = `krivon-${tag}`;
  const section = Buffer.from([0, 1 + tag.length, tag.length, ...Buffer.from(tag)]);
  const files = new Map([
    ['index.html', Buffer.from(index.replaceAll(oldName, newName))],
    [`${newName}.js`, readFileSync(join(webDir, `${oldName}.js`))],
    [`${newName}.wasm`, Buffer.concat([readFileSync(join(webDir, `${oldName}.wasm`)), section])],
  ]);
  let listed = worker.replace(/const cacheName = '[^']*'/, `const cacheName = 'krivon-${tag}'`).replaceAll(oldName, newName);
  for (const [name, bytes] of files) {
    for (const listedName of name === 'index.html' ? ['./', name] : [name]) {
      listed = listed.replace(new RegExp(`\\['${listedName.replace('.', '\\.')}', '[0-9a-f]+'\\]`),
                              `['${listedName}', '${digestOf(name, bytes)}']`);
    }
  }
  files.set('service-worker.js', Buffer.from(listed));
  return { files, name: newName };
}
function deploy(build) {
  deployed.clear();
  for (const [name, bytes] of build.files) deployed.set(name, bytes);
}
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
function stopServer() {
  server.close();
  server.closeAllConnections();
}
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

// RGBA pixels as palette indices; -1 for a colour outside the palette.
function paletteFrame(rgba) {
  const frame = new Int16Array(rgba.length / 4);
  for (let i = 0; i < frame.length; i++) {
    frame[i] = palette.indexOf(rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2]);
  }
  return frame;
}

// The canvas as palette indices.
async function canvasFrame(page) {
  return paletteFrame(await page.evaluate(() => {
    const c = document.getElementById('krivon');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  }));
}

function compare(frame, expectedFile) {
  const expected = readFileSync(join(framesDir, expectedFile));
  if (frame.length !== expected.length) return `size ${frame.length} instead of ${expected.length}`;
  const first = [];
  let differing = 0;
  for (let i = 0; i < frame.length; i++) {
    if (frame[i] === expected[i]) continue;
    if (differing++ < 5) first.push(`(${i % 640}, ${Math.floor(i / 640)}): ${frame[i]} instead of ${expected[i]}`);
  }
  return differing === 0 ? '' : `${differing} pixels differ, first: ${first.join('; ')}`;
}

// The pixels of a PNG file's bytes as the browser decodes them: its width, height and RGBA bytes.
function decodedPng(page, bytes) {
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, bytes.toString('base64'));
}

// The tEXt chunks of a PNG file's bytes, keyword to text, checked against their CRCs.
function pngTexts(bytes) {
  const texts = {};
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let i = 0; i < 8; i++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (part) => {
    let c = 0xffffffff;
    for (const b of part) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  for (let at = 8; at + 12 <= bytes.length;) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    if (type === 'tEXt') {
      const data = bytes.subarray(at + 8, at + 8 + length);
      if (crc(bytes.subarray(at + 4, at + 8 + length)) !== bytes.readUInt32BE(at + 8 + length)) return { crc: 'wrong' };
      const zero = data.indexOf(0);
      texts[data.toString('latin1', 0, zero)] = data.toString('latin1', zero + 1);
    }
    at += 12 + length;
  }
  return texts;
}

const notFound = [];  // every address any page asked for and did not get
const pageErrors = [];  // every uncaught error of any page

// A page in a browser context of its own (a laptop's by default), or in `context`.
async function openPage(path = 'index.html', { context, ...options } = {}) {
  const page = await (context || await browser.newContext(options)).newPage();
  const console_ = [];
  page.on('console', (m) => console_.push(m.text()));
  page.on('response', (r) => { if (r.status() === 404) notFound.push(r.url()); });
  page.on('pageerror', (e) => pageErrors.push(`${path}: ${e}`));
  const start = Date.now();
  await page.goto(base + path);
  return { page, console_, start };
}

async function framesShown(page, count) {
  await page.waitForFunction((n) => (window.krivonFramesShown || 0) >= n, count, { timeout: 30000 });
}

async function programEnded(page) {
  await page.waitForFunction(() => window.krivonExitStatus !== undefined, null, { timeout: 30000 });
}

try {
  // The initial frame, and the time from loading to the first frame.
  {
    const { page, start } = await openPage();
    await framesShown(page, 1);
    const toFirstFrame = Date.now() - start;
    const diff = compare(await canvasFrame(page), 'golden.bin');
    check('initial frame equals the golden frame', diff === '', diff);
    const pageTitle = await page.title();
    check('the page is titled as the window is', pageTitle === title, `${pageTitle} instead of ${title}`);
    // The icons the page links to (favicon, manifest) are PNGs of the size they claim.
    const icons = await page.evaluate(async () => {
      const manifestLink = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(manifestLink.href)).json();
      const sized = [{ src: document.querySelector('link[rel=icon]').href, sizes: '32x32' },
                     ...manifest.icons.map((icon) => ({ src: new URL(icon.src, manifestLink.href).href, sizes: icon.sizes }))];
      const decoded = [];
      for (const icon of sized) {
        const image = new Image();
        image.src = icon.src;
        await image.decode().catch(() => {});
        decoded.push({ ...icon, got: `${image.naturalWidth}x${image.naturalHeight}` });
      }
      return { manifest, decoded };
    });
    check('the icons are PNGs of their sizes', icons.decoded.length === 3 && icons.decoded.every((i) => i.got === i.sizes),
          JSON.stringify(icons.decoded));
    const m = icons.manifest;
    check('the manifest names the program, full screen on black',
          m.name === title && m.display === 'fullscreen' && m.theme_color === '#000000' &&
          m.background_color === '#000000', JSON.stringify(m));
    const style = await page.evaluate(() => getComputedStyle(document.getElementById('krivon')).imageRendering);
    check('the canvas is scaled with crisp pixels', style === 'pixelated', style);
    // The files the service worker keeps, and itself.
    const pageFiles = [...readFileSync(join(webDir, 'service-worker.js'), 'utf8').matchAll(/\['([^']+)', '[0-9a-f]+'\]/g)]
      .map(([, name]) => name).filter((name) => name !== './').concat('service-worker.js');
    const bytes = pageFiles.reduce((sum, f) => sum + statSync(join(webDir, f)).size, 0);
    console.log(`page: ${bytes} bytes to download, ${toFirstFrame} ms from load to the first frame`);
    // The folder a server serves holds the page's files and nothing else (no build cache, no
    // libraries): each of them is one the page or its service worker loads.
    const files = readdirSync(webDir).sort();
    const loaded = [...new Set(pageFiles)].sort();
    check('the page\'s folder holds only what the page loads', JSON.stringify(files) === JSON.stringify(loaded),
          `${files.join(' ')} against ${loaded.join(' ')}`);
    await page.context().close();
  }

  // Each key from the initial view gives the desktop's frame.
  for (const [name, key, file] of [['plus', '+', 'plus.bin'], ['minus', '-', 'minus.bin'],
                                    ['keypad plus', 'NumpadAdd', 'plus.bin'],
                                    ['keypad minus', 'NumpadSubtract', 'minus.bin'],
                                    ['left arrow', 'ArrowLeft', 'left.bin'], ['right arrow', 'ArrowRight', 'right.bin']]) {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.keyboard.press(key);
    await framesShown(page, 2);
    const diff = compare(await canvasFrame(page), file);
    check(`${name} gives the expected frame`, diff === '', diff);
    await page.context().close();
  }

  // The browser keeps its own keys: not cancelled, and no frame drawn for them. The program's keys
  // are cancelled and answered with a frame; after ESC the page cancels none.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.evaluate(() => addEventListener('keydown', (e) => { window.krivonLastCancelled = e.defaultPrevented; }));
    const press = async (key) => {
      const before = await page.evaluate(() => window.krivonFramesShown);
      await page.evaluate(() => { window.krivonLastCancelled = undefined; });
      await page.keyboard.press(key);
      return before;
    };
    for (const key of ['Control+r', 'Control+l', 'Control+Equal', 'Control+s', 'Alt+ArrowLeft', 'F5', 'F12', 'Tab']) {
      const before = await press(key);
      await page.waitForTimeout(150);  // time for a frame, if one were drawn
      const state = await page.evaluate(() => ({ cancelled: window.krivonLastCancelled,
                                                 frames: window.krivonFramesShown }));
      check(`${key} stays the browser's`, state.cancelled === false && state.frames === before,
            JSON.stringify({ before, ...state }));
    }
    // Tab has moved the focus from the canvas to the first of the page's buttons; on the save
    // button Enter and Space press the button.
    const focused = await page.evaluate(() => document.activeElement?.dataset.key);
    check('Tab reaches the first button, +', focused === '+', String(focused));
    await page.focus('#save');
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), page.keyboard.press('Enter')]);
    check('Enter on the save button saves', /^krivon-\d{8}-\d{6}\.png$/.test(download.suggestedFilename()),
          download.suggestedFilename());
    await page.focus('#krivon');
    for (const key of ['+', '-', 'ArrowLeft', 'ArrowRight', 'a', 'Space']) {
      const before = await press(key);
      await framesShown(page, before + 1);
      const cancelled = await page.evaluate(() => window.krivonLastCancelled);
      check(`${key} is the program's: cancelled and drawn`, cancelled === true, String(cancelled));
    }
    await press('Escape');
    await programEnded(page);
    // (Space and Enter would press the focused "Start again", which the next case tries.)
    for (const key of ['+', 'ArrowLeft', 'a', 'Backspace']) {
      await press(key);
      await page.waitForTimeout(100);
      const state = await page.evaluate(() => ({ cancelled: window.krivonLastCancelled, status: window.krivonExitStatus }));
      check(`after ESC ${key} is the browser's again`, state.cancelled === false && state.status === 0,
            JSON.stringify(state));
    }
    await page.context().close();
  }

  // The wheel over the picture: a notch away zooms in to 3/5 of the width, towards the user out to
  // 7/5, as the keys do (about the pointer: see below); 30 notches at once zoom at most twice.
  const widthShown = async (page) => {
    const [, a, b] = /^x (\S+) to ([^,]+),/.exec(await page.evaluate(() => document.getElementById('readout').textContent));
    return Number(b) - Number(a);
  };
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    const box = await page.locator('#krivon').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, -100);
    await framesShown(page, 2);
    const zoomedIn = await widthShown(page);
    await page.waitForTimeout(200);  // a later notch, not the same flick
    await page.mouse.wheel(0, 100);
    await framesShown(page, 3);
    const zoomedOut = await widthShown(page);
    check('a wheel notch away zooms in to 3/5 of the width, one towards the user out to 7/5',
          Math.abs(zoomedIn - 6) < 1e-5 && Math.abs(zoomedOut - 8.4) < 1e-5, `${zoomedIn} ${zoomedOut}`);
    await page.context().close();
  }
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    const box = await page.locator('#krivon').boundingBox();
    await page.evaluate(({ x, y }) => {
      const picture = document.getElementById('picture');
      for (let i = 0; i < 30; i++) {
        picture.dispatchEvent(new WheelEvent('wheel', { deltaY: -100, clientX: x, clientY: y, bubbles: true, cancelable: true }));
      }
    }, { x: box.x + box.width / 2, y: box.y + box.height / 2 });
    await framesShown(page, 2);
    await page.waitForTimeout(500);
    const frames = await page.evaluate(() => window.krivonFramesShown);
    const width = await widthShown(page);
    check('30 wheel notches at once zoom at most twice', frames <= 3 && (Math.abs(width - 6) < 1e-5 || Math.abs(width - 3.6) < 1e-5),
          `frames ${frames}, width ${width}`);
    await page.context().close();
  }

  // Print Screen and the save button download exactly the frame on the canvas.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.keyboard.press('+');
    await framesShown(page, 2);
    for (const [how, act] of [['Print Screen', () => page.keyboard.press('PrintScreen')],
                              ['the save button', () => page.click('#save')]]) {
      const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), act()]);
      const name = download.suggestedFilename();
      const bytes = readFileSync(await download.path());
      const { data } = await decodedPng(page, bytes);
      const diff = compare(paletteFrame(data), 'plus.bin');
      check(`${how} downloads the frame as ${name}`, /^krivon-\d{8}-\d{6}\.png$/.test(name) && diff === '', diff);
      const texts = pngTexts(bytes);
      const view = readFileSync(join(framesDir, 'plus.txt'), 'utf8');
      check(`${how} saves the view in the PNG's text`, texts.Title === title && texts.Description === view &&
            texts.Software === `krivon ${title.replace(/^Krivon v/, '')}` &&
            /^\w{3}, \d{2} \w{3} \d{4} \d{2}:\d{2}:\d{2} GMT$/.test(texts['Creation Time'] || ''),
            JSON.stringify(texts));
    }
    const frames = await page.evaluate(() => window.krivonFramesShown);
    check('saving drew no frame of its own', frames === 2, String(frames));
    await page.context().close();
  }

  // Alt+Enter asks for full screen of the picture's container; there Esc only leaves full screen.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.keyboard.press('Alt+Enter');
    const full = await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id,
                                            null, { timeout: 5000 }).then((h) => h.jsonValue()).catch(() => null);
    check('Alt+Enter puts the picture in full screen', full === 'picture', String(full));
    await page.keyboard.press('Escape');
    await page.waitForTimeout(300);
    const state = await page.evaluate(() => ({ full: !!document.fullscreenElement, status: window.krivonExitStatus }));
    check('Esc in full screen only leaves it', !state.full && state.status === undefined, JSON.stringify(state));
    await page.context().close();
  }

  // ESC: the canvas gives way to the text screen with the closing text, also on the console.
  {
    const { page, console_ } = await openPage();
    await framesShown(page, 1);
    await page.keyboard.press('Shift');  // a modifier alone is no key
    await page.keyboard.press('Escape');
    await programEnded(page);
    const state = await page.evaluate(() => ({
      status: window.krivonExitStatus,
      frames: window.krivonFramesShown,
      text: document.getElementById('text').textContent,
      textShown: document.getElementById('text').checkVisibility(),
      canvasShown: document.getElementById('krivon').checkVisibility(),
    }));
    check('ESC ends with status 0 after one frame', state.status === 0 && state.frames === 1, JSON.stringify(state));
    check('the page then shows exactly the closing text', state.text === closingText && state.textShown &&
          !state.canvasShown, JSON.stringify(state.text));
    check('the closing text reaches the browser console', console_.join('\n').includes(closingText.trim()),
          JSON.stringify(console_));
    await page.context().close();
  }

  // The view in words under the picture, in the canvas's name and in the address; the address
  // starts the page at its view again, Home and "Start view" go back to the start view.
  const readoutOf = (file) => readFileSync(join(framesDir, file), 'utf8');
  const shown = (page) => page.evaluate(() => {
    const line = document.getElementById('readout');
    const notice = document.getElementById('notice');
    return { readout: line.textContent, lineShown: line.checkVisibility(), live: line.getAttribute('aria-live'),
             busy: line.getAttribute('aria-busy'), label: document.getElementById('krivon').getAttribute('aria-label'),
             role: document.getElementById('krivon').getAttribute('role'), hash: location.hash,
             notice: notice.hidden ? '' : notice.textContent };
  });
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    const historyAtStart = await page.evaluate(() => history.length);
    let state = await shown(page);
    check('the readout line names the initial view', state.readout === readoutOf('initial.txt') && state.lineShown &&
          state.live === 'polite', JSON.stringify(state));
    await page.keyboard.press('+');
    await page.keyboard.press('ArrowLeft');
    await framesShown(page, 3);
    state = await shown(page);
    const walked = readoutOf('plus_left.txt');
    check('after keys the line holds the desktop\'s readout', state.readout === walked, JSON.stringify(state));
    check('the canvas is an image named by the function and the view', state.role === 'img' &&
          state.label === `Graph of f(x) = sin(x) * x^2 / 4, ${walked}`, JSON.stringify(state));
    await page.waitForFunction(() => location.hash === '#x=-4.2:1.8', null, { timeout: 5000 }).catch(() => {});
    const hash = await page.evaluate(() => location.hash);
    check('the address holds the view', hash === '#x=-4.2:1.8', hash);
    check('the line is busy while frames come', state.busy === 'true', String(state.busy));
    await page.waitForFunction(() => document.getElementById('readout').getAttribute('aria-busy') === 'false', null,
                               { timeout: 5000 }).catch(() => {});
    state = await shown(page);
    check('and announced once they stop', state.busy === 'false', String(state.busy));
    const history = await page.evaluate(() => history.length);
    check('the keys add no history entries', history === historyAtStart, `${history} instead of ${historyAtStart}`);
    await page.reload();
    await framesShown(page, 1);
    let diff = compare(await canvasFrame(page), 'plus_left.bin');
    state = await shown(page);
    check('a reload of that address gives the same frame', diff === '' && state.readout === walked, diff);
    await page.keyboard.press('-');
    await page.keyboard.press('Home');
    await framesShown(page, 3);
    diff = compare(await canvasFrame(page), 'plus_left.bin');
    check('Home goes back to the view the page started at', diff === '', diff);
    await page.context().close();
  }
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.keyboard.press('+');
    await framesShown(page, 2);
    await page.keyboard.press('Home');
    await framesShown(page, 3);
    let diff = compare(await canvasFrame(page), 'golden.bin');
    check('Home after + gives the first frame', diff === '', diff);
    await page.keyboard.press('ArrowRight');
    await framesShown(page, 4);
    await page.evaluate(() => document.querySelector('button[data-key=Home]').click());
    await framesShown(page, 5);
    diff = compare(await canvasFrame(page), 'golden.bin');
    const name = await page.evaluate(() => document.querySelector('button[data-key=Home]').textContent);
    check('the "Start view" button gives the first frame', diff === '' && name === 'Start view', `${name} ${diff}`);
    await page.context().close();
  }
  for (const [address, reason] of [['#x=5:-5', 'the start 5 is not less than the end -5'],
                                   ['#x=nan:1', "'nan' is not a finite number"],
                                   ['#x=1e30:2e30', "'1e30' lies beyond the view's limit"],
                                   ['#x=abc', 'expected A:B'],
                                   ['#x=%3Cb%3E:1', "'<b>' is not a number"]]) {
    const { page } = await openPage('index.html' + address);
    await framesShown(page, 1);
    const diff = compare(await canvasFrame(page), 'golden.bin');
    const state = await shown(page);
    const bold = await page.evaluate(() => document.querySelectorAll('#notice *').length);
    check(`the address ${address} starts at -5 to 5 and says why`, diff === '' && state.notice.includes(reason) &&
          state.hash === '#x=-5:5' && bold === 0, `${JSON.stringify(state)} ${diff}`);
    if (address === '#x=5:-5') {
      await page.keyboard.press('+');
      await framesShown(page, 2);
      const after = await shown(page);
      check('the reason goes with the next frame', after.notice === '', after.notice);
    }
    await page.context().close();
  }
  {
    const { page } = await openPage('index.html#x=-1.8:1.8');
    await framesShown(page, 1);
    let diff = compare(await canvasFrame(page), 'plus_plus.bin');
    check('an address with a view starts there', diff === '', diff);
    await page.keyboard.press('Escape');
    await programEnded(page);
    await page.click('#again');
    await page.waitForFunction(() => window.krivonExitStatus === undefined && window.krivonFramesShown >= 1, null,
                               { timeout: 30000 });
    diff = compare(await canvasFrame(page), 'golden.bin');
    const hash = await page.evaluate(() => location.hash);
    check('"Start again" starts at -5 to 5', diff === '' && hash === '#x=-5:5', `${hash} ${diff}`);
    await page.context().close();
  }

  // After ESC: the closing text and "Start again", which runs the program anew from the initial
  // view (Enter on the focused button starts it, as a click does).
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.krivonExitStatus === 0, null, { timeout: 30000 });
    const focused = await page.evaluate(() => document.activeElement?.id);
    check('after ESC "Start again" is shown and focused', focused === 'again', String(focused));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.krivonExitStatus === undefined && window.krivonFramesShown >= 1, null,
                               { timeout: 30000 });
    let diff = compare(await canvasFrame(page), 'golden.bin');
    check('"Start again" shows the initial frame', diff === '', diff);
    await page.keyboard.press('+');
    await framesShown(page, 2);
    await page.waitForTimeout(200);
    const frames = await page.evaluate(() => window.krivonFramesShown);
    diff = compare(await canvasFrame(page), 'plus.bin');
    check('then + gives the frame for + and no other', diff === '' && frames === 2, `frames ${frames} ${diff}`);
    await page.keyboard.press('Escape');
    await programEnded(page);
    const text = await page.evaluate(() => document.getElementById('text').textContent);
    check('the second run ends as the first did', text === closingText, JSON.stringify(text));
    await page.context().close();
  }

  // The picture and its rulers as large as the page leaves them, by the shared layout rule (as the
  // desktop build's place_screen_css gives it for the page's box, its lines the page's own): the largest whole scale when it is at
  // least 85 % of the largest that fits, crisp and on whole device pixels; else that fit, drawn
  // sharp on the canvas over it; at every zoom of the browser; clear of the buttons, which every
  // pointer gets; upright phones get a hint.
  const phoneLying = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const phoneUpright = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const laptop = { viewport: { width: 1366, height: 657 } };  // a 1366 x 768 screen less the browser's bars
  const laptopTouch = { ...laptop, hasTouch: true };  // its buttons beside the picture
  const ruleFor = (space, ratio) => {
    const file = join(framesDir, 'layout.json');
    execFileSync(frameDump, [file, '--layout', String(space.width), String(space.height), String(ratio)]);
    return JSON.parse(readFileSync(file, 'utf8'));
  };
  for (const [name, options, whole] of [
    ['laptop 1366 x 657', laptop, 1],
    ['laptop 1280 x 720', { viewport: { width: 1280, height: 720 } }, 1],
    ['desktop 1920 x 1080', { viewport: { width: 1920, height: 1080 } }, 2],
    ['full-HD window 1920 x 969', { viewport: { width: 1920, height: 969 } }, 0],
    ['that window at 200 % zoom', { viewport: { width: 960, height: 484 }, deviceScaleFactor: 2 }, 0],
    ['that window at 300 % zoom', { viewport: { width: 640, height: 323 }, deviceScaleFactor: 3 }, 0],  // rulers a third of a CSS pixel: the picture alone
    ['laptop at 150 %', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1.5 }, 0],
    ['phone lying', phoneLying, 2],
    ['phone upright', phoneUpright, 0],
    ['window of 400 x 300', { viewport: { width: 400, height: 300 } }, 0],
    ['window of 1500 x 1120', { viewport: { width: 1500, height: 1120 } }, 2],
  ]) {
    const { page } = await openPage('index.html', options);
    await framesShown(page, 1);
    const s = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      const canvas = document.getElementById('krivon'), sharp = document.getElementById('sharp');
      return { ratio: devicePixelRatio, canvas: box('krivon'), sharp: box('sharp'), space: box('picture'), bar: box('bar'),
               width: innerWidth, height: innerHeight, sharpShown: sharp.checkVisibility(),
               sharpSize: [sharp.width, sharp.height], rendering: getComputedStyle(canvas).imageRendering,
               hint: document.getElementById('turn').checkVisibility(),
               buttons: document.getElementById('keys').checkVisibility(),
               rulers: document.getElementById('rulers').checkVisibility() };
    });
    const c = s.canvas, b = s.bar, p = s.space, r = s.ratio;
    const rule = ruleFor(p, r);
    const clear = c.left >= 0 && c.top >= 0 && c.right <= s.width && c.bottom <= s.height &&
                  (c.bottom <= b.top || c.right <= b.left);
    // Layout keeps positions in 1/64 of a CSS pixel; the browser snaps them to device pixels.
    const near = (a, b, by = r / 64) => Math.abs(a - b) <= by;
    // Where the rule puts it, from the space's first whole device pixel.
    const placed = near(c.left * r - Math.round(p.left * r), rule.x, 1) && near(c.top * r - Math.round(p.top * r), rule.y, 1) &&
                   near(c.width * r, rule.w, 1) && near(c.height * r, rule.h, 1) && s.rulers === rule.rulers &&
                   rule.whole === whole;
    const onDevicePixels = near(c.left * r, Math.round(c.left * r)) && near(c.top * r, Math.round(c.top * r));
    const sized = whole > 0
      ? near(c.width * r, 640 * whole) && near(c.height * r, 480 * whole) && s.rendering === 'pixelated' && !s.sharpShown
      : s.sharpShown && near(s.sharp.left, c.left) && near(s.sharp.width, c.width) &&
        near(s.sharpSize[0], c.width * r, 1) && near(s.sharpSize[1], c.height * r, 1);
    check(`${name}: ${whole ? whole + ' device pixels a pixel' : 'a fractional scale, sharp'}, where the rule puts it, clear of the buttons`,
          clear && sized && placed && onDevicePixels && s.buttons && s.hint === (options === phoneUpright),
          JSON.stringify({ clear, sized, placed, onDevicePixels, rule, ...s }));
    await page.context().close();
  }

  // At a fractional scale every screen pixel whose centre lies in the middle half of a picture
  // pixel is exactly its colour (nothing blurred inside a pixel), and one within a fifth of the
  // edge to a pixel of another colour beside it is neither colour (smoothed, not stepped: no
  // uneven columns). (A window of 1500 x 900 gives 1.5x.)
  {
    const { page } = await openPage('index.html', { viewport: { width: 1500, height: 900 } });
    await framesShown(page, 1);
    const result = await page.evaluate(() => {
      const canvas = document.getElementById('krivon'), sharp = document.getElementById('sharp');
      const frame = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
      const shown = sharp.getContext('2d').getImageData(0, 0, sharp.width, sharp.height).data;
      const colour = (data, i) => [data[4 * i], data[4 * i + 1], data[4 * i + 2]];
      const close = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 3);
      let blurred = 0, stepped = 0, edges = 0;
      for (let sy = 0; sy < sharp.height; sy++) {
        for (let sx = 0; sx < sharp.width; sx++) {
          const u = (sx + 0.5) * 640 / sharp.width, v = (sy + 0.5) * 480 / sharp.height;
          const x = Math.min(Math.floor(u), 639), y = Math.min(Math.floor(v), 479), fu = u - x, fv = v - y;
          const got = colour(shown, sy * sharp.width + sx), own = colour(frame, y * 640 + x);
          if (fu >= 0.25 && fu <= 0.75 && fv >= 0.25 && fv <= 0.75 && !close(got, own)) blurred++;
          const side = fu > 0.8 && x < 639 ? 1 : fu < 0.2 && x > 0 ? -1 : 0;
          if (side && fv >= 0.25 && fv <= 0.75) {
            const next = colour(frame, y * 640 + x + side);
            if (close(next, own)) continue;
            edges++;
            if (close(got, own) || close(got, next)) stepped++;
          }
        }
      }
      return { size: [sharp.width, sharp.height], blurred, stepped, edges };
    });
    check('a fractional scale is sharp inside each pixel and smooth at its edges',
          result.blurred === 0 && result.stepped === 0 && result.edges > 1000, JSON.stringify(result));
    await page.context().close();
  }

  // At a fractional scale the sharp canvas holds exactly the picture the window's CPU path draws
  // at that size (the frame dump scales the desktop's frame by the plain code), byte for byte, for
  // the first frame and after a key, in two windows of different scales.
  {
    const sharpPixels = async (page) => Buffer.from(await page.evaluate(() => {
      const sharp = document.getElementById('sharp');
      const data = sharp.getContext('2d').getImageData(0, 0, sharp.width, sharp.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return btoa(text);
    }), 'base64');
    for (const [name, options] of [['a window of 1500 x 900', { viewport: { width: 1500, height: 900 } }],
                                   ['a laptop at 150 %', { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1.5 }]]) {
      const { page } = await openPage('index.html', options);
      await framesShown(page, 1);
      for (const [after, key, file, frames] of [['the first frame', null, 'golden.bin', 1], ['+', '+', 'plus.bin', 2]]) {
        if (key) {
          await page.evaluate((key) => document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })), key);
          await framesShown(page, frames);
        }
        const { space, ratio } = await page.evaluate(() => ({
          space: document.getElementById('picture').getBoundingClientRect().toJSON(), ratio: devicePixelRatio }));
        const rule = ruleFor(space, ratio);
        const expectedFile = join(framesDir, 'sharp.rgba');
        execFileSync(frameDump, [expectedFile, '--sharp', join(framesDir, file), String(rule.w), String(rule.h), String(rule.enlarge)]);
        const expected = readFileSync(expectedFile), shown = await sharpPixels(page);
        let differing = 0;
        const first = [];
        for (let i = 0; i < Math.min(expected.length, shown.length); i += 4) {
          if (expected.readUInt32LE(i) === shown.readUInt32LE(i)) continue;
          if (differing++ < 5) first.push(`(${(i / 4) % rule.w}, ${Math.floor(i / 4 / rule.w)}): ${shown.readUInt32LE(i).toString(16)} instead of ${expected.readUInt32LE(i).toString(16)}`);
        }
        check(`${name}: the sharp picture of ${after} is the window's, ${rule.w} x ${rule.h} enlarged ${rule.enlarge} times`,
              rule.whole === 0 && shown.length === expected.length && differing === 0,
              `${shown.length} bytes for ${expected.length}, ${differing} pixels differ, first: ${first.join('; ')}`);
      }
      await page.context().close();
    }
  }

  // The buttons work for a mouse as for a finger.
  for (const [label, file, options] of [['+ zoom in', 'plus.bin', {}], ['− zoom out', 'minus.bin', {}],
                                        ['← pan left', 'left.bin', {}], ['→ pan right', 'right.bin', {}],
                                        ['+ zoom in', 'plus.bin', phoneLying], ['→ pan right', 'right.bin', phoneLying]]) {
    const { page } = await openPage('index.html', options);
    await framesShown(page, 1);
    const button = page.getByRole('button', { name: label, exact: true });
    await (options.hasTouch ? button.tap() : button.click());
    await framesShown(page, 2);
    const diff = compare(await canvasFrame(page), file);
    check(`${options.hasTouch ? 'tapping' : 'clicking'} "${label}" gives the frame of its key`, diff === '', diff);
    await page.context().close();
  }
  {
    const { page } = await openPage('index.html', phoneLying);
    await framesShown(page, 1);
    await page.getByRole('button', { name: 'Esc, quit', exact: true }).tap();
    await programEnded(page);
    const state = await page.evaluate(() => ({ status: window.krivonExitStatus,
                                                text: document.getElementById('text').textContent }));
    check('tapping "Esc" ends with the closing text', state.status === 0 && state.text === closingText,
          JSON.stringify(state));
    // "Start again" stands where the picture was.
    const again = await page.locator('#again').boundingBox();
    const stage = await page.locator('#stage').boundingBox();
    const middle = again.x + again.width / 2;
    check('"Start again" stands where the picture was', middle > stage.x + stage.width * 0.3 &&
          middle < stage.x + stage.width * 0.7 && again.y > stage.y && again.y + again.height < stage.y + stage.height,
          JSON.stringify({ again, stage }));
    await page.context().close();
  }

  // What the page's readout says: the x range and what a picture column stands for.
  const xRange = async (page) => {
    const readout = await page.evaluate(() => document.getElementById('readout').textContent);
    const [, a, b] = /^x (\S+) to ([^,]+),/.exec(readout) || [];
    return { start: Number(a), end: Number(b), step: Math.fround((Math.fround(Number(b)) - Math.fround(Number(a))) / 639), readout };
  };
  // The page's x of picture column `column` (a fraction of the canvas's width in CSS pixels).
  const pageXOf = (box, column) => box.x + column * box.width / 640;
  const settle = async (page) => {
    let frames = -1;
    for (;;) {
      await page.waitForTimeout(150);
      const now = await page.evaluate(() => window.krivonFramesShown);
      if (now === frames) return now;
      frames = now;
    }
  };

  // Drags move the graph with the hand: d picture pixels shift the x range by exactly d x krok_x,
  // for a finger as for the mouse, however many moves the frames take in; Backspace gives the view
  // before the drag back.
  for (const [how, distance, options] of [['a 150 px swipe to the right', 150, laptopTouch],
                                          ['a 400 px mouse drag to the right', 400, laptop],
                                          ['a 150 px mouse drag to the left', -150, laptop],
                                          ['a 3 px mouse drag', 3, laptop]]) {
    const { page } = await openPage('index.html', options);
    await framesShown(page, 1);
    const box = await page.locator('#krivon').boundingBox();
    const y = box.y + box.height / 2, from = Math.round(box.x + box.width / 2 - distance / 2);
    const moves = 10;
    if (!options.hasTouch) {
      await page.mouse.move(from, y);
      await page.mouse.down();
      for (let i = 1; i <= moves; i++) await page.mouse.move(from + distance * i / moves, y);
      await page.mouse.up();
    } else {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from, y }] });
      for (let i = 1; i <= moves; i++) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: from + distance * i / moves, y }] });
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    await settle(page);
    const shown = await xRange(page);
    const d = distance * 640 / box.width;
    const step = Math.fround(10 / 639);
    const expected = -5 - d * step;
    check(`${how} moves the x range by the pixels dragged times krok_x`,
          Math.abs(shown.start - expected) <= 1e-6 * 10 && Math.abs(shown.end - (expected + 10)) <= 1e-5,
          `${shown.readout}: start ${shown.start} instead of ${expected}`);
    if (distance === 400) {
      await page.keyboard.press('Backspace');
      await settle(page);
      const back = compare(await canvasFrame(page), 'golden.bin');
      check('Backspace after a drag gives the view before it', back === '', back);
    }
    await page.context().close();
  }

  // The wheel zooms about the pointer: over x = 3 of the start view, x = 3 stays under it within
  // one picture column, notch by notch; at the canvas's middle column it zooms as + does.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    const box = await page.locator('#krivon').boundingBox();
    await page.mouse.move(pageXOf(box, 8 / Math.fround(10 / 639)), box.y + box.height / 2);  // about x = 3
    // The column the pointer is at, as the browser places it (whole CSS or device pixels).
    await page.evaluate(() => document.getElementById('picture').addEventListener('wheel', (event) => {
      window.wheelAt = event.clientX;
    }));
    await page.mouse.wheel(0, 0);
    const column = (await page.evaluate(() => window.wheelAt) - box.x) * 640 / box.width;
    const x = -5 + column * Math.fround(10 / 639);
    let kept = Math.abs(x - 3) < 0.02;
    const seen = [];
    for (let notch = 1; notch <= 4; notch++) {
      await page.mouse.wheel(0, notch === 4 ? 100 : -100);
      await framesShown(page, 1 + notch);
      await page.waitForTimeout(200);  // a later notch, not the same flick
      const shown = await xRange(page);
      const under = shown.start + column * shown.step;
      seen.push(`${shown.readout}: ${under}`);
      if (!(Math.abs(under - x) <= shown.step)) kept = false;
    }
    check('the wheel zooms about the pointer: x = 3 stays under it', kept, `${x}: ${seen.join(' | ')}`);
    const value = await page.evaluate(() => document.getElementById('pointer').textContent);
    check('the value under the pointer is in a line of its own, out of the readout\'s live region',
          /^at x 2\.99\d*, f\(x\) 0\.3\d*$/.test(value) &&
          await page.evaluate(() => !document.getElementById('pointer').closest('[aria-live]')), value);
    await page.context().close();
  }

  // Moving the mouse over the picture changes the value's line, not the picture: no frame.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    const box = await page.locator('#krivon').boundingBox();
    const texts = [];
    for (const column of [0, 320, 639.5]) {
      await page.mouse.move(pageXOf(box, column), box.y + box.height / 2);
      texts.push(await page.evaluate(() => document.getElementById('pointer').textContent));
    }
    await page.mouse.move(box.x + box.width / 2, box.y + box.height + 40);
    texts.push(await page.evaluate(() => document.getElementById('pointer').textContent));
    const frames = await page.evaluate(() => window.krivonFramesShown);
    check('the pointer\'s value follows the mouse over the picture, no frame drawn for it', frames === 1 &&
          texts[0].startsWith('at x -5, f(x) 5.99327') && texts[1].startsWith('at x 0.007824898, f(x) 1.19') &&
          texts[2].startsWith('at x 5.0000005, f(x) -5.99') && texts[3] === '',
          `${frames} ${JSON.stringify(texts)}`);
    await page.context().close();
  }

  // A right-button drag from the column of x = 1 to that of x = 2 shows about 1 to 2, and Shift
  // with the primary button does the same; a right click changes nothing and opens no menu.
  for (const how of ['right', 'shift']) {
    const { page } = await openPage();
    await framesShown(page, 1);
    const box = await page.locator('#krivon').boundingBox();
    const y = box.y + box.height / 2, step = Math.fround(10 / 639);
    await page.mouse.move(pageXOf(box, 6 / step), y);
    if (how === 'shift') await page.keyboard.down('Shift');
    await page.mouse.down({ button: how === 'right' ? 'right' : 'left' });
    for (let i = 1; i <= 5; i++) await page.mouse.move(pageXOf(box, (6 + i / 5) / step), y);
    const marking = await page.evaluate(() => window.krivonFramesShown);
    await page.mouse.up({ button: how === 'right' ? 'right' : 'left' });
    if (how === 'shift') await page.keyboard.up('Shift');
    await settle(page);
    const shown = await xRange(page);
    check(`a ${how === 'right' ? 'right-button' : 'Shift+'} drag from x = 1 to x = 2 shows about 1 to 2`,
          marking === 1 && Math.abs(shown.start - 1) < 0.02 && Math.abs(shown.end - 2) < 0.02, `${marking} ${shown.readout}`);
    await page.context().close();
  }

  // A pinch on the picture narrows the view about its centre, continuously, and leaves the page's
  // own zoom at 1; two fingers moved together pan; a finger that rests half a second shows the
  // value under it.
  {
    const { page } = await openPage('index.html', phoneLying);
    await framesShown(page, 1);
    const box = await page.locator('#krivon').boundingBox();
    const step = Math.fround(10 / 639);
    const column = 8 / step;  // x = 3
    const cx = pageXOf(box, column), cy = box.y + box.height / 2;
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const pair = (half, shift = 0) => [{ x: cx + shift - half, y: cy, id: 1 }, { x: cx + shift + half, y: cy, id: 2 }];
    await touch('touchStart', [pair(40)[0]]);
    await touch('touchStart', pair(40));
    const widths = [];
    for (const half of [50, 60, 80]) {
      await touch('touchMove', pair(half));
      await settle(page);
      const shown = await xRange(page);
      widths.push(shown.end - shown.start);
    }
    let shown = await xRange(page);
    const under = shown.start + column * shown.step;
    const scale = await page.evaluate(() => window.visualViewport.scale);
    check('a pinch narrows the view continuously by the spread, about its centre, the page\'s zoom left at 1',
          Math.abs(widths[0] - 8) < 0.01 && Math.abs(widths[1] - 10 * 40 / 60) < 0.01 && Math.abs(widths[2] - 5) < 0.01 &&
          Math.abs(under - 3) <= shown.step && scale === 1, `${JSON.stringify(widths)} ${shown.readout} under ${under} zoom ${scale}`);
    const panned = 100 * 640 / box.width;  // 100 CSS pixels in picture pixels
    await touch('touchMove', pair(80, -100));
    await settle(page);
    shown = await xRange(page);
    const underMoved = shown.start + (column - panned) * shown.step;
    check('two fingers moved together pan: x = 3 stays under them', Math.abs(underMoved - 3) <= shown.step &&
          Math.abs(shown.end - shown.start - 5) < 0.01, `${shown.readout} under ${underMoved}`);
    await touch('touchEnd', []);
    const framesBefore = await page.evaluate(() => window.krivonFramesShown);
    await touch('touchStart', [{ x: cx, y: cy, id: 3 }]);
    await page.waitForTimeout(300);
    const early = await page.evaluate(() => document.getElementById('pointer').textContent);
    await page.waitForTimeout(400);
    const resting = await page.evaluate(() => document.getElementById('pointer').textContent);
    await touch('touchEnd', []);
    const frames = await page.evaluate(() => window.krivonFramesShown);
    check('a finger resting half a second shows the value under it', early === '' && resting.startsWith('at x ') &&
          frames === framesBefore, JSON.stringify({ early, resting, frames, framesBefore }));
    await page.context().close();
  }

  // A command that cannot change the view says why beside the readout, announced.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    for (let i = 0; i <= zoomOutLimit; i++) await page.keyboard.press('-');
    await framesShown(page, zoomOutLimit + 2);
    const notice = await page.evaluate(() => ({ text: document.getElementById('notice').textContent,
                                                role: document.getElementById('notice').getAttribute('role') }));
    check('the zoom-out limit is said in the status line', notice.text.startsWith('the zoom-out limit') &&
          notice.role === 'status', JSON.stringify(notice));
    await page.keyboard.press('+');
    await framesShown(page, zoomOutLimit + 3);
    const after = await page.evaluate(() => document.getElementById('notice').textContent);
    check('and goes when the view changes', after === '', after);
    await page.context().close();
  }

  // The sideways wheel pans, a notch a step; Ctrl+wheel is the browser's page zoom, never cancelled.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.mouse.move(640, 300);
    await page.mouse.wheel(100, 0);
    await framesShown(page, 2);
    let diff = compare(await canvasFrame(page), 'right.bin');
    check('a notch of the wheel to the right pans right', diff === '', diff);
    await page.waitForTimeout(200);  // a later notch, not the same flick
    await page.mouse.wheel(-100, 0);
    await framesShown(page, 3);
    diff = compare(await canvasFrame(page), 'golden.bin');
    check('and one to the left pans back', diff === '', diff);
    const ctrl = await page.evaluate(() => {
      const event = new WheelEvent('wheel', { deltaY: -100, ctrlKey: true, bubbles: true, cancelable: true });
      document.getElementById('picture').dispatchEvent(event);
      return event.defaultPrevented;
    });
    await page.waitForTimeout(300);
    const frames = await page.evaluate(() => window.krivonFramesShown);
    check('Ctrl+wheel is not cancelled and draws nothing', ctrl === false && frames === 3, JSON.stringify({ ctrl, frames }));
    await page.context().close();
  }

  // The accessibility tree: the canvas is an image named by the function; the Esc button's name
  // holds its visible label.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const named = nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role?.value, name: n.name?.value || '' }));
    const image = named.find((n) => n.role === 'image');
    check('the canvas is an image named by the function', image && image.name.startsWith('Graph of f(x) = sin(x) * x^2 / 4'),
          JSON.stringify(image));
    const buttons = named.filter((n) => n.role === 'button').map((n) => n.name);
    check('the Esc button is named "Esc, quit"', buttons.includes('Esc, quit'), JSON.stringify(buttons));
    const outline = await page.evaluate(() => getComputedStyle(document.getElementById('krivon')).outlineStyle);
    check('the focused canvas shows an outline', outline === 'solid', outline);
    const description = await page.evaluate(() => document.querySelector('meta[name=description]')?.content || '');
    check('the page has a language and a description', description.includes('sin(x)') &&
          await page.evaluate(() => document.documentElement.lang === 'en'), description);
    await page.context().close();
  }

  // Without JavaScript the page says what it needs; when krivon.wasm cannot be had it says so.
  {
    const { page } = await openPage('index.html', { javaScriptEnabled: false });
    const text = await page.evaluate(() => document.body.innerText).catch(() => '');
    const visible = await page.locator('#noscript').isVisible() && text.includes('needs JavaScript');
    check('without JavaScript the page says it needs it', visible, JSON.stringify(text));
    await page.context().close();
  }
  // The program's module or script missing: the page says which file could not be loaded.
  for (const [file, pattern, shown] of [['krivon.wasm', '**/krivon-*.wasm', '#text'], ['krivon.js', '**/krivon-*.js', '#failed']]) {
    const context = await browser.newContext();
    await context.route(pattern, (route) => route.fulfill({ status: 404, body: '' }));
    const { page } = await openPage('index.html', { context });
    const message = await page.waitForFunction((id) => {
      const element = document.querySelector(id);
      return element && element.checkVisibility() && element.textContent;
    }, shown, { timeout: 30000 }).then((h) => h.jsonValue()).catch(() => '');
    const named = new RegExp(file.replace('.', '-[0-9a-f]+\\.'));
    check(`a missing ${file} is named on the page`, named.test(message) && (shown === '#failed' || message.includes('404')),
          message);
    await context.close();
    for (let i = notFound.length - 1; i >= 0; i--) if (/\/krivon-[0-9a-f]+\.(wasm|js)$/.test(notFound[i])) notFound.splice(i, 1);
  }

  // Without a canvas there is no graphics: the page says so.
  {
    const { page } = await openPage('no_canvas.html');
    await programEnded(page);
    const state = await page.evaluate(() => ({ status: window.krivonExitStatus,
                                                text: document.getElementById('text').textContent }));
    check('no canvas: "gr. error" and status 1', state.status === 1 && state.text === 'gr. error\n',
          JSON.stringify(state));
    await page.context().close();
  }
  // Speed in the page: from a key that redraws the same view (a) to its frame on the canvas,
  // 20 times at each view, against the bare page in the same run; the frames of the views are the
  // desktop's.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    const { page: bare } = await openPage('bare.html');
    await framesShown(bare, 1);
    const times = (page, count) => page.evaluate(async (count) => {
      let shown = window.krivonFramesShown, frameDrawn = null;
      Object.defineProperty(window, 'krivonFramesShown', {
        configurable: true,
        get: () => shown,
        set: (value) => { shown = value; if (frameDrawn) frameDrawn(performance.now()); },
      });
      const result = [];
      for (let i = 0; i < count; i++) {
        const drawn = new Promise((resolve) => { frameDrawn = resolve; });
        const start = performance.now();
        document.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', bubbles: true, cancelable: true }));
        result.push(await drawn - start);
      }
      frameDrawn = null;
      return result;
    }, count);
    const pressMinus = async (count) => {
      for (let i = 0; i < count; i++) {
        const before = await page.evaluate(() => window.krivonFramesShown);
        await page.evaluate(() => document.dispatchEvent(new KeyboardEvent('keydown', { key: '-', bubbles: true,
                                                                                           cancelable: true })));
        await framesShown(page, before + 1);
      }
    };
    const rows = [];
    let pressed = 0;
    for (const [view, presses, file] of [['initial', 0, 'golden.bin'], ['12 minus', 12, 'zoom_out_12.bin'],
                                         ['28 minus', 28, 'zoom_out_28.bin'],
                                         [`minus until it stops (${zoomOutLimit})`, zoomOutLimit, 'zoom_out_limit.bin']]) {
      await pressMinus(presses - pressed);
      pressed = presses;
      const diff = compare(await canvasFrame(page), file);
      check(`the page's frame at ${view} is the desktop's`, diff === '', diff);
      const t = (await times(page, 20)).sort((a, b) => a - b);
      const b = (await times(bare, 20)).sort((a, b) => a - b);
      rows.push(`${view}: median ${t[10].toFixed(2)} ms (fastest ${t[0].toFixed(2)}, slowest ${t[19].toFixed(2)}); ` +
                `bare page ${b[10].toFixed(2)} ms; ratio ${(t[10] / b[10]).toFixed(2)}`);
    }
    // The same at a fractional scale, the sharp picture scaled at each frame (960 x 720 of 1.5 x).
    {
      const { page: sharpPage } = await openPage('index.html', { viewport: { width: 1500, height: 900 } });
      await framesShown(sharpPage, 1);
      const t = (await times(sharpPage, 20)).sort((a, b) => a - b);
      const b = (await times(bare, 20)).sort((a, b) => a - b);
      rows.push(`initial, at a fractional scale (1500 x 900): median ${t[10].toFixed(2)} ms (fastest ${t[0].toFixed(2)}, ` +
                `slowest ${t[19].toFixed(2)}); bare page ${b[10].toFixed(2)} ms; ratio ${(t[10] / b[10]).toFixed(2)}`);
      await sharpPage.context().close();
    }
    console.log(`key to frame in the page, 20 presses of a each:\n  ${rows.join('\n  ')}`);
    await page.context().close();
    await bare.context().close();
  }

  // Cold load, from the start of navigation to the first frame on the canvas, in a fresh context
  // (no cache, no service worker) each time: the median of 7, the page against the bare page.
  {
    const firstFrameAt = async (path) => {
      const context = await browser.newContext();
      await context.addInitScript(() => {
        let shown = 0;
        Object.defineProperty(window, 'krivonFramesShown', {
          configurable: true,
          get: () => shown,
          set: (value) => {
            shown = value;
            if (value >= 1 && window.krivonFirstFrameAt === undefined) window.krivonFirstFrameAt = performance.now();
          },
        });
      });
      const { page } = await openPage(path, { context });
      await framesShown(page, 1);
      const at = await page.evaluate(() => window.krivonFirstFrameAt);
      await context.close();
      return at;
    };
    const loads = { page: [], bare: [] };
    for (let i = 0; i < 7; i++) {
      loads.bare.push(await firstFrameAt('bare.html'));
      loads.page.push(await firstFrameAt('index.html'));
    }
    const median = (v) => v.sort((a, b) => a - b)[3];
    console.log(`cold load to the first frame, median of 7: page ${median(loads.page).toFixed(1)} ms, ` +
                `bare page ${median(loads.bare).toFixed(1)} ms, ratio ${(median(loads.page) / median(loads.bare)).toFixed(2)}`);
  }

  // A new build deployed while a tab is open, behind an HTTP cache of ten minutes: the open tab
  // runs the build it loaded to its end and after "Start again", fetching nothing; the new service
  // worker takes the new build past the HTTP cache, and the next tab runs it. A build whose files
  // are not what its service worker lists is never installed.
  {
    cacheControl = 'max-age=600';
    const context = await browser.newContext();
    const { page } = await openPage('index.html', { context });
    await framesShown(page, 1);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const programOf = (p) => p.evaluate(() => document.getElementById('program').dataset.wasm);
    const firstProgram = await programOf(page);
    // Asks the page's service worker to look for a new build; the name of the cache in use after it.
    const update = (p) => p.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      const worker = registration.installing || registration.waiting;
      if (worker) {
        await new Promise((resolve) => {
          const settled = () => { if (worker.state === 'activated' || worker.state === 'redundant') resolve(); };
          worker.addEventListener('statechange', settled);
          settled();
        });
      }
      return (await caches.keys()).filter((name) => name.startsWith('krivon-')).join(' ');
    });
    const second = laterBuild('5ec0d');
    deploy(second);
    const caches2 = await update(page);
    check('a new build is installed in a cache of its own, the old one dropped', caches2 === 'krivon-5ec0d', caches2);

    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.keyboard.press('Escape');
    await programEnded(page);
    await page.click('#again');
    await page.waitForFunction(() => window.krivonExitStatus === undefined && window.krivonFramesShown >= 1, null,
                               { timeout: 30000 }).catch(() => {});
    const diff = compare(await canvasFrame(page), 'golden.bin');
    const program = asked.filter((path) => /\.(js|wasm)$/.test(path));
    check('after a new build, "Start again" in the open tab runs the build it loaded, fetching none',
          diff === '' && program.length === 0 && await programOf(page) === firstProgram,
          `${diff} asked: ${program.join(' ')}`);

    const { page: next } = await openPage('index.html', { context });
    await framesShown(next, 1).catch(() => {});
    const nextProgram = await programOf(next);
    check('the next tab runs the new build, fetched past the HTTP cache',
          nextProgram === `${second.name}.wasm` && compare(await canvasFrame(next), 'golden.bin') === '', nextProgram);

    const corrupt = laterBuild('bad0', (name, bytes) =>
      createHash('sha256').update(name.endsWith('.wasm') ? Buffer.concat([bytes, Buffer.from([0])]) : bytes).digest('hex'));
    deploy(corrupt);
    const caches3 = await update(next);
    check('a build whose files are not what its service worker lists is not installed', caches3 === 'krivon-5ec0d',
          caches3);
    await context.close();
    deployed.clear();
    cacheControl = '';
  }

  // Inside another page's frame the page takes no focus until the user clicks it: the host's
  // keys stay the host's. A click gives the program the keys.
  {
    const { page } = await openPage('in_frame.html');
    // The iframe's own frame, however far its loading has gone when the host's load ends.
    const frame = await (await page.waitForSelector('iframe', { state: 'attached', timeout: 30000 })).contentFrame();
    await frame.waitForFunction(() => (window.krivonFramesShown || 0) >= 1, null, { timeout: 30000 });
    await page.waitForTimeout(200);
    const focused = await page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);
    await page.keyboard.type('ab');
    const typed = await page.evaluate(() => document.getElementById('field').value);
    check('inside a frame the page leaves the focus where it is', focused === 'field' && typed === 'ab',
          `${focused} ${JSON.stringify(typed)}`);
    await frame.click('#krivon');
    await page.keyboard.press('+');
    await frame.waitForFunction(() => window.krivonFramesShown >= 2, null, { timeout: 30000 }).catch(() => {});
    const shown = await frame.evaluate(() => window.krivonFramesShown);
    check('a click in the frame gives the program the keys', shown === 2, String(shown));
    await page.context().close();
  }

  // A window moved to a screen of another density: the device pixel ratio changes, the window's
  // size does not, and the picture is fitted again for the new ratio. (The emulated change sends
  // no event in headless chromium: the test sends the page's resolution queries the "change" a
  // browser sends when a query stops matching.)
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    await context.addInitScript(() => {
      const queries = window.krivonDensityQueries = [];
      const matchMedia = window.matchMedia.bind(window);
      window.matchMedia = (query) => {
        const list = matchMedia(query);
        if (query.includes('resolution')) queries.push(list);
        return list;
      };
    });
    const { page } = await openPage('index.html', { context });
    await framesShown(page, 1);
    const session = await page.context().newCDPSession(page);
    const before = await page.evaluate(() => document.getElementById('krivon').getBoundingClientRect().width);
    await session.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 3,
                                                               mobile: false });
    await page.waitForFunction(() => devicePixelRatio === 3, null, { timeout: 10000 });
    await page.evaluate(() => {
      for (const list of window.krivonDensityQueries) if (!list.matches) list.dispatchEvent(new Event('change'));
    });
    const s = await page.evaluate(() => ({ width: document.getElementById('krivon').getBoundingClientRect().width,
                                           space: document.getElementById('picture').getBoundingClientRect().toJSON() }));
    const expected = ruleFor(s.space, 3).w / 3;
    check('a new device pixel ratio without a resize fits the picture again',
          Math.abs(s.width - expected) < 0.1 && Math.abs(before - expected) >= 1, `${before} then ${s.width}, not ${expected}`);
    await page.context().close();
  }

  // The sentence on the curve, after the readout, for screen readers: from the start view's
  // samples, as the desktop build computes it; it leaves the page with the readout after Esc.
  const axTexts = async (page) => {
    const cdp = await page.context().newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    await cdp.detach();
    return nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role?.value, name: String(n.name?.value || ''),
                                                          live: (n.properties || []).find((p) => p.name === 'live')?.value?.value }));
  };
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.waitForFunction(() => document.getElementById('curve').textContent !== '', null, { timeout: 5000 })
      .catch(() => {});
    const curve = await page.evaluate(() => {
      const c = document.getElementById('curve');
      return { text: c.textContent, live: c.getAttribute('aria-live'), after: c.previousElementSibling?.id };
    });
    const expected = readFileSync(join(framesDir, 'initial_curve.txt'), 'utf8');
    check('after the readout a sentence on the start view\'s curve', curve.text === expected && curve.live === 'polite' &&
          curve.after === 'readout', `${JSON.stringify(curve)} instead of ${expected}`);
    let tree = await axTexts(page);
    check('screen readers reach the readout and the sentence',
          tree.some((n) => n.name.includes(readFileSync(join(framesDir, 'initial.txt'), 'utf8'))) &&
          tree.some((n) => n.name === expected), JSON.stringify(tree));
    await page.keyboard.press('Escape');
    await programEnded(page);
    tree = await axTexts(page);
    const left = tree.filter((n) => n.name.startsWith('x -5 to 5') || n.name.startsWith('The curve') ||
                                    n.name.startsWith('Graph of f(x)'));
    check('after Esc neither the readout, the sentence nor the picture is in the accessibility tree', left.length === 0,
          JSON.stringify(left));
    await page.click('#again');
    await page.waitForFunction(() => window.krivonExitStatus === undefined && window.krivonFramesShown >= 1, null,
                               { timeout: 30000 });
    tree = await axTexts(page);
    check('"Start again" gives them back', tree.some((n) => n.name.startsWith('x -5 to 5')), JSON.stringify(tree));
    await page.context().close();
  }

  // A refused address is said in a status, which screen readers announce; a malformed percent
  // escape is refused as any other address is (decodeURIComponent would throw on it).
  for (const [address, reason] of [['#x=%', "'%' is not a percent escape"],
                                   ['#x=%E0%A4%A', "'%A' is not a percent escape"],
                                   ['#x=%ZZ', "'%ZZ' is not a percent escape"],
                                   ['#x=1%:2', "'%:2' is not a percent escape"]]) {
    const { page } = await openPage('index.html' + address);
    await framesShown(page, 1);
    const diff = compare(await canvasFrame(page), 'golden.bin');
    const notice = await page.evaluate(() => document.getElementById('notice').textContent);
    const status = (await axTexts(page)).find((n) => n.role === 'status');
    check(`the address ${address} starts at -5 to 5 and says why in a status`, diff === '' && notice.includes(reason) &&
          status && status.live === 'polite' && (await page.evaluate(() => location.hash)) === '#x=-5:5',
          `${notice} ${JSON.stringify(status)} ${diff}`);
    await page.context().close();
  }

  // A pointerdown of a pointer that is not down (made by a script) is no error.
  {
    const before = pageErrors.length;
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.evaluate(() => document.getElementById('picture').dispatchEvent(
      new PointerEvent('pointerdown', { pointerId: 77, pointerType: 'mouse', button: 0, bubbles: true, cancelable: true })));
    await page.waitForTimeout(100);
    check('a pointerdown of a pointer that is not down raises no error', pageErrors.length === before,
          pageErrors.slice(before).join(' | '));
    await page.context().close();
  }

  // "Copy link" and `c` put the page's address with its view on the clipboard and say so.
  for (const how of ['the Copy link button', 'c']) {
    const context = await browser.newContext({ ...laptop, permissions: ['clipboard-read', 'clipboard-write'] });
    const { page } = await openPage('index.html', { context });
    await framesShown(page, 1);
    await page.keyboard.press('+');
    await framesShown(page, 2);
    if (how === 'c') await page.keyboard.press('c');
    else await page.getByRole('button', { name: 'Copy link', exact: true }).click();
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '', null, { timeout: 5000 })
      .catch(() => {});
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const notice = await page.evaluate(() => document.getElementById('notice').textContent);
    check(`${how} copies the address with its view`, copied === `${base}index.html#x=-3:3` && notice.includes(copied),
          `${copied} / ${notice}`);
    await context.close();
  }

  // "Save with rulers" downloads the picture for a report: the frame at twice its size, exactly,
  // with the rulers beside (188 pixels) and under it (32) and the band's readout below, in the
  // palette's colours.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.keyboard.press('+');
    await framesShown(page, 2);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }),
                                          page.getByRole('button', { name: 'Save with rulers', exact: true }).click()]);
    const name = download.suggestedFilename();
    const bytes = readFileSync(await download.path());
    const { width, height, data } = await decodedPng(page, bytes);
    const indices = paletteFrame(data);
    // The frame's pixels: every second pixel of every second row from (188, 0), the y ruler's room.
    const left = 188, frame = new Int16Array(640 * 480);
    for (let y = 0; y < 480; y++) for (let x = 0; x < 640; x++) frame[y * 640 + x] = indices[(2 * y) * width + left + 2 * x];
    const diff = compare(frame, 'plus.bin');
    let doubled = true;
    for (let y = 0; y < 960 && doubled; y += 7) {
      for (let x = 0; x < 1280; x += 3) {
        if (indices[y * width + left + x] !== frame[Math.floor(y / 2) * 640 + Math.floor(x / 2)]) { doubled = false; break; }
      }
    }
    const lit = (x0, y0, x1, y1) => {
      let n = 0;
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) n += indices[y * width + x] > 0 ? 1 : 0;
      return n;
    };
    const beside = lit(0, 0, left, 960), under = lit(left, 960, width, 992), band = lit(0, 992, width, height);
    const outside = indices.filter((i) => i < 0).length;
    check(`"Save with rulers" downloads the frame at 2x with rulers around it as ${name}`,
          /^krivon-\d{8}-\d{6}-rulers\.png$/.test(name) && width === 1468 && height > 1000 && height < 1100 && diff === '' && doubled &&
          beside > 100 && under > 100 && band > 100 && outside === 0,
          JSON.stringify({ width, height, beside, under, band, outside, diff }));
    const texts = pngTexts(bytes);
    check('with the view in its text', texts.Description === readFileSync(join(framesDir, 'plus.txt'), 'utf8'),
          JSON.stringify(texts));
    await page.context().close();
  }

  // The rulers stand around the picture on the page: ticks and labels in the ruler's colour left of
  // it and under it, nothing over it; a pointer's move repaints them, never the frame.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    const state = await page.evaluate(() => {
      const r = document.getElementById('rulers'), c = document.getElementById('krivon');
      const rb = r.getBoundingClientRect(), cb = c.getBoundingClientRect();
      const ratio = r.width / rb.width;
      const data = r.getContext('2d').getImageData(0, 0, r.width, r.height).data;
      let beside = 0, under = 0, over = 0;
      const px = (cb.left - rb.left) * ratio, py = (cb.top - rb.top) * ratio;
      const pw = cb.width * ratio, ph = cb.height * ratio;
      for (let y = 0; y < r.height; y++) {
        for (let x = 0; x < r.width; x++) {
          const lit = data[4 * (y * r.width + x)] > 0;
          if (!lit) continue;
          if (x < px - 1 && y >= py - 8 * ratio && y < py + ph + 8 * ratio) beside++;
          else if (y >= py + ph && x >= px - 80 && x < px + pw + 80) under++;
          else if (x >= px + 1 && x < px + pw - 1 && y >= py + 1 && y < py + ph - 1) over++;
        }
      }
      return { shown: r.checkVisibility(), hidden: r.getAttribute('aria-hidden'), beside, under, over };
    });
    check('the rulers stand beside and under the picture, not over it', state.shown && state.hidden === 'true' &&
          state.beside > 50 && state.under > 50 && state.over === 0, JSON.stringify(state));
    await page.context().close();
  }

  // Once loaded, the page starts with the server stopped: its service worker keeps every file.
  {
    const context = await browser.newContext();
    const { page } = await openPage('index.html', { context });
    await framesShown(page, 1);
    await page.evaluate(() => navigator.serviceWorker.ready);
    stopServer();
    const diff = await openPage('', { context })
      .then(async ({ page: offline }) => { await framesShown(offline, 1); return compare(await canvasFrame(offline), 'golden.bin'); })
      .catch((error) => String(error));
    check('with the server stopped the page still starts, with the initial frame', diff === '', diff);
    await context.close();
  }

  check('no address the pages asked for was missing', notFound.length === 0, notFound.join(' '));
  check('no page raised an error', pageErrors.length === 0, pageErrors.join(' | '));
} catch (error) {
  check('the browser test ran to its end', false, String(error));
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

// Krivon's page in a real browser: Debian's chromium driven by playwright-core, the page served on
// 127.0.0.1 by a server this test starts and stops. The canvas is read back and compared pixel for
// pixel with the frames the desktop renderer draws.
//   node web_test.mjs WEB_BUILD_DIR FRAMES_DIR
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { join, extname, delimiter } from 'node:path';

const [webDir, framesDir] = process.argv.slice(2);
// The palette and the title, as the desktop build has them.
const { palette, title } = JSON.parse(readFileSync(join(framesDir, 'page_facts.json'), 'utf8'));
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

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
// The built files, and no_canvas.html: the page with its canvas taken out.
const server = createServer((request, response) => {
  const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
  if (name === 'no_canvas.html') {
    const page = readFileSync(join(webDir, 'index.html'), 'utf8').replace(/<canvas[^>]*><\/canvas>/, '');
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(page);
    return;
  }
  const file = join(webDir, name);
  if (!/^[\w.-]+$/.test(name) || !existsSync(file)) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

// The canvas as palette indices; -1 for a colour outside the palette.
async function canvasFrame(page) {
  const rgba = await page.evaluate(() => {
    const c = document.getElementById('krivon');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  const frame = new Int16Array(rgba.length / 4);
  for (let i = 0; i < frame.length; i++) {
    frame[i] = palette.indexOf(rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2]);
  }
  return frame;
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

const notFound = [];  // every address any page asked for and did not get

async function openPage(path = 'index.html') {
  const page = await browser.newPage();
  const console_ = [];
  page.on('console', (m) => console_.push(m.text()));
  page.on('response', (r) => { if (r.status() === 404) notFound.push(r.url()); });
  const start = Date.now();
  await page.goto(base + path);
  return { page, console_, start };
}

async function framesShown(page, count) {
  await page.waitForFunction((n) => (window.krivonFramesShown || 0) >= n, count, { timeout: 30000 });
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
    const favicon = await page.evaluate(() => document.getElementById('favicon')?.href || '');
    check('the favicon is our icon, drawn in the page', favicon.startsWith('data:image/png;base64,'),
          favicon.slice(0, 40));
    const style = await page.evaluate(() => getComputedStyle(document.getElementById('krivon')).imageRendering);
    check('the canvas is scaled with crisp pixels', style === 'pixelated', style);
    const bytes = ['index.html', 'krivon.js', 'krivon.wasm'].reduce((s, f) => s + statSync(join(webDir, f)).size, 0);
    console.log(`page: ${bytes} bytes to download, ${toFirstFrame} ms from load to the first frame`);
    await page.close();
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
    await page.close();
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
    for (const key of ['+', '-', 'ArrowLeft', 'ArrowRight', 'a', 'Space']) {
      const before = await press(key);
      await framesShown(page, before + 1);
      const cancelled = await page.evaluate(() => window.krivonLastCancelled);
      check(`${key} is the program's: cancelled and drawn`, cancelled === true, String(cancelled));
    }
    await press('Escape');
    await page.waitForFunction(() => window.krivonExitStatus !== undefined, null, { timeout: 30000 });
    for (const key of ['+', 'Space', 'ArrowLeft']) {
      await press(key);
      const cancelled = await page.evaluate(() => window.krivonLastCancelled);
      check(`after ESC ${key} is the browser's again`, cancelled === false, String(cancelled));
    }
    await page.close();
  }

  // The wheel over the picture: a notch away is +, towards -; 30 notches at once zoom at most twice.
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.mouse.move(320, 240);
    await page.mouse.wheel(0, -100);
    await framesShown(page, 2);
    let diff = compare(await canvasFrame(page), 'plus.bin');
    check('a wheel notch away zooms in as + does', diff === '', diff);
    await page.mouse.wheel(0, 100);
    await framesShown(page, 3);
    diff = compare(await canvasFrame(page), 'plus_minus.bin');
    check('a wheel notch towards the user zooms out as - does', diff === '', diff);
    await page.close();
  }
  {
    const { page } = await openPage();
    await framesShown(page, 1);
    await page.evaluate(() => {
      const picture = document.getElementById('picture');
      for (let i = 0; i < 30; i++) {
        picture.dispatchEvent(new WheelEvent('wheel', { deltaY: -100, bubbles: true, cancelable: true }));
      }
    });
    await framesShown(page, 2);
    await page.waitForTimeout(500);
    const frames = await page.evaluate(() => window.krivonFramesShown);
    const shown = await canvasFrame(page);
    const ok = compare(shown, 'plus.bin') === '' || compare(shown, 'plus_plus.bin') === '';
    check('30 wheel notches at once zoom at most twice', frames <= 3 && ok, `frames ${frames}`);
    await page.close();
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
      const pixels = await page.evaluate(async (b64) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + b64;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = image.width;
        c.height = image.height;
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        return Array.from(g.getImageData(0, 0, c.width, c.height).data);
      }, bytes.toString('base64'));
      const frame = new Int16Array(pixels.length / 4);
      for (let i = 0; i < frame.length; i++) {
        frame[i] = palette.indexOf(pixels[4 * i] << 16 | pixels[4 * i + 1] << 8 | pixels[4 * i + 2]);
      }
      const diff = compare(frame, 'plus.bin');
      check(`${how} downloads the frame as ${name}`, /^krivon-\d{8}-\d{6}\.png$/.test(name) && diff === '', diff);
    }
    const frames = await page.evaluate(() => window.krivonFramesShown);
    check('saving drew no frame of its own', frames === 2, String(frames));
    await page.close();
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
    await page.close();
  }

  // ESC: the canvas gives way to the text screen with the closing text, also on the console.
  {
    const { page, console_ } = await openPage();
    await framesShown(page, 1);
    await page.keyboard.press('Shift');  // a modifier alone is no key
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.krivonExitStatus !== undefined, null, { timeout: 30000 });
    const state = await page.evaluate(() => ({
      status: window.krivonExitStatus,
      frames: window.krivonFramesShown,
      text: document.getElementById('text').textContent,
      textShown: !document.getElementById('text').hidden,
      canvasShown: !document.getElementById('krivon').hidden,
    }));
    check('ESC ends with status 0 after one frame', state.status === 0 && state.frames === 1, JSON.stringify(state));
    check('the page then shows exactly the closing text', state.text === closingText && state.textShown &&
          !state.canvasShown, JSON.stringify(state.text));
    check('the closing text reaches the browser console', console_.join('\n').includes(closingText.trim()),
          JSON.stringify(console_));
    await page.close();
  }

  // Without a canvas there is no graphics: the page says so.
  {
    const { page } = await openPage('no_canvas.html');
    await page.waitForFunction(() => window.krivonExitStatus !== undefined, null, { timeout: 30000 });
    const state = await page.evaluate(() => ({ status: window.krivonExitStatus,
                                                text: document.getElementById('text').textContent }));
    check('no canvas: "gr. error" and status 1', state.status === 1 && state.text === 'gr. error\n',
          JSON.stringify(state));
    await page.close();
  }
  check('no address the pages asked for was missing', notFound.length === 0, notFound.join(' '));
} catch (error) {
  check('the browser test ran to its end', false, String(error));
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

// Grafelio's web page in Debian's headless chromium, driven as a user would:
// real key presses and clicks on the canvas through the window test's tour
// (tests/window/tour_data/tour.script), "F1 Exit", "Ricomincia", and a fresh
// run with a long trace (again.script). At every shot the canvas must come
// to show the headless shot of the same script exactly (a text screen
// stretched to 480 lines, plus the text cursor), and an element screenshot
// at scale 2 the shot doubled. Also checked: no JavaScript error, every
// function key's default prevented, F12's download, the page's main-thread
// time while idle at the main menu (< 2% over 5 s) and its animation frames
// during the long trace (>= 30 a second): resource checks with wide margins.
// Timings are printed, never asserted. With GRAFELIO_WEB_PICTURE set, the
// whole page at the graph of SIN(X)*LN(X) is saved there (the README's
// picture).
//   node tour_test.js SITE TOUR REFS AGAIN AGAIN_REFS WORK
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {readPng} = require('./png.js');

const [site, tourScript, tourRefs, againScript, againRefs, work] = process.argv.slice(2);
const chromium = process.env.GRAFELIO_CHROMIUM || '/usr/bin/chromium';
const kScreenTimeoutMs = 15000;
const kLongTraceTimeoutMs = 120000;
const kIdleSeconds = 5;
const kIdleLimit = 0.02;
const kFramesPerSecond = 30;
// Navigation to the title: about 0.1 s on two cores; the bound is wide.
const kTitleLimitMs = 1000;
// The worker's exact form of a decimal (web/exact_form_work.cpp): 64-digit
// values of 2-sqrt(3), 5*pi/4 and e^(3/2), worked out in bc (scale=70),
// and of the root of x = cos x, which has none.
const kExactForms = [
  ['0.2679491924311227064725536584941276330571947461896193719441930205', '2-sqrt(3)\n2-√3\n'],
  ['3.926990816987241548078304229099378605246461749218882276218680740', '5*pi/4\n5π/4\n'],
  ['4.481689070338064822602055460119275819005749868369667056772650083', 'exp(3/2)\ne^(3/2)\n'],
  ['0.7390851332151606416553120876738734040134117589007574649656806358', ''],
];
const kKeyNames = {
  enter: 'Enter', esc: 'Escape', backspace: 'Backspace', tab: 'Tab', up: 'ArrowUp',
  down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home', end: 'End',
  pgup: 'PageUp', pgdn: 'PageDown', ins: 'Insert', del: 'Delete',
};

let failures = 0;
const pass = (what) => console.log(`ok: ${what}`);
const fail = (what) => { console.log(`FAIL: ${what}`); ++failures; };
class Abort extends Error {}
const abort = (what) => { fail(what); throw new Abort(what); };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The static site on a free loopback port.
function serve(folder) {
  const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                 '.wasm': 'application/wasm'};
  const server = http.createServer((request, response) => {
    const name = request.url.split('?')[0] === '/' ? 'index.html' : request.url.split('?')[0];
    const file = path.join(folder, path.normalize(name));
    fs.readFile(file, (error, data) => {
      if (error || !file.startsWith(folder)) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The canvas as it must look for a shot: 640x480, a 640x400 text screen
// stretched by nearest neighbour (canvas row y shows row floor((y + 0.5) *
// 400 / 480)).
function wantedCanvas(shotFile) {
  const shot = readPng(fs.readFileSync(shotFile));
  const rgba = new Uint8Array(640 * 480 * 4);
  for (let y = 0; y < 480; ++y) {
    const from = Math.floor(((2 * y + 1) * shot.height) / 960);
    rgba.set(shot.rgba.subarray(from * 640 * 4, (from + 1) * 640 * 4), y * 640 * 4);
  }
  return {rgba, text: shot.height === 400, png: shot};
}

// Where the differing pixels (x, canvas row y) lie; a text screen may
// differ only by the cursor: within one 8x16 cell, in its two bottom lines
// of the 400-line screen.
function onlyTheCursor(points) {
  if (points.length === 0) return true;
  const rows = points.map(([, y]) => Math.floor(((2 * y + 1) * 400) / 960));
  const cellX = new Set(points.map(([x]) => Math.floor(x / 8)));
  const cellY = new Set(rows.map((r) => Math.floor(r / 16)));
  return cellX.size === 1 && cellY.size === 1 && rows.every((r) => r % 16 >= 14);
}

// Installed in the page before its own scripts: the function keys' default
// prevention as the page leaves it, and the canvas comparison.
function pageHelpers() {
  window.grafelioTest = {
    functionKeys: [],
    want: null,
    text: false,
    lastKeyAt: 0,
    lastPressAt: 0,
    compare() {
      const canvas = document.getElementById('screen');
      const got = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
      const points = [];
      for (let i = 0; i < got.length; i += 4) {
        if (got[i] !== this.want[i] || got[i + 1] !== this.want[i + 1] || got[i + 2] !== this.want[i + 2]) {
          points.push([(i / 4) % 640, Math.floor(i / 4 / 640)]);
          if (points.length > 64) break;
        }
      }
      return points;
    },
  };
  // The last few pictures put on the canvas, with the moment of each, so a
  // timing can find when a screen was first shown.
  window.grafelioTest.puts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(data, ...rest) {
    put.call(this, data, ...rest);
    const puts = window.grafelioTest.puts;
    puts.push({at: performance.now(), rgba: new Uint8ClampedArray(data.data)});
    if (puts.length > 8) puts.shift();
  };
  // The moment the picture now wanted was first put on the canvas after
  // since, or -1; the rows from 400 down, where a text screen's cursor may
  // blink, are not compared.
  window.grafelioTest.shownAt = function(since) {
    for (const p of this.puts) {
      if (p.at < since) continue;
      let same = true;
      for (let i = 0; i < 400 * 640 * 4 && same; i += 4)
        same = p.rgba[i] === this.want[i] && p.rgba[i + 1] === this.want[i + 1] && p.rgba[i + 2] === this.want[i + 2];
      if (same) return p.at;
    }
    return -1;
  };
  window.addEventListener('mousedown', () => {
    window.grafelioTest.lastPressAt = performance.now();
  }, true);
  window.addEventListener('keydown', (event) => {
    window.grafelioTest.lastKeyAt = performance.now();
    if (/^F[0-9]+$/.test(event.key)) {
      setTimeout(() => window.grafelioTest.functionKeys.push([event.key, event.defaultPrevented]));
    }
  }, true);
}

async function main() {
  fs.mkdirSync(work, {recursive: true});
  const server = await serve(path.resolve(site));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--force-color-profile=srgb', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    await tour(browser, `http://127.0.0.1:${server.address().port}/`);
  } finally {
    await browser.close();
    server.close();
  }
}

async function tour(browser, address) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
  });
  await page.setViewport({width: 1400, height: 1050, deviceScaleFactor: 1});
  await page.evaluateOnNewDocument(pageHelpers);
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads, {recursive: true});
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');

  const loadStart = Date.now();
  await page.goto(address);
  const canvas = await page.$('#screen');
  const box = await canvas.boundingBox();
  const scale = box.width / 640;
  if (scale === 2 && box.height === 960) pass('the canvas is shown at scale 2 in a 1400x1050 page');
  else fail(`the canvas is ${box.width}x${box.height}, not 640x480 at scale 2`);

  let shotsSeen = 0;
  let matchedAt = 0;
  const checkShot = async (folder, name, timeoutMs = kScreenTimeoutMs) => {
    const want = wantedCanvas(path.join(folder, `${name}.png`));
    await page.evaluate((data, text) => {
      window.grafelioTest.want = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      window.grafelioTest.text = text;
    }, Buffer.from(want.rgba).toString('base64'), want.text);
    const deadline = Date.now() + timeoutMs;
    let points = [];
    for (;;) {
      points = await page.evaluate(() => window.grafelioTest.compare());
      if (points.length === 0 || (want.text && onlyTheCursor(points))) break;
      if (Date.now() > deadline) {
        await canvas.screenshot({path: path.join(work, `${name}-PAGE.png`)});
        abort(`${name}: the canvas does not show the headless shot after ${timeoutMs} ms ` +
              `(${points.length > 64 ? 'over 64' : points.length} pixels differ, the first at ` +
              `${points[0]}; see ${name}-PAGE.png)`);
      }
      await sleep(20);
    }
    matchedAt = Date.now();
    // The page as a person sees it: every canvas pixel a 2x2 square.
    const seen = readPng(await canvas.screenshot({type: 'png'}));
    const differ = [];
    for (let y = 0; y < 960 && differ.length <= 64; ++y) {
      for (let x = 0; x < 1280; ++x) {
        const i = (y * 1280 + x) * 4, j = ((y >> 1) * 640 + (x >> 1)) * 4;
        if (seen.rgba[i] !== want.rgba[j] || seen.rgba[i + 1] !== want.rgba[j + 1] ||
            seen.rgba[i + 2] !== want.rgba[j + 2]) {
          differ.push([x >> 1, y >> 1]);
          if (differ.length > 64) break;
        }
      }
    }
    if (seen.width !== 1280 || seen.height !== 960) {
      fail(`${name}: the element screenshot is ${seen.width}x${seen.height}`);
    } else if (differ.length > 0 && !(want.text && onlyTheCursor(differ))) {
      fs.writeFileSync(path.join(work, `${name}-SCREENSHOT.png`), await canvas.screenshot({type: 'png'}));
      fail(`${name}: the element screenshot differs from the shot doubled at ${differ[0]}`);
    } else {
      ++shotsSeen;
    }
  };

  const clickScreen = async (x, y) => {
    await page.mouse.click(box.x + ((2 * x + 1) * scale) / 2, box.y + ((2 * y + 1) * scale) / 2);
  };

  const idleCheck = async (where) => {
    const taskTime = async () =>
      (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await taskTime();
    const start = Date.now();
    await sleep(kIdleSeconds * 1000);
    const share = (await taskTime() - before) / ((Date.now() - start) / 1000);
    console.log(`idle main-thread task time at ${where}: ${(share * 100).toFixed(2)}%`);
    if (share >= kIdleLimit) fail(`idle at ${where} the page is busy ${(share * 100).toFixed(2)}% of the time`);
    else pass(`idle at ${where} the page's main thread works under ${kIdleLimit * 100}% of the time`);
  };

  let frames = null;
  const replay = async (script, folder, firstShot) => {
    const lines = fs.readFileSync(script, 'utf8').split('\n');
    for (const line of lines) {
      const blank = line.indexOf(' ');
      const command = blank < 0 ? line : line.slice(0, blank);
      const argument = blank < 0 ? '' : line.slice(blank + 1);
      if (command === 'shot') {
        const long = argument === 'long-graph' || argument === 'long-graph-again';
        await checkShot(folder, argument, long ? kLongTraceTimeoutMs : kScreenTimeoutMs);
        if (argument === firstShot && firstShot === "title") await titleCheck();
        if (argument === 'again-graph' && process.env.GRAFELIO_WEB_PICTURE) {
          await page.screenshot({path: process.env.GRAFELIO_WEB_PICTURE});
        }
        if (argument === 'again-graph') {
          const plotted = await page.evaluate(() => window.grafelioTest.lastKeyAt);
          const shown = await page.evaluate(() => Module.grafelio.presentedAt);
          console.log(`the key to the graph of SIN(X)*LN(X) in the base view: ${(shown - plotted).toFixed(1)} ms`);
        }
        // The study: the first F8 loads the worker, the click on F8 Studio
        // finds it loaded (at most: the time until the shot was seen).
        if (argument === 'study-report' || argument === 'study-clicked' || argument === 'long-study') {
          const input = await page.evaluate((key) => key ? window.grafelioTest.lastKeyAt
                                                         : window.grafelioTest.lastPressAt,
                                            argument !== 'study-clicked');
          const seenAt = await page.evaluate((since) => window.grafelioTest.shownAt(since), input);
          const what = {'study-report': 'F8 (the worker loaded first)',
                        'study-clicked': 'a click on F8 Studio (200 ms of it the pressed button)',
                        'long-study': 'F8 on SIN(X)*LN(X) over [-120, 120]'}[argument];
          if (seenAt < 0) fail(`${argument}: the report was not found among the last pictures put`);
          else console.log(`${what} to the study's report: ${(seenAt - input).toFixed(1)} ms`);
        }
        if (argument === 'graph' && !captured) await captureCheck(argument);
        if (argument === 'long-graph') await framesCheck();
      } else if (command === 'key') {
        const name = kKeyNames[argument.toLowerCase()] || (/^f([1-9]|10)$/i.test(argument) ? argument.toUpperCase() : null);
        if (!name) abort(`the test cannot press '${argument}'`);
        await page.keyboard.press(name);
      } else if (command === 'type') {
        await page.keyboard.type(argument, {delay: 20});
      } else if (command === 'click') {
        const [x, y] = argument.split(' ').map(Number);
        await clickScreen(x, y);
      } else if (command === '#@') {
        if (argument.startsWith('idle ')) await idleCheck(argument.slice(5));
        if (argument === 'frames') {
          await page.evaluate(() => {
            const counter = {count: 0, start: performance.now(), longest: 0, last: performance.now()};
            window.grafelioTest.frames = counter;
            const tick = (at) => {
              counter.count += 1;
              counter.longest = Math.max(counter.longest, at - counter.last);
              counter.last = at;
              if (!counter.stop) requestAnimationFrame(tick);
            };
            requestAnimationFrame(tick);
          });
          frames = Date.now();
        }
      } else if (command !== '' && !command.startsWith('#')) {
        abort(`the test cannot replay '${line}'`);
      }
    }
  };

  // From navigation to the title drawn: the moment of its first picture on
  // the page's own clock, which starts at the navigation. The worker is not
  // fetched before the first F8.
  const titleCheck = async () => {
    const timing = await page.evaluate(() => {
      const at = window.grafelioTest.shownAt(0);
      const entries = performance.getEntriesByType('resource').map((e) => ({
        name: e.name.split('/').pop(), start: e.startTime, end: e.responseEnd}));
      return {at, entries};
    });
    const files = timing.entries.map((e) => `${e.name} ${e.start.toFixed(0)}-${e.end.toFixed(0)} ms`);
    console.log(`fetched before the title: ${files.join(', ')}`);
    if (timing.at < 0) return fail('the title was not found among the pictures put on the canvas');
    console.log(`navigation to the title drawn: ${timing.at.toFixed(1)} ms ` +
                `(the test saw it ${matchedAt - loadStart} ms after asking for the page)`);
    if (timing.at <= kTitleLimitMs) pass(`the title is drawn within ${kTitleLimitMs} ms of the navigation`);
    else fail(`the title is drawn ${timing.at.toFixed(1)} ms after the navigation, over ${kTitleLimitMs} ms`);
    if (timing.entries.some((e) => e.name.startsWith('grafelio_study'))) {
      fail('the study\'s worker is fetched before the first F8');
    }
  };

  let captured = false;
  const captureCheck = async (name) => {
    captured = true;
    await page.keyboard.press('F12');
    const deadline = Date.now() + kScreenTimeoutMs;
    let file = null;
    while (!file && Date.now() < deadline) {
      file = fs.readdirSync(downloads).find((f) => /^grafelio-\d{8}-\d{6}\.png$/.test(f));
      if (!file) await sleep(50);
    }
    if (!file) return fail(`${name}: F12 offered no grafelio-YYYYMMDD-HHMMSS.png download`);
    await sleep(200);
    const got = readPng(fs.readFileSync(path.join(downloads, file)));
    const want = readPng(fs.readFileSync(path.join(tourRefs, `${name}.png`)));
    const same = got.width === want.width && got.height === want.height &&
        got.rgba.every((v, i) => v === want.rgba[i]);
    if (same) pass(`${name}: F12 downloads ${file} with the shot's ${got.width}x${got.height} pixels`);
    else fail(`${name}: the downloaded ${file} (${got.width}x${got.height}) differs from the shot`);
  };

  const framesCheck = async () => {
    const counter = await page.evaluate(() => {
      const c = window.grafelioTest.frames;
      c.stop = true;
      return {count: c.count, seconds: (c.last - c.start) / 1000, longest: c.longest};
    });
    const rate = counter.count / counter.seconds;
    console.log(`the long trace took ${counter.seconds.toFixed(2)} s in the page: ` +
                `${counter.count} animation frames, ${rate.toFixed(1)} a second, the longest gap ` +
                `${counter.longest.toFixed(0)} ms`);
    if (rate >= kFramesPerSecond) pass(`during the long trace the page answers ${rate.toFixed(0)} animation frames a second`);
    else fail(`during the long trace the page answers only ${rate.toFixed(1)} animation frames a second`);
  };

  await replay(tourScript, tourRefs, 'title');
  // "F1 Exit": the page says so over the canvas, and offers a fresh run.
  await page.waitForSelector('#ended:not([hidden])', {timeout: kScreenTimeoutMs})
      .catch(() => abort('after F1 Exit the page does not say that Grafelio has ended'));
  const ended = await page.evaluate(() => [document.querySelector('#ended p').textContent,
                                           document.getElementById('restart').textContent]);
  if (ended[0] === 'Grafelio è terminato' && ended[1] === 'Ricomincia') pass('after F1 Exit the page shows "Grafelio è terminato" and "Ricomincia"');
  else fail(`after F1 Exit the page shows ${JSON.stringify(ended)}`);
  await page.click('#restart');
  await replay(againScript, againRefs, 'again-title');
  // The browser's own function keys (F5 reload, F11 full screen...) do not
  // fire: the menu drops F9..F11, F5's parameter box closes on Esc, and the
  // page is still the same (F8, the study, is in the tour).
  for (const key of ['F9', 'F10', 'F11', 'F5', 'Escape']) await page.keyboard.press(key);
  await checkShot(againRefs, 'long-graph');
  pass(`the canvas showed all ${shotsSeen} shots, in the canvas and in element screenshots`);

  await exactFormCheck(page);

  const keys = await page.evaluate(() => window.grafelioTest.functionKeys);
  const allowed = keys.filter(([, prevented]) => !prevented);
  if (keys.length > 0 && allowed.length === 0) pass(`all ${keys.length} function key events had their default prevented`);
  else fail(`function keys whose default was not prevented: ${JSON.stringify(allowed)} of ${keys.length}`);
  if (errors.length === 0) pass('no JavaScript error or unhandled rejection during the tour');
  else errors.forEach((e) => fail(e));
}

// The exact forms in a worker of the page's own (grafelio_study.js), each
// decimal a message: PARI, CLN and GiNaC answer inside the worker.
async function exactFormCheck(page) {
  if (!fs.existsSync(path.join(site, 'grafelio_study.js'))) return;
  const answers = await page.evaluate((decimals, timeoutMs) => new Promise((resolve) => {
    const worker = new Worker('grafelio_study.js');
    const got = [];
    let output = '';
    const timer = setTimeout(() => { worker.terminate(); resolve(got); }, timeoutMs);
    const next = () => {
      if (got.length === decimals.length) {
        clearTimeout(timer);
        worker.terminate();
        resolve(got);
        return;
      }
      output = '';
      worker.postMessage({name: 'exact-form-of-decimal', input: decimals[got.length]});
    };
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.kind === 'loaded') next();
      else if (message.kind === 'part') output += message.text;
      else if (message.kind === 'done') { got.push(message.ok ? output : null); next(); }
    };
    worker.onerror = (error) => { clearTimeout(timer); got.push(`error: ${error.message}`); resolve(got); };
  }), kExactForms.map(([decimal]) => decimal), kScreenTimeoutMs);
  kExactForms.forEach(([decimal, wanted], i) => {
    const shown = JSON.stringify(answers[i]);
    if (answers[i] === wanted) pass(`the worker's exact form of ${decimal.slice(0, 12)}...: ${shown}`);
    else fail(`the worker's exact form of ${decimal.slice(0, 12)}... is ${shown}, not ${JSON.stringify(wanted)}`);
  });
}

main().then(() => {
  console.log(failures === 0 ? 'all web checks passed' : `${failures} web checks failed`);
  process.exit(failures === 0 ? 0 : 1);
}, (error) => {
  if (!(error instanceof Abort)) console.log(`FAIL: ${error.stack || error}`);
  console.log('the web test stops here');
  process.exit(1);
});

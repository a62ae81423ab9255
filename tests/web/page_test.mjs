// The browser build in a real headless Chromium: the page loads, easy level 1's
// solution wins, the win is still stored after a reload (IndexedDB), a
// screenshot of the level is not blank, the page meets a desktop game in a
// quick match through the room service's WebSocket listener, and a player's
// inputs reach the game: two fingers on two on-screen controls at once, the
// keyboard, a gamepad, the mouse, the back key and "quit", in a resized window
// that keeps the 16:9 letterbox.
//   node tests/web/page_test.mjs [SCREENSHOT.png]   (the letterbox's beside it: *-letterbox.png)
// Needs build/web/site (scripts/build-web), the desktop build (build/default: the
// game and emberfrost-server) and Chromium on PATH (or EF_CHROMIUM).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const shotPath = process.argv[2] || join(root, 'build', 'web', 'page_test.png');
// The progress store as the main menu leaves it (as the headless solution tests start).
const menuProgress = { rateOpenMap: 0, itemSkip: 3, saveEasyModeScence: 1, saveNormalModeScence: 100, OpenNormalMode: 0 };
const kEasy01 = 2;  // build index of easy-01: its win stores saveEasyModeScence = 2

function findChromium() {
  if (process.env.EF_CHROMIUM) return process.env.EF_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (set EF_CHROMIUM)');
}

function startServer() {
  const server = spawn('python3', [join(root, 'scripts', 'serve-web'), '0', '--no-room-service'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`serve-web ended with ${code}`)));
    server.stdout.once('data', (d) => resolve({ server, url: d.toString().trim() }));
  });
}

// A desktop process whose output is kept; with `pattern`, resolves its first group once printed.
function startLogged(command, args, pattern) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  const take = (d) => { out += d.toString(); };
  child.stdout.on('data', take);
  child.stderr.on('data', take);
  child.output = () => out;
  child.found = (p, timeoutMs) => new Promise((resolve, reject) => {
    const until = Date.now() + timeoutMs;
    const look = () => {
      const m = out.match(p);
      if (m) return resolve(m[1] ?? m[0]);
      if (Date.now() > until || child.exitCode !== null) return reject(new Error(`${command}: no ${p}\n${out}`));
      setTimeout(look, 100);
    };
    look();
  });
  return pattern ? child.found(pattern, 10000).then((v) => ({ child, value: v })) : Promise.resolve({ child });
}

function check(ok, message) {
  if (!ok) throw new Error(message);
  console.log(`ok: ${message}`);
}

// Loads the page with `query` and waits until the game has ended (and stored its data folder).
async function playUntilExit(page, url, query, timeoutMs) {
  await page.goto(`${url}?${query}`);
  await page.waitForFunction(() => window.emberfrost && window.emberfrost.exitCode !== null, null,
                             { timeout: timeoutMs, polling: 200 });
  return page.evaluate(() => window.emberfrost.exitCode);
}

const readProgress = (page) => page.evaluate(() => JSON.parse(FS.readFile('/data/prefs.json', { encoding: 'utf8' })));

// Distinct colours in a PNG, counted by the page itself on a 2D canvas.
const distinctColours = (page, png) => page.evaluate(async (dataUrl) => {
  const image = new Image();
  image.src = dataUrl;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0);
  const pixels = new Uint32Array(context.getImageData(0, 0, image.width, image.height).data.buffer);
  return new Set(pixels).size;
}, `data:image/png;base64,${png.toString('base64')}`);

// The canvas's place in the window: 16:9, as large as the window allows, centred,
// its drawing buffer as large as its place.
const canvasBox = (page) => page.evaluate(() => {
  const canvas = document.getElementById('canvas');
  const r = canvas.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height, bufferWidth: canvas.width, bufferHeight: canvas.height,
           windowWidth: innerWidth, windowHeight: innerHeight };
});

function isLetterbox(b) {
  const near = (a, c) => Math.abs(a - c) <= 1;
  return Math.abs(b.width / b.height - 16 / 9) < 0.01 && (near(b.width, b.windowWidth) || near(b.height, b.windowHeight)) &&
         near(2 * b.x + b.width, b.windowWidth) && near(2 * b.y + b.height, b.windowHeight) &&
         near(b.bufferWidth, b.width) && near(b.bufferHeight, b.height);
}

// Resizes the window and gives the canvas's box once the game has followed (or after a second).
async function resized(page, width, height) {
  await page.setViewportSize({ width, height });
  let box;
  for (let i = 0; i < 20 && !isLetterbox(box = await canvasBox(page)); ++i) await page.waitForTimeout(50);
  return box;
}

// A point of the game's 1280x720 design in the page.
const onCanvas = (box, x, y) => ({ x: box.x + x * box.width / 1280, y: box.y + y * box.height / 720 });
const kRightControl = [255, 625], kJumpControl = [1185, 625];  // the level's on-screen controls
const kPauseMenuButton = [770, 470], kQuitButton = [510, 490];  // "Menu" of the level's pause, "Quit" of the menu's
const kPadRight = 15, kPadSouth = 0;  // buttons of the standard gamepad layout

// Headless Chromium has no gamepad: the page sees one that the test holds (navigator.getGamepads).
function installTestPad() {
  const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  navigator.getGamepads = () => [pad];
  window.testPad = pad;
}
const holdPadButtons = (page, buttons, down) => page.evaluate(([buttons, down]) => {
  for (const b of buttons) window.testPad.buttons[b] = { pressed: down, touched: down, value: down ? 1 : 0 };
  window.testPad.timestamp++;
}, [buttons, down]);

// Each way holds "right" and "jump" together until the game ends (the script sees the
// character leave the ground and run on onto the step), then lets go.
const holdRightAndJump = {
  'two fingers': async (page, box, touch) => {
    const right = { id: 1, ...onCanvas(box, ...kRightControl) }, jump = { id: 2, ...onCanvas(box, ...kJumpControl) };
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [right] });
    await page.waitForTimeout(200);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [right, jump] });
    return () => touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  },
  keyboard: async (page) => {
    await page.keyboard.down('ArrowRight');
    await page.waitForTimeout(200);
    await page.keyboard.down('ArrowUp');
    return async () => { await page.keyboard.up('ArrowUp'); await page.keyboard.up('ArrowRight'); };
  },
  gamepad: async (page) => {
    await holdPadButtons(page, [kPadRight], true);
    await page.waitForTimeout(200);
    await holdPadButtons(page, [kPadSouth], true);
    return () => holdPadButtons(page, [kPadRight, kPadSouth], false);
  },
};
// The fire character takes the input at x 4.00 on the floor (y -7.40); running alone stops
// at the step's wall (x 5.02), jumping alone stays at x 4.00: only both together climb it.
const runAndJumpScript = '10 press btnSwap\n14 release btnSwap\nuntil fire y >= -7\nuntil fire x >= 6\n1 quit\n';
const kHoldMs = 5000;  // running and jumping climb the step within a second or two

// Resolves once the page has logged a line matching `pattern`.
const logged = (page, pattern, timeoutMs) => new Promise((resolve, reject) => {
  const timer = setTimeout(() => reject(new Error(`the page never logged ${pattern}`)), timeoutMs);
  page.on('console', function look(m) {
    if (!pattern.test(m.text())) return;
    clearTimeout(timer);
    page.off('console', look);
    resolve();
  });
});

async function playerInput(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  await context.addInitScript(installTestPad);
  const page = await context.newPage();
  const touch = await context.newCDPSession(page);
  try {
    check(await playUntilExit(page, url, 'frames=2', 60000) === 0, 'a page with touch and a gamepad starts');
    await page.evaluate((script) => new Promise((resolve) => {
      FS.writeFile('/data/run-and-jump.script', script);
      FS.syncfs(false, resolve);
    }), runAndJumpScript);

    for (const [way, hold] of Object.entries(holdRightAndJump)) {
      await page.goto(`${url}?scene=${kEasy01}&replay=/data/run-and-jump.script`);
      await page.waitForFunction(() => window.emberfrost && window.emberfrost.firstFrameMs !== null, null, { timeout: 60000 });
      let box = await canvasBox(page);
      if (way === 'two fingers') {
        // A resized window keeps the letterbox, and the fingers find the controls in it.
        for (const [width, height] of [[900, 900], [1600, 600]]) {
          box = await resized(page, width, height);
          check(isLetterbox(box), `a ${width}x${height} window keeps the 16:9 letterbox (${JSON.stringify(box)})`);
        }
        await page.screenshot({ path: shotPath.replace(/\.png$/, '-letterbox.png') });
        // Sound and full screen wait for a first tap (a touch counts as the user's once it ends).
        await page.evaluate(() => Module.SDL2.audioContext.suspend());
        const middle = { id: 1, ...onCanvas(box, 640, 300) };
        await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [middle] });
        await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await page.waitForTimeout(300);
        check(await page.evaluate(() => Module.SDL2.audioContext.state) === 'running', 'a tap starts the sound');
        check(await page.evaluate(() => document.fullscreenElement === document.documentElement), 'a tap makes the page full screen');
        box = await canvasBox(page);
      }
      if (way === 'keyboard') {
        // F11 makes the canvas full screen and back, to the letterbox it had. The game asks on
        // the frame after the key goes down; the browser grants it on the key's release.
        const fullscreenId = () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
        const pressF11 = async () => {
          await page.keyboard.down('F11');
          await page.waitForTimeout(100);
          await page.keyboard.up('F11');
        };
        await pressF11();
        await page.waitForFunction(() => document.fullscreenElement, null, { timeout: 5000 }).catch(() => {});
        check(await fullscreenId() === 'canvas', 'F11 makes the canvas full screen');
        await pressF11();
        await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 }).catch(() => {});
        box = await resized(page, 1280, 720);
        check(!await fullscreenId() && isLetterbox(box), 'F11 again leaves full screen for the letterbox');
      }
      const letGo = await hold(page, box, touch);
      await page.waitForFunction(() => window.emberfrost.exitCode !== null, null, { timeout: kHoldMs, polling: 50 })
        .catch(() => {});
      await letGo();
      check(await page.evaluate(() => window.emberfrost.exitCode) === 0, `${way} hold right and jump at once: the character runs and jumps`);
      await page.setViewportSize({ width: 1280, height: 720 });
    }

    // The back key pauses the level; the mouse picks "Menu"; the back key asks to quit; "Quit" ends the game.
    await page.goto(`${url}?scene=${kEasy01}`);
    await page.waitForFunction(() => window.emberfrost && window.emberfrost.firstFrameMs !== null, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    await page.goBack();
    await page.waitForTimeout(300);
    const menu = logged(page, /scene MainMenu \(1\) loaded/, 20000);
    await page.mouse.click(...kPauseMenuButton);  // the window is 1280x720: design pixels
    await menu;
    await page.waitForTimeout(500);
    await page.goBack();
    await page.waitForTimeout(300);
    await page.mouse.click(...kQuitButton);
    await page.waitForFunction(() => window.emberfrost.exitCode !== null, null, { timeout: 10000, polling: 100 });
    check(await page.evaluate(() => window.emberfrost.exitCode) === 0 && page.url().includes(`scene=${kEasy01}`),
          'the back key pauses the level, the mouse opens the menu, the back key and "Quit" end the game in the page');
  } finally {
    await context.close();
  }
}

const { server, url } = await startServer();
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
let failed = false;
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (process.env.EF_WEB_TEST_LOG) console.log(`page: ${m.text()}`); });

  // A first start stores the data folder; the progress is then set as the menu leaves it.
  check(await playUntilExit(page, url, 'frames=2', 60000) === 0, 'the page starts the game and ends it after 2 frames');
  await page.evaluate((progress) => new Promise((resolve) => {
    FS.writeFile('/data/prefs.json', JSON.stringify(progress));
    FS.syncfs(false, resolve);
  }), menuProgress);

  // Easy level 1's solution, at the fixed frame step.
  const started = Date.now();
  await page.goto(`${url}?scene=${kEasy01}&replay=easy-01`);
  await page.waitForFunction(() => window.emberfrost && window.emberfrost.firstFrameMs !== null, null, { timeout: 60000 });
  const firstFrameMs = await page.evaluate(() => window.emberfrost.firstFrameMs);
  console.log(`time to the first frame: ${Math.round(firstFrameMs)} ms after navigation start`);
  await page.waitForTimeout(4000);
  // The game runs a frame per animation frame: their spacing is the level's frame time.
  const frameMs = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (t) => { times.push(t); if (times.length < 121) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }).then((t) => (t[t.length - 1] - t[0]) / (t.length - 1)));
  console.log(`frame time in the level: ${frameMs.toFixed(1)} ms`);
  const shot = await page.screenshot();
  writeFileSync(shotPath, shot);
  const colours = await distinctColours(page, shot);
  check(colours > 50, `the level's screenshot is not blank (${colours} colours, ${shotPath})`);
  await page.waitForFunction(() => window.emberfrost.exitCode !== null, null, { timeout: 180000, polling: 250 });
  console.log(`the solution played in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  check(await page.evaluate(() => window.emberfrost.exitCode) === 0, 'the replay ends the game with 0');
  check((await readProgress(page)).saveEasyModeScence === kEasy01, 'the win is stored');

  // A reload reads the data folder back from IndexedDB.
  check(await playUntilExit(page, url, 'frames=2', 60000) === 0, 'the reloaded page runs');
  check((await readProgress(page)).saveEasyModeScence === kEasy01, 'the win survives a reload');
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join('; ') : ''}`);

  await playerInput(browser, url);

  // Online: a desktop game opens a quick match; the page joins it over WebSocket.
  const work = mkdtempSync(join(tmpdir(), 'ef-web-online-'));
  const bin = join(root, 'build', 'default', 'bin');
  const e2e = join(root, 'tests', 'game', 'online', 'e2e');
  const { child: service, value: wsPort } = await startLogged(
    join(bin, 'emberfrost-server'), ['--port', '0', '--ws-port', '0', '--stats-interval', '0'],
    /serving WebSocket on 127\.0\.0\.1:([0-9]+)/);
  const enetPort = service.output().match(/serving on 127\.0\.0\.1:([0-9]+)/)[1];
  const { child: master } = await startLogged(
    join(bin, 'emberfrost'), ['--headless', '--realtime', '--scene', 'QuickMatch', '--server', `127.0.0.1:${enetPort}`,
                              '--data-dir', join(work, 'master'), '--replay', join(e2e, 'quick-master.script')]);
  try {
    await master.found(/created QuickPlayer, view 1001/, 20000);
    await page.evaluate((script) => new Promise((resolve) => {
      FS.writeFile('/data/quick-guest.script', script);
      FS.syncfs(false, resolve);
    }), readFileSync(join(e2e, 'quick-guest.script'), 'utf8'));
    const code = await playUntilExit(page, url, `scene=QuickMatch&server=127.0.0.1:${wsPort}&replay=/data/quick-guest.script`,
                                     60000);
    check(code === 0, 'the page plays the quick match\'s guest and ends with 0');
    await master.found(/created QuickPlayer, view 2001 of participant 2/, 5000);
    await master.found(/removed QuickPlayer, view 2001/, 10000);
    check(true, 'the desktop game saw the page\'s character come and go');
  } finally {
    master.kill();
    service.kill();
    rmSync(work, { recursive: true, force: true });
  }
} catch (e) {
  console.error(`FAILED: ${e.message}`);
  failed = true;
} finally {
  await browser.close();
  server.kill();
}
process.exit(failed ? 1 : 0);

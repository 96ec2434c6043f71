// A player's journey through the page in Debian's chromium, headless, on a phone's viewport with
// touch: the consent form is accepted, a level started by a tap, steered by held touches (towards the
// coins it sees) and (in tilt mode) by the device's orientation, crashed until the game-over screen,
// whose score goes to the share sheet; the page is reloaded and the coins and record are still there
// and the form does not come back; a second tab is refused; a run is played with a gamepad; the page
// starts again offline. Then a player in one of the two US states with their own consent screen taps
// its links, which open in new tabs. Screenshots go to SHOTS_DIR.
// Usage: node browser-journey.mjs PAGE_DIR SHOTS_DIR, with PUPPETEER_DIR the node_modules that hold
// puppeteer-core; WEB_LANGUAGE (en, fr or ar; en by default) is the browser's language, which the game
// takes as the system's.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { serve } from "../../scripts/serve-web.mjs";
const require = createRequire(process.env.PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");

const [dir, shots] = process.argv.slice(2);
const language = process.env.WEB_LANGUAGE || "en";
fs.mkdirSync(shots, { recursive: true });
const server = await serve(dir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: "new",
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", `--lang=${language}`],
});
const errors = [];
// A phone's viewport with touch, in the browser's language as a phone set to it would report it (the
// flag alone leaves headless Chromium's navigator in English), the page's logged errors collected,
// and a way for the checks to read the game's canvas as the player sees it: readCanvas(left, top,
// width, height) in fractions of its size gives its ImageData.
async function preparePage(page) {
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.on("console", (m) => { if (/\[error\]/.test(m.text())) errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.evaluateOnNewDocument((l) => {
    Object.defineProperty(navigator, "language", { get: () => l });
    Object.defineProperty(navigator, "languages", { get: () => [l] });
  }, language);
  await page.evaluateOnNewDocument(() => {
    window.readCanvas = (left, top, width, height) => {
      const source = Module.canvas, copy = document.createElement("canvas");
      copy.width = source.width;
      copy.height = source.height;
      const context = copy.getContext("2d");
      context.drawImage(source, 0, 0);
      const w = source.width, h = source.height;
      return context.getImageData(Math.floor(left * w), Math.floor(top * h), Math.floor(width * w), Math.floor(height * h));
    };
  });
}
const check = (ok, what) => { if (!ok) throw new Error(what); console.log("ok: " + what); };
// The page's own words are checked in English; the other languages show the same screens.
const checkEnglish = (ok, what) => { if (language === "en") check(ok, what); };

// A player in one of the two US states with their own consent screen (saved by an earlier visit, as a
// fresh browser profile's storage holds it, with consent not asked: "?consent=not-required"): the
// screen opens from the privacy settings, and a tap on each of its links, found by their colour,
// opens that document in a new tab; a tap on the sentence beside them opens nothing.
async function consentLinks() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await preparePage(page);
  await page.goto(url + "manifest.webmanifest");
  await page.evaluate(() => new Promise((resolve, reject) => {
    // IndexedDB as the page's file system keeps it: one entry per path under /saves.
    const open = indexedDB.open("/saves", 21);
    open.onupgradeneeded = () => open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
      const now = new Date();
      store.put({ timestamp: now, mode: 0o40775 }, "/saves/vorlane");
      const prefs = JSON.stringify({ "com.pellumi.isCustomGdprRegion": { int: 1 } });
      store.put({ timestamp: now, mode: 0o100664, contents: new TextEncoder().encode(prefs) }, "/saves/vorlane/prefs.json");
      store.transaction.oncomplete = () => resolve();
      store.transaction.onerror = () => reject(store.transaction.error);
    };
  }));
  const centre = (o) => page.evaluate((p) => Module.ccall("VorlaneCentreOf", "string", ["string"], [p]), o);
  const tapAt = (x, y) => page.touchscreen.tap(x, y);
  const waitFor = async (o) => {
    await page.waitForFunction((p) => window.Module && Module.vorlaneFrames > 0 &&
                                      Module.ccall("VorlaneCentreOf", "string", ["string"], [p]) !== "",
                               { timeout: 30000, polling: 200 }, o);
    await new Promise((r) => setTimeout(r, 1500));
  };
  const tapOn = async (o) => {
    await waitFor(o);
    const [x, y] = (await centre(o)).split(" ").map(Number);
    await tapAt(x, y);
  };
  await page.goto(url + "?consent=not-required");
  await tapOn("Canvas/MainMenu/Panel/PrivacyButton");
  await tapOn("Canvas/PrivacyMenu/Panel/PrivacySettingsButton");
  const description = "Canvas/CustomGdpr/Panel/Description";
  await waitFor(description);
  await page.screenshot({ path: path.join(shots, "11-consent-screen.png") });
  // The pixels of the links' colour (#E54C5D) and of the ink, in the text's box (480 of 1920 units high).
  const [, cy] = (await centre(description)).split(" ").map(Number);
  const half = Math.floor(240 * 844 / 1920);
  const [links, ink] = await page.evaluate((top, bottom) => {
    const box = readCanvas(0, top, 1, bottom - top), w = box.width, data = box.data;
    top = Math.floor(top * Module.canvas.height);
    const near = (i, r, g, b) => Math.abs(data[i] - r) < 24 && Math.abs(data[i + 1] - g) < 24 && Math.abs(data[i + 2] - b) < 24;
    const links = [], ink = [];
    for (let i = 0; i < data.length; i += 4) {
      const point = [(i / 4) % w, top + Math.floor(i / 4 / w)];
      if (near(i, 229, 76, 93)) links.push(point);
      if (near(i, 33, 33, 41)) ink.push(point);
    }
    return [links, ink];
  }, Math.max(0, cy - half) / 844, (cy + half) / 844);
  check(links.length > 20, `the consent screen's links are drawn in their colour (${links.length} pixels)`);
  const opened = [];
  context.on("targetcreated", (target) => opened.push(target));
  const openedUrls = async () => {
    await new Promise((r) => setTimeout(r, 1500));
    return opened.map((t) => t.url());
  };
  // The first letter of the first line (no link), the first link's first letter and the last link's last.
  const firstOf = (points) => points.reduce((a, b) => (b[1] < a[1] - 3 || (Math.abs(b[1] - a[1]) <= 3 && b[0] < a[0]) ? b : a));
  const first = firstOf(links), sentence = firstOf(ink);
  const last = links.reduce((a, b) => (b[1] > a[1] + 3 || (Math.abs(b[1] - a[1]) <= 3 && b[0] > a[0]) ? b : a));
  await tapAt(sentence[0] + 2, sentence[1]);
  check((await openedUrls()).length === 0, "a tap on the sentence beside the links opens nothing");
  // Each new tab comes to the front: the game's page takes taps again once it is back there.
  await tapAt(first[0] + 2, first[1]);
  await openedUrls();
  await page.bringToFront();
  await tapAt(last[0] - 2, last[1]);
  const urls = await openedUrls();
  check(urls.length === 2 && /terms/.test(urls[0]) && /privacy/.test(urls[1]),
        `a tap on each link opens its document in a new tab (${urls.join(", ")})`);
  await context.close();
}

try {
  const page = await browser.newPage();
  await preparePage(page);
  const cdp = await page.createCDPSession();
  // A phone's share sheet, which the player closes without sharing; and a gamepad port, empty until
  // the journey plugs a pad in (window.vorlanePad).
  await page.evaluateOnNewDocument(() => {
    window.vorlaneShared = [];
    navigator.share = (data) => {
      window.vorlaneShared.push(data);
      return Promise.reject(new DOMException("Share canceled", "AbortError"));
    };
    window.vorlanePad = null;
    Object.defineProperty(navigator, "getGamepads", { value: () => [window.vorlanePad] });
  });

  const frames = () => page.evaluate(() => (window.Module && Module.vorlaneFrames) || 0);
  const texts = () => page.evaluate(() => JSON.parse(Module.ccall("VorlaneShownTexts", "string", [], [])));
  const centre = (object) => page.evaluate((o) => Module.ccall("VorlaneCentreOf", "string", ["string"], [o]), object);
  const textOf = (object) => page.evaluate((o) => Module.ccall("VorlaneTextOf", "string", ["string"], [o]), object);
  const coins = async () => Number(await textOf("Canvas/CoinsMenu/Panel/CoinsText"));
  // The record the game-over screen shows: a new one, or the old one beside the run's distance (the
  // screen not shown keeps its last or first figure, never more than the record).
  const shownRecord = async () => Math.max(
      parseFloat(await textOf("Canvas/RestartMenu/Panel/NewRecordScreen/NewRecordMeters")) || 0,
      parseFloat(await textOf("Canvas/RestartMenu/Panel/NormalScreen/RecordMeters")) || 0);
  const shown = async (object) => (await centre(object)) !== "";
  const waitShown = (object, seconds) =>
    page.waitForFunction((o) => window.Module && Module.vorlaneFrames > 0 &&
                                Module.ccall("VorlaneCentreOf", "string", ["string"], [o]) !== "",
                         { timeout: seconds * 1000, polling: 200 }, object);
  const settle = (ms) => new Promise((r) => setTimeout(r, ms));
  // A finger's tap where the object is drawn.
  const tap = async (object) => {
    const [x, y] = (await centre(object)).split(" ").map(Number);
    await page.touchscreen.tap(x, y);
  };
  const shot = (name) => page.screenshot({ path: path.join(shots, name + ".png") });
  // Watches for a new run (the tilt's level is taken as it starts): the HUD's distance, which also
  // counts the idle tunnel behind the menus, starts again from nothing. Set up before the press that
  // starts the run; the function it gives waits for the start.
  const distance = "Canvas/HUD/DistancePanel/Distance";
  const watchRunStart = async () => {
    await page.evaluate(() => { window.vorlaneMetres = undefined; });
    const started = page.waitForFunction((path) => {
      const metres = parseFloat(Module.ccall("VorlaneTextOf", "string", ["string"], [path]));
      const last = window.vorlaneMetres;
      window.vorlaneMetres = metres;
      return metres < last - 0.5;
    }, { timeout: 30000, polling: 50 }, distance);
    return () => started.then(() => settle(300));
  };
  const runCoins = async () => Number(await textOf("Canvas/HUD/CoinsPanel/Count/Coins")) || 0;
  // What the canvas shows around the vehicle: the slope (down the screen per pixel to the right) of
  // its white and black parts, which lean as it steers.
  const lean = () => page.evaluate(() => {
    const data = readCanvas(0.3, 0.72, 0.4, 0.14);
    let n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (let y = 0; y < data.height; ++y)
      for (let x = 0; x < data.width; ++x) {
        const i = (y * data.width + x) * 4, r = data.data[i], g = data.data[i + 1], b = data.data[i + 2];
        if (Math.min(r, g, b) < 215 && Math.max(r, g, b) > 45) continue;
        ++n; sx += x; sy += y; sxx += x * x; sxy += x * y;
      }
    return n < 50 ? NaN : (n * sxy - sx * sy) / (n * sxx - sx * sx);
  });
  // The lean once it has turned the given way (-1 left, 1 right), or the last one seen after 3 s: the
  // vehicle leans over some frames, and a loaded machine draws fewer of them in a given time.
  const leanTo = async (side) => {
    let last = NaN;
    for (const until = Date.now() + 3000; Date.now() < until; await settle(100))
      if ((last = await lean()) * side > 0.1) break;
    return last;
  };
  // Where the coins ahead of the vehicle are, from -1 (the left edge) to 1; NaN when none shows.
  const coinsAhead = () => page.evaluate(() => {
    const data = readCanvas(0, 0.45, 1, 0.27), w = data.width;
    let n = 0, sx = 0;
    for (let i = 0; i < data.data.length; i += 4) {
      const r = data.data[i], g = data.data[i + 1], b = data.data[i + 2];
      if (r > 220 && g > 225 && b < 150) { ++n; sx += (i / 4) % w; }
    }
    return n < 20 ? NaN : (sx / n) / (w / 2) - 1;
  });
  const touch = (x) => cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y: 700 }] });
  const release = () => cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  // Steering one way and then the other leans the vehicle one way and then the other.
  const checkLean = (left, right, how) =>
    check(left < -0.1 && right > 0.1, `the vehicle leans left and right as it is steered ${how} (${left.toFixed(2)}, ${right.toFixed(2)})`);

  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => (window.Module && Module.vorlaneFrames) >= 1, { timeout: 60000 });
  const firstFrameMs = Date.now() - started;

  const accept = "ConsentForm/Shade/Panel/AcceptButton";
  await waitShown(accept, 30);
  await settle(1500);
  await shot("1-consent");
  checkEnglish((await texts()).includes("Accept"), "the consent form shows its Accept button");
  await tap(accept);
  await settle(1500);
  check(!(await shown(accept)), "the form is gone once accepted");

  const play = "Canvas/MainMenu/Panel/LevelMode/PlayButton";
  await waitShown(play, 30);
  await shot("2-menu");
  // Frames per second over three seconds of the menu over the moving tube.
  const before = await frames(), at = Date.now();
  await settle(3000);
  const fps = ((await frames()) - before) / ((Date.now() - at) / 1000);
  let runStarted = await watchRunStart();
  await tap(play);
  await runStarted();
  check(!(await shown(play)), "a tap on Play starts a level");
  // A finger held on the left half steers left, on the right half right.
  await touch(60);
  const touchLeft = await leanTo(-1);
  await shot("3-run-touch");
  await release();
  await touch(330);
  const touchRight = await leanTo(1);
  await release();
  checkLean(touchLeft, touchRight, "by touch");
  // Then towards the coins it sees until one is picked up (or the run ends).
  const gameOver = "Canvas/RestartMenu";
  const seekCoins = async (steer) => {
    let held = 0, picked = 0;
    for (const until = Date.now() + 60000; Date.now() < until && !(await shown(gameOver)); await settle(100)) {
      picked = Math.max(picked, await runCoins());
      if (picked > 0) break;
      const at = await coinsAhead();
      const side = Number.isNaN(at) || Math.abs(at) < 0.08 ? 0 : Math.sign(at);
      if (side !== held) await steer(held = side);
    }
    await steer(0);
    return picked;
  };
  let touching = false;
  let picked = await seekCoins(async (side) => {
    if (touching) await release();
    touching = side !== 0;
    if (touching) await touch(side < 0 ? 60 : 330);
  });

  // Then hands off until it crashes: the revive offer runs out, and the game-over screen stays.
  const home = "Canvas/RestartMenu/Panel/HomeButton";
  const crashed = async (name) => {
    await waitShown(gameOver, 120);
    await settle(3000);  // the screen slides in and counts up before its buttons take taps
    await shot(name);
    return shownRecord();
  };
  const firstRecord = await crashed("4-game-over");
  checkEnglish((await texts()).includes("Game Over"), "the game-over screen shows after the crash");
  check(firstRecord > 0, `the first run sets a record (${firstRecord} m)`);
  // The score goes to the phone's share sheet, with the game's link; closing the sheet is no error.
  await tap("Canvas/RestartMenu/Panel/ShareButton");
  await settle(500);
  const shared = await page.evaluate(() => window.vorlaneShared);
  const sharedMetres = Number(((shared[0] && shared[0].text) || "").match(/\d+/));
  check(shared.length === 1 && Math.abs(sharedMetres - firstRecord) <= 1 && /^https:\/\//.test(shared[0].url),
        `the share button shares the run's distance and the game's link (${JSON.stringify(shared)})`);

  // The second run in tilt mode, steered by the device's orientation.
  await tap(home);
  await waitShown(play, 30);
  await settle(1500);
  await tap("Canvas/MainMenu/ControlsButton");
  await settle(500);
  await cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 45, gamma: 0 });
  runStarted = await watchRunStart();
  await tap(play);
  await runStarted();
  await cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 45, gamma: -25 });
  const tiltLeft = await leanTo(-1);
  await shot("5-run-tilt");
  await cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 45, gamma: 25 });
  const tiltRight = await leanTo(1);
  await cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 45, gamma: 0 });
  checkLean(tiltLeft, tiltRight, "by tilting");
  picked += await seekCoins((side) => cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 45, gamma: 25 * side }));
  check(picked > 0, `coins are picked up in the runs (${picked})`);
  const record = await crashed("6-game-over-tilt");
  check(record >= firstRecord, `the record never goes down (${firstRecord} m, then ${record} m)`);
  await tap(home);
  await waitShown(play, 30);
  await settle(3000);  // the counters finish counting up
  const wallet = await coins();
  await shot("7-menu-after-runs");
  check(wallet >= picked, `the coins picked up are in the wallet (${picked} picked up, ${wallet} in the wallet)`);

  await page.reload();
  await waitShown(play, 60);
  await settle(3000);
  await shot("8-menu-after-reload");
  check(!(await shown(accept)), "the answered form does not come back after a reload");
  check((await coins()) === wallet, `the coins are kept over a reload (${wallet})`);
  // A second tab on the same saves is refused, as a second desktop copy is.
  const second = await browser.newPage();
  await second.goto(url);
  await second.waitForSelector("#message:not([hidden])", { timeout: 30000 });
  const refusal = await second.$eval("#message", (m) => m.textContent);
  check(/already open in another tab/.test(refusal) && !(await second.evaluate(() => Module.vorlaneFrames)),
        "a second tab is refused and starts nothing");
  await second.close();
  await page.bringToFront();  // a tab behind another draws no frames
  // A third run, with a gamepad plugged in at the menu: A presses the selected Play, the stick steers,
  // Start pauses and A resumes; the pad is unplugged in the run.
  const pad = (change) => page.evaluate((c) => {
    if (!c) { window.vorlanePad = null; return; }
    const p = window.vorlanePad || (window.vorlanePad = { connected: true, mapping: "standard", axes: [0, 0, 0, 0],
                                                          buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) });
    if (c.stick !== undefined) p.axes[0] = c.stick;
    if (c.button !== undefined) p.buttons[c.button] = { pressed: c.pressed, value: c.pressed ? 1 : 0 };
  }, change);
  // Held and released for a few of the game's frames each: a loaded machine may draw none in 200 ms.
  const framesPass = async (count) => {
    const start = await frames();
    await page.waitForFunction((s, c) => ((window.Module && Module.vorlaneFrames) || 0) >= s + c,
                               { timeout: 30000, polling: 20 }, start, count);
  };
  const press = async (button) => {
    await pad({ button, pressed: true });
    await settle(200);
    await framesPass(3);
    await pad({ button, pressed: false });
    await settle(200);
    await framesPass(3);
  };
  await pad({});
  await settle(300);
  runStarted = await watchRunStart();
  await press(0);
  await runStarted();
  check(!(await shown(play)), "A on a gamepad presses Play");
  await pad({ stick: -1 });
  const padLeft = await leanTo(-1);
  await pad({ stick: 1 });
  const padRight = await leanTo(1);
  await pad({ stick: 0 });
  checkLean(padLeft, padRight, "by a gamepad's stick");
  await press(9);
  await settle(800);
  check(await shown("Canvas/PauseMenu/Panel/ResumeButton"), "Start on a gamepad pauses the run");
  await press(0);
  await settle(800);
  check(!(await shown("Canvas/PauseMenu/Panel/ResumeButton")), "A on a gamepad resumes it");
  await pad(null);
  // Its game-over screen shows the kept record, or a better one.
  const third = await crashed("9-game-over-after-reload");
  check(third >= record, `the record is kept over a reload (${record} m, shown ${third} m)`);
  // Installed once, the page plays without a network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await waitShown(play, 60);
  await shot("10-offline");
  check(await shown(play), "the page starts again without a network");
  await page.setOfflineMode(false);
  await consentLinks();
  check(errors.length === 0, "no error logged on the page" + (errors.length ? ":\n" + errors.join("\n") : ""));
  console.log(JSON.stringify({ firstFrameMs, fps: Number(fps.toFixed(1)) }));
  console.log("journey done");
} finally {
  await browser.close();
  server.close();
}

// A player's journey through the page in Debian's chromium, headless, on a phone's viewport with
// touch: the consent form is accepted, a level started by a tap, steered by a held touch and (in tilt
// mode) by the device's orientation, crashed until the game-over screen; the page is reloaded and the
// coins and record are still there and the form does not come back; a second tab is refused; the
// page starts again offline. Screenshots go to SHOTS_DIR.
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
const check = (ok, what) => { if (!ok) throw new Error(what); console.log("ok: " + what); };
// The page's own words are checked in English; the other languages show the same screens.
const checkEnglish = (ok, what) => { if (language === "en") check(ok, what); };

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.on("console", (m) => { if (/\[error\]/.test(m.text())) errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  const cdp = await page.createCDPSession();
  // The browser's language as a phone set to it would report it (the flag alone leaves headless
  // Chromium's navigator in English).
  await page.evaluateOnNewDocument((l) => {
    Object.defineProperty(navigator, "language", { get: () => l });
    Object.defineProperty(navigator, "languages", { get: () => [l] });
  }, language);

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
  await tap(play);
  await settle(1000);
  check(!(await shown(play)), "a tap on Play starts a level");
  // A finger held on the left half steers left.
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 60, y: 700 }] });
  await settle(800);
  await shot("3-run-touch");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });

  // Then hands off until it crashes: the revive offer runs out, and the game-over screen stays.
  const gameOver = "Canvas/RestartMenu";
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

  // The second run in tilt mode, steered by the device's orientation.
  await tap(home);
  await waitShown(play, 30);
  await settle(1500);
  await tap("Canvas/MainMenu/ControlsButton");
  await settle(500);
  await cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 45, gamma: 0 });
  await tap(play);
  await settle(1000);
  await cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 45, gamma: -25 });
  await settle(800);
  await shot("5-run-tilt");
  const record = await crashed("6-game-over-tilt");
  check(record >= firstRecord, `the record never goes down (${firstRecord} m, then ${record} m)`);
  await tap(home);
  await waitShown(play, 30);
  await settle(3000);  // the counters finish counting up
  const wallet = await coins();
  await shot("7-menu-after-runs");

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
  // A third run: its game-over screen shows the kept record, or a better one.
  await tap(play);
  await settle(1000);
  const third = await crashed("9-game-over-after-reload");
  check(third >= record, `the record is kept over a reload (${record} m, shown ${third} m)`);
  // Installed once, the page plays without a network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await waitShown(play, 60);
  await shot("10-offline");
  check(await shown(play), "the page starts again without a network");
  check(errors.length === 0, "no error logged on the page" + (errors.length ? ":\n" + errors.join("\n") : ""));
  console.log(JSON.stringify({ firstFrameMs, fps: Number(fps.toFixed(1)) }));
  console.log("journey done");
} finally {
  await browser.close();
  server.close();
}

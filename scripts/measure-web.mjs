// Figures of the web page in Debian's chromium (headless, SwiftShader's WebGL 2): the time from
// opening the page to its first frame of the main menu, and the frames per second during a level at
// a viewport's size, on fresh saved data each time. Usage: node scripts/measure-web.mjs PAGE_DIR
// [WIDTHxHEIGHTxRATIO ...] (default 360x780x3, a phone's 1080x2340 pixels), with PUPPETEER_DIR the
// node_modules that hold puppeteer-core.
import { createRequire } from "node:module";
import { serve } from "./serve-web.mjs";
const require = createRequire(process.env.PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");

const [dir, ...sizes] = process.argv.slice(2);
const server = await serve(dir);
const url = `http://127.0.0.1:${server.address().port}/`;
const settle = (ms) => new Promise((r) => setTimeout(r, ms));
for (const size of sizes.length ? sizes : ["360x780x3"]) {
  const [width, height, ratio] = size.split("x").map(Number);
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: "new",
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    const centre = (o) => page.evaluate((p) => Module.ccall("VorlaneCentreOf", "string", ["string"], [p]), o);
    const waitShown = (o) => page.waitForFunction(
        (p) => window.Module && Module.vorlaneFrames > 0 && Module.ccall("VorlaneCentreOf", "string", ["string"], [p]) !== "",
        { timeout: 60000, polling: 100 }, o);
    const tap = async (o) => { const [x, y] = (await centre(o)).split(" ").map(Number); await page.touchscreen.tap(x, y); };
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => (window.Module && Module.vorlaneFrames) >= 1, { timeout: 60000, polling: "raf" });
    const firstFrameMs = Date.now() - started;
    await waitShown("ConsentForm/Shade/Panel/AcceptButton");
    await settle(1500);
    await tap("ConsentForm/Shade/Panel/AcceptButton");
    await waitShown("Canvas/MainMenu/Panel/LevelMode/PlayButton");
    await settle(1500);
    await tap("Canvas/MainMenu/Panel/LevelMode/PlayButton");
    await settle(1000);
    const fps = await page.evaluate(() => new Promise((resolve) => {
      const from = Module.vorlaneFrames, at = performance.now();
      setTimeout(() => resolve((Module.vorlaneFrames - from) / ((performance.now() - at) / 1000)), 8000);
    }));
    console.log(JSON.stringify({ viewport: size, pixels: `${width * ratio}x${height * ratio}`, firstFrameMs,
                                 fpsInRun: Number(fps.toFixed(1)) }));
  } finally {
    await browser.close();
  }
}
server.close();

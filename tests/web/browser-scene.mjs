// Opens the page in Debian's chromium, headless, on a phone's viewport, and checks that the game
// draws its scene in WebGL 2: frames go on, no error is logged, the canvas holds a picture.
// Usage: node browser-scene.mjs PAGE_DIR SCREENSHOT.png, with PUPPETEER_DIR the node_modules that
// hold puppeteer-core.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { serve } from "../../scripts/serve-web.mjs";
const require = createRequire(process.env.PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");

const [dir, shot] = process.argv.slice(2);
const server = await serve(dir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: "new",
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
const errors = [];
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  // The game's own errors; this page draws no UI yet, so it registers no picture decoder for the
  // menus' icons, and those are the one error it is known to log.
  page.on("console", (m) => {
    if (/\[error\]/.test(m.text()) && !/no picture decoder|drawn as a checkerboard/.test(m.text())) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => (window.Module && Module.vorlaneFrames) >= 1, { timeout: 60000 });
  const firstFrameMs = Date.now() - started;
  // Frames per second over five seconds of the idle scene.
  const counted = await page.evaluate(() => new Promise((resolve) => {
    const from = Module.vorlaneFrames, at = performance.now();
    setTimeout(() => resolve((Module.vorlaneFrames - from) / ((performance.now() - at) / 1000)), 5000);
  }));
  const picture = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext("2d");
    context.drawImage(canvas, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return { width: copy.width, height: copy.height, colours: colours.size,
             webgl2: !!document.createElement("canvas").getContext("webgl2") };
  });
  fs.mkdirSync(path.dirname(shot), { recursive: true });
  await page.screenshot({ path: shot });
  console.log(JSON.stringify({ ...picture, firstFrameMs, fps: Number(counted.toFixed(1)) }));
  if (!picture.webgl2) throw new Error("no WebGL 2 in this browser");
  if (picture.colours < 50) throw new Error(`the canvas holds ${picture.colours} colours: nothing drawn`);
  if (errors.length) throw new Error("errors on the page:\n" + errors.join("\n"));
  console.log("scene drawn");
} finally {
  await browser.close();
  server.close();
}

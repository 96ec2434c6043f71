// The page served over https (scripts/serve-web.mjs --https) is a secure context from another
// machine's point of view, as a phone on the network sees it, and plays there: headless chromium
// reaches it by a name that is not this machine's loopback, with the self-signed certificate's
// warning taken as a player takes it. Over plain http the same name is not a secure context.
// Usage: node secure-context.mjs PAGE_DIR CERT_DIR, with PUPPETEER_DIR the node_modules that hold
// puppeteer-core.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { certificate, serve } from "../../scripts/serve-web.mjs";
const require = createRequire(process.env.PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");

const [dir, certDir] = process.argv.slice(2);
const check = (ok, what) => { if (!ok) throw new Error(what); console.log("ok: " + what); };

const tls = certificate(certDir);
const made = fs.statSync(path.join(certDir, "cert.pem")).mtimeMs;
check(certificate(certDir).cert.equals(tls.cert) && fs.statSync(path.join(certDir, "cert.pem")).mtimeMs === made,
      "the certificate is reused once made");
const secure = await serve(dir, 0, "127.0.0.1", tls);
const plain = await serve(dir);
const host = "vorlane-phone.test";  // any name but localhost's: what a phone on the network types
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: "new",
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-certificate-errors",
         `--host-resolver-rules=MAP ${host} 127.0.0.1`],
});
const errors = [];
try {
  const page = await browser.newPage();
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(`http://${host}:${plain.address().port}/`, { waitUntil: "load" });
  const overHttp = await page.evaluate(() => ({ secure: window.isSecureContext, locks: !!navigator.locks,
                                                worker: "serviceWorker" in navigator }));
  check(!overHttp.secure && !overHttp.locks && !overHttp.worker, "over http from another machine: no secure context");

  await page.goto(`https://${host}:${secure.address().port}/`, { waitUntil: "load" });
  const overHttps = await page.evaluate(() => ({ secure: window.isSecureContext, locks: !!navigator.locks,
                                                 orientation: "DeviceOrientationEvent" in window }));
  check(overHttps.secure && overHttps.locks && overHttps.orientation,
        "over https: a secure context, with Web Locks and device orientation");
  const scope = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then((r) => r.scope),
                                                        new Promise((r) => setTimeout(() => r("none"), 20000))]));
  check(scope === `https://${host}:${secure.address().port}/`, "the service worker is installed over https");
  await page.waitForFunction(() => window.Module && Module.vorlaneFrames > 10, { timeout: 60000, polling: 200 });
  check(true, "the game runs over https");
  check(errors.length === 0, "no page errors: " + errors.join("; "));
  console.log("secure context done");
} finally {
  await browser.close();
  secure.close();
  plain.close();
}

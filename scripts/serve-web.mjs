// Serves a built page folder over HTTP, or over HTTPS with a self-signed certificate:
//   node scripts/serve-web.mjs DIR [PORT] [HOST] [--https CERT_DIR]
// Also imported by the browser tests, which serve on a free port of 127.0.0.1.
import http from "node:http";
import https from "node:https";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
                ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml" };

// This machine's IPv4 addresses on its networks, as a phone beside it reaches it.
function addresses() {
  return Object.values(os.networkInterfaces()).flat().filter((a) => a && a.family === "IPv4" && !a.internal)
    .map((a) => a.address);
}

// A phone grants service workers, Web Locks and device orientation only to a secure context, which
// a page from another machine is only over https. The certificate is made once with openssl into
// `dir` and reused; it names localhost and this machine's addresses as they were then.
export function certificate(dir) {
  const key = path.join(dir, "key.pem");
  const cert = path.join(dir, "cert.pem");
  if (!fs.existsSync(key) || !fs.existsSync(cert)) {
    fs.mkdirSync(dir, { recursive: true });
    const names = ["DNS:localhost", "IP:127.0.0.1", ...addresses().map((a) => "IP:" + a)];
    execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "825",
                             "-subj", "/CN=Vorlane on this machine", "-addext", "subjectAltName=" + names.join(","),
                             "-keyout", key, "-out", cert], { stdio: "pipe" });
    fs.chmodSync(key, 0o600);
  }
  return { key: fs.readFileSync(key), cert: fs.readFileSync(cert) };
}

// Over https when `tls` ({key, cert}) is given.
export function serve(dir, port = 0, host = "127.0.0.1", tls = null) {
  const root = path.resolve(dir);
  const handler = (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://page").pathname);
    } catch {
      response.writeHead(400).end();  // a malformed address is refused, never the server's end
      return;
    }
    const file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(root + path.sep)) { response.writeHead(403).end(); return; }
    fs.readFile(file, (error, bytes) => {
      if (error) { response.writeHead(404).end(); return; }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-cache" });
      response.end(bytes);
    });
  };
  const server = tls ? https.createServer(tls, handler) : http.createServer(handler);
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf("--https");
  const certDir = at >= 0 ? args.splice(at, 2)[1] : null;
  if (at >= 0 && !certDir) { console.error("--https needs the folder of its certificate"); process.exit(2); }
  const [dir, port = "8080", host = "0.0.0.0"] = args;
  const server = await serve(dir, Number(port), host, certDir ? certificate(certDir) : null);
  const { port: bound } = server.address();
  const scheme = certDir ? "https" : "http";
  const others = addresses().map((a) => `${scheme}://${a}:${bound}/`).join(" or ") || `${scheme}://<this machine's address>:${bound}/`;
  console.log(`Vorlane is served at ${scheme}://127.0.0.1:${bound}/ (from another device on this network: ${others})`);
  if (certDir) console.log(`The certificate (${path.join(certDir, "cert.pem")}) is this machine's own: a browser warns about it once; accept it to go on.`);
}

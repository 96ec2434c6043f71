// Serves a built page folder over HTTP: node scripts/serve-web.mjs DIR [PORT] [HOST].
// Also imported by the browser test, which serves on a free port of 127.0.0.1.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
                ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml" };

export function serve(dir, port = 0, host = "127.0.0.1") {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => {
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
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port = "8080", host = "0.0.0.0"] = process.argv.slice(2);
  const server = await serve(dir, Number(port), host);
  const { port: bound } = server.address();
  console.log(`Vorlane is served at http://127.0.0.1:${bound}/ (from another device on this network: ` +
              `http://<this machine's address>:${bound}/)`);
}

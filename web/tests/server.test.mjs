// The local server: types, compression, tags, and nothing served from outside its folder.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import http from "node:http";
import { spawn } from "node:child_process";
import { fileURLToPath } from "node:url";

const serveScript = fileURLToPath(new URL("../serve.mjs", import.meta.url));
let root;
let outside;
let server;
let base;

// Starts serve.mjs as a player would and resolves with its address line.
function startServer(args) {
  const child = spawn(process.execPath, [serveScript, ...args], { stdio: ["ignore", "pipe", "pipe"] });
  let out = "";
  let err = "";
  child.stdout.on("data", (d) => (out += d));
  child.stderr.on("data", (d) => (err += d));
  const exited = new Promise((resolve) => child.on("exit", (code) => resolve({ code, out, err })));
  const started = new Promise((resolve) => {
    child.stdout.on("data", () => {
      const m = /^Mamori: (http:\S+)$/m.exec(out);
      if (m) resolve(m[1]);
    });
  });
  return { child, exited, started };
}

before(async () => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), "mamori-serve-"));
  outside = fs.mkdtempSync(path.join(os.tmpdir(), "mamori-outside-"));
  fs.writeFileSync(path.join(outside, "secret.txt"), "secret");
  fs.writeFileSync(path.join(root, "index.html"), "<!doctype html><title>まもり</title>");
  fs.writeFileSync(path.join(root, "mamori.wasm"), Buffer.alloc(20000, 7));
  fs.writeFileSync(path.join(root, "mamori.data"), Buffer.from(Array.from({ length: 60000 }, (_, i) => Math.round(120 + 100 * Math.sin(i / 7) * Math.sin(i / 301)) & 255)));
  fs.writeFileSync(path.join(root, "mamori.js"), "var x = 1;\n".repeat(500));
  fs.writeFileSync(path.join(root, "page.css"), "body{}");
  fs.writeFileSync(path.join(root, "turn.svg"), "<svg/>");
  fs.writeFileSync(path.join(root, "icon.png"), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
  fs.writeFileSync(path.join(root, ".hidden"), "hidden");
  fs.mkdirSync(path.join(root, "sub"));
  fs.writeFileSync(path.join(root, "sub", "a.txt"), "a");
  fs.symlinkSync(path.join(outside, "secret.txt"), path.join(root, "link.txt"));
  server = startServer(["--dir", root, "--port", "0"]);
  base = await server.started;
});

after(() => {
  server.child.kill("SIGINT");
  fs.rmSync(root, { recursive: true, force: true });
  fs.rmSync(outside, { recursive: true, force: true });
});

// A raw request, so that paths reach the server exactly as written.
function get(rawPath, headers = {}) {
  const { hostname, port } = new URL(base);
  return new Promise((resolve, reject) => {
    const req = http.request({ hostname, port, path: rawPath, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

test("each kind of file is served with its type, and no-cache", async () => {
  const cases = [
    ["/", "text/html; charset=utf-8"],
    ["/index.html", "text/html; charset=utf-8"],
    ["/mamori.wasm", "application/wasm"],
    ["/mamori.data", "application/octet-stream"],
    ["/mamori.js", "text/javascript; charset=utf-8"],
    ["/page.css", "text/css; charset=utf-8"],
    ["/turn.svg", "image/svg+xml"],
    ["/icon.png", "image/png"],
    ["/mamori.js?v=2", "text/javascript; charset=utf-8"],
  ];
  for (const [p, type] of cases) {
    const r = await get(p);
    assert.equal(r.status, 200, p);
    assert.equal(r.headers["content-type"], type, p);
    assert.equal(r.headers["cache-control"], "no-cache", p);
  }
});

test("bodies are compressed as the client accepts, and decode to the file", async () => {
  const wasm = fs.readFileSync(path.join(root, "mamori.wasm"));
  const cases = [
    ["br, gzip", "br", zlib.brotliDecompressSync],
    ["gzip, deflate", "gzip", zlib.gunzipSync],
    ["br;q=0, gzip", "gzip", zlib.gunzipSync],
    ["", undefined, (b) => b],
    ["identity", undefined, (b) => b],
  ];
  for (const [accept, encoding, decode] of cases) {
    for (let i = 0; i < 2; i++) {
      const r = await get("/mamori.wasm", { "accept-encoding": accept });
      assert.equal(r.headers["content-encoding"], encoding, accept);
      assert.equal(r.headers.vary, "Accept-Encoding");
      assert.ok(decode(r.body).equals(wasm), accept);
      if (encoding) assert.ok(r.body.length < wasm.length / 10, `${accept}: ${r.body.length} bytes`);
    }
  }
  const png = await get("/icon.png", { "accept-encoding": "br, gzip" });
  assert.equal(png.headers["content-encoding"], undefined, "a PNG is sent as it is");
});

test("brotli's best pass replaces the quick one once it is done", async () => {
  const data = fs.readFileSync(path.join(root, "mamori.data"));
  const best = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } });
  let sizes = [];
  for (let i = 0; i < 100 && sizes.at(-1) !== best.length; i++) {
    const r = await get("/mamori.data", { "accept-encoding": "br" });
    assert.ok(zlib.brotliDecompressSync(r.body).equals(data));
    sizes.push(r.body.length);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.equal(sizes.at(-1), best.length, `sizes served: ${sizes.join(", ")}`);
});

test("a tag that matches gets 304, and each encoding has its own tag", async () => {
  const plain = await get("/mamori.js");
  const br = await get("/mamori.js", { "accept-encoding": "br" });
  assert.notEqual(plain.headers.etag, br.headers.etag);
  assert.equal((await get("/mamori.js", { "if-none-match": plain.headers.etag })).status, 304);
  assert.equal((await get("/mamori.js", { "if-none-match": br.headers.etag, "accept-encoding": "br" })).status, 304);
  assert.equal((await get("/mamori.js", { "if-none-match": br.headers.etag })).status, 200, "another encoding's tag");

  // A rebuilt file gets a new tag, not the cached body.
  fs.writeFileSync(path.join(root, "mamori.js"), "var y = 2;\n");
  const fresh = await get("/mamori.js", { "if-none-match": plain.headers.etag });
  assert.equal(fresh.status, 200);
  assert.equal(fresh.body.toString(), "var y = 2;\n");
});

test("nothing outside the folder, hidden or a listing is served", async () => {
  const cases = [
    "/../" + path.basename(outside) + "/secret.txt",
    "/%2e%2e/" + path.basename(outside) + "/secret.txt",
    "/%2e%2e%2f" + path.basename(outside) + "%2fsecret.txt",
    "/sub/..%2f..%2f" + path.basename(outside) + "%2fsecret.txt",
    "/..%5c" + path.basename(outside) + "%5csecret.txt",
    "/" + outside + "/secret.txt",
    "//etc/passwd",
    "/%00index.html",
    "/%E0%A4%A",
    "/link.txt",
    "/.hidden",
    "/sub",
    "/sub/",
    "/missing.js",
  ];
  for (const p of cases) {
    const r = await get(p);
    assert.equal(r.status, 404, p);
    assert.ok(!r.body.toString().includes("secret"), p);
  }
  assert.equal((await get("/sub/a.txt")).status, 200);
});

test("bad options and a taken port end the server with a clear message", async () => {
  const { port } = new URL(base);
  const cases = [
    [["--dir", root, "--port", port], 1, /port \d+ on 127\.0\.0\.1 is taken/],
    [["--dir", path.join(root, "index.html")], 1, /is not a folder/],
    [["--port", "8080"], 2, /--dir DIR is required/],
    [["--dir", root, "--port", "80000"], 2, /--port "80000" is not a whole number/],
    [["--dir", root, "--colour"], 2, /unknown option "--colour"/],
    [["--dir"], 2, /--dir needs a value/],
  ];
  for (const [args, code, message] of cases) {
    const result = await startServer(args).exited;
    assert.equal(result.code, code, args.join(" "));
    assert.match(result.err, message, args.join(" "));
  }
});

test("on all addresses the server also names the machine's own, for a phone on the same network", async () => {
  const s = startServer(["--dir", root, "--port", "0", "--host", "0.0.0.0"]);
  await s.started;
  s.child.kill("SIGINT");
  const { code, out } = await s.exited;
  assert.equal(code, 0, "Ctrl-C stops it cleanly");
  assert.match(out, /^Mamori: http:\/\/0\.0\.0\.0:\d+\/$/m);
  const lan = Object.values(os.networkInterfaces()).flat().filter((a) => a.family === "IPv4" && !a.internal);
  for (const a of lan) assert.ok(out.includes(`http://${a.address}:`), a.address);
});

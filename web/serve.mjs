#!/usr/bin/env node
// A small static server for the web build: node web/serve.mjs --dir build/web [--port 8080] [--host 127.0.0.1].
// No dependencies: Node's own http, zlib and fs. Files are read whole and kept in memory with their
// compressed forms, so a phone on a slow network gets brotli or gzip without recompressing each time.
import http from "node:http";
import fs from "node:fs/promises";
import { realpathSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import crypto from "node:crypto";
import { promisify } from "node:util";
import { fileURLToPath } from "node:url";

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

export const MIME_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".ico": "image/x-icon",
  ".txt": "text/plain; charset=utf-8",
  ".webmanifest": "application/manifest+json",
};

// PNG and JPEG are compressed already; everything else we serve shrinks well.
const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".css", ".json", ".wasm", ".data", ".svg", ".txt", ".webmanifest", ".ico"]);

const USAGE = "usage: node web/serve.mjs --dir DIR [--port N] [--host ADDRESS]";

export class UsageError extends Error {}

export function parseArgs(argv) {
  const options = { dir: null, port: 8080, host: "127.0.0.1", help: false };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === "--help" || arg === "-h") {
      options.help = true;
      continue;
    }
    if (arg !== "--dir" && arg !== "--port" && arg !== "--host") throw new UsageError(`unknown option "${arg}"`);
    const value = argv[++i];
    if (value === undefined || value === "") throw new UsageError(`${arg} needs a value`);
    if (arg === "--dir") options.dir = value;
    if (arg === "--host") options.host = value;
    if (arg === "--port") {
      if (!/^\d{1,5}$/.test(value) || Number(value) > 65535)
        throw new UsageError(`--port "${value}" is not a whole number from 0 to 65535`);
      options.port = Number(value);
    }
  }
  if (!options.help && options.dir === null) throw new UsageError("--dir DIR is required");
  return options;
}

// Maps a request's path to a file below root, or null when it names anything outside it, a hidden
// file or a folder (no listings). The path is decoded once, so "%2e%2e" is refused like "..".
export function resolveRequestPath(root, rawPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(rawPath);
  } catch {
    return null;
  }
  if (!decoded.startsWith("/") || decoded.includes("\0") || decoded.includes("\\")) return null;
  // A folder's address is its page (the game at "/", the benchmark at "/bench/").
  if (decoded.endsWith("/")) decoded += "index.html";
  const segments = decoded.slice(1).split("/");
  for (const segment of segments) {
    if (segment === "" || segment === "." || segment === ".." || segment.startsWith(".")) return null;
  }
  const full = path.join(root, ...segments);
  if (!full.startsWith(root + path.sep)) return null;
  return full;
}

function preferredEncoding(acceptEncoding) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const wants = (name) => (accepted.get(name) ?? accepted.get("*") ?? 0) > 0;
  if (wants("br")) return "br";
  if (wants("gzip")) return "gzip";
  return null;
}

function brotliOptions(quality, size) {
  return { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: quality, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: size } };
}

// One entry per file: its bytes, its tag and its compressed forms, made the first time they are asked
// for. A file that changed on disk (a rebuild) is read again.
class FileCache {
  constructor(root) {
    this.root = root;
    this.entries = new Map();
  }

  async get(file) {
    const stat = await fs.stat(file);
    if (!stat.isFile()) return null;
    const cached = this.entries.get(file);
    if (cached && cached.mtimeMs === stat.mtimeMs && cached.size === stat.size) return cached;
    const real = await fs.realpath(file);
    if (!real.startsWith(this.root + path.sep)) return null;
    const body = await fs.readFile(real);
    const entry = {
      mtimeMs: stat.mtimeMs,
      size: stat.size,
      body,
      etag: '"' + crypto.createHash("sha1").update(body).digest("base64url") + '"',
      encoded: new Map(),
    };
    this.entries.set(file, entry);
    return entry;
  }

  // Brotli's best quality shrinks the sounds a third more than a quick pass but takes seconds: a
  // request that comes before it is done gets the quick pass, and later ones the best.
  encoded(entry, encoding) {
    let forms = entry.encoded.get(encoding);
    if (!forms) {
      forms = { best: null, quick: null };
      entry.encoded.set(encoding, forms);
      if (encoding === "gzip") {
        forms.quick = gzip(entry.body, { level: 9 });
        forms.quick.then((b) => (forms.best = b), () => {});
      } else {
        brotli(entry.body, brotliOptions(11, entry.body.length)).then((b) => (forms.best = b), () => {});
      }
    }
    if (forms.best) return Promise.resolve(forms.best);
    forms.quick ??= brotli(entry.body, brotliOptions(5, entry.body.length));
    return forms.quick;
  }

  // Reads and compresses every file of the folder in the background, so that the first visit is fast.
  async warm() {
    const walk = async (dir) => {
      for (const item of await fs.readdir(dir, { withFileTypes: true })) {
        if (item.name.startsWith(".")) continue;
        const full = path.join(dir, item.name);
        if (item.isDirectory()) await walk(full);
        else if (item.isFile()) {
          const entry = await this.get(full).catch(() => null);
          if (entry && COMPRESSIBLE.has(path.extname(full).toLowerCase()))
            for (const encoding of ["br", "gzip"]) this.encoded(entry, encoding).catch(() => {});
        }
      }
    };
    await walk(this.root).catch(() => {});
  }
}

export function createServer(dir, { warm = false } = {}) {
  // Files are checked against the folder's real path, so a link inside it cannot lead out of it.
  const root = realpathSync(path.resolve(dir));
  const cache = new FileCache(root);

  if (warm) cache.warm();
  return http.createServer(async (req, res) => {
    const send = (status, text, headers = {}) => {
      res.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", ...headers });
      res.end(req.method === "HEAD" ? undefined : text + "\n");
    };
    try {
      if (req.method !== "GET" && req.method !== "HEAD") return send(405, "method not allowed", { Allow: "GET, HEAD" });
      const rawPath = (req.url || "/").split("?")[0];
      const file = resolveRequestPath(root, rawPath);
      if (file === null) return send(404, "not found");
      let entry;
      try {
        entry = await cache.get(file);
      } catch (e) {
        if (e.code === "ENOENT" || e.code === "ENOTDIR" || e.code === "EISDIR") entry = null;
        else throw e;
      }
      if (entry === null) return send(404, "not found");

      const ext = path.extname(file).toLowerCase();
      const compressible = COMPRESSIBLE.has(ext);
      const encoding = compressible ? preferredEncoding(req.headers["accept-encoding"]) : null;
      // Each encoding is its own representation, with its own tag.
      const etag = encoding ? entry.etag.replace(/"$/, `-${encoding}"`) : entry.etag;
      const headers = {
        "Content-Type": MIME_TYPES[ext] || "application/octet-stream",
        "Cache-Control": "no-cache",
        ETag: etag,
        "X-Content-Type-Options": "nosniff",
      };
      if (compressible) headers.Vary = "Accept-Encoding";
      const ifNoneMatch = String(req.headers["if-none-match"] || "");
      if (ifNoneMatch.split(",").some((tag) => tag.trim().replace(/^W\//, "") === etag)) {
        res.writeHead(304, headers);
        return res.end();
      }
      let body = entry.body;
      if (encoding) {
        body = await cache.encoded(entry, encoding);
        headers["Content-Encoding"] = encoding;
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    } catch (e) {
      console.error(`Mamori: ${req.url}: ${e.message}`);
      if (!res.headersSent) send(500, "server error");
      else res.destroy();
    }
  });
}

function lanAddresses() {
  const found = [];
  for (const list of Object.values(os.networkInterfaces())) {
    for (const a of list || []) if (a.family === "IPv4" && !a.internal) found.push(a.address);
  }
  return found;
}

function urlHost(host) {
  return host.includes(":") ? `[${host}]` : host;
}

async function main(argv) {
  let options;
  try {
    options = parseArgs(argv);
  } catch (e) {
    if (!(e instanceof UsageError)) throw e;
    console.error(`serve.mjs: ${e.message}`);
    console.error(USAGE);
    return 2;
  }
  if (options.help) {
    console.log(USAGE);
    return 0;
  }
  const stat = await fs.stat(options.dir).catch(() => null);
  if (!stat || !stat.isDirectory()) {
    console.error(`serve.mjs: --dir "${options.dir}" is not a folder (build the web version first)`);
    return 1;
  }

  const server = createServer(options.dir, { warm: true });
  // Ctrl-C ends it cleanly, also in the moment after the address is printed.
  const stop = () => {
    server.close();
    server.closeAllConnections();
    process.exit(0);
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port, options.host, resolve);
  }).catch((e) => {
    if (e.code === "EADDRINUSE")
      console.error(`serve.mjs: port ${options.port} on ${options.host} is taken; stop the other server or choose --port N`);
    else if (e.code === "EACCES") console.error(`serve.mjs: no permission to listen on port ${options.port}`);
    else console.error(`serve.mjs: cannot listen on ${options.host}:${options.port}: ${e.message}`);
    process.exit(1);
  });

  const port = server.address().port;
  console.log(`Mamori: http://${urlHost(options.host)}:${port}/`);
  if (options.host === "0.0.0.0" || options.host === "::") {
    for (const address of lanAddresses()) console.log(`Mamori: on this network: http://${address}:${port}/`);
  }
  return null;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const code = await main(process.argv.slice(2));
  if (code !== null) process.exit(code);
}

// What the browser tests share: Debian's chromium with software WebGL2, the site under test (the build
// that run.sh serves, else the page with a stand-in game), console watching, pixels, and the mapping
// from the game's 1920x1080 frame to CSS pixels.
import { chromium } from "playwright-core";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createServer } from "../../serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(here, "../..");

// No GPU here: ANGLE on SwiftShader gives WebGL2 in headless chromium.
export const CHROMIUM_ARGS = ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];

export const PHONE_PORTRAIT = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const PHONE_LANDSCAPE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const CHROMIUM = process.env.MAMORI_CHROMIUM || "/usr/bin/chromium";

export function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
}

// A browser with a profile on disk, as a person's: closed and launched again it keeps its storage.
export function launchWithProfile(profileDir, contextOptions) {
  return chromium.launchPersistentContext(profileDir, { executablePath: CHROMIUM, args: CHROMIUM_ARGS, ...contextOptions });
}

// True when the site is the game's own build (run.sh was given build/web), not the stand-in.
export function isRealGame() {
  const dir = process.env.MAMORI_WEB_DIR;
  return Boolean(dir && fs.existsSync(path.join(dir, "mamori.wasm")));
}

// The page with the stand-in game in a temporary folder, as the build lays it out.
export function makeFakeBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "mamori-web-"));
  for (const name of fs.readdirSync(path.join(webDir, "site"))) fs.copyFileSync(path.join(webDir, "site", name), path.join(dir, name));
  fs.copyFileSync(path.join(here, "../fake/mamori.js"), path.join(dir, "mamori.js"));
  return dir;
}

// The address to test: run.sh's server, else a server of our own on the stand-in build.
export async function siteUrl(t) {
  if (process.env.MAMORI_WEB_URL) return process.env.MAMORI_WEB_URL;
  const dir = makeFakeBuild();
  const server = createServer(dir);
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  t.after(() => {
    server.closeAllConnections();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  return `http://127.0.0.1:${server.address().port}/`;
}

// Collects the page's console lines and its errors (console.error and uncaught exceptions).
export function watchConsole(page) {
  const watch = { lines: [], errors: [], waiters: [] };
  page.on("console", (message) => {
    const text = message.text();
    if (message.type() === "error") watch.errors.push(`console.error: ${text}`);
    watch.lines.push(text);
    for (const w of watch.waiters.slice()) if (w.pattern.test(text)) w.resolve(text);
  });
  page.on("pageerror", (error) => watch.errors.push(`pageerror: ${error.message}`));
  return watch;
}

// Waits for a console line that matches, also one that came already.
export function waitForLine(watch, pattern, timeoutMs = 30000) {
  const seen = watch.lines.find((line) => pattern.test(line));
  if (seen) return Promise.resolve(seen);
  return new Promise((resolve, reject) => {
    const waiter = { pattern, resolve: (line) => { clearTimeout(timer); watch.waiters.splice(watch.waiters.indexOf(waiter), 1); resolve(line); } };
    const timer = setTimeout(() => {
      watch.waiters.splice(watch.waiters.indexOf(waiter), 1);
      reject(new Error(`no console line matched ${pattern} in ${timeoutMs} ms; last lines:\n${watch.lines.slice(-15).join("\n")}`));
    }, timeoutMs);
    watch.waiters.push(waiter);
  });
}

// The game draws its 1920x1080 frame as large as fits the canvas, centred, with bars on the other
// axis. Maps a point of that frame, and a height in it, to CSS pixels of a canvas filling the viewport.
export function referenceToCss({ width, height }, x, y) {
  const scale = Math.min(width / 1920, height / 1080);
  const left = (width - 1920 * scale) / 2;
  const top = (height - 1080 * scale) / 2;
  return { x: left + x * scale, y: top + y * scale, scale };
}

// A finger on the game's 1920x1080 frame, wherever the viewport puts it.
export async function tapReference(page, x, y) {
  const at = referenceToCss(page.viewportSize(), x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// The save file as the game keeps it in the browser: looked for in every IndexedDB store under any
// key ending in PlayerPrefs.txt, so that the test does not depend on the mount's name.
export function readSave(page) {
  return page.evaluate(async () => {
    const open = (name) =>
      new Promise((resolve, reject) => {
        const r = indexedDB.open(name);
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
    for (const { name } of await indexedDB.databases()) {
      const db = await open(name);
      for (const store of db.objectStoreNames) {
        const found = await new Promise((resolve) => {
          const cursor = db.transaction(store).objectStore(store).openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) return resolve(null);
            if (String(c.key).endsWith("PlayerPrefs.txt")) {
              const v = c.value;
              const bytes = v && v.contents ? v.contents : v;
              return resolve(typeof bytes === "string" ? bytes : new TextDecoder().decode(bytes));
            }
            c.continue();
          };
          cursor.onerror = () => resolve(null);
        });
        if (found !== null) {
          db.close();
          return found;
        }
      }
      db.close();
    }
    return null;
  });
}

// Counts the canvas's pixels that are not (nearly) black, from a screenshot: a WebGL canvas cannot
// be read back once its frame is shown. The PNG is decoded by the browser itself.
export async function canvasInk(page) {
  const png = await page.locator("#canvas").screenshot();
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.naturalWidth;
    c.height = image.naturalHeight;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const { data } = g.getImageData(0, 0, c.width, c.height);
    let ink = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 24) ink++;
    return { ink, pixels: c.width * c.height };
  }, png.toString("base64"));
}

// The game itself in the page, played by touch on a landscape phone. These need the game's own build
// (run.sh given build/web, with mamori.wasm); on the stand-in game they are skipped.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import {
  launchBrowser,
  launchWithProfile,
  siteUrl,
  watchConsole,
  waitForLine,
  tapReference,
  readSave,
  canvasInk,
  isRealGame,
  PHONE_LANDSCAPE,
  referenceToCss,
} from "./lib/harness.mjs";

const skip = isRealGame() ? false : "needs the game's build (run.sh BUILD_WEB_DIR with mamori.wasm)";
const nativeBin =
  process.env.MAMORI_NATIVE_BIN || fileURLToPath(new URL("../../build/release/app/mamori", import.meta.url));
const hasNative = fs.existsSync(nativeBin);
// Named on purpose, the native build must be there: a comparison is never skipped quietly.
if (process.env.MAMORI_NATIVE_BIN && !hasNative) throw new Error(`MAMORI_NATIVE_BIN ${nativeBin} does not exist`);

let browser;
let url;
const cleanups = [];
before(async () => {
  if (skip) return;
  browser = await launchBrowser();
  url = await siteUrl({ after: (fn) => cleanups.push(fn) });
});
after(async () => {
  await browser?.close();
  for (const fn of cleanups) fn();
});

async function waitForSave(page, pattern, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let save = null;
  while (Date.now() < end) {
    save = await readSave(page);
    if (save && pattern.test(save)) return save;
    await page.waitForTimeout(250);
  }
  assert.fail(`the save never matched ${pattern}; it holds: ${save === null ? "(no save file)" : save.slice(0, 400)}`);
}

// The smallest text of the game's last picture, in CSS pixels, and what it says.
async function smallestLabel(page) {
  return page.evaluate(() => {
    const [pixels, text] = Module.ccall("mamori_smallest_text", "string", [], []).split(/\|(.*)/s);
    const canvas = document.getElementById("canvas");
    return { css: Number(pixels) / (canvas.width / canvas.clientWidth), text };
  });
}

// Every label the phone shows is at least this many CSS pixels high.
const MIN_LABEL_CSS_PX = 11;
function checkLabels(seen, where) {
  for (const { css, text } of seen)
    if (text) assert.ok(css >= MIN_LABEL_CSS_PX - 0.01, `${where}: "${text}" is drawn ${css.toFixed(1)} CSS px high`);
}

// Taps of Stage_01 from the battle's start, in ms of game frames (1/60 s each): the tutorial's own (the lit ground, the cat's
// card, OK, the cost note, the placed cat, 強化する) and three dogs on the grass above the road.
// Found with `mamori play --headless --taps` natively; the clear holds with the taps up to 1.5 s late.
const STAGE_01_TAPS = [
  [4100, 870, 205], [5450, 440, 422], [6800, 339, 425], [10100, 960, 420], [12450, 870, 198], [14100, 870, 554],
  ...[600, 1100, 1350].flatMap((x, i) => {
    const t = 15100 + i * 1670;
    return [[t, x, 240], [t + 500, x - 256, 457], [t + 1000, x - 351, 452]];
  }),
];

test("on a landscape phone, by touch: スタート, the stage select, Stage_01's tutorial places a friend, a clear, and a reload keeps it", { skip, timeout: 1200000 }, async () => {
  // At one device pixel a CSS pixel: the software-drawn page plays its minute of battle in a quarter
  // of the drawing on a small machine (the pixel ratio's own test is below). Not at double speed:
  // its coarser steps play another battle, which these taps do not win.
  const context = await browser.newContext({ ...PHONE_LANDSCAPE, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const watch = watchConsole(page);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.firstFrame === "1", null, { timeout: 60000 });
  await waitForLine(watch, /scene 00_Title$/);

  checkLabels([await smallestLabel(page)], "the title");
  await tapReference(page, 960, 790); // スタート
  await waitForLine(watch, /scene 01_SelectLevel$/);
  await page.waitForTimeout(800);
  checkLabels([await smallestLabel(page)], "the stage select");
  await tapReference(page, 960, 455); // Stage_01's card
  const battleLine = await waitForLine(watch, /scene Stage_01$/);
  const battleFrame = Number(/frame (\d+):/.exec(battleLine)[1]);

  // The battle's HUD, its friend-select and enhancement panels and the tutorial's window pass by.
  // Each tap waits for its frame of the game, not of the clock: a busy machine slows the game.
  const gameFrame = () => page.evaluate(() => Module.ccall("mamori_frame", "number", [], []));
  const labels = [];
  for (const [at, x, y] of STAGE_01_TAPS) {
    const due = battleFrame + Math.round((at * 60) / 1000);
    while ((await gameFrame()) < due) await page.waitForTimeout(15);
    labels.push(await smallestLabel(page));
    await tapReference(page, x, y);
    await page.waitForTimeout(200);
    labels.push(await smallestLabel(page));
  }
  checkLabels(labels, "Stage_01");
  await waitForSave(page, /Tutorial_PlaceFriend : True/);
  // A minute of battle; on two busy cores the software-drawn page runs it at a fraction of real time.
  const save = await waitForSave(page, /Stage_01_clear : True/, 900000);
  assert.match(save, /Stage_02 : True/, "the clear opens the next stage");

  await tapReference(page, 960, 856); // the clear panel's "タップして次へ"
  await waitForLine(watch, /scene 01_SelectLevel$/, 30000);
  assert.deepEqual(watch.errors, []);

  await page.reload();
  await page.waitForFunction(() => document.body.dataset.firstFrame === "1", null, { timeout: 60000 });
  assert.match(await readSave(page), /Stage_01_clear : True/);
  await context.close();
});

test("the drawing buffer is the canvas's CSS size at the device's pixel ratio, at most 2", { skip, timeout: 120000 }, async (t) => {
  for (const ratio of [1, 3]) {
    const context = await browser.newContext({ ...PHONE_LANDSCAPE, deviceScaleFactor: ratio });
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.firstFrame === "1", null, { timeout: 60000 });
    await page.waitForTimeout(200);
    const buffer = await page.evaluate(() => { const c = document.getElementById("canvas"); return [c.width, c.height]; });
    const drawn = Math.min(ratio, 2);
    assert.deepEqual(buffer, [844 * drawn, 390 * drawn], `at a pixel ratio of ${ratio}`);
    await context.close();
  }
});

test("?autoplay in the page gives the JSON line, with the native build's hash", { skip, timeout: 180000 }, async (t) => {
  const context = await browser.newContext(PHONE_LANDSCAPE);
  t.after(() => context.close());
  const page = await context.newPage();
  const watch = watchConsole(page);
  await page.goto(new URL("?autoplay=Stage_01&seed=1&bot=greedy", url).href);
  await page.waitForFunction(() => document.body.dataset.done === "1", null, { timeout: 170000 });
  assert.equal(await page.evaluate(() => window.mamoriExitCode), 0);
  const lines = await page.evaluate(() => window.mamoriResults);
  const web = JSON.parse(lines.at(-1));
  assert.equal(web.stage, "Stage_01");
  assert.match(web.hash, /^[0-9a-f]{16}$/);
  if (hasNative) {
    const out = execFileSync(nativeBin, ["autoplay", "--stage", "Stage_01", "--seed", "1", "--bot", "greedy"], { encoding: "utf8" });
    const native = JSON.parse(out.trim().split("\n").at(-1));
    assert.equal(web.hash, native.hash, "the same battle in the browser and natively");
  }
  assert.deepEqual(watch.errors, []);
});

test("the save outlives the browser: closed and started again, it finds the progress", { skip, timeout: 180000 }, async (t) => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mamori-profile-"));
  t.after(() => fs.rmSync(profile, { recursive: true, force: true }));
  const open = () => launchWithProfile(profile, PHONE_LANDSCAPE);
  const contexts = [];
  t.after(() => Promise.all(contexts.map((c) => c.close().catch(() => {}))));
  let context = await open();
  contexts.push(context);
  let page = context.pages()[0] ?? await context.newPage();
  const watch = watchConsole(page);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.firstFrame === "1", null, { timeout: 60000 });
  await tapReference(page, 960, 790); // スタート: the stage select stores the settings it read
  await waitForLine(watch, /scene 01_SelectLevel$/);
  const saved = await waitForSave(page, /Option_BgmVolume/);
  assert.deepEqual(watch.errors, []);
  await context.close();

  context = await open();
  contexts.push(context);
  page = context.pages()[0] ?? await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.firstFrame === "1", null, { timeout: 60000 });
  assert.equal(await readSave(page), saved);
});

test("a tap is one press whether a finger or the mouse gives it, and a second finger is no tap", { skip, timeout: 120000 }, async (t) => {
  const context = await browser.newContext(PHONE_LANDSCAPE);
  t.after(() => context.close());
  const page = await context.newPage();
  const watch = watchConsole(page);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.firstFrame === "1", null, { timeout: 60000 });
  const presses = () => page.evaluate(() => Module.ccall("mamori_pointer_presses", "number", [], []));
  const settle = () => page.waitForTimeout(300);  // a few of the game's frames
  // The title's sky: nothing there to act on a tap.
  const sky = referenceToCss(page.viewportSize(), 300, 300);
  const other = referenceToCss(page.viewportSize(), 700, 300);
  let before = await presses();

  await page.touchscreen.tap(sky.x, sky.y);
  await settle();
  assert.equal(await presses(), before + 1, "a finger's tap (no press from the mouse the browser makes of it)");

  before = await presses();
  await page.mouse.click(sky.x, sky.y);
  await settle();
  assert.equal(await presses(), before + 1, "a click");

  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const first = { x: sky.x, y: sky.y, id: 1 }, second = { x: other.x, y: other.y, id: 2 };
  before = await presses();
  await touch("touchStart", [first]);
  await settle();
  await touch("touchStart", [first, second]);
  await settle();
  await touch("touchEnd", [first]);
  await settle();
  await touch("touchEnd", []);
  await settle();
  assert.equal(await presses(), before + 1, "two fingers down and up are one tap, the first finger's");
  assert.deepEqual(watch.errors, []);
});

test("the title in the page looks like the native screenshot of it", { skip: skip || (!hasNative && "needs the native build too"), timeout: 120000 }, async (t) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  t.after(() => context.close());
  const page = await context.newPage();
  const watch = watchConsole(page);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.firstFrame === "1", null, { timeout: 60000 });
  await waitForLine(watch, /scene 00_Title$/);
  await page.waitForTimeout(1000);
  assert.ok((await canvasInk(page)).ink > 0);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "mamori-title-"));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const nativePng = path.join(dir, "title.png");
  execFileSync(nativeBin, ["screenshot", "--scene", "00_Title", "--frames", "60", "--size", "1280x720", "--data-dir", dir, "--out", nativePng]);
  const webPng = await page.locator("#canvas").screenshot();
  // Antialiased edges differ by a few levels, and the title's creatures move: most pixels must agree.
  const { near, mean } = await page.evaluate(
    async ([a, b]) => {
      const load = async (base64) => {
        const image = new Image();
        image.src = `data:image/png;base64,${base64}`;
        await image.decode();
        const c = document.createElement("canvas");
        c.width = 1280;
        c.height = 720;
        const g = c.getContext("2d");
        g.drawImage(image, 0, 0, 1280, 720);
        return g.getImageData(0, 0, 1280, 720).data;
      };
      const [x, y] = [await load(a), await load(b)];
      let near = 0;
      let sum = 0;
      for (let i = 0; i < x.length; i += 4) {
        const d = Math.max(Math.abs(x[i] - y[i]), Math.abs(x[i + 1] - y[i + 1]), Math.abs(x[i + 2] - y[i + 2]));
        if (d <= 8) near++;
        sum += d;
      }
      return { near: near / (x.length / 4), mean: sum / (x.length / 4) };
    },
    [webPng.toString("base64"), fs.readFileSync(nativePng).toString("base64")],
  );
  assert.ok(near > 0.85 && mean < 10, `only ${(near * 100).toFixed(1)} % of pixels agree, mean difference ${mean.toFixed(1)}`);
  assert.deepEqual(watch.errors, []);
});

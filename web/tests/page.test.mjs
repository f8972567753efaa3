// The page on a phone: layout, turn prompt, loading, the save lock, the address's arguments and the
// hooks the game calls. These run on the game's build or on the stand-in game alike.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  launchBrowser,
  siteUrl,
  watchConsole,
  canvasInk,
  PHONE_PORTRAIT,
  PHONE_LANDSCAPE,
} from "./lib/harness.mjs";

let browser;
let url;
const cleanups = [];
before(async () => {
  browser = await launchBrowser();
  url = await siteUrl({ after: (fn) => cleanups.push(fn) });
});
after(async () => {
  await browser?.close();
  for (const fn of cleanups) fn();
});

const site = async () => url;

async function openPage(t, options, query = "") {
  const context = await browser.newContext(options);
  t.after(() => context.close());
  const page = await context.newPage();
  const watch = watchConsole(page);
  await page.goto(new URL(query, await site(t)).href);
  return { context, page, watch };
}

const gameLoaded = (page) => page.evaluate(() => typeof window.Module === "object" || !!document.querySelector('script[src="mamori.js"]'));

test("held upright the phone asks to turn, and held sideways it does not", async (t) => {
  const { page } = await openPage(t, PHONE_PORTRAIT);
  const prompt = page.locator("#turn");
  await prompt.waitFor({ state: "visible" });
  assert.equal((await prompt.innerText()).trim(), "よこむきにしてね");
  assert.equal(await prompt.locator("svg").count(), 1);

  await page.setViewportSize(PHONE_LANDSCAPE.viewport);
  await prompt.waitFor({ state: "hidden" });
});

test("the game fills a landscape phone: loading goes, the canvas is drawn, nothing scrolls and the console stays clean", async (t) => {
  const { page, watch } = await openPage(t, PHONE_LANDSCAPE);
  await page.locator("#loading").waitFor({ state: "hidden", timeout: 60000 });
  assert.equal(typeof (await page.evaluate(() => window.mamoriFirstFrameMs)), "number");
  assert.equal(await page.locator("#turn").isVisible(), false);

  const box = await page.locator("#canvas").boundingBox();
  assert.deepEqual(box, { x: 0, y: 0, width: 844, height: 390 });
  const scroll = await page.evaluate(() => {
    window.scrollTo(0, 500);
    const e = document.scrollingElement;
    return { x: window.scrollX, y: window.scrollY, extra: e.scrollHeight - e.clientHeight };
  });
  assert.deepEqual(scroll, { x: 0, y: 0, extra: 0 });
  assert.equal(await page.locator("#canvas").getAttribute("tabindex"), "0");
  const menuPrevented = await page.evaluate(() => {
    const e = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    return !document.getElementById("canvas").dispatchEvent(e);
  });
  assert.equal(menuPrevented, true, "a long press on the canvas must not open the context menu");

  const { ink, pixels } = await canvasInk(page);
  assert.ok(ink > pixels / 4, `only ${ink} of ${pixels} canvas pixels are drawn`);
  assert.deepEqual(watch.errors, []);
});

test("an address with anything the game does not take is refused and the game is not loaded", async (t) => {
  const cases = [
    ["?foo=1", /unknown parameter "foo"/],
    ["?autoplay=..%2Fetc", /letters, digits/],
    ["?autoplay=Stage_01&seed=1%3Brm", /"seed" value/],
    ["?autoplay=Stage_01&campaign", /cannot be given together/],
    ["?campaign&speed=2", /"speed" does not apply to campaign/],
    ["?autoplay", /needs a stage name/],
    ["?seed=1&seed=2", /given twice/],
  ];
  for (const [query, detail] of cases) {
    const { page, watch } = await openPage(t, PHONE_LANDSCAPE, query);
    const message = page.locator("#message");
    await message.waitFor({ state: "visible" });
    assert.equal(await message.locator("h2").innerText(), "このアドレスではひらけません", query);
    assert.match(await message.locator("p").innerText(), detail, query);
    assert.equal(await gameLoaded(page), false, query);
    assert.deepEqual(watch.errors, [], query);
  }
});

test("a second tab of the game is refused and loads nothing, with Web Locks and without them", async (t) => {
  const withoutLocks = () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
  for (const [via, init] of [["web-locks", null], ["broadcast", withoutLocks]]) {
    const context = await browser.newContext(PHONE_LANDSCAPE);
    t.after(() => context.close());
    if (init) await context.addInitScript(init);
    const first = await context.newPage();
    await first.goto(await site(t));
    // As a person would, the second tab comes once the first one's game is up (while it starts,
    // its thread may be too busy to answer the broadcast check in time).
    await first.waitForFunction(() => document.body.dataset.lock && window.Module && document.body.dataset.firstFrame === "1",
                                null, { timeout: 60000 });
    assert.equal(await first.evaluate(() => document.body.dataset.lock), via);

    const second = await context.newPage();
    const watch = watchConsole(second);
    await second.goto(await site(t));
    const message = second.locator("#message");
    await message.waitFor({ state: "visible" });
    assert.equal(await message.locator("h2").innerText(), "ゲームはほかのタブでひらいています", via);
    assert.equal(await gameLoaded(second), false, via);
    assert.deepEqual(watch.errors, [], via);

    // Once the first tab is gone, the other may play.
    await first.close();
    await second.reload();
    await second.waitForFunction(() => window.Module && document.body.dataset.lock);
    assert.equal(await second.locator("#message").isVisible(), false, via);
  }
});

test("without WebGL2 or WebAssembly the page says so and loads no game", async (t) => {
  const cases = [
    ["WebGL 2", () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : get.call(this, kind, ...rest);
      };
    }],
    ["WebAssembly", () => { delete window.WebAssembly; }],
  ];
  for (const [missing, init] of cases) {
    const context = await browser.newContext(PHONE_LANDSCAPE);
    t.after(() => context.close());
    await context.addInitScript(init);
    const page = await context.newPage();
    await page.goto(await site(t));
    const message = page.locator("#message");
    await message.waitFor({ state: "visible" });
    assert.equal(await message.locator("h2").innerText(), "このブラウザではあそべません", missing);
    assert.match(await message.locator("p").innerText(), new RegExp(`needs ${missing}`), missing);
    assert.equal(await gameLoaded(page), false, missing);
  }
});

test("a headless run from the address prints its JSON line into the page and exits", async (t) => {
  const { page, watch } = await openPage(t, PHONE_LANDSCAPE, "?autoplay=Stage_01&seed=1&bot=greedy");
  await page.waitForFunction(() => document.body.dataset.done === "1", null, { timeout: 120000 });
  const { results, code } = await page.evaluate(() => ({ results: window.mamoriResults, code: window.mamoriExitCode }));
  assert.equal(code, 0);
  assert.equal(results.length, 1);
  const result = JSON.parse(results[0]);
  assert.equal(result.stage, "Stage_01");
  assert.match(result.hash, /^[0-9a-f]{16}$/);
  const output = page.locator("#output");
  assert.equal(await output.isVisible(), true);
  assert.ok((await output.innerText()).includes(results[0]));
  assert.ok(watch.lines.includes(results[0]), "the JSON line goes to the console too");
  assert.deepEqual(watch.errors, []);
});

// The share hook with the browser's share sheet stubbed: what it is given, and where it falls back.
test("share hands text, link and picture to the share sheet, or opens only a web compose page", async (t) => {
  const { page, watch } = await openPage(t, PHONE_LANDSCAPE);
  await page.waitForFunction(() => window.mamori);
  const cases = [
    { name: "files can be shared", share: "resolve", canShare: true, url: "https://x.test/compose",
      expect: { started: true, shared: { text: "まもった！", url: "https://example.test/", file: ["image.png", "image/png", 4] }, opened: null } },
    { name: "files cannot be shared", share: "resolve", canShare: false, url: "https://x.test/compose",
      expect: { started: true, shared: { text: "まもった！", url: "https://example.test/", file: null }, opened: null } },
    { name: "the person cancels", share: "abort", canShare: true, url: "https://x.test/compose",
      expect: { started: true, shared: { text: "まもった！", url: "https://example.test/", file: ["image.png", "image/png", 4] }, opened: null } },
    { name: "no share sheet", share: null, canShare: false, url: "https://x.test/compose?text=a%20b",
      expect: { started: true, shared: null, opened: ["https://x.test/compose?text=a%20b", "_blank", "noopener"] } },
    { name: "no share sheet and a script address", share: null, canShare: false, url: "javascript:alert(1)",
      expect: { started: false, shared: null, opened: null } },
    { name: "no share sheet and no address", share: null, canShare: false, url: "",
      expect: { started: false, shared: null, opened: null } },
  ];
  for (const c of cases) {
    const got = await page.evaluate(async (c) => {
      let shared = null;
      let opened = null;
      const define = (name, value) => Object.defineProperty(navigator, name, { value, configurable: true, writable: true });
      define("share", c.share === null ? undefined : async (data) => {
        const f = data.files && data.files[0];
        shared = { text: data.text, url: data.url, file: f ? [f.name, f.type, f.size] : null };
        if (c.share === "abort") throw new DOMException("cancelled", "AbortError");
      });
      define("canShare", (data) => c.canShare && Array.isArray(data.files));
      window.open = (...args) => { opened = args; return null; };
      const bytes = new Uint8Array([0x89, 0x50, 0x4e, 0x47]);
      const started = window.mamori.share("まもった！", "https://example.test/", bytes, c.url);
      await new Promise((r) => setTimeout(r, 20));
      return { started, shared, opened };
    }, c);
    assert.deepEqual(got, c.expect, c.name);
  }
  assert.deepEqual(watch.errors, []);
});

test("a rewarded break goes through the page's adBreak and tells the game each step; without one it ends at once", async (t) => {
  const { page, watch } = await openPage(t, PHONE_LANDSCAPE);
  await page.waitForFunction(() => window.mamori);
  const got = await page.evaluate(() => {
    const run = () => {
      const events = [];
      const started = window.mamori.showRewardedBreak((e) => events.push(e));
      return { available: window.mamori.adBreakAvailable(), started, events };
    };
    const none = run();
    let placement = null;
    let shown = 0;
    window.adBreak = (p) => {
      placement = { type: p.type, name: p.name };
      p.beforeReward(() => shown++);
      p.adViewed();
      p.adBreakDone({ breakStatus: "viewed" });
    };
    const viewed = run();
    window.adBreak = (p) => { p.beforeReward(() => shown++); p.adDismissed(); p.adBreakDone({ breakStatus: "dismissed" }); };
    const dismissed = run();
    window.adBreak = () => { throw new Error("ad blocked"); };
    const broken = run();
    // The game's callback failing must not reach the ad API.
    window.adBreak = (p) => p.adBreakDone({ breakStatus: "frequencyCapped" });
    const thrown = window.mamori.showRewardedBreak(() => { throw new Error("game"); });
    return { none, viewed, dismissed, broken, placement, shown, thrown };
  });
  assert.deepEqual(got.none, { available: false, started: false, events: ["done:notReady"] });
  assert.deepEqual(got.viewed, { available: true, started: true, events: ["ready", "viewed", "done:viewed"] });
  assert.deepEqual(got.dismissed, { available: true, started: true, events: ["ready", "dismissed", "done:dismissed"] });
  assert.deepEqual(got.broken, { available: true, started: false, events: ["done:error"] });
  assert.deepEqual(got.placement, { type: "reward", name: "bean_bonus" });
  assert.equal(got.shown, 2);
  assert.equal(got.thrown, true);
  assert.deepEqual(watch.errors, ['console.error: Mamori: the ad event "done:frequencyCapped" failed: game']);
});

test("the full-screen button puts the game's container in full screen and then hides", async (t) => {
  const { page, watch } = await openPage(t, PHONE_LANDSCAPE);
  const button = page.locator("#fullscreen");
  await button.waitFor({ state: "visible" });
  await button.tap();
  await page.waitForFunction(() => document.fullscreenElement?.id === "game");
  await button.waitFor({ state: "hidden" });
  await page.evaluate(() => document.exitFullscreen());
  await button.waitFor({ state: "visible" });
  assert.equal(await page.evaluate(() => window.mamori.requestFullscreen()), true);
  assert.deepEqual(watch.errors, []);
});

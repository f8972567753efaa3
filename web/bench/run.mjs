// The browser build's benchmark beside the native one, in the same run: the
// peer workload (bench_friends) natively, then as wasm in Debian's headless
// Chromium, and each case's median with the ratio of the two.
//   node web/bench/run.mjs NATIVE_BENCH_FRIENDS BUILD_WEB_DIR [FILTER]
// Not under taskset to one core: the browser's other processes (its drawing,
// its compositor) would then share the page's core and double its times.
import { execFileSync, spawn } from "node:child_process";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const [nativeBench, site, filter = "BM_FriendsFrame/N:1000/M:100/draw:[01]"] = process.argv.slice(2);
if (!nativeBench || !site) {
  console.error("usage: node web/bench/run.mjs NATIVE_BENCH_FRIENDS BUILD_WEB_DIR [FILTER]");
  process.exit(2);
}
const require = createRequire(path.join(here, "../tests/package.json"));
const { chromium } = require("playwright-core");

// Medians by case name from Google Benchmark's JSON.
function medians(json) {
  const out = new Map();
  for (const b of JSON.parse(json).benchmarks)
    if (b.aggregate_name === "median") out.set(b.run_name, b.real_time);
  return out;
}

const native = medians(execFileSync(nativeBench, [`--benchmark_filter=${filter}`, "--benchmark_format=json"],
                                    { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }));

const server = spawn(process.execPath, [path.join(here, "../serve.mjs"), "--dir", site, "--port", "0"],
                     { stdio: ["ignore", "pipe", "inherit"] });
const url = await new Promise((resolve, reject) => {
  let text = "";
  server.stdout.on("data", (d) => {
    text += d;
    const m = /Mamori: (http:\S+)/.exec(text);
    if (m) resolve(m[1]);
  });
  server.on("exit", () => reject(new Error("the server did not start")));
});
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
let web;
try {
  const page = await browser.newPage();
  await page.goto(`${url}bench/?benchmark_filter=${encodeURIComponent(filter)}&benchmark_format=json`);
  await page.waitForFunction(() => document.body.dataset.done === "1", null, { timeout: 600000 });
  const text = await page.evaluate(() => document.getElementById("output").textContent);
  try {
    web = medians(text);
  } catch (e) {
    throw new Error("the page's benchmark gave no JSON:\n" + text.slice(0, 2000));
  }
} finally {
  await browser.close();
  server.kill();
}

console.log("case                                   native ms   wasm ms   ratio");
for (const [name, wasm] of web) {
  const n = native.get(name);
  if (n === undefined) throw new Error(`the native run has no ${name}`);
  console.log(`${name.padEnd(38)} ${n.toFixed(3).padStart(9)} ${wasm.toFixed(3).padStart(9)} ${(wasm / n).toFixed(2).padStart(7)}`);
}

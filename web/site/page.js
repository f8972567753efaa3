// The page around the game: checks what the browser offers, takes the save lock, sets up Emscripten's
// Module and the hooks the game calls (window.mamori), and only then loads mamori.js.
import { argumentsFromQuery } from "./args.js";
import { LoadingScreen, showMessage } from "./loading.js";
import { takeSaveLock } from "./savelock.js";
import { share } from "./share.js";
import { adBreakAvailable, showRewardedBreak } from "./ads.js";
import { fullscreenEnabled, isFullscreen, requestFullscreen } from "./fullscreen.js";

const game = document.getElementById("game");
const canvas = document.getElementById("canvas");
const output = document.getElementById("output");
const fullscreenButton = document.getElementById("fullscreen");
const loading = new LoadingScreen(document.getElementById("loading"));

const reload = { label: "もういちど", run: () => location.reload() };

window.mamoriResults = [];

let firstFrameSeen = false;
window.mamori = {
  firstFrame() {
    if (firstFrameSeen) return;
    firstFrameSeen = true;
    window.mamoriFirstFrameMs = performance.now();
    loading.hide();
    document.body.dataset.firstFrame = "1";
  },
  share,
  adBreakAvailable,
  showRewardedBreak,
  requestFullscreen: () => requestFullscreen(game),
};

guardPage();
start();

async function start() {
  const query = argumentsFromQuery(location.search);
  if (query.error) {
    showMessage({
      title: "このアドレスではひらけません",
      detail: `The address asks for something the game does not know: ${query.error}.`,
      action: { label: "はじめから", run: () => location.assign(location.pathname) },
    });
    return;
  }
  const missing = missingFeatures();
  if (missing.length) {
    showMessage({
      title: "このブラウザではあそべません",
      detail: `Mamori needs ${missing.join(" and ")}, which this browser does not offer. Try a current Chrome, Safari or Firefox.`,
    });
    return;
  }
  const lock = await takeSaveLock();
  document.body.dataset.lock = lock.via;
  if (!lock.granted) {
    showMessage({
      title: "ゲームはほかのタブでひらいています",
      detail:
        "このタブをとじて、ひらいているタブであそんでね。 Mamori is already open in another tab of this browser; " +
        "playing in two tabs would overwrite one tab's progress with the other's. Close this tab, or close the other one and reload.",
      action: reload,
    });
    return;
  }
  setUpModule(query);
  const script = document.createElement("script");
  script.src = "mamori.js";
  script.onerror = () =>
    showMessage({
      title: "よみこめませんでした",
      detail: "The game's files could not be loaded (mamori.js). Check the connection and reload.",
      action: reload,
    });
  document.body.appendChild(script);
}

function missingFeatures() {
  const missing = [];
  try {
    const header = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
    if (typeof WebAssembly !== "object" || !WebAssembly.validate(header)) missing.push("WebAssembly");
  } catch {
    missing.push("WebAssembly");
  }
  // A throwaway canvas: the game makes its own context on the real one, with its own attributes.
  try {
    const gl = document.createElement("canvas").getContext("webgl2");
    if (!gl) missing.push("WebGL 2");
    else gl.getExtension("WEBGL_lose_context")?.loseContext();
  } catch {
    missing.push("WebGL 2");
  }
  return missing;
}

function setUpModule(query) {
  if (query.headless) output.hidden = false;
  const show = (line) => {
    if (!query.headless) return;
    output.textContent += line + "\n";
    loading.hide();
  };
  window.Module = {
    canvas,
    arguments: query.args,
    print(...parts) {
      const line = parts.join(" ");
      console.log(line);
      if (line.startsWith("{")) window.mamoriResults.push(line);
      show(line);
    },
    // The game's stderr holds progress and warnings as well as errors, so it is no console error.
    printErr(...parts) {
      const line = parts.join(" ");
      console.warn(line);
      show(line);
    },
    setStatus: (text) => loading.status(text),
    monitorRunDependencies: (left) => loading.dependencies(left),
    onExit(code) {
      window.mamoriExitCode = code;
      loading.hide();
      document.body.dataset.done = "1";
    },
    onAbort(what) {
      window.mamoriAbort = String(what);
      showMessage({
        title: "エラーがおきました",
        detail: `The game stopped: ${what}. Reload the page to start again.`,
        action: reload,
      });
      document.body.dataset.done = "1";
    },
  };
}

// No zoom, context menu or pull to refresh while playing, and the keys go to the game.
function guardPage() {
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("pointerdown", () => canvas.focus({ preventScroll: true }));
  for (const type of ["gesturestart", "gesturechange", "gestureend", "dblclick"])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  // Safari zooms on a pinch whatever the viewport says: a second finger is the game's to ignore.
  document.addEventListener(
    "touchmove",
    (e) => {
      if (e.touches.length > 1) e.preventDefault();
    },
    { passive: false },
  );

  const updateButton = () => {
    fullscreenButton.hidden = !fullscreenEnabled() || isFullscreen();
  };
  fullscreenButton.addEventListener("click", () => {
    requestFullscreen(game);
    canvas.focus({ preventScroll: true });
  });
  document.addEventListener("fullscreenchange", updateButton);
  document.addEventListener("webkitfullscreenchange", updateButton);
  updateButton();
  canvas.focus({ preventScroll: true });
}

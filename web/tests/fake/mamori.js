// A stand-in for the game's mamori.js, for testing the page without the wasm build. It does what the
// Emscripten glue and the game do to the page: report a download, read Module.arguments, size the
// canvas, draw with WebGL2, print lines, call window.mamori.firstFrame() and exit headless runs.
(function () {
  "use strict";
  const M = window.Module;
  const total = 4096;
  let loaded = 0;
  M.monitorRunDependencies(1);
  const download = setInterval(() => {
    loaded = Math.min(total, loaded + 1024);
    M.setStatus(`Downloading data... (${loaded}/${total})`);
    if (loaded < total) return;
    clearInterval(download);
    M.monitorRunDependencies(0);
    M.setStatus("Running...");
    setTimeout(() => {
      M.setStatus("");
      main(M.arguments);
    }, 0);
  }, 10);

  function main(args) {
    const command = args[0];
    if (command === "autoplay") {
      const stage = args[args.indexOf("--stage") + 1];
      M.printErr(`${stage}: 100%`);
      M.print(JSON.stringify({ stage, result: "clear", rank: "S", life: 5, breakthrough: 0, beans: 0,
        game_seconds: 1.5, frames: 90, hash: "00000000feedc0de", args }));
      M.onExit(0);
      return;
    }
    if (command === "campaign") {
      M.print("stage     result");
      M.print("Stage_01  clear");
      M.onExit(0);
      return;
    }
    play();
  }

  function play() {
    const canvas = M.canvas;
    const gl = canvas.getContext("webgl2", { antialias: false });
    let frame = 0;
    M.print("frame 0: scene 00_Title");
    const draw = () => {
      const scale = Math.min(window.devicePixelRatio || 1, 2);
      const w = Math.round(canvas.clientWidth * scale), h = Math.round(canvas.clientHeight * scale);
      if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
      gl.viewport(0, 0, w, h);
      gl.disable(gl.SCISSOR_TEST);
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.enable(gl.SCISSOR_TEST);
      gl.scissor(Math.round(w * 0.1), Math.round(h * 0.1), Math.round(w * 0.8), Math.round(h * 0.8));
      gl.clearColor(0.55, 0.8, 1, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      if (frame++ === 0) window.mamori.firstFrame();
      requestAnimationFrame(draw);
    };
    requestAnimationFrame(draw);
  }
})();

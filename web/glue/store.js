// The save folder in the browser: /save in memory, loaded from IndexedDB
// before the game starts and copied back after every change the game makes
// (platform/core/BrowserStore.cpp calls Module.mamoriPersist). IDBFS writes
// every changed file in one IndexedDB transaction, so a reload finds the old
// save or the new one, never a torn one.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  if (typeof indexedDB === "undefined") {
    console.warn("mamori: this browser keeps no saves (no IndexedDB); progress lasts until the page closes");
    return;
  }
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  ENV["MAMORI_DATA_DIR"] = "/save";
  var loaded = false, busy = false, again = false;
  Module["mamoriPersist"] = function () {
    // A save that could not be read is never overwritten by an empty one.
    if (!loaded) return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error("mamori: the save could not be stored in the browser: " + err);
      if (again) { again = false; Module["mamoriPersist"](); }
    });
  };
  addRunDependency("mamori-save");
  FS.syncfs(true, function (err) {
    if (err) console.error("mamori: the save could not be read from the browser; this session keeps its progress in memory only: " + err);
    else loaded = true;
    removeRunDependency("mamori-save");
  });
});

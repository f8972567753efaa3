// Full screen of the game's container, and landscape held where the browser lets a page lock it.

export function fullscreenEnabled() {
  return Boolean(document.fullscreenEnabled || document.webkitFullscreenEnabled);
}

export function isFullscreen() {
  return Boolean(document.fullscreenElement || document.webkitFullscreenElement);
}

// Returns true when the request was made; the browser may still refuse it (no tap to allow it).
export function requestFullscreen(element) {
  try {
    const request = element.requestFullscreen || element.webkitRequestFullscreen;
    if (!fullscreenEnabled() || typeof request !== "function") return false;
    Promise.resolve(request.call(element, { navigationUI: "hide" })).then(lockLandscape, (e) =>
      console.info(`Mamori: full screen refused: ${e && e.message ? e.message : e}`),
    );
    return true;
  } catch (e) {
    console.info(`Mamori: full screen refused: ${e && e.message ? e.message : e}`);
    return false;
  }
}

// Phones only allow the lock in full screen, and desktops refuse it: either way, nothing to report.
function lockLandscape() {
  try {
    const orientation = screen.orientation;
    if (orientation && typeof orientation.lock === "function")
      Promise.resolve(orientation.lock("landscape")).catch(() => {});
  } catch {
    // no lock on this browser
  }
}

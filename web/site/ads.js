// Rewarded breaks through the page's ad-break API (the H5 ad-placement style `adBreak`), where the page
// that hosts the game provides one. The game hears of each step through one callback.

export function adBreakAvailable() {
  try {
    return typeof window.adBreak === "function";
  } catch {
    return false;
  }
}

// onEvent gets "ready", "viewed", "dismissed" and "done:<breakStatus>". Without the API, or when it
// throws, the break is over at once with "done:notReady" or "done:error", so the game never waits on it.
export function showRewardedBreak(onEvent) {
  const emit = (event) => {
    try {
      if (typeof onEvent === "function") onEvent(event);
    } catch (e) {
      console.error(`Mamori: the ad event "${event}" failed: ${e && e.message ? e.message : e}`);
    }
  };
  if (!adBreakAvailable()) {
    emit("done:notReady");
    return false;
  }
  try {
    window.adBreak({
      type: "reward",
      name: "bean_bonus",
      beforeReward: (showAdFn) => {
        emit("ready");
        showAdFn();
      },
      adViewed: () => emit("viewed"),
      adDismissed: () => emit("dismissed"),
      adBreakDone: (info) => emit("done:" + (info && info.breakStatus ? info.breakStatus : "other")),
    });
    return true;
  } catch (e) {
    console.warn(`Mamori: adBreak failed: ${e && e.message ? e.message : e}`);
    emit("done:error");
    return false;
  }
}

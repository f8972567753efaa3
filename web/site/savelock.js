// One tab of the game per browser: the save file is the browser's, and two tabs writing it would undo
// each other's progress. The first tab holds a lock for its whole life; a later one is refused.

let held = null; // what keeps the lock alive: the pending promise or the open channel

// Resolves to {granted, via}: via is "web-locks", "broadcast" (no Web Locks, as on a page not served
// from a secure origin) or "none" (neither API, so nothing to guard with). Without Web Locks the
// other tab must answer in time: a game starting there keeps its thread busy for some hundred ms.
export function takeSaveLock({ name = "mamori-save", channelName = "mamori", timeoutMs = 1200 } = {}) {
  if (typeof navigator !== "undefined" && navigator.locks && typeof navigator.locks.request === "function") {
    return new Promise((resolve) => {
      try {
        navigator.locks
          .request(name, { ifAvailable: true }, (lock) => {
            if (!lock) {
              resolve({ granted: false, via: "web-locks" });
              return undefined;
            }
            resolve({ granted: true, via: "web-locks" });
            held = new Promise(() => {});
            return held;
          })
          .catch(() => resolve(askOthers(channelName, timeoutMs)));
      } catch {
        resolve(askOthers(channelName, timeoutMs));
      }
    });
  }
  return askOthers(channelName, timeoutMs);
}

// Without Web Locks: ask on a channel whether a tab already plays, and answer later askers. Two tabs
// asking at once settle it by age, so exactly one of them goes on.
function askOthers(channelName, timeoutMs) {
  if (typeof BroadcastChannel !== "function") {
    console.warn("Mamori: this browser has neither Web Locks nor BroadcastChannel; a second tab cannot be detected");
    return Promise.resolve({ granted: true, via: "none" });
  }
  return new Promise((resolve) => {
    const me = { id: Math.random().toString(36).slice(2), since: performance.timeOrigin + performance.now() };
    const olderThan = (other) => me.since < other.since || (me.since === other.since && me.id < other.id);
    const channel = new BroadcastChannel(channelName);
    let state = "asking";
    channel.onmessage = ({ data }) => {
      if (!data || typeof data !== "object") return;
      if (data.type === "anyone-there" && data.id !== me.id) {
        if (state === "holding" || (state === "asking" && olderThan(data)))
          channel.postMessage({ type: "here", to: data.id });
      } else if (data.type === "here" && data.to === me.id && state === "asking") {
        state = "refused";
        channel.close();
        resolve({ granted: false, via: "broadcast" });
      }
    };
    channel.postMessage({ type: "anyone-there", id: me.id, since: me.since });
    setTimeout(() => {
      if (state !== "asking") return;
      state = "holding";
      held = channel;
      resolve({ granted: true, via: "broadcast" });
    }, timeoutMs);
  });
}

// Posting the clear screen from the page: the system's share sheet where the browser has one (with the
// picture where it can share files), else the service's compose page in a new tab.

// Returns true when a share was started. The sheet answers later; a refusal only reaches the console,
// and a cancel (AbortError) is the player's choice, not an error.
export function share(message, link, pngBytes, composeUrl) {
  try {
    if (typeof navigator.share === "function") {
      const data = { text: String(message ?? "") };
      if (link) data.url = String(link);
      const files = imageFiles(pngBytes);
      if (files && canShare({ files })) data.files = files;
      Promise.resolve(navigator.share(data)).then(
        () => {},
        (e) => {
          if (e && e.name === "AbortError") console.info("Mamori: share cancelled");
          else console.warn(`Mamori: share failed: ${e && e.message ? e.message : e}`);
        },
      );
      return true;
    }
    return openCompose(composeUrl);
  } catch (e) {
    console.warn(`Mamori: share failed: ${e && e.message ? e.message : e}`);
    return false;
  }
}

function imageFiles(pngBytes) {
  if (!pngBytes || !pngBytes.length || typeof File !== "function") return null;
  // A copy: the bytes may be a view into the game's memory, which moves on while the sheet is open.
  return [new File([new Uint8Array(pngBytes)], "image.png", { type: "image/png" })];
}

function canShare(data) {
  try {
    return typeof navigator.canShare === "function" && navigator.canShare(data) === true;
  } catch {
    return false;
  }
}

// Only web addresses are opened: the compose page is built by the game, but a page is no place to
// follow a javascript: or data: address from anywhere.
function openCompose(composeUrl) {
  let url;
  try {
    url = new URL(String(composeUrl ?? ""));
  } catch {
    return false;
  }
  if (url.protocol !== "https:" && url.protocol !== "http:") return false;
  window.open(url.href, "_blank", "noopener");
  return true;
}

// The loading screen: a bar that follows the data download, then a wait for the game's first picture.

// Emscripten reports the download as "Downloading data... (12345/67890)". Returns the fraction done,
// or null for any other status.
export function downloadFraction(status) {
  const m = /\((\d+)\/(\d+)\)/.exec(String(status ?? ""));
  if (!m) return null;
  const total = Number(m[2]);
  if (!(total > 0)) return null;
  return Math.min(1, Math.max(0, Number(m[1]) / total));
}

export class LoadingScreen {
  constructor(root) {
    this.root = root;
    this.bar = root.querySelector("#loading-bar");
    this.text = root.querySelector("#loading-text");
    this.preparing = false;
    this.setFraction(0);
  }

  setFraction(fraction) {
    this.bar.style.width = `${Math.round(fraction * 100)}%`;
    this.root.querySelector("[role=progressbar]").setAttribute("aria-valuenow", String(Math.round(fraction * 100)));
  }

  status(text) {
    if (this.preparing) return;
    const fraction = downloadFraction(text);
    if (fraction !== null) {
      this.setFraction(fraction);
      this.text.textContent = `よみこみちゅう… ${Math.round(fraction * 100)}%`;
    } else if (/^Running/.test(String(text ?? ""))) {
      this.prepare();
    }
  }

  // Everything the game waits for has come: it starts, and draws soon.
  dependencies(left) {
    if (left === 0) this.prepare();
  }

  prepare() {
    this.preparing = true;
    this.setFraction(1);
    this.text.textContent = "じゅんびちゅう…";
  }

  hide() {
    this.root.hidden = true;
  }
}

// A screen in place of the game: the Japanese line for the player, the English detail below it.
export function showMessage({ title, detail, action }) {
  const box = document.getElementById("message");
  box.querySelector("h2").textContent = title;
  box.querySelector("p").textContent = detail;
  const button = box.querySelector("button");
  button.hidden = !action;
  if (action) {
    button.textContent = action.label;
    button.onclick = action.run;
  }
  box.hidden = false;
  document.getElementById("loading").hidden = true;
}

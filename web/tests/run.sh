#!/usr/bin/env bash
# Runs the browser tests against a web build: web/tests/run.sh BUILD_WEB_DIR [node --test options].
# Installs the test driver if missing (never a browser: Debian's chromium is used), serves the build on a
# free port of 127.0.0.1, runs every test, and stops the server. Exit status: the tests'.
set -euo pipefail

if [[ $# -lt 1 || ! -d "$1" ]]; then
  echo "usage: web/tests/run.sh BUILD_WEB_DIR [node --test options]" >&2
  [[ $# -ge 1 ]] && echo "run.sh: \"$1\" is not a folder" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)

if [[ ! -x /usr/bin/chromium ]]; then
  echo "run.sh: /usr/bin/chromium is missing (apt-get install -y chromium)" >&2
  exit 1
fi
if [[ ! -d "$here/node_modules/playwright-core" ]]; then
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

log=$(mktemp)
node "$here/../serve.mjs" --dir "$build_dir" --port 0 --host 127.0.0.1 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT

url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^Mamori: \(http:[^ ]*\)$/\1/p' "$log" | head -n 1)
  [[ -n "$url" ]] && break
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ -z "$url" ]]; then
  echo "run.sh: the server did not start:" >&2
  cat "$log" >&2
  exit 1
fi

cd "$here"
status=0
MAMORI_WEB_URL="$url" MAMORI_WEB_DIR="$build_dir" node --test --test-concurrency=2 "$@" ./*.test.mjs || status=$?
exit "$status"

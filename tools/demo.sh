#!/usr/bin/env bash
# The main job: builds the sample content into the application package, starts the local dev server
# for the game connection, and boots the shell on that content as far as the shell is built.
set -euo pipefail
BUILD=${1:?build folder}
shift || true
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/out/demo"
rm -rf "$OUT"
mkdir -p "$OUT/app/StreamingAssets" "$OUT/persistent"

echo "demo: building the sample content into the package"
"$BUILD/bin/halvor-content" build "$ROOT/content/sample" "$OUT/app/StreamingAssets" --version 1

# The game server and web pages stand-in on free loopback ports; the sample game reads the ports
# from the environment, connects to the game port and opens a page of the web port.
DEVSERVER_LOG="$OUT/devserver.log"
"$BUILD/bin/halvor-devserver" --game-port 0 --http-port 0 --bind 127.0.0.1 >"$DEVSERVER_LOG" 2>&1 &
DEVSERVER=$!
trap 'kill $DEVSERVER 2>/dev/null || true; wait $DEVSERVER 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q "devserver: game port" "$DEVSERVER_LOG" && break
  sleep 0.05
done
HALVOR_DEMO_GAME_PORT=$(sed -n 's/^devserver: game port \([0-9]*\).*/\1/p' "$DEVSERVER_LOG" | head -1)
export HALVOR_DEMO_GAME_PORT
echo "demo: dev server game port ${HALVOR_DEMO_GAME_PORT:-none}"
# Its web pages: the sample's notice board opens one in the embedded browser.
for _ in $(seq 1 100); do
  grep -q "devserver: http port" "$DEVSERVER_LOG" && break
  sleep 0.05
done
HALVOR_DEMO_WEB_PORT=$(sed -n 's/^devserver: http port \([0-9]*\).*/\1/p' "$DEVSERVER_LOG" | head -1)
export HALVOR_DEMO_WEB_PORT

echo "demo: starting the shell (Ctrl-C quits)"
# The editor platform keeps the engine log on after start-up, so the demo shows what happens.
"$BUILD/bin/halvor" --config "$ROOT/halvor.example.toml" --platform windows-editor \
  --data-dir "$OUT/app" --persistent-dir "$OUT/persistent" --package-dir "$OUT/app/StreamingAssets" \
  --frames "${HALVOR_DEMO_FRAMES:-300}" \
  --screenshot-every 45 "$OUT/screens" --screenshot "$OUT/screens/game.png" "$@"
echo "demo: screenshots in $OUT/screens (frame_00045.png: the start screen; game.png: the game's screen)"

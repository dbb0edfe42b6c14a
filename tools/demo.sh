#!/usr/bin/env bash
# The main job: the sample game updated from a local content server. Version 1 of the sample content
# goes into the application package; version 2 (a changed script and text, an added text and data
# file, a removed scene) is published with a signature on the dev server. The shell starts on a fresh
# data folder as a simulated Android device, updates to version 2 and runs its Main, then quits; a
# second run finds nothing to update. Prints a summary. Usage: demo.sh BUILD [--window]
set -euo pipefail
BUILD=${1:?build folder}
shift || true
WINDOW=0
for arg in "$@"; do
  case "$arg" in
    --window) WINDOW=1 ;;
    *) echo "demo: unknown option $arg (only --window)" >&2; exit 2 ;;
  esac
done
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/out/demo"
FRAMES=${HALVOR_DEMO_FRAMES:-420}
SAMPLE_TAG=demo
# shellcheck source=tools/sample_game.sh
source "$ROOT/tools/sample_game.sh"

PIDS=()
cleanup() {
  [ -z "$INTERRUPTED" ] || echo $'\ndemo: interrupted; stopping what it started'
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  PIDS=()
}
INTERRUPTED=""
trap cleanup EXIT
# Ctrl-C reaches the shell too, which quits through its normal quit; the demo stops after it.
trap 'INTERRUPTED=1' INT TERM
stop_if_interrupted() { [ -z "$INTERRUPTED" ] || exit 130; }

rm -rf "$OUT"
mkdir -p "$OUT/app/StreamingAssets" "$OUT/data" "$OUT/screens"

sample_build_content
sample_start_server

SCREEN_ARGS=()
if "$HALVOR" --help | grep -q -- "--screenshot-every"; then
  SCREEN_ARGS+=(--screenshot-every 30 "$OUT/screens" --screenshot "$OUT/screens/game.png")
else
  echo "no screenshots: the update screen is not built"
fi
if [ "$WINDOW" = 1 ]; then
  if "$HALVOR" --help | grep -q -- "--window"; then SCREEN_ARGS+=(--window); else echo "demo: no window: this build draws no screen"; fi
fi

# One run of the shell; its log goes to a file, the update's progress line to the terminal.
run() {
  local log=$1
  shift
  local start
  start=$(date +%s.%N)
  "${SAMPLE_SHELL[@]}" --frames "$FRAMES" --progress "$@" 2>"$log" &
  local pid=$!
  PIDS+=($pid)
  MAIN_AT=""
  while kill -0 "$pid" 2>/dev/null; do
    [ -z "$INTERRUPTED" ] || kill -INT "$pid" 2>/dev/null || true
    if [ -z "$MAIN_AT" ] && grep -q "Main: sample game starting" "$log"; then
      MAIN_AT=$(echo "$(date +%s.%N) - $start" | bc)
    fi
    sleep 0.05
  done
  wait "$pid" || true
  PIDS=("${PIDS[@]/$pid/}")
  RUN_TIME=$(echo "$(date +%s.%N) - $start" | bc)
  stop_if_interrupted
}
served() { grep -c -E '^devserver: http GET /(asset|lua)/' "$DEVSERVER_LOG" || true; }

echo "demo: first run, fresh data folder (Ctrl-C quits)"
run "$OUT/run1.log" "${SCREEN_ARGS[@]}"
FETCHED=$(served)
MAIN_AT1=$MAIN_AT
RUN_TIME1=$RUN_TIME
LOCAL_VERSION=$(cat "$(find "$OUT/data" -name version.txt | head -1)" 2>/dev/null || echo none)
MAIN_LINE=$(grep -m1 "Main: sample game starting" "$OUT/run1.log" || true)
# Bytes of the files whose digest the packaged index lacks: what the update fetched.
BYTES=$(awk -F'|' 'NR==FNR { have[$2] = 1; next } !($2 in have) { sum += $3 } END { print sum + 0 }' \
  "$OUT/app/StreamingAssets/files.txt" "$OUT/v2/files.txt")

echo "demo: second run, same data folder"
run "$OUT/run2.log"
FETCHED2=$(( $(served) - FETCHED ))
MAIN2=$(grep -c "content release 2" "$OUT/run2.log" || true)

# The sample's world scene on its own in script mode, the camp clicked, for a screenshot of its effects.
echo "demo: the sample's world scene in script mode"
WORLD_OK=no
if "$HALVOR" --data-dir "$OUT/world/app" --persistent-dir "$OUT/world/data" \
  --run-script "$ROOT/tests/script/lua/world_scene.lua" --frames 900 --screenshot "$OUT/screens/world.png" \
  -- "$ROOT/content/sample/Codes/LuaScripts" >"$OUT/world.log" 2>&1 && grep -q "world scene ok" "$OUT/world.log"; then
  WORLD_OK=yes
fi
stop_if_interrupted

echo
echo "==== demo summary ===="
echo "packaged content version: 1; published: 2; local after the update: $LOCAL_VERSION"
printf 'first run: %s files fetched, %s bytes, Main %s s after the start, the run %.1f s\n' "$FETCHED" "$BYTES" \
  "$(printf '%.1f' "${MAIN_AT1:-0}")" "$RUN_TIME1"
echo "  ${MAIN_LINE:-Main did not run}" | sed "s/^ *\[[a-z]*\] */  /"
printf 'second run: %s files fetched, Main of release 2 ran: %s, Main %.1f s after the start\n' "$FETCHED2" \
  "$([ "$MAIN2" -gt 0 ] && echo yes || echo no)" "${MAIN_AT:-0}"
if [ -f "$OUT/screens/game.png" ]; then
  # The frame taken nearest the middle of the download shows the update screen at work.
  MID=$(printf '%.0f' "$(echo "${MAIN_AT1:-1} * 60 / 2 / 30" | bc -l)")
  DURING=$(printf '%s/frame_%05d.png' "$OUT/screens" $(( (MID > 0 ? MID : 1) * 30 )))
  [ -f "$DURING" ] || DURING=$(ls "$OUT/screens"/frame_*.png | head -1)
  echo "screenshots: $DURING (the update screen during the download), $OUT/screens/game.png (the game's first screen)"
  echo "  every 30th frame of the first run: $OUT/screens/frame_*.png"
fi
[ "$WORLD_OK" = no ] || echo "  $OUT/screens/world.png (the world scene: rain, the lamp, the hero's afterimages, path and sparks)"
echo "logs: $OUT/run1.log, $OUT/run2.log, $OUT/world.log, $OUT/devserver.log"
grep -q "content release 2" "$OUT/run1.log"

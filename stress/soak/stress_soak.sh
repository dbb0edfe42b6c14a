#!/usr/bin/env bash
# Memory over time. The sample game, built and served as the demo does, runs for HALVOR_SOAK_SECONDS
# (default 600) with HALVOR_SOAK_BURNERS (default 3) busy processes loading the machine for a third of
# it, from a sixth of the run to its half, so that the last half shows what the load left. The shell logs its memory (--memory-every) once a minute (a tenth of the run when shorter, at
# least 5 s): resident size, the shell's heap (the allocator's figures), the Lua heap and the rest;
# each line is printed as it comes. The browser of the notice board is a process of its own, not
# counted.
# Memory "still grows" when the least-squares line through the resident sizes sampled in the last half
# of the run rises by more than HALVOR_SOAK_MAX_GROWTH MB (default 10) from the first of them to the
# last: a leak of 2 MB a minute over a ten-minute run's last five minutes, while a one-off step of a
# few megabytes (a cache filling) and noise around a flat line stay below it. Fails then, or when the game does not run to the end.
set -euo pipefail
ROOT=@PROJECT_SOURCE_DIR@
BUILD=@PROJECT_BINARY_DIR@
OUT="$ROOT/out/soak"
TOTAL=${HALVOR_SOAK_SECONDS:-600}
BURNERS=${HALVOR_SOAK_BURNERS:-3}
MAX_GROWTH=${HALVOR_SOAK_MAX_GROWTH:-10}
EVERY=$(( TOTAL / 10 < 5 ? 5 : (TOTAL / 10 > 60 ? 60 : TOTAL / 10) ))
SAMPLE_TAG=soak
source "$ROOT/tools/sample_game.sh"

PIDS=()
BURNING=()
cleanup() {
  for pid in "${BURNING[@]}" "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${BURNING[@]}" "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

rm -rf "$OUT"
mkdir -p "$OUT/app/StreamingAssets" "$OUT/data"
sample_build_content
sample_start_server
LOG="$OUT/shell.log"
SAMPLES="$OUT/samples.txt"
: >"$SAMPLES"
LOAD_FROM=$((TOTAL / 6))
LOAD_TO=$((TOTAL / 2))
say "the sample game for $TOTAL s, $BURNERS busy processes from $LOAD_FROM s to $LOAD_TO s, memory every $EVERY s"
"${SAMPLE_SHELL[@]}" --memory-every "$EVERY" >/dev/null 2>"$LOG" &
SHELL_PID=$!
PIDS+=($SHELL_PID)
START=$(date +%s)
seen=0
phase=calm
while :; do
  now=$(( $(date +%s) - START ))
  if [ "$phase" = calm ] && [ "$now" -ge "$LOAD_FROM" ]; then
    for _ in $(seq 1 "$BURNERS"); do
      bash -c 'while :; do :; done' &
      BURNING+=($!)
    done
    phase=loaded
    say "$(printf '%4d s' "$now") load on"
  elif [ "$phase" = loaded ] && [ "$now" -ge "$LOAD_TO" ]; then
    for pid in "${BURNING[@]}"; do kill "$pid"; wait "$pid" 2>/dev/null || true; done
    BURNING=()
    phase=after
    say "$(printf '%4d s' "$now") load off"
  fi
  # New memory lines: "memory: rss R MB, shell heap H MB, lua heap L MB, rest X MB".
  while IFS= read -r line; do
    read -r rss heap lua rest <<<"$(sed -n 's/.*memory: rss \([0-9.]*\) MB, shell heap \([0-9.]*\) MB, lua heap \([0-9.]*\) MB, rest \([-0-9.]*\) MB.*/\1 \2 \3 \4/p' <<<"$line")"
    echo "$now $rss $heap $lua $rest" >>"$SAMPLES"
    say "$(printf '%4d s  rss %7.1f MB  shell heap %6.1f MB  lua heap %5.1f MB  rest %6.1f MB  (%s)' "$now" "$rss" "$heap" "$lua" "$rest" "$phase")"
    seen=$((seen + 1))
  done < <(grep 'memory: rss' "$LOG" | tail -n +$((seen + 1)))
  kill -0 "$SHELL_PID" 2>/dev/null || { say "the shell ended after $now s (log: $LOG)"; tail -5 "$LOG"; exit 1; }
  [ "$now" -lt $((TOTAL + 2)) ] || break # the line due at the end comes in too
  sleep 1
done
kill -INT "$SHELL_PID"
for _ in $(seq 1 300); do kill -0 "$SHELL_PID" 2>/dev/null || break; sleep 0.1; done
grep -q "Main: sample game starting" "$LOG" || { say "the game never started (log: $LOG)"; exit 1; }

# The least-squares line of the resident size over the last half's samples: its slope (MB per minute)
# and its rise over them (MB).
read -r n slope growth first last <<<"$(awk -v half=$((TOTAL / 2)) '$1 >= half {
    n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2; if (n == 1) { t0 = $1; first = $2 } t1 = $1; last = $2 }
  END { d = n * sxx - sx * sx; k = (d > 0 ? (n * sxy - sx * sy) / d : 0)
        printf "%d %.2f %.1f %.1f %.1f\n", n, k * 60, k * (t1 - t0), first, last }' "$SAMPLES")"
say "last half: $n samples, rss $first -> $last MB, fitted rise $growth MB ($slope MB/min; bound $MAX_GROWTH MB); samples in $SAMPLES"
[ "$n" -ge 3 ] || { say "too few samples in the last half"; exit 1; }
if awk -v g="$growth" -v max="$MAX_GROWTH" 'BEGIN { exit !(g > max) }'; then
  say "FAIL: memory still grows over the last half"
  exit 1
fi
say "ok: memory flat over the last half"

#!/usr/bin/env bash
# The main job: builds the sample content, and boots the shell on it as far as the shell is built.
set -euo pipefail
BUILD=${1:?build folder}
shift || true
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/out/demo"
rm -rf "$OUT"
mkdir -p "$OUT/app/StreamingAssets" "$OUT/persistent"

CONTENT_TOOL="$BUILD/bin/halvor-content"
if [ -x "$CONTENT_TOOL" ] && [ -d "$ROOT/content/sample" ]; then
  echo "demo: building the sample content into the package"
  "$CONTENT_TOOL" build "$ROOT/content/sample" "$OUT/app/StreamingAssets" --version 1
fi

echo "demo: starting the shell (Ctrl-C quits)"
# The editor platform keeps the engine log on after start-up, so the demo shows what happens.
exec "$BUILD/bin/halvor" --config "$ROOT/halvor.example.toml" --platform windows-editor \
  --data-dir "$OUT/app" --persistent-dir "$OUT/persistent" --package-dir "$OUT/app/StreamingAssets" \
  --frames "${HALVOR_DEMO_FRAMES:-300}" "$@"

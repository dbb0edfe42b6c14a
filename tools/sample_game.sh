# The sample game as the demo runs it, for the scripts that run it (tools/demo.sh, the memory soak in
# stress/soak): its content built and published, the dev server started and the shell's settings and
# simulated host written. Sourced, with BUILD, ROOT, OUT, SAMPLE_TAG (the prefix of its lines) and a
# PIDS array set; every process it starts is added to PIDS, for the caller to stop.
CONTENT="$BUILD/bin/halvor-content"
HALVOR="$BUILD/bin/halvor"

say() { echo "$SAMPLE_TAG: $*"; }

# Version 1 into the application package ($OUT/app/StreamingAssets), version 2 published with a
# signature into $OUT/server; sets PUBLIC_KEY.
sample_build_content() {
  say "content version 1 into the application package"
  "$CONTENT" build "$ROOT/content/sample" "$OUT/app/StreamingAssets" --version 1 >/dev/null
  say "content version 2: Main.lua and the tips changed, news and a world map added, the Morva town removed"
  cp -r "$ROOT/content/sample" "$OUT/v2src"
  sed -i 's/^local ContentRelease = 1$/local ContentRelease = 2/' "$OUT/v2src/Codes/LuaScripts/Main.lua"
  grep -q '^local ContentRelease = 2$' "$OUT/v2src/Codes/LuaScripts/Main.lua"
  echo "版本2: 新的活动已经开始。" >>"$OUT/v2src/Base/Text/Tips.txt"
  echo "版本2的新闻" >"$OUT/v2src/Base/Text/News.txt"
  mkdir -p "$OUT/v2src/Base/Data"
  head -c 3000000 /dev/urandom >"$OUT/v2src/Base/Data/WorldMap.bytes"
  rm "$OUT/v2src/Morva/Scenes/Town.scene"
  "$CONTENT" build "$OUT/v2src" "$OUT/v2" --version 2 >/dev/null
  PUBLIC_KEY=$("$CONTENT" keygen "$OUT/publisher.key" | sed -n 's/^public key[^:]*: //p')
  "$CONTENT" publish "$OUT/v2" "$OUT/server" --sign-key "$OUT/publisher.key" >/dev/null
}

# The dev server for $OUT/server, the shell's settings ($OUT/halvor.toml) and its simulated Android
# host ($OUT/host.toml); sets SERVER, DEVSERVER_LOG and SAMPLE_SHELL (the shell's command, to which a
# caller adds its own flags).
sample_start_server() {
  # The dev server on free loopback ports: the game port for the sample's connection, the web side for
  # the address page and the content tree (slowed a little so the progress can be watched).
  DEVSERVER_LOG="$OUT/devserver.log"
  "$BUILD/bin/halvor-devserver" --bind 127.0.0.1 --game-port 0 --http-port 0 --content "$OUT/server" --slow-ms 3 \
    >"$DEVSERVER_LOG" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 1 200); do
    grep -q "devserver: http port" "$DEVSERVER_LOG" && grep -q "devserver: game port" "$DEVSERVER_LOG" && break
    sleep 0.05
  done
  GAME_PORT=$(sed -n 's/^devserver: game port \([0-9]*\).*/\1/p' "$DEVSERVER_LOG" | head -1)
  HTTP_PORT=$(sed -n 's/^devserver: http port \([0-9]*\).*/\1/p' "$DEVSERVER_LOG" | head -1)
  [ -n "$HTTP_PORT" ] || { say "the dev server did not start"; cat "$DEVSERVER_LOG"; exit 1; }
  export HALVOR_DEMO_GAME_PORT=$GAME_PORT
  SERVER="http://127.0.0.1:$HTTP_PORT"
  say "dev server at $SERVER (game port $GAME_PORT)"
  export HALVOR_DEMO_WEB_PORT=$HTTP_PORT # the sample's notice board opens a page of it

  cat >"$OUT/halvor.toml" <<EOF
[server]
game_server_url = "$SERVER"
[analytics]
step_report_host = "$SERVER"
statistics_host = "$SERVER"
[hotupdate]
index_public_key = "$PUBLIC_KEY"
EOF
  # A simulated Android device on channel 3000 (an ordinary channel whose engine log stays on), whose
  # host application names the dev server as the game server.
  sed -e "s|^getGameServerURL = .*|getGameServerURL = \"$SERVER\"|" -e 's|^getChannel = .*|getChannel = 3000|' \
    -e 's|^getChannelName = .*|getChannelName = "Demo"|' "$ROOT/tools/fakehost/android.toml" >"$OUT/host.toml"
  SAMPLE_SHELL=("$HALVOR" --config "$OUT/halvor.toml" --platform android --fake-host "$OUT/host.toml"
    --data-dir "$OUT/app" --persistent-dir "$OUT/data" --package-dir "$OUT/app/StreamingAssets")
}

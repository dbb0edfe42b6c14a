#!/usr/bin/env bash
# The one entry point of the project: setup, build, test, demo, bench, sanitize, tsan, fuzz, stress.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD=${HALVOR_BUILD_DIR:-$ROOT/build}
JOBS=${HALVOR_JOBS:-$(nproc)}

# Every Debian package the project builds, tests or runs with.
PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libssl-dev zlib1g-dev libcurl4-openssl-dev libasio-dev
  nlohmann-json3-dev libfmt-dev libtomlplusplus-dev libcli11-dev libcpp-httplib-dev
  libluajit2-5.1-dev lua-cjson-dev lua-lpeg-dev lua-bitop-dev lua-socket-dev
  libprotobuf-dev protobuf-compiler
  libpng-dev libjpeg62-turbo-dev libre2-dev libfreetype-dev fonts-wqy-microhei
  libtweeny-dev libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libimgui-dev nginx unicode-data chromium-headless-shell
  clang libclang-rt-14-dev libhyperscan-dev librecast-dev
)

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

configure() { # dir build-type [extra cmake args]
  local dir=$1 type=$2; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  fi
}

build() {
  configure "$BUILD" RelWithDebInfo
  cmake --build "$BUILD" -j "$JOBS"
}

# The test programs that start threads of their own (workers, loopback servers, the HTTP and socket
# threads): the ones ThreadSanitizer checks.
THREADED_TESTS=(engine assets hotupdate framework script net sdk moderation app diagnostics)

# Runs the CTest suite in a build folder (further arguments go to ctest, e.g. -R to choose programs) and
# ends with the line "N passed, N failed", counting the test cases of every program (a program that
# died without its report counts as one failure).
run_tests() {
  local dir=$1 log results
  shift
  log=$(mktemp)
  results="$dir/test-results"
  rm -rf "$results"
  mkdir -p "$results"
  set +e
  (cd "$dir" && GTEST_OUTPUT="xml:$results/" ctest --output-on-failure -j "$JOBS" --timeout 900 "$@") | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  local passed=0 failed=0 reports=0 f tests failures errors skipped
  for f in "$results"/*.xml; do
    [ -f "$f" ] || continue
    reports=$((reports + 1))
    tests=$(sed -n 's/.*<testsuites tests="\([0-9]*\)".*/\1/p' "$f" | head -1)
    failures=$(sed -n 's/.*<testsuites[^>]* failures="\([0-9]*\)".*/\1/p' "$f" | head -1)
    errors=$(sed -n 's/.*<testsuites[^>]* errors="\([0-9]*\)".*/\1/p' "$f" | head -1)
    skipped=$(sed -n 's/.*<testsuites[^>]* disabled="\([0-9]*\)".*/\1/p' "$f" | head -1)
    failed=$((failed + ${failures:-0} + ${errors:-0}))
    passed=$((passed + ${tests:-0} - ${failures:-0} - ${errors:-0} - ${skipped:-0}))
  done
  # Programs without test cases (short load tests) count once each; a program that failed without
  # failing cases (a crash, a time-out) counts as one failure.
  local ran_ok ctest_failed
  ran_ok=$(grep -Ec 'Test +#[0-9]+: .* Passed' "$log" || true)
  ctest_failed=$(grep -Eo '[0-9]+ tests failed out of' "$log" | grep -Eo '^[0-9]+' || echo 0)
  if [ "${ran_ok:-0}" -gt "$reports" ]; then passed=$((passed + ran_ok - reports)); fi
  if [ "${ctest_failed:-0}" -gt "$failed" ]; then failed=$ctest_failed; fi
  rm -f "$log"
  echo "$passed passed, $failed failed"
  [ "$rc" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}

cmd=${1:-help}
shift || true
case "$cmd" in
  setup) setup ;;
  build) setup; build ;;
  test) setup; build; run_tests "$BUILD" ;;
  demo) setup; build; "$ROOT/tools/demo.sh" "$BUILD" "$@" ;;
  bench)
    setup; build
    # Each program appends its rows to one file, printed as the table of the whole run at the end.
    export HALVOR_BENCH_TABLE="$BUILD/bench-table.txt"
    rm -f "$HALVOR_BENCH_TABLE"
    for b in "$BUILD"/bench/*/bench_*; do [ -x "$b" ] && "$b" "$@"; done
    printf '\n== all benchmarks (ratios in the same run; see bench/common/BenchTable.h)\n'
    cat "$HALVOR_BENCH_TABLE" ;;
  sanitize)
    setup
    SAN="$ROOT/build-sanitize"
    configure "$SAN" Debug -DHALVOR_SANITIZE=ON
    cmake --build "$SAN" -j "$JOBS"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 run_tests "$SAN" ;;
  tsan) # [program...]: ThreadSanitizer build in build-tsan/ and its run of the threaded test programs
    setup
    TSAN="$ROOT/build-tsan"
    configure "$TSAN" RelWithDebInfo -DHALVOR_TSAN=ON
    programs=("$@")
    [ ${#programs[@]} -eq 0 ] && programs=("${THREADED_TESTS[@]}")
    cmake --build "$TSAN" -j "$JOBS" --target "${programs[@]/#/test_}"
    regex="^($(IFS='|'; echo "${programs[*]}"))\$"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/tests/tsan-suppressions.txt ${TSAN_OPTIONS:-}" \
      run_tests "$TSAN" -R "$regex" ;;
  fuzz) # [target...]: each libFuzzer target (or the ones named) for FUZZ_SECONDS, from its seeds in
        # fuzz/<target>/seeds and the corpus it grew in build-fuzz/corpus/<target>
    setup
    FUZ="$ROOT/build-fuzz"
    configure "$FUZ" RelWithDebInfo -DHALVOR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
    cmake --build "$FUZ" -j "$JOBS" --target fuzzers
    for f in "$FUZ"/fuzz/fuzz_*; do
      [ -x "$f" ] || continue
      name=${f##*/fuzz_}
      if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
      corpus="$FUZ/corpus/$name"
      mkdir -p "$corpus"
      seeds=()
      [ -d "$ROOT/fuzz/$name/seeds" ] && seeds=("$ROOT/fuzz/$name/seeds")
      log="$FUZ/fuzz-$name.log"
      if ! "$f" -max_total_time="${FUZZ_SECONDS:-60}" -rss_limit_mb=2048 -print_final_stats=1 "$corpus" "${seeds[@]}" 2>"$log"; then
        tail -60 "$log"
        echo "fuzz_$name: FAILED (log: $log)"
        exit 1
      fi
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
      cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
      echo "fuzz_$name: $runs executions, $cov"
    done ;;
  stress) setup; build; for s in "$BUILD"/stress/stress_*; do [ -x "$s" ] && "$s" "$@"; done ;;
  *)
    echo "usage: ./halvor.sh setup|build|test|demo|bench|sanitize|tsan|fuzz|stress"
    [ "$cmd" = help ] ;;
esac

#!/usr/bin/env bash
# Vorlix set-up: installs what the build needs, builds, then starts the
# program (`setup.sh run`), runs every test (`setup.sh test`) or builds the
# benchmarks (`setup.sh bench`).
set -euo pipefail
cd "$(dirname "$0")"
JOBS=$(nproc)

# What the program needs to build and to show every script it offers.
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev zlib1g-dev libzip-dev libicu-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  adwaita-icon-theme hicolor-icon-theme librsvg2-common
)
BENCH_PACKAGES=("${RUN_PACKAGES[@]}" libbenchmark-dev libpcre2-dev coreutils openssl)

# Everything the tests need besides.
PACKAGES=(
  "${RUN_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-liberation
  clang libclang-rt-14-dev
  python3 python3-openpyxl python3-docx python3-odf python3-lxml
  coreutils openssl php-cli bc libpcre2-dev
  # fonts for every script of the syllable lists and the interface languages
  fonts-noto-core fonts-noto-cjk
  # office suite that opens our exports in tests; XML checker
  libreoffice-writer-nogui libreoffice-calc-nogui libxml2-utils
  # media made at test time and the peers that describe it
  ffmpeg mkvtoolnix sox flac lame wavpack vorbis-tools opus-tools imagemagick
  libimage-exiftool-perl qpdf poppler-utils mediainfo
  # locales for the date/time edits, icon themes for the system icons
  locales adwaita-icon-theme hicolor-icon-theme librsvg2-common
  # real key presses and mouse moves in GUI tests; Xlib for the tests' own
  # questions to the X server (key repeat, which window is on top); a window
  # manager for the tests where menus, focus or window placement matter
  xdotool libx11-dev openbox
  # instruction counts of the work-growth checks (tests/work)
  valgrind
  # xrdb, which sets a test desktop's font resolution (Xft.dpi)
  x11-xserver-utils
)

# Locales the tests format dates and sort names in.
LOCALES=(de_DE.UTF-8 en_US.UTF-8 fr_FR.UTF-8 ja_JP.UTF-8)

# install_packages <stamp name> <packages...>: installs the missing ones. A
# stamp in build/ remembers a complete check of the same list, so that a
# second start skips the package queries (delete build/.vx-packages-* to
# check again).
install_packages() {
  local name="$1"
  shift
  local list=("$@")
  local stamp="build/.vx-packages-$name"
  local digest
  digest=$(printf '%s\n' "${list[@]}" "${LOCALES[@]}" | md5sum | cut -d' ' -f1)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$digest" ]; then
    return 0
  fi
  local missing=()
  for p in "${list[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # Another package manager may hold the lock: wait for it instead of failing.
    $sudo apt-get -o DPkg::Lock::Timeout=900 update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 \
      install -y --no-install-recommends "${missing[@]}"
  fi
  # The locales only the tests use.
  local have gen=()
  [ "$name" = test ] || { mkdir -p build; echo "$digest" > "$stamp"; return 0; }
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-')
  for l in "${LOCALES[@]}"; do
    local want
    want=$(echo "$l" | tr 'A-Z' 'a-z' | tr -d '-')
    grep -qx "$want" <<< "$have" || gen+=("$l")
  done
  if [ ${#gen[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    for l in "${gen[@]}"; do
      grep -q "^${l} UTF-8" /etc/locale.gen 2>/dev/null ||
        echo "${l} UTF-8" | $sudo tee -a /etc/locale.gen > /dev/null
    done
    $sudo locale-gen
  fi
  mkdir -p build
  echo "$digest" > "$stamp"
}

# The program alone, in build/release. CMake runs only when the folder is not
# configured yet (or was configured with other options); after that Ninja
# itself re-runs it when a CMakeLists.txt changed.
build_release() {
  local cache=build/release/CMakeCache.txt
  if [ ! -f build/release/build.ninja ] || ! grep -qx 'VX_BENCH:BOOL=OFF' "$cache" ||
     ! grep -qx 'VX_TESTS:BOOL=OFF' "$cache"; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_TESTS=OFF -DVX_BENCH=OFF
  fi
  cmake --build build/release -j "$JOBS" --target vorlix
}

# The benchmark programs, in build/bench/bench/ (Release, no tests).
build_bench() {
  if [ ! -f build/bench/build.ninja ]; then
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_TESTS=OFF -DVX_BENCH=ON
  fi
  cmake --build build/bench -j "$JOBS"
}

run_fuzzers() {
  # A brief run of every fuzz target on its seed corpus. The brief runs need
  # no optimised code, and an unoptimised build takes a third of the time;
  # for long runs build with -DCMAKE_BUILD_TYPE=RelWithDebInfo instead.
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVX_GUI=OFF -DVX_TESTS=OFF -DVX_FUZZ=ON -DVX_SANITIZE=ON
  cmake --build build/fuzz -j "$JOBS"
  # The targets run side by side, as many at a time as there are cores; each
  # works on a copy of its seed corpus so that the tree stays unchanged.
  local seconds="${VX_FUZZ_SECONDS:-15}"
  fuzz_one() {
    local bin="$1" corpus="$2" seconds="$3" work status
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null
    "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 "$work" > "$work.log" 2>&1
    status=$?
    echo "Fuzzed $(basename "$bin") for ${seconds}s: $(grep -E '^Done|ERROR' "$work.log" | tail -n 1)"
    [ $status -eq 0 ] || tail -n 40 "$work.log"
    rm -rf "$work" "$work.log"
    return $status
  }
  export -f fuzz_one
  tr '|' ' ' < build/fuzz/fuzz-targets.txt | grep . |
    xargs -P "$JOBS" -L 1 bash -c 'fuzz_one "$0" "$1" '"$seconds"
}

case "${1:-}" in
  run)
    install_packages run "${RUN_PACKAGES[@]}"
    build_release
    if [ ! -x build/release/app/vorlix ]; then
      echo "Built the library; the program itself is not built yet."
      exit 0
    fi
    if [ -z "${DISPLAY:-}" ]; then
      echo "No display (\$DISPLAY is not set). Vorlix is a desktop program for X11;"
      echo "to try it without a screen, run:  xvfb-run -a build/release/app/vorlix"
      exit 1
    fi
    exec build/release/app/vorlix
    ;;
  test)
    # The full check every time: the tests need every package.
    rm -f build/.vx-packages-test
    install_packages test "${PACKAGES[@]}"
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=ON
    cmake --build build/test -j "$JOBS"
    run_fuzzers
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=0}"
    # GUI tests spend much of their time waiting (for their own X server, for
    # timers, for xdotool), so twice as many tests as cores run side by side;
    # the few that bound a time run alone (their ctest entries are RUN_SERIAL).
    xvfb-run -a -s "-screen 0 1600x1200x24" ctest --test-dir build/test -j "$((JOBS * 2))" --output-on-failure
    # The headless test programs once more in the optimised build that users
    # run: inlining changes stack use and timing, and a fault can show there
    # alone (a deep walk overflowed the stack only in this build). The same
    # tree counts the work of the row controls and the file-information
    # readers at N and 4N in instructions (valgrind's callgrind, which cannot
    # run the sanitizer build; tests/work): its libraries are built once for
    # both, and of the test programs only the headless ones and the counts.
    cmake -S . -B build/release-test -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DVX_GUI=ON -DVX_TESTS=ON -DVX_BENCH=OFF
    cmake --build build/release-test -j "$JOBS" --target vx_headless_tests vx_work_counts
    ctest --test-dir build/release-test -L headless -j "$JOBS" --output-on-failure
    ctest --test-dir build/release-test -L work -j "$JOBS" --output-on-failure
    ;;
  bench)
    install_packages bench "${BENCH_PACKAGES[@]}"
    build_bench
    echo "Benchmark programs:"
    find build/bench/bench -type f -name 'bench_*' -perm -u+x | sort
    echo "Run one (e.g. build/bench/bench/core/bench_core_counting); the scripts in bench/*/ compare"
    echo "them with outside tools."
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Vorlix set-up: installs what the build needs, builds, then starts the
# program (`setup.sh run`) or runs every test (`setup.sh test`).
set -euo pipefail
cd "$(dirname "$0")"
JOBS=$(nproc)

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev zlib1g-dev libzip-dev libicu-dev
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
  # real key presses and mouse moves in GUI tests
  xdotool
)

# Locales the tests format dates and sort names in.
LOCALES=(de_DE.UTF-8 en_US.UTF-8 ja_JP.UTF-8)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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
  local have gen=()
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
}

build_release() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_TESTS=OFF -DVX_BENCH=ON
  cmake --build build/release -j "$JOBS"
}

run_fuzzers() {
  # A brief run of every fuzz target on its seed corpus.
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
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
    install_packages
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
    install_packages
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=ON
    cmake --build build/test -j "$JOBS"
    run_fuzzers
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=0}"
    # GUI tests spend much of their time waiting (for their own X server, for
    # timers, for xdotool), so twice as many tests as cores run side by side;
    # the few that bound a time run alone (their ctest entries are RUN_SERIAL).
    xvfb-run -a -s "-screen 0 1600x1200x24" ctest --test-dir build/test -j "$((JOBS * 2))" --output-on-failure
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

#!/bin/bash
# Puts a repaired fault back for a moment and runs the test that should catch
# it: the commit's changes to the given files (by default every file outside
# tests/ and bench/) are undone in the work tree, or a hand-made patch is
# applied, the test program is built in build/test and run with a gtest
# filter, and the files are restored. Not run by CI; for rerunning a check by
# hand.
#
#   tests/mutations/put_back.sh [--wm] [--patch FILE] COMMIT TARGET FILTER [PATH ...]
#
# --wm runs the program beside openbox (tests/platform/run_beside_wm.sh);
# --patch FILE applies FILE (made against the current tree) in place of the
# commit's undo, for a repair whose lines later commits changed. The exit
# code is the test program's: non-zero means the test caught the fault.
set -u
top=$(git rev-parse --show-toplevel) && cd "$top" || exit 2
wm=0 patch=
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --wm) wm=1; shift ;;
    --patch) patch=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -ge 3 ]] || { sed -n '2,14p' "$0" >&2; exit 2; }
commit=$1 target=$2 filter=$3
shift 3
if [[ -n $patch ]]; then
  mapfile -t paths < <(git apply --numstat "$patch" | cut -f3)
else
  if [[ $# -gt 0 ]]; then
    paths=("$@")
  else
    mapfile -t paths < <(git show --format= --name-only "$commit" | grep -v -E '^(tests|bench)/')
  fi
fi
[[ ${#paths[@]} -gt 0 ]] || { echo "no files to change" >&2; exit 2; }
git diff --quiet HEAD -- "${paths[@]}" || { echo "uncommitted changes in ${paths[*]}" >&2; exit 2; }
restore() { git -C "$top" checkout -q HEAD -- "${paths[@]}"; }
trap restore EXIT
if [[ -n $patch ]]; then
  git apply "$patch" || { echo "patch does not apply" >&2; exit 2; }
else
  git show --format= "$commit" -- "${paths[@]}" | git apply -R || { echo "the undo does not apply" >&2; exit 2; }
fi
echo "put back: ${paths[*]}"
log=$(mktemp)
cmake --build build/test -j4 --target "$target" >"$log" 2>&1 || { tail -30 "$log"; echo "build failed" >&2; exit 2; }
rm -f "$log"
program=$(find build/test/tests -name "$target" -type f -executable | head -1)
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 NO_AT_BRIDGE=1 GDK_BACKEND=x11
export LSAN_OPTIONS=suppressions=$top/tests/lsan-gui.supp:print_suppressions=0
cd "$(dirname "$program")" || exit 2
if [[ $wm == 1 ]]; then
  xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$top/tests/platform/run_beside_wm.sh" \
    "./$target" --gtest_brief=1 "--gtest_filter=$filter"
elif [[ $target == gui_* ]]; then
  xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "./$target" --gtest_brief=1 "--gtest_filter=$filter"
else
  "./$target" --gtest_brief=1 "--gtest_filter=$filter"
fi
rc=$?
echo "test exit code $rc ($([[ $rc -ne 0 ]] && echo 'FAILED: the fault is caught' || echo 'PASSED: the fault is not caught'))"
exit $rc

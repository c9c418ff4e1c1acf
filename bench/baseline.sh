# shellcheck shell=sh disable=SC2154,SC2034  # $repository, $work and $baseline are the caller's
# The benchmark scripts' before-and-after comparison: one benchmark program built from
# another git revision. Sourced by them (POSIX sh); uses their $repository and $work.

# build_baseline SCRIPT REVISION BUILD_TYPE TARGET
# Builds TARGET from REVISION's sources with this benchmark folder in place of its own,
# in $work/baseline-build, and sets `baseline` to the program. SCRIPT names the caller in
# its messages; an unknown revision ends it with exit code 2.
build_baseline() {
  commit=$(git -C "$repository" rev-parse --verify --quiet --end-of-options "$2^{commit}") ||
    { echo "$1: no such revision: $2" >&2; exit 2; }
  mkdir "$work/baseline"
  git -C "$repository" archive "$commit" | tar -x -C "$work/baseline"
  rm -rf "$work/baseline/bench"
  cp -R "$repository/bench" "$work/baseline/bench"
  cmake -S "$work/baseline" -B "$work/baseline-build" -DQUORVEX_BENCHMARKS=ON -DQUORVEX_TESTS=OFF \
    -DCMAKE_BUILD_TYPE="$3" >/dev/null
  cmake --build "$work/baseline-build" -j"$(nproc)" --target "$4" >/dev/null
  baseline=$work/baseline-build/bench/$4
  echo "baseline: $2 ($commit)"
}

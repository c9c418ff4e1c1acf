#!/bin/sh
# Builds the index benchmark (Release) and runs it: ScanMarkerLines against `wc -l` and a
# plain read() loop on ~500 MiB cached files of 20, 78, 200 and 2000-byte CR LF lines,
# with peak memory. Needs about 500 MiB free in TMPDIR (or --dir) while it runs.
#
#   bench/index-speed.sh [--baseline REVISION] [--rounds N] [--mebibytes M] [--dir DIR]
#
# --baseline REVISION also builds that git revision's scanner (with this benchmark's
# index_scan_once) and measures it in the same run, for a before-and-after comparison.
# BUILD_DIR chooses the build folder (default: build-index-speed in the repository).
set -eu

repository=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repository/build-index-speed}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-index-speed-build-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

. "$repository/bench/baseline.sh"
baseline=
if [ "${1:-}" = "--baseline" ]; then
  [ $# -ge 2 ] || { echo "index-speed.sh: --baseline needs a revision" >&2; exit 2; }
  build_baseline index-speed.sh "$2" Release index_scan_once
  shift 2
fi

cmake -S "$repository" -B "$build" -DQUORVEX_BENCHMARKS=ON -DQUORVEX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target index_speed_benchmark index_scan_once >/dev/null
echo "revision: $(git -C "$repository" describe --always --dirty)"

if [ -n "$baseline" ]; then
  "$build/bench/index_speed_benchmark" --baseline "$baseline" "$@"
else
  "$build/bench/index_speed_benchmark" "$@"
fi

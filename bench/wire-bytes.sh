#!/bin/sh
# Builds the wire benchmark and runs it: the bytes each kind of key press sends
# to an 80x25 xterm-256color, the presenter beside ncurses drawing the same frames, in
# the 16 ANSI colours and in the 256-colour palette. Installs libncurses-dev when it is
# missing (the benchmark alone needs it; apt-get asks sudo when not run as root).
#
#   bench/wire-bytes.sh [--baseline REVISION]
#
# --baseline REVISION also builds that git revision's presenter (with this benchmark's
# presenter_bytes) and counts its bytes for the same frames, for a before-and-after
# comparison. BUILD_DIR chooses the build folder (default: build-wire-bytes).
set -eu

repository=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repository/build-wire-bytes}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvex-wire-bytes-build-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

"$repository/scripts/install-packages.sh" g++ cmake make pkg-config libncurses-dev

. "$repository/bench/baseline.sh"
baseline=
if [ "${1:-}" = "--baseline" ]; then
  [ $# -ge 2 ] || { echo "wire-bytes.sh: --baseline needs a revision" >&2; exit 2; }
  build_baseline wire-bytes.sh "$2" RelWithDebInfo presenter_bytes
  shift 2
fi
[ $# -eq 0 ] || { echo "usage: wire-bytes.sh [--baseline REVISION]" >&2; exit 2; }

cmake -S "$repository" -B "$build" -DQUORVEX_BENCHMARKS=ON -DQUORVEX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target wire_bytes_benchmark presenter_bytes >/dev/null
echo "revision: $(git -C "$repository" describe --always --dirty)"

if [ -n "$baseline" ]; then
  "$build/bench/wire_bytes_benchmark" --baseline "$baseline"
else
  "$build/bench/wire_bytes_benchmark"
fi

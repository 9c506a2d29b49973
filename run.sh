#!/bin/sh
# Quick start: ./run.sh demo [-i] [FAMILY [PIN_COUNT [SPEED]]]
#                (set up, build what the tours need, run the main job: a tclsh
#                 session with ::vornexa::device, then a chip built with
#                 ::vornexa::dbcm; -i leaves a prompt with ::vornexa::device
#                 loaded instead of the second session)
#              ./run.sh demo dygr   (set up, build, the routing-delay tour)
#              ./run.sh test [CTEST_ARGS...]   (set up, build everything, run the test suite)
#              ./run.sh -h   (this text)
set -eu
cd "$(dirname "$0")"
BUILD=${VORNEXA_BUILD_DIR:-build}
JOBS=$(nproc 2>/dev/null || echo 4)

usage() {
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
}

# Configures once and builds the given target (everything when none); the
# build's own output goes to stderr, so that the tours alone are on stdout.
build() {
  tools/setup.sh >&2
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
  fi
  cmake --build "$BUILD" -j "$JOBS" ${1:+--target "$1"} >&2
}

case "${1:-}" in
  demo)
    shift
    if [ "${1:-}" = dygr ]; then
      # The routing-delay tour over the sample delay models; what it writes goes below the build tree.
      build vx_demo
      exec "$BUILD/bin/vornexa_dygr_tour" "$BUILD/devicedb" "$BUILD/dygr_tour"
    fi
    build vx_demo
    TCLSH=$(command -v tclsh8.6 || command -v tclsh)
    case "${1:-}" in
      -i) exec "$TCLSH" examples/device_tour.tcl "$BUILD/lib" "$@" ;;
    esac
    "$TCLSH" examples/device_tour.tcl "$BUILD/lib" "$@"
    "$TCLSH" examples/dbcm_tour.tcl "$BUILD/lib" "$BUILD/devicedb" "$BUILD/dbcm_tour"
    exec "$BUILD/bin/vornexa_rules_tour" "$BUILD/lib/liblegalrules.so" "$BUILD/devicedb"
    ;;
  test)
    shift
    build
    exec ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 300 "$@"
    ;;
  -h|--help|help)
    usage
    ;;
  *)
    usage >&2
    exit 2
    ;;
esac

#!/bin/sh
# usage: ./run.sh demo [-i] [FAMILY [PIN_COUNT [SPEED]]]
#            set up, build what the tours need (the target vx_demo) and run
#            the main job: a tclsh session with ::vornexa::device (over the
#            parts of FAMILY, PIN_COUNT and SPEED when given), then a chip
#            built with ::vornexa::dbcm and the mapping packages, then the
#            legality rules; -i leaves a prompt with ::vornexa::device loaded
#            after the first session instead
#        ./run.sh demo dygr   set up, build, run the routing-delay tour
#        ./run.sh test [CTEST_ARGS...]
#            set up, build everything, run the test suite (the arguments go
#            to ctest)
#        ./run.sh -h   this text
# VX_JOBS: jobs of the build and of ctest (default: the number of processors)
# VORNEXA_BUILD_DIR: the build directory (default: build)
set -eu
cd "$(dirname "$0")"
BUILD=${VORNEXA_BUILD_DIR:-build}

usage() {
  sed -n '2,/^set -eu$/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
}

# Refuses the command line: the cause on stderr, then the usage; exit 2.
refuse() {
  echo "run.sh: $1" >&2
  usage >&2
  exit 2
}

JOBS=${VX_JOBS:-$(nproc 2>/dev/null || echo 4)}
case "$JOBS" in
  ''|*[!0-9]*|0) refuse "VX_JOBS must be a positive number of jobs, not '$JOBS'" ;;
esac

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
      shift
      [ $# -eq 0 ] || refuse "unexpected argument '$1' after 'demo dygr'"
      # The routing-delay tour over the sample delay models; what it writes goes below the build tree.
      build vx_demo
      exec "$BUILD/bin/vornexa_dygr_tour" "$BUILD/devicedb" "$BUILD/dygr_tour"
    fi
    interactive=""
    if [ "${1:-}" = -i ]; then
      interactive=-i
      shift
    fi
    # FAMILY, PIN_COUNT and SPEED at most; no family name starts with '-', so
    # a word that does in its place is an option the demo does not know.
    case "${1:-}" in
      -*) refuse "unknown option '$1' of 'demo'" ;;
    esac
    if [ $# -gt 3 ]; then
      shift 3
      refuse "unexpected argument '$1' after 'demo [-i] FAMILY PIN_COUNT SPEED'"
    fi
    build vx_demo
    TCLSH=$(command -v tclsh8.6 || command -v tclsh)
    if [ -n "$interactive" ]; then
      exec "$TCLSH" examples/device_tour.tcl "$BUILD/lib" -i "$@"
    fi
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
    shift
    [ $# -eq 0 ] || refuse "unexpected argument '$1' after '-h'"
    usage
    ;;
  '')
    refuse "no verb given (demo or test)"
    ;;
  *)
    refuse "unknown verb '$1'"
    ;;
esac

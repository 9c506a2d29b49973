#!/bin/sh
# Quick start: ./run.sh demo [-i] [FAMILY [PIN_COUNT [SPEED]]]
#                (set up, build, run the main job: a tclsh session with ::vornexa::device,
#                 then a chip built with ::vornexa::dbcm; -i leaves a prompt with
#                 ::vornexa::device loaded instead of the second session)
#              ./run.sh demo dygr   (set up, build, the routing-delay tour)
#              ./run.sh test   (set up, build, run the whole test suite)
set -eu
cd "$(dirname "$0")"
BUILD=${VORNEXA_BUILD_DIR:-build}
JOBS=$(nproc 2>/dev/null || echo 4)

build() {
  tools/setup.sh
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
  cmake --build "$BUILD" -j "$JOBS"
}

case "${1:-}" in
  demo)
    shift
    if [ "${1:-}" = dygr ]; then
      # The routing-delay tour over the sample delay models.
      build
      exec "$BUILD/bin/vornexa_dygr_tour" "$BUILD/devicedb"
    fi
    build
    TCLSH=$(command -v tclsh8.6 || command -v tclsh)
    case "${1:-}" in
      -i) exec "$TCLSH" examples/device_tour.tcl "$BUILD/lib" "$@" ;;
    esac
    "$TCLSH" examples/device_tour.tcl "$BUILD/lib" "$@"
    "$TCLSH" examples/dbcm_tour.tcl "$BUILD/lib" "$BUILD/devicedb" "$BUILD/dbcm_tour"
    exec "$BUILD/bin/vornexa_rules_tour" "$BUILD/lib/liblegalrules.so" "$BUILD/devicedb"
    ;;
  test)
    build
    exec ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 300
    ;;
  *)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac

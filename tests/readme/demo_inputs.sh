#!/bin/sh
# `./run.sh demo` builds the target vx_demo alone and then loads packages in a
# stock tclsh: every library that build/lib/pkgIndex.tcl loads must be an
# input of vx_demo, or a fresh clone's demo stops at a library not built yet.
#
# usage: demo_inputs.sh NINJA BUILD_DIR
set -eu
ninja=$1
build=$2
index=$build/lib/pkgIndex.tcl
[ -f "$index" ] || { echo "FAIL: no package index $index"; exit 1; }
libraries=$(grep -o 'lib[A-Za-z0-9_]*\.so' "$index" | sort -u)
[ -n "$libraries" ] || { echo "FAIL: $index names no library"; exit 1; }
inputs=$("$ninja" -C "$build" -t inputs vx_demo)
missing=""
for library in $libraries; do
  if ! printf '%s\n' "$inputs" | grep -qx "lib/$library"; then
    missing="$missing $library"
  fi
done
if [ -n "$missing" ]; then
  echo "FAIL: vx_demo does not build what $index loads:$missing"
  exit 1
fi
echo "vx_demo builds every library of $index:" $libraries

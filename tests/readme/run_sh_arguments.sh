#!/bin/sh
# run.sh refuses what it does not know before it sets up or builds anything:
# an unknown verb, an unknown demo option, an argument too many, a bad
# VX_JOBS, each named on stderr with the usage, exit 2; -h prints the usage
# on stdout, exit 0.
#
# usage: run_sh_arguments.sh RUN_SH WORK_DIR (its outputs go to WORK_DIR)
set -u
run_sh=$1
out=$2/run_sh_arguments
failures=0
mkdir -p "$out"
trap 'rm -rf "$out"' EXIT

# expect STATUS WORD [VX_JOBS=value] -- ARGS...: run.sh ARGS exits with
# STATUS, names WORD on stderr (for a refusal) and prints the usage.
expect() {
  status=$1 word=$2 jobs=$3
  shift 4
  if [ -n "$jobs" ]; then
    VX_JOBS=$jobs sh "$run_sh" "$@" > "$out/stdout" 2> "$out/stderr"
  else
    sh "$run_sh" "$@" > "$out/stdout" 2> "$out/stderr"
  fi
  got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAIL: run.sh $*: exit $got, expected $status"
    failures=$((failures + 1))
    return
  fi
  if [ "$status" -eq 0 ]; then usage=$out/stdout; else usage=$out/stderr; fi
  if ! grep -q '^usage: ./run.sh demo' "$usage"; then
    echo "FAIL: run.sh $*: no usage printed"
    failures=$((failures + 1))
  fi
  if [ -n "$word" ] && ! grep -q "'$word'" "$out/stderr"; then
    echo "FAIL: run.sh $*: stderr does not name '$word':"
    cat "$out/stderr"
    failures=$((failures + 1))
  fi
}

expect 0 "" "" -- -h
expect 0 "" "" -- --help
expect 2 x "" -- -h x
expect 2 bogus "" -- bogus
expect 2 "" "" --
expect 2 -x "" -- demo -x
expect 2 extra "" -- demo dygr extra
expect 2 d "" -- demo a b c d
expect 2 d "" -- demo -i a b c d
expect 2 abc abc -- demo
expect 2 0 0 -- test
[ "$failures" -eq 0 ] || exit 1
echo "run.sh refuses every bad command line with exit 2"

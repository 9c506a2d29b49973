#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ (clang, -DVORNEXA_FUZZ=ON) and
# runs every one of them for a while, halting on the first report of each
# (crash, sanitizer report, leak, timeout, out-of-memory), several at once.
# Prints one line per target: its name, the inputs it ran and its result;
# exits 1 when any target stopped on a report or could not run.
#
# usage: tools/run_fuzz_targets.sh [-t SECONDS] [-j JOBS] [-u SECONDS] [-s TREE] [-n] [TARGET]...
#   -t SECONDS  how long each target runs (default 60)
#   -j JOBS     targets run at once, and the build's job count (default 8)
#   -u SECONDS  the time one input may take before it counts as a hang (default 30)
#   -s TREE     a build tree whose tests have run, for the seeds that tests
#               write (default build); seeds missing there are left out
#   -n          do not build (build-fuzz must hold the targets)
#   TARGET      run only these targets (default: every fuzz target of the build)
#
# Everything it writes lies in build-fuzz/: the corpus of a target in
# corpus/<name> (the target's name without "fuzz_"; its seeds are read from
# their own directories and never written), copied seed files in
# fuzz_seeds/<target>, the log of a run in fuzz_logs/<target>.log and the
# input a target stopped on in fuzz_failures/<target>/. Each target runs in
# fuzz_work/<target> as its working directory.
set -u -o pipefail

seconds=60
jobs=8
unit_timeout=30
seed_tree=build
build=1
usage() {
    sed -n 's/^# \{0,1\}//; 8,15p' "$0" >&2
    exit 2
}
while getopts "t:j:u:s:nh" opt; do
    case $opt in
        t) seconds=$OPTARG ;;
        j) jobs=$OPTARG ;;
        u) unit_timeout=$OPTARG ;;
        s) seed_tree=$OPTARG ;;
        n) build=0 ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
for n in "$seconds" "$jobs" "$unit_timeout"; do
    [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "run_fuzz_targets.sh: '$n' is not a positive whole number" >&2; usage; }
done

src=$(cd "$(dirname "$0")/.." && pwd)
out=$src/build-fuzz
seed_tree=$(cd "$src" && realpath -m "$seed_tree")

# The seeds of every target: src:DIR is a directory of the source tree,
# build:DIR one of build-fuzz, tests:DIR one that the tests of the seed tree
# (-s) write; db:GLOB names files of build-fuzz's sample database (the first
# 16 it matches, copied into fuzz_seeds/<target>). "-": the target makes its
# inputs from any bytes and needs none. A target of the build that this table
# does not list fails, so that a new target cannot run without its seeds.
seed_table() {
    cat <<'EOF'
fuzz_acf                    src:fuzz/acf/corpus
fuzz_acf_conversion         src:fuzz/acf/corpus_conversion
fuzz_acf_csv                src:fuzz/acf/corpus_csv
fuzz_acf_default_settings   src:fuzz/acf/corpus_default_settings
fuzz_acf_maps               src:fuzz/acf/corpus_maps
fuzz_acf_project_file       src:fuzz/acf/corpus_project_file
fuzz_acf_project_names      src:fuzz/acf/corpus_project_names
fuzz_acf_project_scripts    src:fuzz/acf/corpus_project_scripts
fuzz_acf_section_syntax     src:fuzz/acf/corpus_section_syntax
fuzz_acf_set_assignment     src:fuzz/acf/corpus_set_assignment
fuzz_acf_settings_file      src:fuzz/acf/corpus_settings_file
fuzz_acf_synchronize        src:fuzz/acf/corpus_synchronize
fuzz_acf_tcl_framing        src:fuzz/acf/corpus_tcl_framing
fuzz_acf_tcl_line           src:fuzz/acf/corpus_tcl_line
fuzz_acf_value_texts        src:fuzz/acf/corpus_value_texts
fuzz_acf_write_read         src:fuzz/acf/corpus_write_read
fuzz_ale_solve              -
fuzz_atom_text              src:tests/data/u2b2
fuzz_basic_info_archive     src:tests/data/devcore
fuzz_big_time               src:fuzz/rbc/corpus_big_time
fuzz_blc_walker_names       -
fuzz_catalogue_archive      db:ddb_cumulative_info.ddb
fuzz_dbcm_archives          tests:tests/dbcm/dbcm_out db:legacy/*/*_bcm_device.ddb
fuzz_dbcm_chips             tests:tests/dbcm_chips/chips_out
fuzz_dcm_hssi_forests       -
fuzz_dsp_translator         -
fuzz_dxf                    src:tests/data/ace
fuzz_dygr_archive           src:tests/data/dygr
fuzz_dygr_builder           src:fuzz/dygr/corpus_builder
fuzz_dygr_cache             src:fuzz/dygr/corpus_cache
fuzz_dygr_fdi               src:fuzz/dygr/corpus_fdi
fuzz_dygr_test_routes       src:fuzz/dygr/corpus_test_routes
fuzz_enumtext               src:fuzz/enumtext/corpus
fuzz_enumtext_translators   src:fuzz/enumtext_translators/corpus
fuzz_family_info_reader     src:tests/data/catalogue
fuzz_filepaths              -
fuzz_fp_dsp_translator      -
fuzz_grammar                src:tests/data/grammar
fuzz_hard_block_file        build:fuzz/tcl/dbcm_fixtures tests:tests/dbcm/fixtures db:*/*/*_ihc_*.ddb
fuzz_hdr                    src:tests/data/devcore
fuzz_ini                    -
fuzz_io48tile               -
fuzz_io48tile_translator    -
fuzz_ioregdqs_populate      -
fuzz_kp_archive             src:tests/data/hardcell
fuzz_kp_parse               src:tests/data/hardcell
fuzz_kp_text                src:tests/data/hardcell
fuzz_lcb_solver             -
fuzz_leim_allocation        -
fuzz_lut_masks              -
fuzz_lutram_selection       -
fuzz_m20k_translator        -
fuzz_mapstore_archive       -
fuzz_memory_atoms           -
fuzz_migration_value        -
fuzz_mlab_helpers           -
fuzz_module_disable         -
fuzz_pad_archive            db:*/*/*_pad.ddb
fuzz_pad_reader             src:fuzz/pad/corpus
fuzz_part_info_archive      db:*/*/*_part_info.ddb
fuzz_part_info_reader       src:fuzz/partinfo/corpus
fuzz_persist_reader         src:tests/data/persist
fuzz_pin_mapping            src:fuzz/pkg/corpus
fuzz_pkg_archive            db:*/*/*_pkg.ddb
fuzz_pkg_reader             src:fuzz/pkg/corpus
fuzz_port_map_archive       src:tests/data/u2b2
fuzz_rbc_cgb                -
fuzz_rbc_effective_rates    -
fuzz_rbc_getters            -
fuzz_rbc_hssi               -
fuzz_rbc_pcs                -
fuzz_rbc_pcs_data_rate      -
fuzz_rbc_pll_members        -
fuzz_rbc_pll_outputs        -
fuzz_rbc_pll_solver         -
fuzz_rbc_protocol_pll       -
fuzz_rbc_timing_limits      -
fuzz_rbc_transceiver_checks -
fuzz_rbc_transceiver_pll    -
fuzz_rcf_text               src:fuzz/u2b2/corpus_rcf_text
fuzz_rpi_mux                src:fuzz/dbcm/corpus_rpi_mux
fuzz_rsi_archive            src:tests/data/rsi
fuzz_rsi_reader             src:tests/data/rsi
fuzz_string_hash            -
fuzz_tcl_dbcm               -
fuzz_tcl_device             src:fuzz/tcl/corpus
fuzz_tcl_interps            src:fuzz/tcl/corpus_interps
fuzz_tcl_project            -
fuzz_tcl_u2b2_cdb           -
fuzz_tcl_u2b2_core          -
fuzz_textlayer_archive      src:tests/data/textlayer
fuzz_textlayer_conversions  -
fuzz_uib_translator         -
EOF
}

if ((build)); then
    if [[ ! -f $out/CMakeCache.txt ]]; then
        launcher=()
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
        cmake -S "$src" -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
              -DVORNEXA_FUZZ=ON -DVORNEXA_TESTS=OFF -DVORNEXA_BENCH=OFF "${launcher[@]}" >/dev/null ||
            { echo "run_fuzz_targets.sh: configuring $out failed" >&2; exit 1; }
    fi
    cmake --build "$out" -j "$jobs" >"$out/fuzz_build.log" 2>&1 ||
        { tail -n 30 "$out/fuzz_build.log" >&2; echo "run_fuzz_targets.sh: the build failed ($out/fuzz_build.log)" >&2; exit 1; }
fi

# The fuzz targets of the build: the executables bin/fuzz_* that ninja links.
mapfile -t all_targets < <(ninja -C "$out" -t targets all 2>/dev/null |
                           sed -n 's|^bin/\(fuzz_[A-Za-z0-9_]*\): .*LINKER.*|\1|p' | sort -u)
((${#all_targets[@]})) || { echo "run_fuzz_targets.sh: no fuzz targets in $out" >&2; exit 1; }
if (($#)); then
    targets=()
    for t in "$@"; do
        printf '%s\n' "${all_targets[@]}" | grep -qx -- "$t" ||
            { echo "run_fuzz_targets.sh: '$t' is no fuzz target of $out" >&2; exit 2; }
        targets+=("$t")
    done
else
    targets=("${all_targets[@]}")
fi

mkdir -p "$out/fuzz_logs" "$out/fuzz_results"
rm -f "$out"/fuzz_results/*.line

# Runs one target and writes its line to fuzz_results/<target>.line.
run_target() {
    local t=$1 result_file=$out/fuzz_results/$1.line
    local log=$out/fuzz_logs/$t.log corpus=$out/corpus/${t#fuzz_}
    local failures=$out/fuzz_failures/$t/ work=$out/fuzz_work/$t seeds=$out/fuzz_seeds/$t
    local entries dirs=() missing=()
    entries=$(seed_table | awk -v t="$t" '$1 == t { $1 = ""; print; found = 1 } END { exit !found }') || {
        printf '%-32s runs %10s  FAILED: not in the seed table of %s\n' "$t" - "tools/run_fuzz_targets.sh" >"$result_file"
        return
    }
    rm -rf "$seeds" "$work"
    mkdir -p "$corpus" "$failures" "$work"
    for entry in $entries; do
        case $entry in
            -) ;;
            src:*) [[ -d $src/${entry#src:} ]] && dirs+=("$src/${entry#src:}") || missing+=("$entry") ;;
            build:*) [[ -d $out/${entry#build:} ]] && dirs+=("$out/${entry#build:}") || missing+=("$entry") ;;
            tests:*) [[ -d $seed_tree/${entry#tests:} ]] && dirs+=("$seed_tree/${entry#tests:}") || missing+=("$entry") ;;
            db:*)
                local files
                mapfile -t files < <(cd "$out/devicedb" 2>/dev/null && compgen -G "${entry#db:}" | sort | head -n 16)
                if ((${#files[@]})); then
                    mkdir -p "$seeds"
                    (cd "$out/devicedb" && cp -- "${files[@]}" "$seeds/")
                    [[ " ${dirs[*]-} " == *" $seeds "* ]] || dirs+=("$seeds")
                else
                    missing+=("$entry")
                fi ;;
        esac
    done
    # Halting on every report: a leak, a hang of one input, running out of
    # memory and undefined behaviour stop the run and leave the input.
    (cd "$work" &&
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:halt_on_error=1" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1" \
        "$out/bin/$t" -max_total_time="$seconds" -timeout="$unit_timeout" -rss_limit_mb=2048 \
            -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$failures" \
            "$corpus" "${dirs[@]}" >"$log" 2>&1)
    local rc=$? runs what
    runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
    [[ -n $runs ]] || runs=$(sed -n 's/^#\([0-9][0-9]*\)[[:space:]].*/\1/p' "$log" | tail -n 1)
    [[ -n $runs ]] || runs=0
    if ((rc == 0)) && grep -q '^Done [0-9]* runs' "$log"; then
        what=clean
    else
        if grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log"; then what="leak"
        elif grep -q 'ERROR: libFuzzer: timeout' "$log"; then what="timeout (an input ran over ${unit_timeout} s)"
        elif grep -q 'ERROR: libFuzzer: out-of-memory' "$log"; then what="out of memory"
        elif grep -q 'runtime error:' "$log"; then
            what="undefined behaviour: $(grep -m1 'runtime error:' "$log" | sed 's/^.*runtime error: //')"
        elif grep -q 'ERROR: AddressSanitizer:' "$log"; then
            what="address: $(grep -m1 'ERROR: AddressSanitizer:' "$log" | sed 's/^.*AddressSanitizer: //; s/ on address.*//')"
        elif grep -q 'ERROR: libFuzzer: deadly signal' "$log"; then what="deadly signal"
        elif grep -q 'ERROR: libFuzzer: fuzz target exited' "$log"; then what="the target exited"
        else what="exit status $rc"
        fi
        local input
        input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
        what="FAILED: $what${input:+ (input $input)}; log $log"
    fi
    ((${#missing[@]})) && what="$what [seeds not found: ${missing[*]}]"
    printf '%-32s runs %10s  %s\n' "$t" "$runs" "$what" >"$result_file"
}

running=0
for t in "${targets[@]}"; do
    if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
    fi
    run_target "$t" &
    running=$((running + 1))
done
wait

status=0
for t in "${targets[@]}"; do
    if [[ -f $out/fuzz_results/$t.line ]]; then
        cat "$out/fuzz_results/$t.line"
        grep -q '  clean' "$out/fuzz_results/$t.line" || status=1
    else
        printf '%-32s runs %10s  FAILED: no result\n' "$t" -
        status=1
    fi
done
exit $status

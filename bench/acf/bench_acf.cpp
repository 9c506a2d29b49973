// Speed of the assignment catalogue, each against its natural baseline in the
// same run:
// - column lookups (keyword, value type) and acf_is_value_debug against
//   functions that read a plain array at the same indexes, called the same
//   way (goal: within 2x);
// - acf_is_obsolete_assignment_name against a std::unordered_set of the same
//   names with a case-insensitive hash (goal: within 1.5x);
// - dlopen and dlclose of libsettingstore against an empty shared library
//   (goal: within 2x): the catalogue is constant data and runs no
//   constructors beyond its memory initialiser. Its floor is an empty library
//   that needs the same libraries and imports the same symbols (the loader's
//   walk of the dependency list and its symbol lookups); where that floor
//   lies above 2x the goal is held against it: settingstore's load beyond
//   the floor within one load of the empty library.
// The library is opened with dlopen, so that the load benchmark really maps
// and unmaps it; the lookups go through function pointers, as a PLT call does.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "acf_table_auto_sys.h"
#include "basicutil.h"
#include "diagpost.h"
#include "dstr_translator_functions_auto.h"
#include "heapsvc.h"
#include "lockkit.h"
#include "vx_bench_ratio.h"
#include "widetime.h"

namespace {

using TYPE_TO_STRING = const char* (*)(ACF_VARIABLE_TYPE_ENUM);
using VALUE_TYPE = ACF_VALUE_TYPE_ENUM (*)(ACF_VARIABLE_TYPE_ENUM);
using IS_VALUE_DEBUG = bool (*)(ACF_VARIABLE_TYPE_ENUM, ACF_ENUM_VALUE_ENUM);
using IS_OBSOLETE = bool (*)(const char*);

// The library, opened for the lookup benchmarks and closed after each.
struct LIBRARY {
    void* handle = nullptr;
    TYPE_TO_STRING type_to_string = nullptr;
    VALUE_TYPE value_type = nullptr;
    IS_VALUE_DEBUG is_value_debug = nullptr;
    IS_OBSOLETE is_obsolete = nullptr;

    LIBRARY() {
        handle = dlopen(VX_SETTINGSTORE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "cannot open %s: %s\n", VX_SETTINGSTORE_PATH, dlerror());
            std::exit(1);
        }
        type_to_string = reinterpret_cast<TYPE_TO_STRING>(dlsym(handle, "_Z27acf_variable_type_to_string22ACF_VARIABLE_TYPE_ENUM"));
        value_type = reinterpret_cast<VALUE_TYPE>(dlsym(handle, "_Z18acf_get_value_type22ACF_VARIABLE_TYPE_ENUM"));
        is_value_debug = reinterpret_cast<IS_VALUE_DEBUG>(
            dlsym(handle, "_Z18acf_is_value_debug22ACF_VARIABLE_TYPE_ENUM19ACF_ENUM_VALUE_ENUM"));
        is_obsolete = reinterpret_cast<IS_OBSOLETE>(dlsym(handle, "_Z31acf_is_obsolete_assignment_namePKc"));
        if (!type_to_string || !value_type || !is_value_debug || !is_obsolete) {
            std::fprintf(stderr, "missing export in %s\n", VX_SETTINGSTORE_PATH);
            std::exit(1);
        }
    }
    ~LIBRARY() { dlclose(handle); }
    LIBRARY(const LIBRARY&) = delete;
    LIBRARY& operator=(const LIBRARY&) = delete;
};

// Pseudo-random variables and values, the same for subject and baseline.
const std::vector<std::pair<int, int>>& queries() {
    static const std::vector<std::pair<int, int>> q = [] {
        std::mt19937 rng(7);
        std::vector<std::pair<int, int>> out(4096);
        for (auto& p : out) p = {1 + static_cast<int>(rng() % ACF_VARIABLE_COUNT), 1 + static_cast<int>(rng() % 464)};
        return out;
    }();
    return q;
}

// ---- column lookups against a plain array -----------------------------------------

// The baseline arrays: the same answers, read at the same indexes, by
// functions called through pointers as the library's exports are, so that
// the ratio is what the catalogue adds to a plain index.
struct PLAIN_ARRAYS;
const PLAIN_ARRAYS* g_plain = nullptr;

struct PLAIN_ARRAYS {
    std::vector<const char*> names;
    std::vector<int> types;
    std::vector<unsigned char> debug;  // [variable * 465 + value]
    explicit PLAIN_ARRAYS(const LIBRARY& lib)
        : names(ACF_VARIABLE_COUNT + 1), types(ACF_VARIABLE_COUNT + 1), debug((ACF_VARIABLE_COUNT + 1) * 465) {
        for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v) {
            names[v] = lib.type_to_string(static_cast<ACF_VARIABLE_TYPE_ENUM>(v));
            types[v] = lib.value_type(static_cast<ACF_VARIABLE_TYPE_ENUM>(v));
            for (int x = 1; x <= 464; ++x)
                debug[v * 465 + x] =
                    lib.is_value_debug(static_cast<ACF_VARIABLE_TYPE_ENUM>(v), static_cast<ACF_ENUM_VALUE_ENUM>(x));
        }
        g_plain = this;
    }
    ~PLAIN_ARRAYS() { g_plain = nullptr; }
    PLAIN_ARRAYS(const PLAIN_ARRAYS&) = delete;
    PLAIN_ARRAYS& operator=(const PLAIN_ARRAYS&) = delete;
};

__attribute__((noinline)) const char* plain_type_to_string(ACF_VARIABLE_TYPE_ENUM v) { return g_plain->names[v]; }
__attribute__((noinline)) ACF_VALUE_TYPE_ENUM plain_value_type(ACF_VARIABLE_TYPE_ENUM v) {
    return static_cast<ACF_VALUE_TYPE_ENUM>(g_plain->types[v]);
}
__attribute__((noinline)) bool plain_is_value_debug(ACF_VARIABLE_TYPE_ENUM v, ACF_ENUM_VALUE_ENUM x) {
    return g_plain->debug[v * 465 + x] != 0;
}
// Kept in variables the optimiser cannot see through.
TYPE_TO_STRING volatile g_plain_type_to_string = plain_type_to_string;
VALUE_TYPE volatile g_plain_value_type = plain_value_type;
IS_VALUE_DEBUG volatile g_plain_is_value_debug = plain_is_value_debug;

void run_columns(benchmark::State& state, TYPE_TO_STRING type_to_string, VALUE_TYPE value_type) {
    const auto& q = queries();
    for (auto _ : state) {
        unsigned sum = 0;
        for (const auto& p : q) {
            const auto v = static_cast<ACF_VARIABLE_TYPE_ENUM>(p.first);
            sum += static_cast<unsigned char>(type_to_string(v)[0]) + value_type(v);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ColumnLookup(benchmark::State& state) {
    LIBRARY lib;
    run_columns(state, lib.type_to_string, lib.value_type);
}
BENCHMARK(BM_ColumnLookup);

void BM_ColumnPlainArray(benchmark::State& state) {
    LIBRARY lib;
    PLAIN_ARRAYS plain(lib);
    run_columns(state, g_plain_type_to_string, g_plain_value_type);
}
BENCHMARK(BM_ColumnPlainArray);

void run_is_value_debug(benchmark::State& state, IS_VALUE_DEBUG is_value_debug) {
    const auto& q = queries();
    for (auto _ : state) {
        unsigned sum = 0;
        for (const auto& p : q)
            sum += is_value_debug(static_cast<ACF_VARIABLE_TYPE_ENUM>(p.first), static_cast<ACF_ENUM_VALUE_ENUM>(p.second));
        benchmark::DoNotOptimize(sum);
    }
}

void BM_IsValueDebug(benchmark::State& state) {
    LIBRARY lib;
    run_is_value_debug(state, lib.is_value_debug);
}
BENCHMARK(BM_IsValueDebug);

void BM_IsValueDebugPlainArray(benchmark::State& state) {
    LIBRARY lib;
    PLAIN_ARRAYS plain(lib);
    run_is_value_debug(state, g_plain_is_value_debug);
}
BENCHMARK(BM_IsValueDebugPlainArray);

// ---- obsolete names against std::unordered_set -------------------------------------

struct CASE_HASH {
    std::size_t operator()(const std::string& s) const {
        std::size_t h = 0;
        for (unsigned char c : s) h = h * 31 + static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return h;
    }
};
struct CASE_EQUAL {
    bool operator()(const std::string& a, const std::string& b) const {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            unsigned char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x += 32;
            if (y >= 'A' && y <= 'Z') y += 32;
            if (x != y) return false;
        }
        return true;
    }
};

// Half obsolete keywords, half current keywords, in mixed case.
std::vector<std::string> name_queries(const LIBRARY& lib) {
    std::mt19937 rng(11);
    std::vector<std::string> out;
    for (int i = 0; acf_table_string(acf_obsolete_variable_names[i]); ++i) {
        out.push_back(acf_table_string(acf_obsolete_variable_names[i]));
        out.push_back(lib.type_to_string(static_cast<ACF_VARIABLE_TYPE_ENUM>(1 + rng() % ACF_VARIABLE_COUNT)));
    }
    for (std::string& s : out)
        for (char& c : s)
            if ((rng() & 1) && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

void BM_IsObsoleteName(benchmark::State& state) {
    LIBRARY lib;
    const std::vector<std::string> names = name_queries(lib);
    for (auto _ : state) {
        unsigned hits = 0;
        for (const std::string& n : names) hits += lib.is_obsolete(n.c_str());
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_IsObsoleteName);

void BM_IsObsoleteNameUnorderedSet(benchmark::State& state) {
    LIBRARY lib;
    const std::vector<std::string> names = name_queries(lib);
    std::unordered_set<std::string, CASE_HASH, CASE_EQUAL> set;
    for (int i = 0; acf_table_string(acf_obsolete_variable_names[i]); ++i)
        set.insert(acf_table_string(acf_obsolete_variable_names[i]));
    for (auto _ : state) {
        unsigned hits = 0;
        // A caller holds C strings: the set needs a std::string made of each.
        for (const std::string& n : names) hits += set.count(std::string(n.c_str()));
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_IsObsoleteNameUnorderedSet);

// ---- loading the library ---------------------------------------------------------------

void load_and_unload(benchmark::State& state, const char* path) {
    for (auto _ : state) {
        void* h = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            state.SkipWithError(dlerror());
            return;
        }
        dlclose(h);
    }
    // Otherwise the loop would only have counted references.
    if (void* still = dlopen(path, RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(still);
        state.SkipWithError("the library stays loaded after dlclose");
    }
}

void BM_LoadSettingstore(benchmark::State& state) { load_and_unload(state, VX_SETTINGSTORE_PATH); }
BENCHMARK(BM_LoadSettingstore);

void BM_LoadEmptyLibrary(benchmark::State& state) { load_and_unload(state, VX_EMPTY_LIBRARY_PATH); }
BENCHMARK(BM_LoadEmptyLibrary);

// The floor of the load: an empty library that needs every library
// settingstore needs (all of them already loaded), so that only the
// loader's walk of the dependency list is added to the empty library's load.
void BM_LoadEmptyLibrarySameNeeds(benchmark::State& state) {
    load_and_unload(state, VX_EMPTY_LIBRARY_SAME_NEEDS_PATH);
}
BENCHMARK(BM_LoadEmptyLibrarySameNeeds);

// The same library also referring to every symbol settingstore imports: the
// loader looks up and binds the same symbols as for settingstore.
void BM_LoadEmptyLibrarySameImports(benchmark::State& state) {
    load_and_unload(state, VX_EMPTY_LIBRARY_SAME_IMPORTS_PATH);
}
BENCHMARK(BM_LoadEmptyLibrarySameImports);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("acf column lookups / plain array", "BM_ColumnLookup", "BM_ColumnPlainArray", 2.0);
    rep.print_ratio("acf_is_value_debug / plain array", "BM_IsValueDebug", "BM_IsValueDebugPlainArray", 2.0);
    rep.print_ratio("acf_is_obsolete_assignment_name / unordered_set", "BM_IsObsoleteName",
                    "BM_IsObsoleteNameUnorderedSet", 1.5);
    // The loader's own work for settingstore's dependency list and for the
    // symbols it imports is measured by the empty library that needs and
    // imports the same. Where that floor alone lies above the goal against
    // the empty library, the goal is held against the floor with the same
    // allowance: what settingstore's load takes beyond the floor (mapping
    // itself, its relocations and start-up work) within one load of the
    // empty library.
    const double load = rep.seconds("BM_LoadSettingstore");
    const double empty = rep.seconds("BM_LoadEmptyLibrary");
    const double floor = rep.seconds("BM_LoadEmptyLibrarySameImports");
    const char* beyond = "dlopen+dlclose settingstore beyond floor / empty";
    rep.print_ratio_over_floor("dlopen+dlclose settingstore / empty library", "BM_LoadSettingstore",
                               "BM_LoadEmptyLibrary", 2.0, {"BM_LoadEmptyLibrarySameImports"}, beyond);
    if (load > 0 && empty > 0 && floor > 0) {
        // (A load below its floor prints as 0.00x.)
        std::printf("ratio %-50s %6.2fx (goal <= 1.0x) %s\n", beyond, std::max(0.0, load - floor) / empty,
                    load - floor <= empty ? "ok" : "MISSED");
    }
    rep.print_ratio("dlopen+dlclose settingstore / same needs+imports", "BM_LoadSettingstore",
                    "BM_LoadEmptyLibrarySameImports");
    rep.print_ratio("load_floor_same_needs_vs_empty", "BM_LoadEmptyLibrarySameNeeds", "BM_LoadEmptyLibrary");
    rep.print_ratio("load_floor_same_needs_and_imports_vs_empty", "BM_LoadEmptyLibrarySameImports",
                    "BM_LoadEmptyLibrary");
}

}  // namespace

int main(int argc, char** argv) {
    // Loads what settingstore links against before any benchmark runs.
    benchmark::DoNotOptimize(dstr_exists_dev_family_enum_by_string("CALDRIX") + gen_stricmp("a", "A") +
                             thr_mutex_lock_count() + mem_live_allocation_count() +
                             msg_local_debug("BENCH", MSG_D_LEVEL_3, "%s", "") + BIG_TIME::is_legal("1 ns"));
    return vx_bench_ratio_main(argc, argv, print_ratios);
}

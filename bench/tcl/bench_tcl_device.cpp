// Benchmarks of ::vornexa::device over the sample device database, each
// printed as a ratio against its baseline measured in the same run:
//   part_info    get_part_info -pin_count -speed_grade through Tcl_EvalObjv
//                against the facade and string calls that answer the same
//                (goal: under 1 us added per command)
//   part_list    get_part_list -family of the largest family against
//                filter_part_list plus the same Tcl list built in C++
//                (goal: within 1.3x)
//   option words an option word's lookup, exact and by prefix, against
//                std::unordered_map<std::string, int> (goal: within 2x)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "basicutil.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "dev_tcl_args_auto.h"
#include "scriptbind.h"
#include "vx_bench_ratio.h"

namespace {

// The database path is set before the interpreter is created and the package loaded. The lambda
// runs once, and later calls return the same interpreter.
Tcl_Interp* host() {
    static Tcl_Interp* interp = [] {
        gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
        Tcl_Interp* i = ktcl_create_interpreter();
        if (i == nullptr || Tcl_EvalEx(i, "load {} Ddb", -1, TCL_EVAL_GLOBAL) != TCL_OK) std::abort();
        return i;
    }();
    return interp;
}

// The family with the most installed, listed parts.
std::string largest_family() {
    // Scanning the families is costly, so the name is found once and kept for the rest of the
    // process.
    static const std::string name = [] {
        DEV_PART_MANAGER pm;
        std::string best;
        size_t most = 0;
        for (int f = 1; f <= 57; ++f) {
            const char* family = dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(f));
            std::vector<DEV_PART_ENUM> parts;
            pm.filter_part_list(&parts, family, "ANY", "", "", "", true, true);
            // Strictly greater, so on a tie the family with the lower number stays. A family
            // without parts can never be chosen, and if none has parts the name stays empty.
            if (parts.size() > most) {
                most = parts.size();
                best = family;
            }
        }
        return best;
    }();
    return name;
}

// The middle entry of the largest family's list: of 9 parts, index 4. The Tcl and the direct
// benchmark both call this, so they ask about the same part. On an empty list at() throws.
DEV_PART_ENUM some_part() {
    DEV_PART_MANAGER pm;
    std::vector<DEV_PART_ENUM> parts;
    pm.filter_part_list(&parts, largest_family(), "ANY", "", "", "", true, true);
    return parts.at(parts.size() / 2);
}

// Holds one reference on each word for as long as it lives, so the words outlast the evaluations
// that use them. Copying it would copy the pointers without taking references, so keep it in
// place.
struct OBJV {
    std::vector<Tcl_Obj*> words;
    explicit OBJV(const std::vector<std::string>& texts) {
        for (const std::string& t : texts) {
            words.push_back(Tcl_NewStringObj(t.c_str(), -1));
            Tcl_IncrRefCount(words.back());
        }
    }
    ~OBJV() {
        for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
    }
};

// Evaluates one command call per iteration, its words made once.
void eval_loop(benchmark::State& state, const std::vector<std::string>& words) {
    Tcl_Interp* interp = host();
    OBJV objv(words);
    for (auto _ : state) {
        // A failing command ends the program, so no ratio is ever printed from a run that timed
        // error handling.
        if (Tcl_EvalObjv(interp, static_cast<int>(objv.words.size()), objv.words.data(), 0) != TCL_OK) std::abort();
        benchmark::DoNotOptimize(Tcl_GetObjResult(interp));
    }
}

void BM_part_info_tcl(benchmark::State& state) {
    // The full command name is needed because host() imports no namespace here.
    eval_loop(state, {"::vornexa::device::get_part_info", dstr_get_user_string(some_part()), "-pin_count",
                      "-speed_grade"});
}
BENCHMARK(BM_part_info_tcl);

void BM_part_info_direct(benchmark::State& state) {
    // Called for its side effect, setting the database path, and not for the interpreter.
    host();
    const std::string name = dstr_get_user_string(some_part());
    for (auto _ : state) {
        // The manager and the lookup by name are inside the loop, since the command also starts
        // from the part's name on every call.
        DEV_PART_MANAGER pm;
        const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(name.c_str());
        std::string answer = gen_itoa(pm.get_pin_count_of(part));
        // The space joins the two values the way a Tcl list of two simple words reads.
        answer += ' ';
        answer += dstr_get_user_string(pm.get_speed_of(part));
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_part_info_direct);

void BM_part_list_tcl(benchmark::State& state) {
    eval_loop(state, {"::vornexa::device::get_part_list", "-family", largest_family()});
}
BENCHMARK(BM_part_list_tcl);

void BM_part_list_direct(benchmark::State& state) {
    host();
    const std::string family = largest_family();
    for (auto _ : state) {
        DEV_PART_MANAGER pm;
        std::vector<DEV_PART_ENUM> parts;
        // Room for the largest possible result up front, so growing the vector adds nothing to the
        // baseline.
        parts.reserve(DEV_PART_MAX.m_value);
        pm.filter_part_list(&parts, family, "ANY", "", "", "", true, true);
        Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
        // With this reference held, the matching decrement below frees the list and its elements
        // in every iteration.
        Tcl_IncrRefCount(list);
        for (DEV_PART_ENUM part : parts) {
            // Internal parts pass the filter but get no element, so the list can be shorter than
            // parts.
            if (pm.test_part_trait_of(part, DEV_PART_TRAIT_INTERNAL_USE_ONLY)) continue;
            Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(dstr_get_user_string(part), -1));
        }
        // Asking for the string makes Tcl build the list's text form, so that cost is part of the
        // baseline too.
        benchmark::DoNotOptimize(Tcl_GetString(list));
        Tcl_DecrRefCount(list);
    }
}
BENCHMARK(BM_part_list_direct);

// The option words of get_part_info: every exact name and some prefixes.
const std::vector<const char*>& exact_words() {
    static const std::vector<const char*> words = {"default_voltage", "device", "family", "family_variant",
                                                   "package", "package_suffix_string", "pin_count", "pof_id",
                                                   "power_model_status", "resource", "speed_grade",
                                                   "temperature_grade"};
    return words;
}
// Twelve words, as many as in exact_words(). Some are as short as they can be, such as "pof" and
// "pow", which part at the third letter. "fam" and "packa" each begin two of the exact names, for
// instance family and family_variant.
const std::vector<const char*>& prefix_words() {
    static const std::vector<const char*> words = {"def", "dev", "family_v", "package_", "pi", "pof", "pow",
                                                   "res", "sp", "te", "fam", "packa"};
    return words;
}

// One iteration looks up the whole word list, so the reported time is for twelve lookups.
// map_words() does the same, which keeps the ratio fair.
void lookup_words(benchmark::State& state, const std::vector<const char*>& words) {
    dev_auto_argument_enum_of_command(DEV_TCL_CMD_GET_PART_INFO, "pi");  // builds the tables
    for (auto _ : state)
        for (const char* w : words) benchmark::DoNotOptimize(dev_auto_argument_enum_of_command(DEV_TCL_CMD_GET_PART_INFO, w));
}

// A hash map has no prefix search, so each prefix is entered as a key of its own with the number
// the real lookup gives it. Both map runs therefore search the same table, and emplace keeps the
// first entry if a key comes twice.
void map_words(benchmark::State& state, const std::vector<const char*>& words) {
    std::unordered_map<std::string, int> map;
    for (int i = 1; i < DEV_AUTO_ARGUMENT_END; ++i) map.emplace(dev_auto_argument_enum_to_name(i), i);
    for (const char* w : prefix_words()) map.emplace(w, dev_auto_argument_enum_of_command(DEV_TCL_CMD_GET_PART_INFO, w));
    for (auto _ : state)
        for (const char* w : words) {
            // The map's key is a std::string, so one is built from the word for each find, and
            // that counts in the baseline.
            auto it = map.find(w);
            // Argument numbers are entered from 1 up, which leaves 0 free to mean not found.
            benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
        }
}

void BM_option_exact(benchmark::State& state) { lookup_words(state, exact_words()); }
void BM_option_exact_map(benchmark::State& state) { map_words(state, exact_words()); }
void BM_option_prefix(benchmark::State& state) { lookup_words(state, prefix_words()); }
void BM_option_prefix_map(benchmark::State& state) { map_words(state, prefix_words()); }
BENCHMARK(BM_option_exact);
BENCHMARK(BM_option_exact_map);
BENCHMARK(BM_option_prefix);
BENCHMARK(BM_option_prefix_map);

void print_ratios(const VX_BENCH_RATIO_REPORTER& r) {
    const double tcl = r.seconds("BM_part_info_tcl");
    const double direct = r.seconds("BM_part_info_direct");
    if (tcl > 0 && direct > 0) {
        // Seconds to microseconds: 1.4 us through Tcl against 0.6 us direct gives 0.80 us added,
        // within the goal.
        const double added_us = (tcl - direct) * 1e6;
        std::printf("ratio %-50s %6.2fx (goal: added <= 1.0 us, added %.2f us) %s\n",
                    "get_part_info through Tcl vs facade calls", tcl / direct, added_us,
                    added_us <= 1.0 ? "ok" : "MISSED");
    }
    // The measured run comes first, then its baseline, then the largest ratio allowed.
    r.print_ratio("get_part_list -family vs filter plus Tcl list", "BM_part_list_tcl", "BM_part_list_direct", 1.3);
    r.print_ratio("option word lookup exact vs unordered_map", "BM_option_exact", "BM_option_exact_map", 2.0);
    r.print_ratio("option word lookup by prefix vs unordered_map", "BM_option_prefix", "BM_option_prefix_map", 2.0);
}

}  // namespace

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}

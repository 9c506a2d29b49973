// ::vornexa::dbcm commands against the model calls they wrap: get_setting and
// set_attribute through Tcl_EvalObjv, against the path lookup and
// get_symbol/set_symbol on the chip's instance. Goal: under 2 us added per command.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "scriptbind.h"
#include "vx_bench_ratio.h"

namespace {

// One interpreter for the whole process, made by the lambda on the first call. The script's order
// matters: the intent exists before its attribute, the attribute before its bit settings, and the
// chip before set_attribute names the instance. The namespace import lets the benchmarks use bare
// command names.
Tcl_Interp* host() {
    static Tcl_Interp* interp = [] {
        Tcl_Interp* i = ktcl_create_interpreter();
        const std::string script = std::string("load {} Bcm_device; namespace import ::vornexa::dbcm::*\n") +
                                   "create_bcm_device -part bench\n"
                                   "load_ihc_file -filename " VX_BENCH_DBCM_FIXTURE_DIR "/lab.ddb\n"
                                   "add_bcm_intent -type lab\n"
                                   "add_bcm_attribute -bcm lab -attribute mode -type CUSTOM -settings 2 -bits 1\n"
                                   "add_bcm_bit_setting -bcm lab -attribute mode -setting fast -bit 0 -value 1\n"
                                   "add_bcm_bit_setting -bcm lab -attribute mode -setting slow -bit 0 -value 0\n"
                                   "add_bcm_intent_instance -name lab0 -type lab\n"
                                   "create_bcm_chip\n"
                                   "set_attribute -instance lab0 -attribute mode -setting fast\n";
        // Evaluation stops at the first failing command, whose message is the result. Aborting
        // here keeps the benchmarks from timing commands on a half-built device.
        if (Tcl_EvalEx(i, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK) {
            std::fprintf(stderr, "fixture: %s\n", Tcl_GetStringResult(i));
            std::abort();
        }
        return i;
    }();
    return interp;
}

// New Tcl objects start with a reference count of zero. The reference taken here belongs to the
// caller, and run() gives it back after its loop.
std::vector<Tcl_Obj*> words(const std::vector<const char*>& texts) {
    std::vector<Tcl_Obj*> objs;
    for (const char* t : texts) {
        objs.push_back(Tcl_NewStringObj(t, -1));
        Tcl_IncrRefCount(objs.back());
    }
    return objs;
}

// Times one command per iteration. The interpreter and the words are prepared before the loop, so
// neither the fixture nor the making of the objects is counted.
void run(benchmark::State& state, const std::vector<const char*>& texts) {
    Tcl_Interp* interp = host();
    std::vector<Tcl_Obj*> objs = words(texts);
    for (auto _ : state) {
        if (Tcl_EvalObjv(interp, static_cast<int>(objs.size()), objs.data(), TCL_EVAL_GLOBAL) != TCL_OK)
            state.SkipWithError(Tcl_GetStringResult(interp));
    }
    for (Tcl_Obj* o : objs) Tcl_DecrRefCount(o);
}

void BM_get_setting_tcl(benchmark::State& state) {
    run(state, {"get_setting", "-instance", "lab0", "-attribute", "mode"});
}
BENCHMARK(BM_get_setting_tcl);

// The fixture leaves mode at "fast", so the first iteration changes it and later ones write "slow"
// over "slow". The direct benchmark also writes the same value each time.
void BM_set_attribute_tcl(benchmark::State& state) {
    run(state, {"set_attribute", "-instance", "lab0", "-attribute", "mode", "-setting", "slow"});
}
BENCHMARK(BM_set_attribute_tcl);

// The same work without Tcl: the path lookup and the instance's symbol calls.
struct DIRECT {
    DBCM_DEVICE device{"bench"};
    // Built from a pointer to device, so it must go first. The destructor body deletes it before
    // the device member is destroyed.
    DBCM_DENSE_CHIP* chip = nullptr;
    DIRECT() {
        device.load_ihc_file(VX_BENCH_DBCM_FIXTURE_DIR "/lab.ddb");
        device.get_or_create_intent(BCM_SYMBOL("lab"));
        // Two settings on one bit, the same shape as "-settings 2 -bits 1" in the script of
        // host().
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL("mode"), 2, 1);
        a->add_setting(BCM_SYMBOL("fast"));
        a->add_setting(BCM_SYMBOL("slow"));
        device.add_attribute(BCM_SYMBOL("lab"), a);
        device.add_bcm_intent_instance(BCM_SYMBOL("lab"), BCM_SYMBOL("lab0"));
        // The chip is made after the intent, the attribute and the instance are in the device, the
        // order the Tcl script follows too.
        chip = new DBCM_DENSE_CHIP(&device);
        chip->initialize();
    }
    ~DIRECT() { delete chip; }
};

// Shared by both direct benchmarks, so a value one of them sets is still there for the other.
DIRECT& direct() {
    static DIRECT d;
    return d;
}

void BM_get_setting_direct(benchmark::State& state) {
    DIRECT& d = direct();
    const BCM_SYMBOL mode("mode");
    // Gives mode a known value before the timing, the one the Tcl fixture sets, whatever ran
    // earlier on the shared chip.
    d.chip->get_instance(d.device.get_path("lab0")).set_symbol(mode, BCM_SYMBOL("fast"));
    for (auto _ : state) {
        // The path starts as text in every iteration, as it does for a command, so making this
        // string is part of the baseline.
        const std::string text("lab0");
        if (!d.device.is_legal_path(text)) state.SkipWithError("path");
        DBCM_INSTANCE& instance = d.chip->get_instance(d.device.get_path(text));
        benchmark::DoNotOptimize(instance.get_symbol(mode).cname());
    }
}
BENCHMARK(BM_get_setting_direct);

void BM_set_attribute_direct(benchmark::State& state) {
    DIRECT& d = direct();
    const BCM_SYMBOL mode("mode");
    for (auto _ : state) {
        const std::string text("lab0");
        if (!d.device.is_legal_path(text)) state.SkipWithError("path");
        DBCM_INSTANCE& instance = d.chip->get_instance(d.device.get_path(text));
        // The setting's symbol is made from text inside the loop, while the attribute's symbol is
        // made once before it.
        instance.set_symbol(mode, BCM_SYMBOL("slow"));
    }
}
BENCHMARK(BM_set_attribute_direct);

// The verdict rests on the difference, not on the ratio. With 1.5 us through Tcl and 0.5 us direct
// it prints 3.00x, 1.00 us added and ok.
void added(const VX_BENCH_RATIO_REPORTER& r, const char* label, const char* tcl, const char* direct) {
    const double t = r.seconds(tcl);
    const double d = r.seconds(direct);
    // Without a positive time on both sides there is nothing to compare, and t / d could divide by
    // zero.
    if (t <= 0 || d <= 0) return;
    const double added_us = (t - d) * 1e6;
    std::printf("ratio %-50s %6.2fx (goal: added <= 2.0 us, added %.2f us) %s\n", label, t / d, added_us,
                added_us <= 2.0 ? "ok" : "MISSED");
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& r) {
    // The last two arguments are run names and must match the registered functions. These
    // benchmarks set no minimum time, so the names carry no suffix.
    added(r, "get_setting through Tcl vs path and get_symbol", "BM_get_setting_tcl", "BM_get_setting_direct");
    added(r, "set_attribute through Tcl vs path and set_symbol", "BM_set_attribute_tcl", "BM_set_attribute_direct");
}

}  // namespace

int main(int argc, char** argv) {
    if (!vx_bench_initialize(argc, argv)) return 1;
    // Compares CPU time rather than wall time. The reporter takes print_ratios here and must exist
    // before the run that feeds it.
    VX_BENCH_RATIO_REPORTER reporter(print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
    vx_bench_run(reporter);
    benchmark::Shutdown();
    return 0;
}

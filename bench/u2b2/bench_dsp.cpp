// The Caldrix DSP module: populating the records of 5,000 DSP atoms in
// designs of 10^5 and 10^6 atoms (the rest plain registers), against 1 s and
// per record against each other; translating 10^4 records into a block
// against 1 s and against the 81 guarded writes of the same values alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "diagpost.h"
#include "u2b2/u2b2_dsp_test_support.h"
#include "u2b2_dsp_block_settings_auto.h"
#include "u2b2_xj_dsp_config_creator_module.h"
#include "u2b2_xj_dsp_translator_module.h"
#include "vx_bench_ratio.h"

namespace {

// Times populating DSP records and translating them into block settings, with all setup kept
// outside the timed loops. Two lazily built fixtures feed the benchmarks: one netlist design per
// atom count, and one device with its records that the translation and its write-only floor share.
// The floor takes its values from a real translation before its timing starts. Both of those sides
// reset the same block before each record, so their ratio compares equal work around the part that
// differs. The reporter in main finds the results by benchmark name, so a renamed benchmark or
// changed argument must be changed there too.
constexpr unsigned kDspAtoms = 5000;
constexpr unsigned kRecords = 10000;

// A design of `atoms` atoms: 5,000 MAC atoms spread through it (each with a
// few data and control inputs driven by a pad), the rest registers.
struct DESIGN {
    dsptest::DSP_NETLIST netlist;
    // One record per MAC atom, in id order. Declared after the netlist, so the records are
    // destroyed before it.
    std::vector<std::unique_ptr<U2B2_CONFIG>> records;
};

// Builds the design on the first call for an atom count and returns the cached one afterwards, so
// repeated runs of a benchmark do not parse the text again. The returned reference stays valid
// when another size is added, because std::map does not move its elements.
DESIGN& design(unsigned atoms) {
    static std::map<unsigned, std::unique_ptr<DESIGN>> designs;
    std::unique_ptr<DESIGN>& d = designs[atoms];
    if (d) return *d;
    d.reset(new DESIGN);
    std::string text = "vornexa-atoms 1\npart -\natom 0 CALDRIX_IO_PAD - - unplaced\noterm PAD_OUT 0\n";
    // For 100,000 atoms the stride is 20, so the MACs get ids 20, 40, 60 and so on; for 1,000,000
    // it is 200. A count below kDspAtoms would give 0 and make the modulo below divide by zero.
    const unsigned stride = atoms / kDspAtoms;
    std::vector<unsigned> macs;
    for (unsigned id = 1; id < atoms; ++id) {
        if (id % stride == 0 && macs.size() < kDspAtoms) {
            dsptest::DSP_ATOM a(id);
            // The first MAC gets 2 for enum 131, the second 9, and so on in turn, so the records
            // do not all take one setting.
            a.set("enum", 131, macs.size() % 2 ? 9 : 2).set("enum", 152, 1).set("enum", 149, 1).set("int", 323, 7);
            a.iterm("DSP_AX", 0, 3).iterm("DSP_AY", 0, 1, "inverted").iterm("CLK", 0, 0).iterm("ENA", 0, 0);
            text += a.text();
            macs.push_back(id);
        } else {
            text += "atom " + std::to_string(id) + " CALDRIX_FF - - unplaced\n";
        }
    }
    // The pad, atom 0, drives four terms of each MAC. DSP_AX 2 and 3 and ENA stay unconnected, so
    // the records also cover terms without a driver.
    for (unsigned id : macs)
        for (const char* t : {"DSP_AX 0", "DSP_AX 1", "DSP_AY 0", "CLK 0"})
            text += "connect 0 PAD_OUT 0 " + std::to_string(id) + " " + t + "\n";
    std::string error;
    d->netlist.entry.reset(cdb_parse_atom_netlist("bench.atoms", text.data(), text.size(), &error));
    if (!d->netlist.entry) {
        // The cache slot already holds the half-built design here; aborting keeps a later call
        // from returning it.
        std::fprintf(stderr, "bench design: %s\n", error.c_str());
        std::abort();
    }
    // The order matters: the abstraction and the view take the parsed entry's netlist, the bridge
    // takes the view, and the records come last, from the finished netlist.
    d->netlist.abstraction.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(d->netlist.entry->get_atom_netlist()));
    d->netlist.view.reset(U2B2_NETLIST_FACTORY::create(nullptr, d->netlist.entry->get_atom_netlist(), nullptr));
    d->netlist.bridge.reset(new U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(d->netlist.view.get(), nullptr));
    for (unsigned id : macs) d->records.push_back(d->netlist.record({id}));
    return *d;
}

void BM_Populate5000Records(benchmark::State& state) {
    DESIGN& d = design(static_cast<unsigned>(state.range(0)));
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    // The same record objects are populated again in every iteration, so creating them is not part
    // of the time.
    for (auto _ : state)
        for (auto& r : d.records) creator.populate_config(r.get(), d.netlist.entry.get(), nullptr);
    state.counters["records"] = static_cast<double>(d.records.size());
}
BENCHMARK(BM_Populate5000Records)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The chip is built on the raw device pointer, so the device is declared first and outlives it.
struct TRANSLATION {
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_SPARSE_CHIP> chip;
    std::vector<std::unique_ptr<U2B2_CONFIG>> records;
};

// 10^4 populated empty records, every tenth with its chain and cascade on
// and an output register clock, all on one block instance (reset before each).
TRANSLATION& translation() {
    // Built once and never deleted, so both benchmarks that use it see the same records and
    // nothing is torn down at exit.
    static TRANSLATION* t = [] {
        auto* x = new TRANSLATION;
        x->device = dsptest::make_dsp_device(std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_block_settings.tsv");
        x->chip.reset(new DBCM_SPARSE_CHIP(x->device.get()));
        U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
        for (unsigned i = 0; i < kRecords; ++i) {
            std::unique_ptr<U2B2_CONFIG> r(new U2B2_CONFIG(BCM_SYMBOL("dsp"), BCM_SYMBOL("ds_dsp")));
            r->set_hpath(x->device->get_path("DSP_X1_Y1"));
            creator.populate_config(r.get(), nullptr, nullptr);
            // Records 0, 10, 20 up to 9,990 get the extra settings, 1,000 in all. They are set
            // after populate_config, so they stand whatever it wrote. Record 1 stays plain, and
            // the floor below reads its values from that one.
            if (i % 10 == 0) {
                r->properties().set_symbol(VSYM("DSP_CHAIN"), VSYM("CHAIN"));
                r->properties().set_symbol(VSYM("DSP_CASCADE"), VSYM("CASCADE"));
                r->properties().set_symbol(VSYM("DSP_CLK_CTRL_OPREG"), VSYM("SMUX1"));
            }
            x->records.push_back(std::move(r));
        }
        return x;
    }();
    return *t;
}

void BM_Translate10000Records(benchmark::State& state) {
    TRANSLATION& t = translation();
    // This must be the path the records carry, since the translator gets only the record and the
    // chip; with another path the reset would clear a different block from the one written.
    DBCM_INSTANCE& instance = t.chip->get_instance(t.device->get_path("DSP_X1_Y1"));
    U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
    for (auto _ : state)
        for (auto& r : t.records) {
            instance.reset();
            translator.translate(r.get(), t.chip.get());
        }
}
BENCHMARK(BM_Translate10000Records)->Unit(benchmark::kMillisecond);

// The floor: the same 81 values (read from one translated record) written
// through the guarded writes alone, per record.
void BM_GuardedWrites10000Records(benchmark::State& state) {
    TRANSLATION& t = translation();
    DBCM_INSTANCE& instance = t.chip->get_instance(t.device->get_path("DSP_X1_Y1"));
    instance.reset();
    U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
    translator.translate(t.records[1].get(), t.chip.get());
    std::vector<BCM_SYMBOL> attributes, values;
    std::vector<std::pair<BCM_SYMBOL, VTL_BOOL_VECTOR>> vectors;
    // Kind 2 settings are read back as bit vectors, all others as symbols. Sorting them and making
    // the symbols here keeps the table walk and the name look-ups out of the timed loop.
    for (const U2B2_DSP_BLOCK_SETTING_ROW& row : U2B2_DSP_BLOCK_SETTINGS) {
        const BCM_SYMBOL a(row.setting);
        if (row.kind == 2) {
            vectors.emplace_back(a, instance.get_bitvec(a));
        } else {
            attributes.push_back(a);
            values.push_back(instance.get_symbol(a));
        }
    }
    // One iteration covers kRecords resets and write sets, as many as the translation benchmark
    // does, so the two iteration times can be divided directly.
    for (auto _ : state)
        for (unsigned i = 0; i < kRecords; ++i) {
            instance.reset();
            for (std::size_t k = 0; k < attributes.size(); ++k)
                U2B2_XJ_DSP_BCM_ALIGMENT::set_symbol(instance, attributes[k], values[k]);
            for (const auto& v : vectors) U2B2_XJ_DSP_BCM_ALIGMENT::set_bitvec(instance, v.first, v.second);
        }
}
BENCHMARK(BM_GuardedWrites10000Records)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Debug messages go to an empty function, set before any benchmark runs, so that printing them
    // does not add to the times.
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_time_goal("populate 5000 DSP records, 10^6 atoms, vs 1 s", "BM_Populate5000Records/1000000", 1, 1.0);
        // The stride grows with the design, so both sizes hold the same number of records and the
        // ratio of total times is also the ratio per record: 12 ms against 10 ms gives 1.2, within
        // the 1.5 goal.
        r.print_ratio("populate per record, 10^6 vs 10^5 atoms", "BM_Populate5000Records/1000000",
                      "BM_Populate5000Records/100000", 1.5);
        r.print_time_goal("translate 10^4 DSP records vs 1 s", "BM_Translate10000Records", 1, 1.0);
        r.print_ratio("translate vs the 81 guarded writes alone", "BM_Translate10000Records",
                      "BM_GuardedWrites10000Records", 4);
    });
}

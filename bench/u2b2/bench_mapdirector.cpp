// The whole mapping run (U2B2_DIRECTOR::work with family 8's "lab" and
// "m10k" modules) over a generated 10^5-atom design on the family-8 sample
// device, against one pass over every atom and term of the design with a
// hash insert each; atoms per second reported.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "basicutil.h"
#include "bench_atom_pass.h"
#include "cdb_atom_text.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "routeconstraints.h"
#include "routinggraph.h"
#include "routingnetlist.h"
#include "scriptbind.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_director.h"
#include "u2b2_logical_port.h"
#include "vx_bench_ratio.h"

namespace {

const unsigned ATOMS = 100000;
const char* const PART = "SMV_E01_FBGA1152_C2";

// The atoms on the sample device's instances: the LAB at (1, 1) with its
// four cells (z 0-3) and their registers (z 4-7), atom id k at z k mod 8
// (the block-configuration device has one logic instance); every register
// is fed by its cell, every cell after the first eight by the register four
// ids before it. The last atom is a memory (MEDIUM_EAB) at the memory block
// (4, 1).
std::string design_text() {
    std::string text = std::string("vornexa-atoms 1\npart ") + PART + "\n";
    std::string connects;
    text.reserve(ATOMS * 120);
    for (unsigned id = 0; id < ATOMS; ++id) {
        const unsigned z = id % 8;
        const std::string where = "1 1 " + std::to_string(z);
        if (id == ATOMS - 1) {
            text += "atom " + std::to_string(id) +
                    " SIMBRAV_RAM mem MEDIUM_EAB 4 1 0\niterm DATAIN 0\niterm CLK0 0\noterm DATAOUT 0\n"
                    "param int data_width 16\nparam enum physical_port 2\n";
            connects += "connect " + std::to_string(id - 1) + " REGOUT 0 " + std::to_string(id) + " DATAIN 0\n";
        } else if (z < 4) {
            text += "atom " + std::to_string(id) + " SIMBRAV_LCELL_COMB c" + std::to_string(id) + " MP_LAB_COMB " +
                    where + "\niterm DATAA 0\noterm COMB_OUT 0\nlutmask 4 6996\n"
                    "param bool fractured_lut 0\nparam enum arith_mode 0\n";
            if (id >= 8)
                connects += "connect " + std::to_string(id - 4) + " REGOUT 0 " + std::to_string(id) + " DATAA 0\n";
        } else {
            text += "atom " + std::to_string(id) + " SIMBRAV_FF r" + std::to_string(id) + " FF " + where +
                    "\niterm DATAIN 0\noterm REGOUT 0\nparam bool power_up_dont_care 0\nparam int ale_offset 0\n"
                    "param enum pulse_width 0\n";
            connects += "connect " + std::to_string(id - 4) + " COMB_OUT 0 " + std::to_string(id) + " DATAIN 0\n";
        }
    }
    return text + connects;
}

std::string routing_text() {
    std::string nodes = "vornexa-rcf 1\n", equivalents;
    unsigned node = 0;
    for (unsigned id = 0; id + 1 < ATOMS; ++id) {
        if (id % 8 < 4) continue;
        nodes += "node " + std::to_string(node) + " LOCAL l" + std::to_string(id) + "\noutput\n";
        equivalents += "atom_oterm " + std::to_string(id) + " REGOUT 0 " + std::to_string(node++) + " 0\n";
    }
    return nodes + equivalents;
}

struct DESIGN {
    DESIGN() {
        gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
        if (!DMGR_UTILITY::create_device(dstr_get_dev_part_enum_by_string(PART)) ||
            !DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info()->load(1))
            error = std::string("the sample device ") + PART + " cannot be made current";
        const std::string text = design_text();
        entry.reset(cdb_parse_atom_netlist("bench.atoms", text.data(), text.size(), &error));
        if (!entry) return;
        // The routing netlist: every register's output drives a line of its own.
        entry->set_re_netlist(new CDB_RE_NETLIST());
        RCF_DRL_RCF_WRAPPER rcf;
        const std::string routing = routing_text();
        if (!rcf.read_text("bench.rcf", routing.data(), routing.size()) ||
            !rcf.build_netlist(entry->get_atom_netlist(), entry->get_re_netlist(), 0)) {
            error = rcf.get_error();
            entry.reset();
            return;
        }
        A2C_INTERFACE::get_or_create_instance();
        // The run's managers belong to a project: one opened in a scratch directory of the build.
        const std::string dir = std::string(VX_PROCESS_SCRATCH_ROOT) + "/bench_mapdirector";
        Tcl_Interp* interp = ktcl_create_interpreter();
        if (!interp || std::system(("mkdir -p '" + dir + "'").c_str()) != 0 || ::chdir(dir.c_str()) != 0 ||
            Tcl_EvalEx(interp, "load {} U2b2_cdb; ::vornexa::project::open_project bench rev1", -1,
                       TCL_EVAL_GLOBAL) != TCL_OK) {
            error = "cannot open a project in " + dir;
            entry.reset();
        }
    }
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    std::string error;
};

DESIGN& design() {
    static DESIGN* d = new DESIGN();
    return *d;
}

void BM_DirectorWork(benchmark::State& state) {
    DESIGN& d = design();
    if (!d.entry) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    U2B2_DIRECTOR director;
    for (auto _ : state) {
        try {
            director.work(d.entry.get());
        } catch (const ERR_MSG_EXCEPTION& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["atoms/s"] = benchmark::Counter(ATOMS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DirectorWork)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OnePassHashInsertEach(benchmark::State& state) {
    DESIGN& d = design();
    if (!d.entry) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    CDB_ATOM_NETLIST* netlist = d.entry->get_atom_netlist();
    for (auto _ : state) benchmark::DoNotOptimize(vxbench::one_pass_hash_insert_each(netlist));
    state.counters["atoms/s"] = benchmark::Counter(ATOMS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OnePassHashInsertEach)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("mapping run (1e5 family-8 atoms) vs one pass over atoms and terms with a hash insert each",
                      "BM_DirectorWork/iterations:3", "BM_OnePassHashInsertEach/iterations:3", 30.0);
    });
}

// The whole mapping run (U2B2_DIRECTOR::work with family 41's "lab" and
// "m20k" modules) over a generated 10^5-atom design of LABs and M20K blocks,
// against one pass over every atom and term of the design with a hash insert
// each; atoms per second reported. The family-41 LAB takes each sub-location
// once, so the design needs thousands of LAB places: the set-up gives the
// family-41 sample device a larger die of the same geometry (its basic
// data's synthetic graph at 61 x 61 cells) and a block-configuration device
// with an instance at every LAB and M20K place the design uses, both in
// memory; the sample database stays as it is.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basicutil.h"
#include "bench_atom_pass.h"
#include "cdb_atom_text.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_db.h"
#include "dbcm_device.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "routeconstraints.h"
#include "routinggraph.h"
#include "routingnetlist.h"
#include "scriptbind.h"
#include "startupopts.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_blc_walker.h"
#include "u2b2_director.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"
#include "vx_bench_ratio.h"

namespace {

const unsigned ATOMS = 100000;
const char* const PART = "CDX_01_FBGA1152_C2";
// The die: 61 x 61 cells, so that 47 LAB columns of 59 rows and the M20K
// rows of the 12 memory columns (every fourth row from y 1) give the places.
const int DIE_SIDE = 61;
const unsigned M20KS = 160;
const unsigned LAB_ATOMS = 40;  // per LAB: 20 LUTs and 20 registers
const unsigned LABS = (ATOMS - M20KS) / LAB_ATOMS;

struct PLACE {
    int x, y;
};

// The LAB and M20K places of the synthetic die, column by column (its rules:
// border cells IO, every fifth column x % 5 == 4 a memory column whose rows
// take MEDIUM_EAB, MP_MLAB, MP_MAC, UIB_WDRC in turn from y 1).
void places(std::vector<PLACE>& labs, std::vector<PLACE>& m20ks) {
    for (int x = 1; x < DIE_SIDE - 1; ++x)
        for (int y = 1; y < DIE_SIDE - 1; ++y) {
            if (x % 5 != 4)
                labs.push_back({x, y});
            else if ((y - 1) % 4 == 0)
                m20ks.push_back({x, y});
        }
}

std::string at(const PLACE& p, int z) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(z);
}

// Atom 0 (the first LAB's first LUT) clocks every register and M20K. Each
// LAB's ALM a holds LUTs at z 6a and 6a + 3 (the solvers' z = 6 x ALM +
// fragment) and registers at z 6a + 1 and 6a + 4, each register fed by its
// LUT; a LUT of a later LAB reads a register of the LAB before it. The
// M20K slices (x40 mode, 512 words, simple dual port) are written by the
// LUT outputs of the LAB of their index and read by a LUT of the next one.
std::string design_text(const std::vector<PLACE>& labs, const std::vector<PLACE>& m20ks) {
    std::string text = std::string("vornexa-atoms 1\npart ") + PART + "\n";
    std::string connects;
    text.reserve(ATOMS * 160);
    connects.reserve(ATOMS * 60);
    const auto id = [](unsigned n) { return std::to_string(n); };
    for (unsigned lab = 0; lab < LABS; ++lab) {
        for (unsigned k = 0; k < LAB_ATOMS; ++k) {
            const unsigned n = lab * LAB_ATOMS + k;
            const int alm = static_cast<int>(k / 4), slot = static_cast<int>(k % 4);
            const int z = 6 * alm + (slot < 2 ? 0 : 3) + slot % 2;
            if (slot % 2 == 0) {
                text += "atom " + id(n) + " CALDRIX_LCELL_COMB c" + id(n) + " MP_LAB_COMB " + at(labs[lab], z) +
                        "\niterm DATAA 0\niterm DATAB 0\noterm COMB_OUT 0\nlutmask 4 6996\n";
                if (lab > 0) connects += "connect " + id(n - LAB_ATOMS + 1) + " REGOUT 0 " + id(n) + " DATAA 0\n";
            } else {
                text += "atom " + id(n) + " CALDRIX_FF r" + id(n) + " FF " + at(labs[lab], z) +
                        "\niterm REG_DATA_IN 0\niterm CLK 0\noterm REGOUT 0\nparam enum pulse_width 0\n";
                connects += "connect " + id(n - 1) + " COMB_OUT 0 " + id(n) + " REG_DATA_IN 0\n";
                connects += "connect 0 COMB_OUT 0 " + id(n) + " CLK 0\n";
            }
        }
    }
    std::string flags[2];
    for (int port = 0; port < 2; ++port) {
        const std::vector<int> set = port == 0 ? std::vector<int>{3, 20, 65, 78} : std::vector<int>{9, 11, 21, 26, 78};
        flags[port] = std::string(87, '0');
        for (int k : set) flags[port][static_cast<std::size_t>(k)] = '1';
    }
    for (unsigned m = 0; m < M20KS; ++m) {
        const unsigned n = LABS * LAB_ATOMS + m;
        text += "atom " + id(n) + " CALDRIX_RAM m" + id(n) + " MEDIUM_EAB " + at(m20ks[m], 0) + "\niterm PORTADATAIN 0\n";
        for (const char* port : {"PORTAADDR", "PORTBADDR"})
            for (int k = 0; k < 9; ++k) text += std::string("iterm ") + port + " " + std::to_string(k) + "\n";
        text += "iterm PORTAWE 0\niterm CLK0 0\niterm CLK1 0\niterm CLR0 0\niterm ENA0 0\noterm PORTBDATAOUT 0\n";
        for (int port = 0; port < 2; ++port) text += "param bits_at 0 " + std::to_string(port) + " b" + flags[port] + "\n";
        const std::pair<int, int> ints[] = {{2, 9}, {3, 0}, {5, 1}, {6, 40}, {7, 0}, {8, 511}};
        for (const auto& kv : ints)
            for (int port = 0; port < 2; ++port)
                text += "param int_at " + std::to_string(kv.first) + " " + std::to_string(port) + " " +
                        std::to_string(kv.second) + "\n";
        text += "param enum physical_port 0\nparam enum content_view 0\nparam enum ecc_pipeline_stage_enabled 0\n"
                "param enum bist_ena 1\n";
        const unsigned lab = m % LABS;
        connects += "connect " + id(lab * LAB_ATOMS) + " COMB_OUT 0 " + id(n) + " PORTADATAIN 0\n";
        connects += "connect 0 COMB_OUT 0 " + id(n) + " CLK0 0\n";
        connects += "connect " + id(n) + " PORTBDATAOUT 0 " + id(((lab + 1) % LABS) * LAB_ATOMS + 2) + " DATAB 0\n";
    }
    return text + connects;
}

struct DESIGN {
    DESIGN() {
        gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
        // Only the two block modules of the benchmark run.
        cfg_test_set_value("u2b2_module_disable", "mlab,dsp,fp_dsp,uib,io48tile,dcm,hssi,pll");
        if (!DMGR_UTILITY::create_device(dstr_get_dev_part_enum_by_string(PART))) {
            error = std::string("the sample device ") + PART + " cannot be made current";
            return;
        }
        DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
        DYGR_DIE_INFO* die = device->get_die_info()->cast_to_wrz_die_info();
        DYGR_GRAPH_SHAPE shape = DYGR_GRAPH_SHAPE::from_basic_info(device->get_basic_info());
        const int old_cells = shape.nx + shape.ny;
        shape.nx = shape.ny = DIE_SIDE;
        // The same nodes per element type and cell column or row as the sample die.
        for (DYGR_GRAPH_SHAPE::KIND& kind : shape.kinds)
            kind.count = kind.count / static_cast<unsigned>(old_cells) * static_cast<unsigned>(2 * DIE_SIDE);
        die->set_graph_shape(shape);
        if (!die->load(1)) {
            error = "the large die cannot be built";
            return;
        }
        std::vector<PLACE> labs, m20ks;
        places(labs, m20ks);
        if (labs.size() < LABS || m20ks.size() < M20KS) {
            error = "the large die has too few LAB or M20K places";
            return;
        }
        // The sample's block-configuration device with an instance at every place the design uses.
        bcm_device.reset(DBCM_DEVICE::read_from_pdb(dstr_get_dev_part_enum_by_string(PART)));
        if (!bcm_device) {
            error = "the sample block-configuration device cannot be read";
            return;
        }
        std::vector<std::pair<std::string, std::pair<PLACE, int>>> instances;
        for (unsigned k = 0; k < LABS; ++k)
            instances.push_back({"la_lab_b" + std::to_string(k), {labs[k], 8}});
        for (unsigned k = 0; k < M20KS; ++k)
            instances.push_back({"mm_m20k_b" + std::to_string(k), {m20ks[k], 0}});
        for (const auto& i : instances) {
            const bool lab = i.first.compare(0, 6, "la_lab") == 0;
            // A place the sample device maps already keeps its instance.
            if (bcm_device->instance_exists(i.second.first.x, i.second.first.y, i.second.second)) continue;
            if (!bcm_device->add_bcm_intent_instance(BCM_SYMBOL(lab ? "la_lab" : "mm_m20k"), BCM_SYMBOL(i.first.c_str()))) {
                error = "cannot add the instance " + i.first;
                return;
            }
        }
        bcm_device->finalize_block();
        for (const auto& i : instances) {
            if (bcm_device->instance_exists(i.second.first.x, i.second.first.y, i.second.second)) continue;
            bcm_device->add_uid_mapping(BCM_SYMBOL(i.first.c_str()), i.second.first.x, i.second.first.y, i.second.second);
        }

        const std::string text = design_text(labs, m20ks);
        entry.reset(cdb_parse_atom_netlist("bench41.atoms", text.data(), text.size(), &error));
        if (!entry) return;
        entry->set_re_netlist(new CDB_RE_NETLIST());
        RCF_DRL_RCF_WRAPPER rcf;
        const std::string routing = "vornexa-rcf 1\n";
        if (!rcf.read_text("bench41.rcf", routing.data(), routing.size()) ||
            !rcf.build_netlist(entry->get_atom_netlist(), entry->get_re_netlist(), 0)) {
            error = rcf.get_error();
            entry.reset();
            return;
        }
        A2C_INTERFACE::get_or_create_instance();
        // The run's managers belong to a project: one opened in a scratch directory of the build.
        const std::string dir = std::string(VX_PROCESS_SCRATCH_ROOT) + "/bench_mapdirector_family41";
        Tcl_Interp* interp = ktcl_create_interpreter();
        if (!interp || std::system(("mkdir -p '" + dir + "'").c_str()) != 0 || ::chdir(dir.c_str()) != 0 ||
            Tcl_EvalEx(interp, "load {} U2b2_cdb; ::vornexa::project::open_project bench rev1", -1,
                       TCL_EVAL_GLOBAL) != TCL_OK) {
            error = "cannot open a project in " + dir;
            entry.reset();
            return;
        }
        // The run maps onto a chip of the enlarged device, through a bundle of its own.
        DBCM_DB_MANAGER* chips = DBCM_DB_MANAGER::get_or_create_instance();
        DBCM_CHIP* chip = chips->create_chip(bcm_device.get());
        DBCM_BUNDLE_SINGLETON::create_instance(
            new DBCM_BUNDLE(chip, entry->get_atom_netlist(), new U2B2_PORT_MAP_DB(), new U2B2_BLC_WALKER()));
    }
    std::unique_ptr<DBCM_DEVICE> bcm_device;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    std::string error;
};

DESIGN& design() {
    static DESIGN* d = new DESIGN();
    return *d;
}

void BM_DirectorWork41(benchmark::State& state) {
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
            return;
        }
    }
    // The run mapped the last LAB's last LUT and the last M20K: every block went through its module.
    const U2B2_PORT_MAP_DB* maps = DBCM_BUNDLE_SINGLETON::get_bundle()->get_port_map_db();
    const U2B2_LOGICAL_PORT lut((LABS - 1) * LAB_ATOMS + LAB_ATOMS - 2, ITERM_SYMBOL("DATAA"), 0);
    const U2B2_LOGICAL_PORT m20k(LABS * LAB_ATOMS + M20KS - 1, ITERM_SYMBOL("PORTADATAIN"), 0);
    if (maps->get(lut, TOP_LEVEL).empty() || maps->get(m20k, TOP_LEVEL).empty())
        state.SkipWithError("the run left the last LAB or M20K unmapped");
    state.counters["atoms/s"] = benchmark::Counter(ATOMS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DirectorWork41)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OnePassHashInsertEach41(benchmark::State& state) {
    DESIGN& d = design();
    if (!d.entry) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    CDB_ATOM_NETLIST* netlist = d.entry->get_atom_netlist();
    for (auto _ : state) benchmark::DoNotOptimize(vxbench::one_pass_hash_insert_each(netlist));
    state.counters["atoms/s"] = benchmark::Counter(ATOMS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OnePassHashInsertEach41)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("mapping run (1e5 family-41 LAB and M20K atoms) vs one pass over atoms and terms with a hash insert each",
                      "BM_DirectorWork41/iterations:3", "BM_OnePassHashInsertEach41/iterations:3", 100.0);
    });
}

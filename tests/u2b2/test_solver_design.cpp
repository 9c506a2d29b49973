// The LAB solver over a family-41 design of four logic blocks (every ALM
// mode it handles, VCC and wire LUTs, synchronous data, quick feedback, LUT
// inputs placed by routing names): each LAB is solved as the logic-block
// creator runs it (the block at the record's location, its marks cleared,
// populate, commit) and the modes, routed edges and port bindings are read
// back against a golden listing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dstr_translator.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_solver_test_support.h"
#include "u2b2_work_dir.h"
#include "vx_test_support.h"

using namespace soltest;

namespace {

std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name; }

// One record per logic block of the design, keyed by its (x, y).
using LAB_KEY = std::pair<int, int>;

class SolverDesign : public SolverTest {
protected:
    void SetUp() override {
        SolverTest::SetUp();
        // A LAB that fails dumps "netlist.dot" into the working directory.
        ASSERT_TRUE(work.entered());
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        U2B2_CFG_DB_MANAGER::create_instance();
        std::string error;
        entry.reset(cdb_read_atom_netlist(fixture("caldrix_labs.atoms").c_str(), &error));
        ASSERT_NE(entry, nullptr) << error;
        abstraction.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(entry->get_atom_netlist()));
        ASSERT_NO_FATAL_FAILURE(read_places(fixture("caldrix_labs.place")));
    }
    void TearDown() override {
        labs.clear();
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        SolverTest::TearDown();
    }

    CDB_ATOM_NODE* node(unsigned id) const {
        for (auto it = entry->get_atom_netlist()->begin_node_list(); it != entry->get_atom_netlist()->end_node_list();
             ++it)
            if (*it && (*it)->get_id() == id) return *it;
        return nullptr;
    }

    // "place ATOM X Y Z" sets the atom's location (layer 0) and adds it to
    // its block's record; "route ATOM PORT NAME" records the routing name of
    // the atom's data input.
    void read_places(const std::string& path) {
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        std::string line;
        int number = 0;
        const DBS_TRANSLATOR translator;
        while (std::getline(in, line)) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string verb;
            unsigned atom = 0;
            fields >> verb >> atom;
            const std::string where = path + ":" + std::to_string(number);
            if (verb == "place") {
                int x = 0, y = 0, z = 0;
                ASSERT_TRUE(fields >> x >> y >> z) << where;
                ASSERT_NE(node(atom), nullptr) << where;
                U2B2_CFG_DB_MANAGER::get_instance()->set_location(atom, GEN_COORD(x, y, z, 0));
                std::unique_ptr<U2B2_CONFIG>& record = labs[LAB_KEY(x, y)];
                if (!record) {
                    record.reset(new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab")));
                    record->set_netlist_abstraction(abstraction.get());
                }
                record->add_atom(atom);
            } else if (verb == "route") {
                std::string port, name;
                ASSERT_TRUE(fields >> port >> name) << where;
                CDB_ATOM_NODE* n = node(atom);
                ASSERT_NE(n, nullptr) << where;
                CDB_ATOM_ITERM* term = nullptr;
                for (CDB_ATOM_ITERM* t : n->get_iterms())
                    if (t && port == translator.get_input_port_type_string(t->get_port_type())) term = t;
                ASSERT_NE(term, nullptr) << where << ": no input " << port;
                A2C_INTERFACE::get_instance()->set_atom_mapping(term, VSYM(name.c_str()));
            } else {
                FAIL() << where << ": unknown line";
            }
        }
    }

    // Solves the records in the given order with one LAB solver, as the
    // creator does, into blocks of `ibr`.
    void solve(const std::vector<LAB_KEY>& order, CDB_IBR_MANAGER& ibr, SOLVER_HARDWARE_LAB& lab,
               std::map<LAB_KEY, std::string>& listings) {
        for (const LAB_KEY& key : order) {
            U2B2_CONFIG& record = *labs.at(key);
            const GEN_COORD at = record.get_location(*record.begin(), false);
            CDB_IBR_BLOCK* block = ibr.get_block_at(GEN_COORD(at.get_x(), at.get_y(), 0, at.get_i()),
                                                    CDB_IBR_SYMBOL("la_lab"), static_cast<DEV_FAMILY_ENUM>(41));
            ASSERT_NE(block, nullptr);
            ASSERT_NE(block->graph(), nullptr);
            record.set_ibr_block(block);
            block->reset_all_routed();
            lab.populate_from_u2b_cfg(record);
            lab.commit_decisions_to_ibr_graph(block);
            listings[key] = listing(key, lab, *block);
        }
    }

    // The block's modes, routed edges (by graph port order) and the graph
    // ports bound to each element's hardware pins.
    static std::string listing(const LAB_KEY& key, const SOLVER_HARDWARE_LAB& lab, const CDB_IBR_BLOCK& block) {
        std::ostringstream out;
        out << "lab " << key.first << " " << key.second << "\n";
        for (int i = 0; i < static_cast<int>(SOLVER_ALMS_PER_LAB); ++i)
            if (lab.get_hardware_ale(i)->get_mode() >= 0)
                out << "ale " << i << " mode " << lab.get_hardware_ale(i)->get_mode() << "\n";
        const CDB_IBR_GRAPH* graph = block.graph();
        for (unsigned from = 0; from < graph->get_num_ports(); ++from)
            for (auto it = block.begin_fanout(from); it != block.end_fanout(from); ++it)
                if (block.is_routed(from, *it))
                    out << "routed " << block.get_port_name(from).cname() << " " << block.get_port_name(*it).cname()
                        << "\n";
        for (int i = 0; i < static_cast<int>(SOLVER_ALMS_PER_LAB); ++i) {
            const SOLVER_HARDWARE_ALE& ale = *lab.get_hardware_ale(i);
            std::vector<const CDB_IBR_LOGICAL_PORT*> ports;
            for (const CDB_IBR_LOGICAL_PORT& p : ale.m_lut_data_inputs) ports.push_back(&p);
            for (const CDB_IBR_LOGICAL_PORT* group :
                 {ale.m_lut_combout, ale.m_lut_sumout, ale.m_lut_cin, ale.m_lut_sharein, ale.m_lut_cout,
                  ale.m_lut_shareout})
                for (int k = 0; k < 2; ++k) ports.push_back(&group[k]);
            for (const CDB_IBR_LOGICAL_PORT* group :
                 {ale.m_ff_out, ale.m_ff_d, ale.m_logical_to_sdata_map, ale.m_ff_sclear, ale.m_ff_sload, ale.m_ff_clk,
                  ale.m_ff_clr, ale.m_ff_ce})
                for (int k = 0; k < 4; ++k) ports.push_back(&group[k]);
            for (const CDB_IBR_LOGICAL_PORT* p : ports) {
                if (p->m_atom_id == kNone) continue;
                out << "bind " << p->m_atom_id << " " << p->m_port_type.cname() << " " << p->m_index << ":";
                for (unsigned port : block.get_graph_ports_from_logical_port(*p))
                    out << " " << block.get_port_name(port).cname();
                out << "\n";
            }
        }
        return out.str();
    }

    SCOPED_WORK_DIR work{"solver_design"};
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION> abstraction;
    std::map<LAB_KEY, std::unique_ptr<U2B2_CONFIG>> labs;
};

}  // namespace

TEST_F(SolverDesign, EveryLabSolvesToTheGoldenListing) {
    std::vector<LAB_KEY> order;
    for (const auto& lab : labs) order.push_back(lab.first);
    ASSERT_EQ(order.size(), 4u);
    CDB_IBR_MANAGER ibr(nullptr);
    SOLVER_HARDWARE_LAB lab;
    std::map<LAB_KEY, std::string> listings;
    ASSERT_NO_FATAL_FAILURE(solve(order, ibr, lab, listings));
    std::string all;
    for (const LAB_KEY& key : order) all += listings[key];
    const std::string golden = vxtest::read_file(fixture("solver_caldrix_labs.txt"));
    EXPECT_EQ(all, golden);
    if (all != golden) {
        std::ofstream(testing::TempDir() + "/solver_caldrix_labs.txt") << all;
        ADD_FAILURE() << "listing written to " << testing::TempDir() << "/solver_caldrix_labs.txt";
    }
}

// The "lab", "ale" and "routed" lines of a listing.
static std::string routes_of(const std::string& listing) {
    std::istringstream in(listing);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.compare(0, 5, "bind ") != 0) kept += line + "\n";
    return kept;
}

// One solver serves every LAB of a run: the blocks solved in the other order
// (and a second time, marks cleared) list the same, so nothing of one LAB
// stays in the elements for the next.
TEST_F(SolverDesign, OrderAndRepeatLeaveTheListingsUnchanged) {
    std::vector<LAB_KEY> order;
    for (const auto& lab : labs) order.push_back(lab.first);
    SOLVER_HARDWARE_LAB lab;
    CDB_IBR_MANAGER first(nullptr);
    std::map<LAB_KEY, std::string> forward;
    ASSERT_NO_FATAL_FAILURE(solve(order, first, lab, forward));
    // The same blocks again, their marks cleared: the routed edges come back
    // the same (a binding made twice lists its port twice, so the blocks of
    // a new run are compared whole).
    std::map<LAB_KEY, std::string> again;
    ASSERT_NO_FATAL_FAILURE(solve(order, first, lab, again));
    for (const LAB_KEY& key : order) EXPECT_EQ(routes_of(forward[key]), routes_of(again[key])) << "lab " << key.first;
    CDB_IBR_MANAGER second(nullptr);
    std::vector<LAB_KEY> reverse(order.rbegin(), order.rend());
    std::map<LAB_KEY, std::string> backward;
    ASSERT_NO_FATAL_FAILURE(solve(reverse, second, lab, backward));
    for (const LAB_KEY& key : order) EXPECT_EQ(forward[key], backward[key]) << "lab " << key.first;
}

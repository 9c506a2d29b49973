// The sample mapping designs of the build read back unchanged over their
// sample devices: the atom netlist and the routing netlist each write the
// bytes they were read from; the run-wide mapping steps place them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "basicutil.h"
#include "cdb_atom_text.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dev_device.h"
#include "dev_pad_info.h"
#include "familyhelper.h"
#include "routeconstraints.h"
#include "routinggraph.h"
#include "routingnetlist.h"
#include "dbcm_bundle.h"
#include "dbcm_db.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "u2b2_blc_walker.h"
#include "scriptbind.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_cdb_tcl_impl.h"
#include "u2b2_mapping_test_support.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_netlist_factory.h"
#include "u2b2_qm_m10k_config_creator_module.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct DESIGN_CASE {
    const char* device;
    const char* part;
    unsigned atoms;  // family 41: no carry chain (5 to 7), DSP atoms (9, the chained 50, the floating-point 51),
                     // two memory-mode slices (10, 11), two more LABs (12-19), M20K slices in modes 40 and 32
                     // (20, 21), two ROM slices (24, 25), 50 IO tile atoms (70-119), clock buffers (130-133),
                     // transceivers (150-153), a UIB write and read slice (180, 181), a carry chain (26-29),
                     // a packed M20K pair (30, 31), a memory LAB of a RAM and a ROM (32-35); family 8: IO
                     // registers and DQS delay chains (200-209)
    // The unplaced carry chain's clusters, each (atom, z) in chain order: family 8's (atoms 5 to 7,
    // items 31, 23, 32 of 2, 2, 1) in clusters of two at z 0 and 2; family 41's (atoms 26 to 29,
    // items 6, 10, 2) in one, at z 0, 3, 6 and 9, the LUTs of the LAB's first two ALMs.
    std::vector<std::vector<std::pair<unsigned, unsigned>>> clusters;
};

class SampleDesigns : public testing::TestWithParam<DESIGN_CASE> {};

TEST_P(SampleDesigns, ReadBackUnchanged) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    ASSERT_TRUE(dstr_exists_dev_part_enum_by_string(GetParam().part));
    ASSERT_TRUE(DMGR_UTILITY::create_device(dstr_get_dev_part_enum_by_string(GetParam().part)));
    DYGR_DIE_INFO* die = DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info();
    ASSERT_NE(nullptr, die);
    ASSERT_TRUE(die->load(1));
    const std::string base = std::string(VX_SAMPLE_DESIGNS_DIR) + "/" + GetParam().device;
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_read_atom_netlist((base + ".atoms").c_str(), &error));
    ASSERT_TRUE(entry) << error;
    EXPECT_EQ(GetParam().atoms, entry->get_atom_netlist()->size());
    std::string text;
    ASSERT_TRUE(cdb_format_atom_netlist(*entry, &text, &error)) << error;
    EXPECT_EQ(read(base + ".atoms"), text);

    entry->set_re_netlist(new CDB_RE_NETLIST());
    RCF_DRL_RCF_WRAPPER rcf;
    ASSERT_TRUE(rcf.read_file((base + ".rcf").c_str(), 0, 0)) << rcf.get_error();
    ASSERT_TRUE(rcf.build_netlist(entry->get_atom_netlist(), entry->get_re_netlist(), 0)) << rcf.get_error();
    rcf.set_chip_db_entry(entry.get(), 0);
    ASSERT_TRUE(rcf.format_text(&text)) << rcf.get_error();
    EXPECT_EQ(read(base + ".rcf"), text);

    // The clusters of the first LAB (the first MP_LAB_COMB's top-level block), a layer each; the
    // placed atoms stay on layer 0.
    A2C_INTERFACE* a2c = A2C_INTERFACE::create_instance();
    U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::create_instance();
    U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(entry.get());
    const auto& clusters = GetParam().clusters;
    ASSERT_EQ(clusters.size(), a2c->get_num_clusters());
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        ASSERT_EQ(clusters[c].size(), a2c->get_cluster_of_atoms(static_cast<unsigned>(c)).size()) << "cluster " << c;
        for (std::size_t k = 0; k < clusters[c].size(); ++k) {
            EXPECT_EQ(clusters[c][k].first, a2c->get_cluster_of_atoms(static_cast<unsigned>(c))[k].first->get_id());
            EXPECT_EQ(clusters[c][k].second, a2c->get_cluster_of_atoms(static_cast<unsigned>(c))[k].second);
        }
    }
    U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(entry.get());
    EXPECT_EQ(clusters.size() + 1, manager->get_num_layers());
    EXPECT_EQ(GEN_COORD(1, 1, 0, 0), manager->get_location(1, false));
    EXPECT_EQ(GEN_COORD(1, 1, 4, 0), manager->get_location(3, false));
    EXPECT_EQ(GEN_COORD(1, 1, 8, 0), manager->get_location(1, true));
    for (std::size_t c = 0; c < clusters.size(); ++c)
        for (const auto& member : clusters[c]) {
            EXPECT_EQ(GEN_COORD(1, 1, static_cast<int>(member.second), static_cast<int>(c) + 1),
                      manager->get_location(member.first, false))
                << "atom " << member.first;
            // Every place a cluster takes is one of the LAB's.
            EXPECT_EQ(GEN_COORD(1, 1, 8, static_cast<int>(c) + 1), manager->get_location(member.first, true))
                << "atom " << member.first;
        }
    // The memory is a memory block's atom, not a memory-mode cell the LAB hosts.
    EXPECT_EQ(GEN_COORD(4, 1, 0, 0), manager->get_location(8, false));
    // The element types the translators group by, at the atoms' places.
    const DYGR_PLACE_INFO* place = die->get_place_info();
    const struct {
        unsigned atom;
        DEV_ELEMENT_ENUM element;
    } placed[] = {{1, DEV_ELEMENT_MP_LAB_COMB}, {2, DEV_ELEMENT_MP_LAB_COMB}, {3, DEV_ELEMENT_FF},
                  {4, DEV_ELEMENT_FF}, {5, DEV_ELEMENT_MP_LAB_COMB}, {6, DEV_ELEMENT_MP_LAB_COMB},
                  {7, DEV_ELEMENT_MP_LAB_COMB}, {8, DEV_ELEMENT_MEDIUM_EAB},
                  {9, DEV_ELEMENT_MP_MAC}, {50, DEV_ELEMENT_MP_MAC}, {51, DEV_ELEMENT_MP_MAC},
                  // The clock buffers and transceivers at the blocks outside the grid.
                  {130, DEV_ELEMENT_CC_DCM_IO_B_0}, {131, DEV_ELEMENT_CC_DCM_IO_B_1}, {132, DEV_ELEMENT_CC_DCM_IO_T},
                  {133, DEV_ELEMENT_CC_DCM_IO_M_2}, {150, DEV_ELEMENT_HSSI_QUAD}, {151, DEV_ELEMENT_HSSI_PMA_AUX},
                  {152, DEV_ELEMENT_HSSI_PCIE_HIP}, {153, DEV_ELEMENT_HSSI_PMA_CHANNEL},
                  {12, DEV_ELEMENT_MP_LAB_COMB}, {13, DEV_ELEMENT_MP_LAB_COMB}, {14, DEV_ELEMENT_FF},
                  {15, DEV_ELEMENT_FF}, {16, DEV_ELEMENT_MP_LAB_COMB}, {17, DEV_ELEMENT_MP_LAB_COMB},
                  {18, DEV_ELEMENT_FF}, {19, DEV_ELEMENT_FF}, {20, DEV_ELEMENT_MEDIUM_EAB},
                  {21, DEV_ELEMENT_MEDIUM_EAB}, {24, DEV_ELEMENT_MP_MLAB_COMB}, {25, DEV_ELEMENT_MP_MLAB_COMB},
                  // Family 8's IO registers and DQS delay chains in the IO register cells.
                  {200, DEV_ELEMENT_MP_DDIO_OUT}, {201, DEV_ELEMENT_FF}, {202, DEV_ELEMENT_MP_DDIO_OUT},
                  {203, DEV_ELEMENT_MP_DDIO_OUT}, {204, DEV_ELEMENT_FF}, {205, DEV_ELEMENT_DQS_DELAY_CHAIN},
                  {206, DEV_ELEMENT_FF}, {207, DEV_ELEMENT_DQS_DELAY_CHAIN}, {208, DEV_ELEMENT_DQS_DELAY_CHAIN},
                  {209, DEV_ELEMENT_FF},
                  // The chain's adders at the LAB's cells (z 0, 3), an FF place (z 6) and a further place
                  // (z 9); the packed pair's slices at the M20K's z 0 and its further z 20; the mixed memory
                  // LAB's slices at its cells (z 0, 3) and its further places (z 12, 15).
                  {26, DEV_ELEMENT_MP_LAB_COMB}, {27, DEV_ELEMENT_MP_LAB_COMB}, {28, DEV_ELEMENT_FF},
                  {29, DEV_ELEMENT_MP_LAB_COMB}, {30, DEV_ELEMENT_MEDIUM_EAB}, {31, DEV_ELEMENT_MEDIUM_EAB},
                  {32, DEV_ELEMENT_MP_MLAB_COMB}, {33, DEV_ELEMENT_MP_MLAB_COMB}, {34, DEV_ELEMENT_MP_MLAB_COMB},
                  {35, DEV_ELEMENT_MP_MLAB_COMB}};
    // The atoms of this design (their ids need not run on from 1).
    std::set<unsigned> ids;
    for (auto it = entry->get_atom_netlist()->begin_node_list(); it != entry->get_atom_netlist()->end_node_list(); ++it)
        if (*it) ids.insert((*it)->get_id());
    for (const auto& p : placed) {
        if (!ids.count(p.atom)) continue;
        const GEN_COORD at = manager->get_location(p.atom, false);
        const unsigned gid = place->get_global_id(0, at.get_x(), at.get_y(), at.get_z());
        EXPECT_EQ(p.element, die->get_element_enum(gid)) << "atom " << p.atom;
    }
    // The family-41 UIB's write and read slices, z 0 and 1 at the UIB at (4, 4).
    if (std::string(GetParam().device) == "caldrix01")
        for (const auto& p : {std::make_pair(180u, DEV_ELEMENT_UIB_WDRC), std::make_pair(181u, DEV_ELEMENT_UIB_RDRC)}) {
            const GEN_COORD at = manager->get_location(p.first, false);
            EXPECT_EQ(GEN_COORD(4, 4, p.first - 180, 0), at) << "atom " << p.first;
            EXPECT_EQ(p.second, die->get_element_enum(place->get_global_id(0, at.get_x(), at.get_y(), at.get_z())));
        }
    U2B2_CFG_DB_MANAGER::destroy_instance();
    A2C_INTERFACE::destroy_instance();
}

// The family-41 design's registers carry the control mixes of the LAB's
// control block: one shared clock, two clock-enable pairs (the same enable,
// inverted at one), a global clear, a synchronous clear and an inverted load.
TEST(SampleDesignControls, Family41RegistersCarryTheControlMixes) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    ASSERT_TRUE(DMGR_UTILITY::create_device(dstr_get_dev_part_enum_by_string("CDX_01_FBGA1152_C2")));
    DYGR_DIE_INFO* die = DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info();
    ASSERT_NE(nullptr, die);
    ASSERT_TRUE(die->load(1));
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(
        cdb_read_atom_netlist((std::string(VX_SAMPLE_DESIGNS_DIR) + "/caldrix01.atoms").c_str(), &error));
    ASSERT_TRUE(entry) << error;
    U2B2_NETLIST::ATOM_NETLIST view(entry->get_atom_netlist(), nullptr);
    const struct {
        unsigned atom;
        const char* type;
        bool inverted, global;
        unsigned driver;  // 0: undriven
    } terms[] = {{3, "CLK", false, false, 1}, {3, "ENA", true, false, 2},   {3, "ACLR", false, true, 0},
                 {4, "CLK", false, false, 1}, {4, "ENA", false, false, 2},  {4, "SCLR", false, false, 8},
                 {4, "SLOAD", true, false, 0}};
    for (const auto& t : terms) {
        SCOPED_TRACE(std::to_string(t.atom) + " " + t.type);
        const U2B2_NETLIST::ITERM_PTR term = view.get_node(t.atom)->get_iterm_by_type(ITERM_SYMBOL(t.type), 0);
        ASSERT_NE(nullptr, term.get());
        EXPECT_EQ(t.inverted, term->is_inverted());
        EXPECT_EQ(t.global, term->is_global());
        const U2B2_NETLIST::OTERM_PTR driver = term->get_driver();
        EXPECT_EQ(t.driver, driver.get() ? driver->get_node()->get_id() : 0u);
    }
}

// The family-8 memory's record populated from its atoms over the sample
// device: the RAM ports its atoms serve, their widths, and the control
// inputs the atoms have (the input side the lowest clock, enable and clear;
// CLK0 with CLK1 registers the output with ENA1 and CLR1 when present).
struct M10K_CASE {
    const char* name;
    const char* atoms;  // the memory atoms' lines after "atom <id> SIMBRAV_RAM <name> MEDIUM_EAB 4 1 0"
    int mode;
    int width_a, width_b;
    bool registered_a, registered_b;
    int inclk_b, inclk_enable_b, addclr_b;
    int outclk_b, outclk_enable_b, outclr_b;
};

class SampleM10kPopulate : public testing::TestWithParam<M10K_CASE> {};

TEST_P(SampleM10kPopulate, ControlSlotsAndFlagsFromTheAtoms) {
    const M10K_CASE& c = GetParam();
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    ASSERT_TRUE(DMGR_UTILITY::create_device(dstr_get_dev_part_enum_by_string("SMV_E01_FBGA1152_C2")));
    ASSERT_TRUE(DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info()->load(1));
    std::string text = "vornexa-atoms 1\npart SMV_E01_FBGA1152_C2\n";
    text += c.atoms;
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_parse_atom_netlist("m10k.atoms", text.data(), text.size(), &error));
    ASSERT_TRUE(entry) << error;
    entry->set_re_netlist(new CDB_RE_NETLIST());
    // The bridge leaves its views to its owner (as the director frees them).
    struct BRIDGE_OWNER {
        U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* bridge;
        ~BRIDGE_OWNER() {
            delete bridge->m_atom_netlist;
            delete bridge->m_route_netlist;
            delete bridge;
        }
        U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* get() const { return bridge; }
    } bridge{static_cast<U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(U2B2_NETLIST_FACTORY::create_bridge(
        nullptr, entry->get_atom_netlist(), entry->get_re_netlist(), nullptr))};
    U2B2_CONFIG config(BCM_SYMBOL("m10k"), BCM_SYMBOL("mm_m10k"));
    for (auto it = entry->get_atom_netlist()->begin_node_list(); it != entry->get_atom_netlist()->end_node_list(); ++it)
        config.add_atom((*it)->get_id());
    config.set_netlist_bridge(bridge.get());
    U2B2_QM_M10K_CONFIG_CREATOR_MODULE creator;
    creator.populate_config(&config, entry.get(), nullptr);
    auto i32 = [&](const char* name) { return config.properties().get_int32(VSYM(name)); };
    auto flag = [&](const char* name) { return config.properties().get_bool(VSYM(name)); };
    EXPECT_EQ(c.mode, i32("LOGICAL_MODE"));
    EXPECT_EQ(c.width_a, i32("A_DATA_WIDTH"));
    EXPECT_EQ(c.width_b, i32("B_DATA_WIDTH"));
    EXPECT_EQ(std::max(c.width_a, c.width_b), i32("CONTENT_VIEW_DATA_WIDTH"));
    EXPECT_EQ(c.registered_a, flag("A_DATA_OUT_REGISTERED"));
    EXPECT_EQ(c.registered_b, flag("B_DATA_OUT_REGISTERED"));
    EXPECT_EQ(c.inclk_b, i32("B_INCLK"));
    EXPECT_EQ(c.inclk_b, i32("B_DINCLK"));
    EXPECT_EQ(c.inclk_b, i32("B_RE_CORECLK"));
    EXPECT_EQ(c.inclk_enable_b, i32("B_INCLK_ENABLE"));
    EXPECT_EQ(c.inclk_enable_b, i32("B_CORECLK_ENABLE"));
    EXPECT_EQ(c.addclr_b, i32("B_ADDCLR"));
    EXPECT_EQ(c.outclk_b, i32("B_OUTCLK"));
    EXPECT_EQ(c.outclk_enable_b, i32("B_OUTCLK_ENABLE"));
    EXPECT_EQ(c.outclr_b, i32("B_OUTCLR"));
    // Every control signal of the block keeps its row for the translator's signal check.
    EXPECT_EQ(34, i32("CLK1"));
    EXPECT_EQ(100, i32("B_WE"));
}

const M10K_CASE kM10kCases[] = {
    // No control inputs: CLK0, ENA0, CLR0 on the input side; the outputs unregistered.
    {"NoControls", "atom 1 SIMBRAV_RAM m MEDIUM_EAB 4 1 0\nparam int data_width 8\nparam enum physical_port 1\n",
     3, 0, 8, false, false, 33, 39, 37, 9224, 39, 37},
    // Both ports, two clocks with the second enable and clear: outputs registered by CLK1.
    {"BothPortsRegistered",
     "atom 1 SIMBRAV_RAM m MEDIUM_EAB 4 1 0\niterm CLK0 0\niterm CLK1 0\niterm ENA0 0\niterm ENA1 0\n"
     "iterm CLR0 0\niterm CLR1 0\nparam int data_width 16\nparam enum physical_port 2\n",
     4, 16, 16, true, true, 33, 39, 37, 34, 40, 38},
    // Registered without a second enable or clear: the input side's.
    {"RegisteredSharesEnableAndClear",
     "atom 1 SIMBRAV_RAM m MEDIUM_EAB 4 1 0\niterm CLK0 0\niterm CLK1 0\niterm ENA2 0\n"
     "param int data_width 4\nparam enum physical_port 1\n",
     3, 0, 4, false, true, 33, 41, 37, 34, 41, 37},
    // One clock CLK1 alone clocks the input side, the output stays unregistered.
    {"SecondClockAlone",
     "atom 1 SIMBRAV_RAM m MEDIUM_EAB 4 1 0\niterm CLK1 0\niterm CLR1 0\nparam int data_width 2\n"
     "param enum physical_port 1\n",
     3, 0, 2, false, false, 34, 39, 38, 9224, 39, 38},
    // Two atoms, one per port: each port its own atom's inputs, the widest width per port.
    {"OneAtomPerPort",
     "atom 1 SIMBRAV_RAM a MEDIUM_EAB 4 1 0\niterm CLK0 0\niterm CLK1 0\nparam int data_width 20\n"
     "param enum physical_port 0\natom 2 SIMBRAV_RAM b MEDIUM_EAB 4 1 0\niterm CLK0 0\n"
     "param int data_width 10\nparam enum physical_port 1\n",
     4, 20, 10, true, false, 33, 39, 37, 9224, 39, 37},
};

INSTANTIATE_TEST_SUITE_P(Cases, SampleM10kPopulate, testing::ValuesIn(kM10kCases),
                         [](const testing::TestParamInfo<M10K_CASE>& i) { return std::string(i.param.name); });

struct INSTANCE_PLACE {
    const char* instance;
    int x, y, z;
    DEV_ELEMENT_ENUM element;  // the top-level place block's
    DEV_ELEMENT_ENUM cell;     // a sub-block's at z 1 (DEV_ELEMENT_INVALID: none)
};

struct DEVICE_PLACES {
    const char* part;
    std::vector<INSTANCE_PLACE> places;
};

class SampleDevicePlaces : public testing::TestWithParam<DEVICE_PLACES> {};

// Every intent instance of the block-configuration device stands at a place
// block of the device's synthetic routing graph, of the element type its
// block type's translator groups by.
TEST_P(SampleDevicePlaces, EveryInstanceStandsAtAPlaceBlock) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(GetParam().part);
    ASSERT_TRUE(DMGR_UTILITY::create_device(part));
    DYGR_DIE_INFO* die = DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info();
    ASSERT_NE(nullptr, die);
    ASSERT_TRUE(die->load(1));
    const DYGR_PLACE_INFO* place = die->get_place_info();
    std::unique_ptr<DBCM_DEVICE> device(DBCM_DEVICE::read_from_pdb(part));
    ASSERT_NE(nullptr, device);
    std::size_t instances = 0;
    for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it) ++instances;
    EXPECT_EQ(GetParam().places.size(), instances);
    for (const INSTANCE_PLACE& p : GetParam().places) {
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(p.x, p.y, p.z);
        ASSERT_NE(nullptr, instance) << p.instance;
        EXPECT_STREQ(p.instance, instance->get_path()->get_symbol().cname());
        const unsigned gid = place->get_global_id(0, p.x, p.y, p.z);
        EXPECT_EQ(p.element, die->get_element_enum(gid)) << p.instance;
        EXPECT_EQ(-1, place->get_hierarchy_info()->get_parent(gid)) << p.instance;
        const unsigned cell = place->get_global_id(0, p.x, p.y, 1);
        EXPECT_EQ(p.cell, cell == DEV_ILLEGAL_GLOBAL_ID ? DEV_ELEMENT_INVALID : die->get_element_enum(cell))
            << p.instance;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SampleDevicePlaces,
    testing::Values(
        DEVICE_PLACES{"SMV_E01_FBGA1152_C2",
                      {{"la_lab_x1_y1", 1, 1, 8, DEV_ELEMENT_LAB, DEV_ELEMENT_MP_LAB_COMB},
                       {"mm_m10k_x1_y1", 4, 1, 0, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_INVALID},
                       {"la_mlab_x1_y1", 4, 2, 8, DEV_ELEMENT_MP_MLAB, DEV_ELEMENT_MP_MLAB_COMB},
                       // The IO register blocks at IO register cells, z 1 the first IO's output path.
                       {"ior_g1_g2_g3_g4", 0, 1, 0, DEV_ELEMENT_IO, DEV_ELEMENT_IO_OUTPUT_PATH},
                       {"ior_g5_g6_g7_g8", 0, 2, 0, DEV_ELEMENT_IO, DEV_ELEMENT_IO_OUTPUT_PATH},
                       {"ior_g9_g10_g11_g12", 0, 3, 0, DEV_ELEMENT_IO, DEV_ELEMENT_IO_OUTPUT_PATH},
                       {"ior_g25_g26_g27_g28", 9, 1, 0, DEV_ELEMENT_IO, DEV_ELEMENT_IO_OUTPUT_PATH}}},
        DEVICE_PLACES{"CDX_01_FBGA1152_C2",
                      {{"la_lab_x1_y1", 1, 1, 8, DEV_ELEMENT_LAB, DEV_ELEMENT_MP_LAB_COMB},
                       {"la_lab_x2_y1", 2, 1, 8, DEV_ELEMENT_LAB, DEV_ELEMENT_MP_LAB_COMB},
                       {"la_lab_x3_y1", 3, 1, 8, DEV_ELEMENT_LAB, DEV_ELEMENT_MP_LAB_COMB},
                       {"mm_m20k_x1_y1", 4, 1, 0, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_MEDIUM_EAB},
                       {"mm_m20k_x1_y2", 4, 5, 0, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_MEDIUM_EAB},
                       {"mm_m20k_x2_y1", 9, 1, 0, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_MEDIUM_EAB},
                       {"mm_m20k_x2_y2", 9, 5, 0, DEV_ELEMENT_MEDIUM_EAB, DEV_ELEMENT_MEDIUM_EAB},
                       {"la_mlab_x1_y1", 4, 2, 8, DEV_ELEMENT_MP_MLAB, DEV_ELEMENT_MP_MLAB_COMB},
                       {"la_mlab_x2_y1", 9, 2, 8, DEV_ELEMENT_MP_MLAB, DEV_ELEMENT_MP_MLAB_COMB},
                       {"la_mlab_x1_y2", 4, 6, 8, DEV_ELEMENT_MP_MLAB, DEV_ELEMENT_MP_MLAB_COMB},
                       {"ds_dsp_x1_y1", 4, 3, 0, DEV_ELEMENT_MP_MAC, DEV_ELEMENT_INVALID},
                       {"ds_dsp_x1_y2", 4, 7, 0, DEV_ELEMENT_MP_MAC, DEV_ELEMENT_INVALID},
                       {"ds_dsp_x2_y1", 9, 3, 0, DEV_ELEMENT_MP_MAC, DEV_ELEMENT_INVALID},
                       {"ui_uib_x1_y1", 4, 4, 0, DEV_ELEMENT_UIB_WDRC, DEV_ELEMENT_UIB_RDRC},
                       {"io_48_ddr_tile_x1_y1", 0, 1, 0, DEV_ELEMENT_IO_48_DDR_TILE, DEV_ELEMENT_IO},
                       {"io_48_lvds_tile_x1_y1", 0, 2, 0, DEV_ELEMENT_IO_48_LVDS_TILE, DEV_ELEMENT_IO},
                       // The clock tiles (their first GCLK_CLUSTER sub-block at z 1) and
                       // transceivers, at the blocks outside the grid.
                       {"cc_dcm_io_t_x1_y1", 113, 6, 0, DEV_ELEMENT_CC_DCM_IO_T, DEV_ELEMENT_CC_DCM_IO_T},
                       {"cc_dcm_io_m_2_x1_y1", 113, 4, 0, DEV_ELEMENT_CC_DCM_IO_M_2, DEV_ELEMENT_CC_DCM_IO_M_2},
                       {"cc_dcm_io_b_0_x1_y1", 111, 1, 0, DEV_ELEMENT_CC_DCM_IO_B_0, DEV_ELEMENT_CC_DCM_IO_B_0},
                       {"cc_dcm_io_b_1_x1_y1", 112, 1, 0, DEV_ELEMENT_CC_DCM_IO_B_1, DEV_ELEMENT_CC_DCM_IO_B_1},
                       {"hssi_tile_x1_y1", 120, 1, 0, DEV_ELEMENT_HSSI_QUAD, DEV_ELEMENT_INVALID},
                       {"hssi_aux_top_x1_y1", 120, 3, 0, DEV_ELEMENT_HSSI_PMA_AUX, DEV_ELEMENT_INVALID},
                       {"hd_zelpe3_hip_x1_y1", 120, 5, 0, DEV_ELEMENT_HSSI_PCIE_HIP, DEV_ELEMENT_INVALID},
                       {"pm_tx_rx_x1_y1", 120, 7, 0, DEV_ELEMENT_HSSI_PMA_CHANNEL, DEV_ELEMENT_INVALID}}}),
    [](const testing::TestParamInfo<DEVICE_PLACES>& info) { return std::string(info.param.part).substr(0, 3); });

// Each family-8 IO register block stands for its whole IO register cell: the
// cell's eight IOs (z 0 to 70) and its strobe logic (z 80) are top-level
// blocks whose coordinates name the block; the IOs' x4 groups are the block
// name's tokens 1 to 4, their x1 names end in their pin.
TEST(SampleIoRegisterCells, EveryBlockStandsForItsCellsIosAndStrobeLogic) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string("SMV_E01_FBGA1152_C2");
    ASSERT_TRUE(DMGR_UTILITY::create_device(part));
    DYGR_DIE_INFO* die = DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info();
    ASSERT_NE(nullptr, die);
    ASSERT_TRUE(die->load(1));
    const DYGR_PLACE_INFO* place = die->get_place_info();
    std::unique_ptr<DBCM_DEVICE> device(DBCM_DEVICE::read_from_pdb(part));
    ASSERT_NE(nullptr, device);
    const struct {
        const char* block;
        int x, y;
    } blocks[] = {{"ior_g1_g2_g3_g4", 0, 1}, {"ior_g5_g6_g7_g8", 0, 2}, {"ior_g9_g10_g11_g12", 0, 3},
                  {"ior_g25_g26_g27_g28", 9, 1}};
    for (const auto& b : blocks) {
        std::vector<std::string> tokens;
        std::stringstream name(b.block);
        for (std::string t; std::getline(name, t, '_');) tokens.push_back(t);
        ASSERT_EQ(5u, tokens.size());
        for (int z = 0; z <= 80; z += 10) {
            SCOPED_TRACE(std::string(b.block) + " z " + std::to_string(z));
            ASSERT_TRUE(device->instance_exists(b.x, b.y, z));
            EXPECT_STREQ(b.block, device->get_instance(b.x, b.y, z)->get_path()->get_symbol().cname());
            const unsigned gid = place->get_global_id(0, b.x, b.y, z);
            EXPECT_EQ(z < 80 ? DEV_ELEMENT_IO : DEV_ELEMENT_DQS_LOGIC, die->get_element_enum(gid));
            EXPECT_EQ(-1, place->get_hierarchy_info()->get_parent(gid));
            if (z == 80) continue;
            const int k = z / 10;
            EXPECT_EQ("io_" + tokens[1 + k / 2], die->get_icd_name(gid, 1));
            EXPECT_EQ("io_" + tokens[1 + k / 2] + "_" + std::to_string(k % 2), die->get_icd_name(gid, 12));
        }
    }
}

// The family-41 device's IO tiles on the left border column: every IO block
// of a pad (z 1 + 12 x pad + slot) finds that pad, which carries its index in
// the tile (datum 31); the register slots implement the IO registers; the
// blocks after the pads' have none.
TEST(SampleIo48Tiles, EveryBlockOfAPadFindsItsPadAndTileIndex) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    ASSERT_TRUE(DMGR_UTILITY::create_device(dstr_get_dev_part_enum_by_string("CDX_01_FBGA1152_C2")));
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    DYGR_DIE_INFO* die = device->get_die_info()->cast_to_wrz_die_info();
    ASSERT_NE(nullptr, die);
    ASSERT_TRUE(die->load(1));
    const DYGR_PLACE_INFO* place = die->get_place_info();
    const DEV_PAD_INFO* pads = device->get_pad_info();
    ASSERT_NE(nullptr, pads);
    const DEV_PHYS_IMPL_ENUM impls[3] = {DEV_PHYS_IMPL_IO_OUT_FF, DEV_PHYS_IMPL_IO_OE_FF, DEV_PHYS_IMPL_IO_IN_FF};
    for (int y : {1, 2}) {
        const unsigned tile = place->get_global_id(0, 0, y, 0);
        ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, tile);
        EXPECT_EQ(y == 1 ? DEV_ELEMENT_IO_48_DDR_TILE : DEV_ELEMENT_IO_48_LVDS_TILE, die->get_element_enum(tile));
        std::set<unsigned> pad_ids;
        for (int pad : {0, 5, 47}) {
            for (int slot = 0; slot < 12; ++slot) {
                SCOPED_TRACE("y " + std::to_string(y) + " pad " + std::to_string(pad) + " slot " +
                             std::to_string(slot));
                const unsigned gid = place->get_global_id(0, 0, y, 1 + 12 * pad + slot);
                ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, gid);
                EXPECT_EQ(DEV_ELEMENT_IO, die->get_element_enum(gid));
                EXPECT_EQ(static_cast<int>(tile), place->get_hierarchy_info()->get_parent(gid));
                const DEV_PAD* found = pads->get_pad_by_global_id(gid);
                ASSERT_NE(nullptr, found);
                EXPECT_EQ(pad, found->get_int_data(static_cast<DEV_PAD_INT_DATA_ENUM>(31)));
                pad_ids.insert(found->get_id());
                if (slot >= 8 && slot <= 10) {
                    EXPECT_EQ(impls[slot - 8],
                              place->get_place_block(gid)->get_physical_implementation()->get_base_phys_impl_enum());
                }
            }
        }
        EXPECT_EQ(3u, pad_ids.size()) << "one pad a pad index";
        for (int k = 0; k < 8; ++k) {
            const unsigned gid = place->get_global_id(0, 0, y, 577 + k);
            ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, gid);
            EXPECT_EQ(nullptr, pads->get_pad_by_global_id(gid));
        }
        EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, place->get_global_id(0, 0, y, 585));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, SampleDesigns,
                         testing::Values(DESIGN_CASE{"simbrave01", "SMV_E01_FBGA1152_C2", 18, {{{5, 0}, {6, 2}}, {{7, 0}}}},
                                         DESIGN_CASE{"caldrix01", "CDX_01_FBGA1152_C2", 93,
                                                     {{{26, 0}, {27, 3}, {28, 6}, {29, 9}}}}),
                         [](const testing::TestParamInfo<DESIGN_CASE>& info) { return std::string(info.param.device); });

}  // namespace

namespace {

std::string eval(Tcl_Interp* interp, const std::string& script) {
    const int rc = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    return (rc == TCL_OK ? "" : "error: ") + std::string(Tcl_GetStringResult(interp));
}

// The family-41 design bound from Tcl: without a bundle, reading it installs
// the chip of the part's block-configuration device with the netlist, a new
// port-map database and a new walker; then an atom is moved.
TEST(SampleDesignFromTcl, BindingInstallsTheWholeBundle) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    u2test::WORKING_DIR dir("sample_design_tcl");
    ASSERT_TRUE(dir.entered());
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    EXPECT_EQ("", eval(interp, "load {} U2b2_cdb"));
    EXPECT_EQ("1", eval(interp, "::vornexa::project::open_project sample rev1"));
    EXPECT_EQ("1", eval(interp, std::string("::vornexa::atoms::read_atom_netlist ") + VX_SAMPLE_DESIGNS_DIR +
                                    "/caldrix01.atoms"));
    U2B2_TCL_INTERFACE::create_instance(nullptr);
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_cdb::u2b2_read_atom_netlist"));
    const DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    ASSERT_NE(nullptr, bundle);
    EXPECT_NE(nullptr, bundle->get_chip());
    EXPECT_EQ(U2B2_TCL_INTERFACE::get_instance()->get_atom_netlist(), bundle->get_atom_netlist());
    EXPECT_NE(nullptr, bundle->get_port_map_db());
    EXPECT_NE(nullptr, bundle->get_blc_walker());
    EXPECT_NE(nullptr, A2C_INTERFACE::get_instance());
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_cdb::u2b2_set_location -atom_id 2 MP_LAB_COMB_X1_Y1_N2"));
    EXPECT_EQ("", eval(interp, "::vornexa::u2b2_cdb::get_all_port_mappings -top_level"));
    // The run's objects live for the process; the test takes them back.
    U2B2_TCL_INTERFACE::destroy_instance();
    U2B2_PORT_MAP_DB* db = bundle->get_port_map_db();
    U2B2_BLC_WALKER* walker = bundle->get_blc_walker();
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    delete db;
    delete walker;
    A2C_INTERFACE::destroy_instance();
    DBCM_DB_MANAGER::destroy_instance();
}

}  // namespace

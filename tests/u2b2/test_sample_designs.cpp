// The sample mapping designs of the build read back unchanged over their
// sample devices: the atom netlist and the routing netlist each write the
// bytes they were read from; the run-wide mapping steps place them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "basicutil.h"
#include "cdb_atom_text.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "routeconstraints.h"
#include "routinggraph.h"
#include "routingnetlist.h"
#include "dbcm_bundle.h"
#include "dbcm_db.h"
#include "u2b2_blc_walker.h"
#include "scriptbind.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cdb_tcl_impl.h"
#include "u2b2_mapping_test_support.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config_creator_module.h"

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
    EXPECT_EQ(8u, entry->get_atom_netlist()->size());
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

    // Items 31, 23, 32 of 2, 2, 1: clusters of two atoms, z 0 and 2; the LAB hosts the
    // unplaced logic cells and the memory-mode cell.
    A2C_INTERFACE* a2c = A2C_INTERFACE::create_instance();
    U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::create_instance();
    U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(entry.get());
    ASSERT_EQ(2u, a2c->get_num_clusters());
    EXPECT_EQ(2u, a2c->get_cluster_of_atoms(0).size());
    EXPECT_EQ(6u, a2c->get_cluster_of_atoms(0)[1].first->get_id());
    EXPECT_EQ(2u, a2c->get_cluster_of_atoms(0)[1].second);
    U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(entry.get());
    EXPECT_EQ(4u, manager->get_num_layers());
    EXPECT_EQ(GEN_COORD(1, 1, 1, 0), manager->get_location(1, false));
    const GEN_COORD first = manager->get_location(5, false);
    EXPECT_EQ(1, first.get_i());
    EXPECT_EQ(GEN_COORD(first.get_x(), first.get_y(), 2, 1), manager->get_location(6, false));
    EXPECT_EQ(2, manager->get_location(7, false).get_i());
    EXPECT_EQ(3, manager->get_location(8, false).get_i());
    U2B2_CFG_DB_MANAGER::destroy_instance();
    A2C_INTERFACE::destroy_instance();
}

INSTANTIATE_TEST_SUITE_P(Devices, SampleDesigns,
                         testing::Values(DESIGN_CASE{"simbrave01", "SMV_E01_FBGA1152_C2"},
                                         DESIGN_CASE{"caldrix01", "CDX_01_FBGA1152_C2"}),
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
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_cdb::u2b2_set_location -atom_id 5 LE_COMB_X1_Y1_N2"));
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

// The family-8 sample design mapped through ::vornexa::u2b2_core in a C++
// host, and the chips the run writes into the project database read back
// into a manager of their own: the logic block's and the memory's settings
// survive the archive; a later run of the director without a bundle, over
// the stored chips, maps again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basicutil.h"
#include "dbcm_attribute.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_db.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "dbm_pdb_helper_sys.h"
#include "scriptbind.h"
#include "startupopts.h"
#include "u2b2_cdb_tcl_impl.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_port_map_db.h"
#include "u2b2_blc_walker.h"
#include "u2b2_director.h"
#include "u2b2_module.h"
#include "u2b2_mapping_test_support.h"
#include "vx_test_faults.h"

namespace {

std::string eval(Tcl_Interp* interp, const std::string& script) {
    const int rc = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    return (rc == TCL_OK ? "" : "error: ") + std::string(Tcl_GetStringResult(interp));
}

// Every setting of a chip's instance and its sub-instances, "<path> <value>"
// (a direct attribute's bits, the highest first), as get_instance_settings
// lists them; for the chips of layers above 0, which it does not reach.
void add_settings(const DBCM_CHIP& chip, const DBCM_INSTANCE& instance, const std::string& prefix,
                  std::vector<std::string>& lines) {
    const DBCM_INTENT& intent = instance.get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const BCM_SYMBOL name(it.get_key());
        std::string value;
        if (it.get_value()->is_custom()) {
            value = instance.symbol_exists(name) ? instance.get_symbol(name).cname() : "";
        } else if (it.get_value()->is_direct()) {
            if (!instance.bitvec_exists(name)) {
                value = "--";
            } else {
                const VTL_BOOL_VECTOR& bits = instance.get_bitvec(name);
                for (uint32_t i = bits.size(); i-- > 0;) value += bits.get_value(i) ? '1' : '0';
            }
        }
        lines.push_back(prefix + name.cname() + " " + value);
    }
    for (auto it = intent.child_begin(); !it.is_end(); ++it) {
        const BCM_HPATH* child = static_cast<const BCM_HPATH*>(instance.get_path()->get_element(it.get_key()));
        add_settings(chip, chip.get_instance(child), prefix + it.get_key().cname() + "/", lines);
    }
}

// Loads the packages `loads` names into `interp`, opens the sample project
// and maps the sample design `design` there: its atom and routing netlists,
// then one run.
void map_sample_design(Tcl_Interp* interp, const char* loads, const char* design) {
    ASSERT_EQ("", eval(interp, loads));
    const std::string base = std::string(VX_SAMPLE_DESIGNS_DIR) + "/" + design;
    for (const std::string& command :
         {std::string("::vornexa::project::open_project sample rev1"),
          "::vornexa::atoms::read_atom_netlist " + base + ".atoms",
          std::string("::vornexa::u2b2_core::u2b2_initialize"), std::string("::vornexa::u2b2_cdb::u2b2_read_atom_netlist"),
          "::vornexa::u2b2_cdb::u2b2_read_re_netlist " + base + ".rcf",
          std::string("::vornexa::u2b2_core::u2b2_run_prototype")})
        ASSERT_EQ("1", eval(interp, command)) << command;
}

TEST(MapdirectorSample, ChipsReadBackFromTheProjectDatabase) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    u2test::WORKING_DIR dir("mapdirector_sample");
    ASSERT_TRUE(dir.entered());
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    ASSERT_NO_FATAL_FAILURE(map_sample_design(interp, "load {} U2b2_cdb; load {} U2b2_core", "simbrave01"));
    // The run unloads its modules when it ends.
    ASSERT_NE(nullptr, U2B2_MODULE_REGISTRY::get_instance());
    EXPECT_EQ(U2B2_MODULE_REGISTRY::get_instance()->module_begin(), U2B2_MODULE_REGISTRY::get_instance()->module_end());

    // The archive read into a manager of the test's own (the run's manager stays the process's).
    std::unique_ptr<DBCM_DB_MANAGER> read(dbm_pdb_read_object<DBCM_DB_MANAGER>("rev1", "bcm_chip_mgr"));
    ASSERT_NE(nullptr, read);
    ASSERT_EQ("", read->adopt_read_objects());
    ASSERT_GE(read->get_num_chips(), 1u);
    const DBCM_CHIP* written = DBCM_DB_MANAGER::get_instance()->get_chip(0);
    const DBCM_CHIP* chip = read->get_chip(0);
    ASSERT_NE(nullptr, chip);
    EXPECT_EQ(DBCM_DB_MANAGER::get_instance()->get_num_chips(), read->get_num_chips());
    const struct {
        const char* instance;
        const char* setting;
        const char* value;
    } settings[] = {
        {"la_lab_x1_y1", "xale0__xlut__lut_mode", "XALE0__XLUT__LUT6_SLM"},
        {"la_lab_x1_y1", "xale0__xleout0__leout0", "XALE0__XLEOUT0__NLUTOUT_DFF0"},
        {"mm_m10k_x1_y1", "CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_TRUE_DUAL_PORT",
         "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_TRUE_DUAL_PORT"},
        {"mm_m10k_x1_y1", "CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_PACK_MODE", "CDB_MM_CORE_M10K_PACK_MODE_PACK_MODE_OFF"},
    };
    for (const auto& s : settings) {
        const BCM_SYMBOL name(s.setting);
        const DBCM_INSTANCE& instance = chip->get_instance(BCM_SYMBOL(s.instance));
        ASSERT_TRUE(instance.symbol_exists(name)) << s.instance << " " << s.setting;
        EXPECT_STREQ(s.value, instance.get_symbol(name).cname()) << s.instance << " " << s.setting;
        EXPECT_STREQ(written->get_instance(BCM_SYMBOL(s.instance)).get_symbol(name).cname(),
                     instance.get_symbol(name).cname());
    }

    // The director of a later run without a bundle reads the chip manager with the stored chips
    // from the project database: it maps anew in place of them.
    ASSERT_NE(nullptr, U2B2_TCL_INTERFACE::get_instance());
    CDB_CHIP_DB_ENTRY* entry = U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry();
    ASSERT_NE(nullptr, entry);
    const DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    ASSERT_NE(nullptr, bundle);
    U2B2_PORT_MAP_DB* port_maps = bundle->get_port_map_db();
    U2B2_BLC_WALKER* walker = bundle->get_blc_walker();
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    delete port_maps;
    delete walker;
    DBCM_DB_MANAGER::destroy_instance();
    U2B2_DIRECTOR director;
    ASSERT_NO_THROW(director.work(entry));
    ASSERT_NE(nullptr, DBCM_BUNDLE_SINGLETON::get_bundle());
    EXPECT_STREQ("XALE0__XLUT__LUT6_SLM", DBCM_BUNDLE_SINGLETON::get_bundle()
                                              ->get_chip()
                                              ->get_instance(BCM_SYMBOL("la_lab_x1_y1"))
                                              .get_symbol(BCM_SYMBOL("xale0__xlut__lut_mode"))
                                              .cname());
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_uninitialize"));
    EXPECT_EQ(nullptr, U2B2_TCL_INTERFACE::get_instance());
}

// The family-8 sample design's run: the settings of its logic block and its
// small RAM, and the block ports of the top-level port maps, against a
// golden listing. The registers' outputs reach a local line and
// logic-element buffers at indexes 5 and 4, so the logic block's output
// selection takes each of its register-output settings.
TEST(MapdirectorSample, Family8DesignSettingsAndPortMapsGolden) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    u2test::WORKING_DIR dir("mapdirector_sample_8");
    ASSERT_TRUE(dir.entered());
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    ASSERT_NO_FATAL_FAILURE(
        map_sample_design(interp, "load {} U2b2_cdb; load {} U2b2_core; load {} Bcm_device", "simbrave01"));
    ASSERT_EQ("", eval(interp, "::vornexa::dbcm::dbcm_sync"));
    std::string listing;
    for (const char* instance : {"la_lab_x1_y1", "mm_m10k_x1_y1"}) {
        const std::string settings = eval(
            interp, std::string("join [lsort [::vornexa::dbcm::get_instance_settings -instance ") + instance + "]] \\n");
        ASSERT_EQ(std::string::npos, settings.find("error: ")) << settings;
        listing += std::string("== ") + instance + "\n" + settings + "\n";
    }
    const std::string maps = eval(interp, "join [lsort [::vornexa::u2b2_cdb::get_all_port_mappings -top_level]] \\n");
    ASSERT_EQ(std::string::npos, maps.find("error: ")) << maps;
    listing += "== top-level port maps\n" + maps + "\n";
    for (const char* chosen : {"xale0__xleout1__leout_loc XALE0__XLEOUT1__REGOUT_DFF1_LOC",
                               "xale0__xleout1__leout0 XALE0__XLEOUT1__REGOUT_DFF0",
                               "xale1__xleout0__leout1 XALE1__XLEOUT0__REGOUT_DFF1",
                               "xale0__xleout0__leout0 XALE0__XLEOUT0__NLUTOUT_DFF0"})
        EXPECT_NE(std::string::npos, listing.find(chosen)) << chosen;
    const std::string golden = std::string(VX_TEST_DATA_DIR) + "/u2b2/family8_sample.settings";
    const std::string expected = vxtest::read_file(golden);
    EXPECT_EQ(expected, listing);
    if (expected != listing) vxtest::write_file(std::string(VX_TEST_TMP_DIR) + "/family8_sample.settings.actual", listing);
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_uninitialize"));
}

// A later read of the atom netlist that fails (a netlist of another part
// than the current device's) leaves nothing of the design read before: no
// chip entry to run on, no records or locations in the store, no port maps
// and no settings in the bundle's chip.
TEST(MapdirectorSample, FailedLaterReadKeepsNothingOfTheEarlierDesign) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    u2test::WORKING_DIR dir("mapdirector_sample_reread");
    ASSERT_TRUE(dir.entered());
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    ASSERT_NO_FATAL_FAILURE(map_sample_design(interp, "load {} U2b2_cdb; load {} U2b2_core", "simbrave01"));
    const DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    ASSERT_NE(nullptr, bundle);
    const U2B2_PORT_MAP_DB* port_maps = bundle->get_port_map_db();
    ASSERT_NE(port_maps->begin_top_level_port_map(), port_maps->end_top_level_port_map());
    ASSERT_NE(nullptr, U2B2_CFG_DB_MANAGER::get_instance());
    ASSERT_GT(U2B2_CFG_DB_MANAGER::get_instance()->get_num_layers(), 0u) << "the run's locations";
    const BCM_SYMBOL lut_mode("xale0__xlut__lut_mode");
    ASSERT_TRUE(bundle->get_chip()->get_instance(BCM_SYMBOL("la_lab_x1_y1")).symbol_exists(lut_mode));

    // A netlist of a family-41 part, read while the family-8 device is current.
    vxtest::write_file("other.atoms", "vornexa-atoms 1\npart CDX_01_FBGA1152_C2\n");
    ASSERT_EQ("1", eval(interp, "::vornexa::atoms::read_atom_netlist other.atoms"));
    EXPECT_EQ(0u, eval(interp, "::vornexa::u2b2_cdb::u2b2_read_atom_netlist").rfind("error: ", 0));
    EXPECT_EQ(nullptr, U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry());
    EXPECT_EQ("error: Load netlists first", eval(interp, "::vornexa::u2b2_core::u2b2_run_prototype"));
    ASSERT_NE(nullptr, U2B2_CFG_DB_MANAGER::get_instance());
    EXPECT_EQ(0u, U2B2_CFG_DB_MANAGER::get_instance()->get_num_layers()) << "no location of the earlier design";
    EXPECT_EQ(nullptr, U2B2_CFG_DB_MANAGER::get_instance()->get_config(3));
    bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(bundle->get_port_map_db()->begin_top_level_port_map(), bundle->get_port_map_db()->end_top_level_port_map());
    EXPECT_EQ(bundle->get_port_map_db()->begin_timing_port_map(), bundle->get_port_map_db()->end_timing_port_map());
    EXPECT_FALSE(bundle->get_chip()->get_instance(BCM_SYMBOL("la_lab_x1_y1")).symbol_exists(lut_mode));

    // Reading the first design again binds it, and a run maps it anew.
    const std::string designs = VX_SAMPLE_DESIGNS_DIR;
    ASSERT_EQ("1", eval(interp, "::vornexa::atoms::read_atom_netlist " + designs + "/simbrave01.atoms"));
    ASSERT_EQ("1", eval(interp, "::vornexa::u2b2_cdb::u2b2_read_atom_netlist"));
    ASSERT_EQ("1", eval(interp, "::vornexa::u2b2_cdb::u2b2_read_re_netlist " + designs + "/simbrave01.rcf"));
    ASSERT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_run_prototype"));
    bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    EXPECT_EQ(U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry()->get_atom_netlist(), bundle->get_atom_netlist())
        << "the bundle is bound to the netlist read last";
    EXPECT_TRUE(bundle->get_chip()->get_instance(BCM_SYMBOL("la_lab_x1_y1")).symbol_exists(lut_mode));
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_uninitialize"));
}

// The names and bytes of the files of a directory.
std::map<std::string, std::string> files_of(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        out[entry.path().filename().string()] = vxtest::read_file(entry.path().string());
    return out;
}

// A run whose chips cannot be written answers a FILE error naming the
// archive and the system's cause, and the archive of the run before stays
// as it was, with nothing beside it; once the fault is gone the next run
// writes it. The faults: a file-size limit, the archive immutable (root
// only), the project database's place taken by a file, the project
// database's folder set below a plain file.
TEST(MapdirectorSample, ChipsThatCannotBeWrittenNameTheArchive) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    u2test::WORKING_DIR dir("mapdirector_sample_faults");
    ASSERT_TRUE(dir.entered());
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    ASSERT_NO_FATAL_FAILURE(map_sample_design(interp, "load {} U2b2_cdb; load {} U2b2_core", "simbrave01"));
    const std::string archive = DBCM_DB_MANAGER::get_database_file();
    const std::string db = gen_get_project_db_directory();
    const std::map<std::string, std::string> before = files_of(db);
    ASSERT_EQ(1u, before.count(archive.substr(archive.rfind('/') + 1)));
    enum FAULT { FILE_SIZE_LIMIT, IMMUTABLE, DATABASE_PLACE_TAKEN, DATABASE_BELOW_A_FILE };
    const struct {
        FAULT fault;
        int cause;
    } cases[] = {{FILE_SIZE_LIMIT, EFBIG},
                 {IMMUTABLE, EPERM},
                 {DATABASE_PLACE_TAKEN, ENOTDIR},
                 {DATABASE_BELOW_A_FILE, ENOTDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fault) + ": " + std::strerror(c.cause));
        // The archive the run writes: another one while the database's folder lies below a file.
        std::string target = archive;
        std::optional<vxtest::FILE_SIZE_LIMIT> size_limit;
        if (c.fault == FILE_SIZE_LIMIT) {
            size_limit.emplace(4096);
            ASSERT_TRUE(size_limit->set()) << std::strerror(errno);
        } else if (c.fault == IMMUTABLE && (::geteuid() != 0 || !vxtest::set_immutable(archive, true))) {
            std::cout << "note: the immutable archive needs root and a file system that takes the flag\n";
            continue;
        } else if (c.fault == DATABASE_PLACE_TAKEN) {
            ASSERT_EQ(0, std::rename(db.c_str(), (db + ".kept").c_str()));
            vxtest::write_file(db, "not a directory");
        } else if (c.fault == DATABASE_BELOW_A_FILE) {
            vxtest::write_file("blocker", "a file");
            gen_set_project_db_directory("blocker/db");
            target = DBCM_DB_MANAGER::get_database_file();
            ASSERT_NE(archive, target);
        }
        const int rc = Tcl_EvalEx(interp, "::vornexa::u2b2_core::u2b2_run_prototype", -1, TCL_EVAL_GLOBAL);
        const std::string message = Tcl_GetStringResult(interp);
        const std::string code = Tcl_GetVar(interp, "errorCode", TCL_GLOBAL_ONLY);
        size_limit.reset();
        if (c.fault == IMMUTABLE) vxtest::set_immutable(archive, false);
        if (c.fault == DATABASE_PLACE_TAKEN) {
            EXPECT_EQ("not a directory", vxtest::read_file(db));
            std::remove(db.c_str());
            ASSERT_EQ(0, std::rename((db + ".kept").c_str(), db.c_str()));
        }
        if (c.fault == DATABASE_BELOW_A_FILE) {
            gen_set_project_db_directory(db.c_str());
            EXPECT_EQ("a file", vxtest::read_file("blocker"));
            std::remove("blocker");
        }
        EXPECT_EQ(TCL_ERROR, rc) << message;
        EXPECT_EQ("Could not write the chips to \"" + target + "\": " + std::strerror(c.cause), message);
        Tcl_Obj* expected = Tcl_NewListObj(0, nullptr);
        for (const std::string& word : {std::string("VORNEXA"), std::string("U2B2_CORE"), std::string("FILE"), target})
            Tcl_ListObjAppendElement(nullptr, expected, Tcl_NewStringObj(word.c_str(), -1));
        Tcl_IncrRefCount(expected);
        EXPECT_EQ(std::string(Tcl_GetString(expected)), code);
        Tcl_DecrRefCount(expected);
        EXPECT_EQ(before, files_of(db));
        // Without the fault the run writes the chips again.
        EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_run_prototype"));
        EXPECT_EQ(before.size(), files_of(db).size());
    }
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_uninitialize"));
}

// The family-41 sample design mapped in a run with only the UIB switched
// off: the settings of its LAB (both solvers, then every ALM and the control
// block), M20K block, memory-mode LAB and both 48-pad IO tiles (every
// sub-block the tile translator writes, the lane's and the IO PLL's
// parameters), and the block ports of the top-level port maps, against a
// golden listing.
TEST(MapdirectorSample, Family41DesignSettingsAndPortMapsGolden) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    u2test::WORKING_DIR dir("mapdirector_sample_41");
    ASSERT_TRUE(dir.entered());
    // The module switch is read when the director's registry is made (the run below).
    cfg_test_set_value("u2b2_module_disable", "uib");
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(nullptr, interp);
    ASSERT_NO_FATAL_FAILURE(
        map_sample_design(interp, "load {} U2b2_cdb; load {} U2b2_core; load {} Bcm_device", "caldrix01"));
    ASSERT_EQ("", eval(interp, "::vornexa::dbcm::dbcm_sync"));
    std::string listing;
    // The M20K's 128 memory rows (the block holds no contents) as their count of set bits.
    for (const char* instance : {"la_lab_x1_y1", "la_lab_x2_y1", "la_lab_x3_y1", "mm_m20k_x1_y1", "mm_m20k_x1_y2",
                                 "mm_m20k_x2_y1", "mm_m20k_x2_y2", "la_mlab_x1_y1", "la_mlab_x2_y1",
                                 "la_mlab_x1_y2", "io_48_ddr_tile_x1_y1",
                                 "io_48_lvds_tile_x1_y1"}) {
        const std::string settings = eval(
            interp, std::string("set s [::vornexa::dbcm::get_instance_settings -instance ") + instance + "]\n" +
                        "set rows [lsearch -all -inline -glob $s *_eram_r*]\n"
                        "set ones [regexp -all 1 [join [lmap r $rows {lindex $r 1}] {}]]\n"
                        "join [concat [lsort [lsearch -all -inline -not -glob $s *_eram_r*]] "
                        "[expr {[llength $rows] ? [list \"[llength $rows] memory rows, $ones bits set\"] : {}}]] \\n");
        ASSERT_EQ(std::string::npos, settings.find("error: ")) << settings;
        listing += std::string("== ") + instance + "\n" + settings + "\n";
    }
    // The carry chain's cluster, on layer 1 at the first LAB: its chip's LAB settings.
    const DBCM_DB_MANAGER* chips = DBCM_DB_MANAGER::get_instance();
    ASSERT_NE(nullptr, chips);
    ASSERT_EQ(2u, chips->get_num_chips());
    const DBCM_CHIP* layer1 = chips->get_chip(1);
    ASSERT_NE(nullptr, layer1);
    std::vector<std::string> chain;
    add_settings(*layer1, layer1->get_instance(BCM_SYMBOL("la_lab_x1_y1")), "/", chain);
    std::sort(chain.begin(), chain.end());
    listing += "== la_lab_x1_y1 on layer 1\n";
    for (const std::string& line : chain) listing += line + "\n";
    const std::string maps = eval(interp, "join [lsort [::vornexa::u2b2_cdb::get_all_port_mappings -top_level]] \\n");
    ASSERT_EQ(std::string::npos, maps.find("error: ")) << maps;
    listing += "== top-level port maps\n" + maps + "\n";
    const std::string golden = std::string(VX_TEST_DATA_DIR) + "/u2b2/family41_sample.settings";
    const std::string expected = vxtest::read_file(golden);
    EXPECT_EQ(expected, listing);
    if (expected != listing) vxtest::write_file(std::string(VX_TEST_TMP_DIR) + "/family41_sample.settings.actual", listing);
    // A second run over the same netlists commits into the blocks the first one left and writes
    // the same settings and port maps.
    ASSERT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_run_prototype"));
    ASSERT_EQ("", eval(interp, "::vornexa::dbcm::dbcm_sync"));
    for (const char* instance : {"la_lab_x1_y1", "la_lab_x3_y1", "mm_m20k_x2_y2", "la_mlab_x1_y2"}) {
        const std::string script = std::string("lsort [::vornexa::dbcm::get_instance_settings -instance ") + instance + "]";
        const std::string first = "== " + std::string(instance) + "\n";
        ASSERT_NE(std::string::npos, listing.find(first)) << instance;
        const std::string settings = eval(interp, "join [lsearch -all -inline -not -glob [" + script + "] *_eram_r*] \\n");
        EXPECT_NE(std::string::npos, listing.find(first + settings + "\n")) << instance << " after a second run";
    }
    EXPECT_EQ(maps, eval(interp, "join [lsort [::vornexa::u2b2_cdb::get_all_port_mappings -top_level]] \\n"))
        << "top-level port maps after a second run";
    EXPECT_EQ("1", eval(interp, "::vornexa::u2b2_core::u2b2_uninitialize"));
    cfg_test_clear_value("u2b2_module_disable");
}

}  // namespace


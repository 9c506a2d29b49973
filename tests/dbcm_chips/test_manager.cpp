// The chip database manager (layers, ownership, the project database of a
// revision and where its name comes from), project-database file names and
// the bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "basicutil.h"
#include "chips_test_support.h"
#include "dbcm_bundle.h"
#include "dbcm_db.h"
#include "dbm_pdb_helper_sys.h"
#include "dstr_translator.h"
#include "hiername.h"
#include "projectctl.h"

namespace {

using chipstest::internal_error_of;
// Database part of the archive name: with revision rev_a the file is rev_a.bcm_chip_mgr.ddb. The
// tests use it to find, damage and restore what the manager has written, so it must stay equal to
// the name the manager itself uses.
const char* const DB = "bcm_chip_mgr";

// A project database folder of the test's own and a current project whose
// active revision is `revision`.
class ManagerTest : public ::testing::Test {
protected:
    // The project database folder is a process-wide setting, so it is pointed into the scratch
    // directory before any manager exists. The db folder is not created here; a later test checks
    // that it is still absent when nothing has been written.
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        gen_set_project_db_directory((scratch.path() + "/db").c_str());
        device = chipstest::make_model();
    }
    // The manager, the current project, the name manager and the database folder are process-wide
    // and would leak into the next test. The manager is destroyed here, before the fixture's
    // members, so its chips are gone before `device` is. If a test has destroyed it already, the
    // call does nothing.
    void TearDown() override {
        DBCM_DB_MANAGER::destroy_instance();
        PJC_PROJECT::set_current_project(nullptr);
        hdb_set_current_name_mgr(nullptr);
        gen_set_project_db_directory(nullptr);
    }
    // Null makes a project without an active revision, while "" makes a revision whose name is
    // empty; the two lead to different results in the tests below.
    static void use_revision(const char* revision) {
        PJC_PROJECT_HANDLE project(new PJC_PROJECT("proj"));
        if (revision) project->set_active_revision(PJC_REVISION_HANDLE(new PJC_REVISION(revision)));
        PJC_PROJECT::set_current_project(project);
    }
    devtest::SCRATCH_DIR scratch{"chips_mgr"};
    std::unique_ptr<DBCM_DEVICE> device;
};

TEST_F(ManagerTest, ANewManagerHoldsOneEmptyLayer) {
    DBCM_DB_MANAGER* m = DBCM_DB_MANAGER::create_instance("rev");
    EXPECT_EQ(DBCM_DB_MANAGER::get_instance(), m);
    // The count is of layer slots, not of chips: layer 0 exists from the start and holds null.
    EXPECT_EQ(m->get_num_chips(), 1u);
    EXPECT_EQ(m->read_chip(), nullptr);
    EXPECT_EQ(m->get_revision(), "rev");
    EXPECT_EQ(internal_error_of([] { DBCM_DB_MANAGER::create_instance("other"); }),
              "Cannot create more than one DBCM database managers");
    EXPECT_EQ(internal_error_of([] { DBCM_DB_MANAGER::create_instance(); }),
              "Cannot create more than one DBCM database managers");
    // Reading requires that no manager exists and writing requires that one does, hence the
    // opposite conditions here and at the end of the test.
    EXPECT_EQ(internal_error_of([] { DBCM_DB_MANAGER::read_bcm_db_manager(); }), "s_instance == NULL");
    DBCM_DB_MANAGER::destroy_instance();
    DBCM_DB_MANAGER::destroy_instance();
    EXPECT_EQ(DBCM_DB_MANAGER::get_instance(), nullptr);
    EXPECT_EQ(internal_error_of([] { DBCM_DB_MANAGER::write_bcm_db_manager(); }), "s_instance != NULL");
}

TEST_F(ManagerTest, LayersGrowAndAreDeletedFromALayerUp) {
    DBCM_DB_MANAGER* m = DBCM_DB_MANAGER::create_instance("rev");
    DBCM_CHIP* dense = m->create_chip(device.get());
    EXPECT_EQ(dense->get_number_of_instances(), 4u);
    EXPECT_EQ(internal_error_of([&] { m->create_chip(device.get()); }), "Chip already exists");
    // Creating on layer 3 grows the list from 1 slot to 4, and layers 1 and 2 appear as null.
    // get_chip returns null for such a gap but raises an error for a layer past the end, here 4.
    DBCM_CHIP* sparse = m->create_sparse_chip(device.get(), 3);
    ASSERT_EQ(m->get_num_chips(), 4u);
    EXPECT_EQ(m->get_chip(0), dense);
    EXPECT_EQ(m->get_chip(1), nullptr);
    EXPECT_EQ(m->get_chip(2), nullptr);
    EXPECT_EQ(m->get_chip(3), sparse);
    EXPECT_NE(dynamic_cast<DBCM_SPARSE_CHIP*>(sparse), nullptr);
    EXPECT_EQ(internal_error_of([&] { m->create_sparse_chip(device.get(), 3); }), "Chip already exists on layer 3");
    EXPECT_EQ(internal_error_of([&] { m->get_chip(4); }), "m_chips.size() > layer_id");
    // This overload takes the device from an existing chip and fills the gap at layer 2. A source
    // chip without a device is refused, although layer 1 is free.
    EXPECT_EQ(m->create_chip(dense, 2)->get_device(), device.get());
    DBCM_SPARSE_CHIP deviceless(nullptr);
    EXPECT_EQ(internal_error_of([&] { m->create_chip(&deviceless, 1); }), "device != NULL");

    m->delete_chips_for_layer_and_above(5);
    EXPECT_EQ(m->get_num_chips(), 4u) << "a layer beyond the end changes nothing";
    // Layers 1 to 3 go and the list shrinks to layer 0, whose chip stays. read_or_create_chip then
    // returns that chip and makes no second one.
    m->delete_chips_for_layer_and_above(1);
    ASSERT_EQ(m->get_num_chips(), 1u);
    EXPECT_EQ(m->read_chip(), dense);
    EXPECT_EQ(m->read_or_create_chip(device.get()), dense);
    // Deleting from layer 0 removes the chip but leaves its slot, so the manager is back to one
    // empty layer, like a new one.
    m->delete_chips_for_layer_and_above(0);
    ASSERT_EQ(m->get_num_chips(), 1u);
    EXPECT_EQ(m->read_chip(), nullptr);
    EXPECT_NE(m->read_or_create_chip(device.get()), nullptr);
    m->delete_chip();
    EXPECT_EQ(m->get_num_chips(), 1u);
    EXPECT_EQ(internal_error_of([&] { m->get_chip(1); }), "m_chips.size() > layer_id");
}

TEST_F(ManagerTest, ALayerZeroChipOfAPartOwnsTheDeviceItRead) {
    DBCM_DB_MANAGER* m = DBCM_DB_MANAGER::create_instance("rev");
    EXPECT_EQ(internal_error_of([&] { m->create_chip(DEV_PART_INVALID); }), "The part enum was invalid");
    const DEV_PART_ENUM part = dev_make_part(1);
    MSG_CAPTURE quiet;
    // A database folder of the test's own, first without the part's device archive.
    DBCM_DEVICE::get_pdb_filename(part);
    gen_set_device_db_fullpath((scratch.path() + "/devicedb").c_str());
    // A failed read must leave layer 0 empty, or the later read_or_create_chip would return what
    // is there and not read the archive.
    EXPECT_EQ(internal_error_of([&] { m->create_chip(part); }),
              std::string("Could not read BCM device file for ") + dstr_get_debug_string(part));
    EXPECT_EQ(m->read_chip(), nullptr);
    // The path is asked for after the folder change, so it points into the scratch directory.
    const std::string file = DBCM_DEVICE::get_pdb_filename(part);
    devtest::put_file(std::filesystem::path(file).parent_path().string(), "keep");
    ASSERT_TRUE(DBCM_DEVICE::write_to_pdb(device.get(), file.c_str()));
    DBCM_CHIP* chip = m->read_or_create_chip(part);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->get_number_of_instances(), 4u);
    // The layer 1 chip takes its device from the layer 0 chip, which read it from the archive. The
    // deletion below removes both in one call, so the device must last until neither chip needs
    // it. `chip` and `upper` dangle after that call.
    DBCM_CHIP* upper = m->create_chip(chip, 1);
    m->delete_chips_for_layer_and_above(0);
    EXPECT_EQ(m->read_chip(), nullptr);
    (void)upper;
    // TearDown resets only the project database folder, so the device folder is put back here.
    gen_set_device_db_fullpath(nullptr);
}

TEST_F(ManagerTest, LayersZeroAndThreeGoThroughTheProjectDatabase) {
    use_revision("rev_a");
    // No name is passed, so the revision comes from the current project.
    DBCM_DB_MANAGER* m = DBCM_DB_MANAGER::create_instance();
    EXPECT_EQ(m->get_revision(), "rev_a");
    DBCM_CHIP* dense = m->create_chip(device.get());
    dense->get_instance(device->get_path("t0/s")).set_symbol(BCM_SYMBOL("mode"), BCM_SYMBOL("ON"));
    // A stored false is a setting of its own. Reading it back later without an error shows that it
    // was archived, since a missing bit raises one.
    dense->get_rpi(device->get_path("t0")).set_rpi_bit(chipstest::port(*device, "t0", "clk"), false);
    DBCM_CHIP* sparse = m->create_sparse_chip(device.get(), 3);
    sparse->get_instance(BCM_SYMBOL("l0")).set_symbol(BCM_SYMBOL("m"), BCM_SYMBOL("Y"));
    DBCM_DB_MANAGER::write_bcm_db_manager();
    const std::string file = gen_generate_pdb_filename("rev_a", DB);
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // Kept beside the other archives the tests write: a seed of the fuzzers.
    vxtest::write_file(chipstest::out_path("manager.ddb"), vxtest::read_file(file));
    // With the manager gone, get_or_create_instance has to read the archive and cannot hand back
    // the object in memory.
    DBCM_DB_MANAGER::destroy_instance();

    m = DBCM_DB_MANAGER::get_or_create_instance();
    // The empty layers 1 and 2 are restored as well, so the sparse chip keeps its layer number 3.
    ASSERT_EQ(m->get_num_chips(), 4u);
    EXPECT_EQ(m->get_revision(), "rev_a");
    EXPECT_NE(dynamic_cast<DBCM_DENSE_CHIP*>(m->get_chip(0)), nullptr);
    EXPECT_EQ(m->get_chip(1), nullptr);
    EXPECT_EQ(m->get_chip(2), nullptr);
    ASSERT_NE(dynamic_cast<DBCM_SPARSE_CHIP*>(m->get_chip(3)), nullptr);
    const DBCM_CHIP& c0 = *m->get_chip(0);
    const DBCM_CHIP& c3 = *m->get_chip(3);
    EXPECT_EQ(c0.get_device(), c3.get_device()) << "one device for both layers";
    // The path and the port id are looked up in the device that was read back, not in the
    // fixture's `device`, which is a separate object.
    EXPECT_EQ(c0.get_instance(c0.get_path("t0/s")).get_symbol(BCM_SYMBOL("mode")), BCM_SYMBOL("ON"));
    EXPECT_FALSE(c0.get_rpi(c0.get_path("t0")).get_rpi_bit(chipstest::port(*c0.get_device(), "t0", "clk")));
    // The sparse layer holds just the record for l0 that was touched before the write, whereas a
    // dense chip of this model has 4 from the start.
    EXPECT_EQ(c3.get_number_of_instances(), 1u);
    EXPECT_EQ(c3.get_instance(BCM_SYMBOL("l0")).get_symbol(BCM_SYMBOL("m")), BCM_SYMBOL("Y"));
    // Dropping the layers frees the device read with them after its last chip.
    m->delete_chips_for_layer_and_above(1);
    m->delete_chip();
    EXPECT_EQ(m->read_chip(), nullptr);
}

TEST_F(ManagerTest, GetOrCreateWithMissingDamagedAndGoodArchives) {
    use_revision("rev_b");
    DBCM_DB_MANAGER* m = DBCM_DB_MANAGER::get_or_create_instance();
    EXPECT_EQ(m->get_num_chips(), 1u) << "missing: a fresh manager";
    EXPECT_EQ(m->read_chip(), nullptr);
    m->create_chip(device.get());
    DBCM_DB_MANAGER::write_bcm_db_manager();
    DBCM_DB_MANAGER::destroy_instance();

    const std::string file = gen_generate_pdb_filename("rev_b", DB);
    const std::string good = vxtest::read_file(file);
    // Two kinds of damage: a file that is no archive at all, and a good one cut 7 bytes short,
    // whose beginning is still intact. The manager is destroyed at the end of each pass because
    // get_or_create_instance would otherwise return the existing one without reading.
    for (const std::string& bad : {std::string("garbage"), good.substr(0, good.size() - 7)}) {
        vxtest::write_file(file, bad);
        MSG_CAPTURE capture;
        m = DBCM_DB_MANAGER::get_or_create_instance();
        EXPECT_EQ(m->get_num_chips(), 1u);
        EXPECT_EQ(m->read_chip(), nullptr) << "damaged: a fresh manager";
        EXPECT_FALSE(capture.posted().empty()) << "the archive's error is posted";
        DBCM_DB_MANAGER::destroy_instance();
    }
    // Putting the original bytes back shows that the failed reads left nothing behind that blocks
    // a good one.
    vxtest::write_file(file, good);
    m = DBCM_DB_MANAGER::get_or_create_instance();
    ASSERT_NE(m->read_chip(), nullptr);
    EXPECT_EQ(m->read_chip()->get_number_of_instances(), 4u);
}

TEST_F(ManagerTest, TheRevisionNameComesFromTheNameManagerElseTheProject) {
    use_revision("from_pjc");
    HDB_NAME_MGR names;
    hdb_set_current_name_mgr(&names);
    // A current name manager takes precedence. If it has no compiler instance the call fails,
    // although the project could supply from_pjc.
    EXPECT_EQ(internal_error_of([] { DBCM_DB_MANAGER::get_or_create_instance(); }),
              "Compiler instance is not available")
        << "the project is not asked";
    HDB_SECTION compiler("from_hdb");
    names.set_compiler_instance(&compiler);
    EXPECT_EQ(DBCM_DB_MANAGER::get_or_create_instance()->get_revision(), "from_hdb");
    DBCM_DB_MANAGER::destroy_instance();
    hdb_set_current_name_mgr(nullptr);
    EXPECT_EQ(DBCM_DB_MANAGER::get_or_create_instance()->get_revision(), "from_pjc");
    DBCM_DB_MANAGER::destroy_instance();
    // A project without an active revision and no project at all are told apart by their messages.
    use_revision(nullptr);
    EXPECT_EQ(internal_error_of([] { DBCM_DB_MANAGER::create_instance(); }), "Revision is not loaded");
    PJC_PROJECT::set_current_project(nullptr);
    EXPECT_EQ(internal_error_of([] { DBCM_DB_MANAGER::get_or_create_instance(); }),
              "Could not get revision name from HDB or PJC");
    // Several managers were created above, but looking for an archive must not create the folder.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/db")) << "no archive was opened";
    // An explicit name needs neither source; no project and no name manager are current at this
    // point.
    EXPECT_EQ(DBCM_DB_MANAGER::create_instance("given")->get_revision(), "given");
}

TEST_F(ManagerTest, RevisionNamesStayInsideTheDatabaseFolder) {
    // The slash becomes an underscore, so "../x" is stored as .._x and "a/b" as a_b, both directly
    // inside the folder. The empty revision yields no file name, so its write fails.
    for (const char* revision : {"../x", "a/b", ""}) {
        use_revision(revision);
        DBCM_DB_MANAGER* m = DBCM_DB_MANAGER::create_instance();
        m->create_chip(device.get());
        MSG_CAPTURE capture;
        DBCM_DB_MANAGER::write_bcm_db_manager();
        DBCM_DB_MANAGER::destroy_instance();
        const bool empty = !*revision;
        EXPECT_EQ(capture.has_debug("An error occurred while writing the database."), empty) << revision;
        m = DBCM_DB_MANAGER::get_or_create_instance();
        // Reading applies the same replacement as writing and therefore finds the chip again for
        // the first two names. For the empty one it comes back with an empty manager.
        EXPECT_EQ(m->read_chip() != nullptr, !empty) << revision;
        DBCM_DB_MANAGER::destroy_instance();
    }
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(scratch.path() + "/db"))
        files.push_back(e.path().filename().string());
    // Directory iteration has no specified order. After sorting, the name that starts with a dot
    // comes before the one that starts with a.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".._x.bcm_chip_mgr.ddb", "a_b.bcm_chip_mgr.ddb"}));
    // One entry in the scratch directory means that only db is there, so "../x" did not climb out
    // of it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << "nothing beside the folder";
}

TEST_F(ManagerTest, TheHelperWritesBothCompressionsAndRefusesOthers) {
    DBCM_DB_MANAGER* m = DBCM_DB_MANAGER::create_instance("zip");
    m->create_sparse_chip(device.get(), 2);
    // The last argument selects the compression: 1 is written and read back here, 0 is used
    // further down, and 2 raises an internal error.
    ASSERT_TRUE(dbm_pdb_write_object(m, "zip", DB, 9, 1));
    // The object read back belongs to the caller and is separate from the singleton, so two
    // managers exist side by side. adopt_read_objects runs before the layers are used and returns
    // an error text, empty on success. The sparse chip on layer 2 accounts for the 3 layers.
    std::unique_ptr<DBCM_DB_MANAGER> back(dbm_pdb_read_object<DBCM_DB_MANAGER>("zip", DB));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->adopt_read_objects(), "");
    EXPECT_EQ(back->get_num_chips(), 3u);
    EXPECT_EQ(internal_error_of([&] { dbm_pdb_write_object(m, "zip", DB, 9, 2); }), "Unsupported compression type.");
    EXPECT_EQ(dbm_pdb_read_object<DBCM_DB_MANAGER>("nothing", DB), nullptr);
    // A folder that cannot be made: the write fails with its debug line.
    gen_set_project_db_directory((scratch.path() + "/db/zip.bcm_chip_mgr.ddb/sub").c_str());
    MSG_CAPTURE capture;
    EXPECT_FALSE(dbm_pdb_write_object(m, "zip", DB, 9, 0));
    EXPECT_TRUE(capture.has_debug("An error occurred while writing the database."));
}

// ---- file names ------------------------------------------------------------

struct NAME_CASE {
    const char* revision;
    const char* database;
    // Optional extra part of the name, placed before the extension; null leaves it out.
    const char* third;
    const char* file;  // "" for none
};
std::ostream& operator<<(std::ostream& o, const NAME_CASE& c) { return o << '"' << c.revision << '"'; }

class PdbFileName : public ::testing::TestWithParam<NAME_CASE> {};

TEST_P(PdbFileName, KeepsSafeCharactersOnly) {
    // The folder already ends in a slash, and the expected names show that no second one is added.
    // Setting null at the end returns to the default folder, db.
    gen_set_project_db_directory("pdir/");
    const NAME_CASE& c = GetParam();
    EXPECT_EQ(gen_generate_pdb_filename(c.revision, c.database, c.third), c.file);
    gen_set_project_db_directory(nullptr);
    EXPECT_EQ(gen_get_project_db_directory(), "db");
}

// In the fourth case the slash, the space and the backslash each turn into an underscore, giving
// _abs_path_y, while letters, digits, dots, dashes and underscores pass unchanged. An empty
// revision or database gives an empty result and not a partial name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdbFileName,
    ::testing::Values(NAME_CASE{"rev", "bcm_chip_mgr", nullptr, "pdir/rev.bcm_chip_mgr.ddb"},
                      NAME_CASE{"Rev-1.2_x", "db", "part", "pdir/Rev-1.2_x.db.part.ddb"},
                      NAME_CASE{"../x", "bcm_chip_mgr", nullptr, "pdir/.._x.bcm_chip_mgr.ddb"},
                      NAME_CASE{"/abs path\\y", "d/b", "t/u", "pdir/_abs_path_y.d_b.t_u.ddb"},
                      NAME_CASE{"", "bcm_chip_mgr", nullptr, ""}, NAME_CASE{"rev", "", nullptr, ""}),
    vxtest::CASE_INDEX_NAME());

// ---- the bundle ------------------------------------------------------------

TEST(Bundle, HoldsFourPointersAndOwnsNoneOfThem) {
    std::unique_ptr<DBCM_DEVICE> device = chipstest::make_model();
    DBCM_SPARSE_CHIP chip(device.get());
    // These three addresses are made up. They are only stored and compared, so a bundle that
    // followed or deleted them would break this test.
    auto* netlist = reinterpret_cast<CDB_ATOM_NETLIST*>(0x10);
    auto* ports = reinterpret_cast<U2B2_PORT_MAP_DB*>(0x20);
    auto* walker = reinterpret_cast<U2B2_BLC_WALKER*>(0x30);
    DBCM_BUNDLE bundle(&chip, netlist, ports, walker);
    // The bundle has no device of its own and asks its chip, which is why the chipless bundle at
    // the end of the test raises an error.
    EXPECT_EQ(bundle.get_device(), device.get());
    bundle.set_blc_walker(reinterpret_cast<U2B2_BLC_WALKER*>(0x40));
    EXPECT_EQ(bundle.get_chip(), &chip);
    EXPECT_EQ(bundle.get_atom_netlist(), netlist);
    EXPECT_EQ(bundle.get_port_map_db(), ports);
    EXPECT_EQ(bundle.get_blc_walker(), reinterpret_cast<U2B2_BLC_WALKER*>(0x40));
    EXPECT_EQ(internal_error_of([] { DBCM_BUNDLE().get_device(); }), "m_chip != NULL");
}

TEST(Bundle, TheSingletonOwnsTheBundleOnly) {
    EXPECT_EQ(DBCM_BUNDLE_SINGLETON::get_bundle(), nullptr);
    // A singleton may hold a null bundle. get_bundle returns null both then and when no singleton
    // exists, so only get_instance tells the two states apart.
    DBCM_BUNDLE_SINGLETON::create_instance(nullptr);
    EXPECT_NE(DBCM_BUNDLE_SINGLETON::get_instance(), nullptr);
    EXPECT_EQ(DBCM_BUNDLE_SINGLETON::get_bundle(), nullptr);
    // This bundle lives on the stack, so a refused creation must not take ownership of it.
    DBCM_BUNDLE refused;
    EXPECT_EQ(internal_error_of([&] { DBCM_BUNDLE_SINGLETON::create_instance(&refused); }),
              "Cannot create second DBCM_BUNDLE_SINGLETON");
    DBCM_BUNDLE_SINGLETON::destroy_instance();

    std::unique_ptr<DBCM_DEVICE> device = chipstest::make_model();
    std::unique_ptr<DBCM_CHIP> chip(new DBCM_DENSE_CHIP(device.get()));
    chip->initialize();
    // The new bundle passes to the singleton and goes with it on destroy, while the chip stays
    // with its unique_ptr.
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip.get()));
    EXPECT_EQ(DBCM_BUNDLE_SINGLETON::get_bundle()->get_chip(), chip.get());
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    EXPECT_EQ(DBCM_BUNDLE_SINGLETON::get_instance(), nullptr);
    // Unlike the manager's destroy_instance, which may be called twice, this one raises an error
    // when nothing is there to destroy.
    EXPECT_EQ(internal_error_of([] { DBCM_BUNDLE_SINGLETON::destroy_instance(); }),
              "Cannot destroy non-existent DBCM_BUNDLE_SINGLETON");
    EXPECT_EQ(chip->get_number_of_instances(), 4u) << "the chip outlives the bundle";
}

}  // namespace

// The manager's archive in the revision's project database: round trip,
// where the revision name comes from, layout hashes and registrations, and
// damaged archives.
#include <gtest/gtest.h>

#include <filesystem>

#include "basicutil.h"
#include "hiername.h"
#include "mapstore_test_support.h"
#include "projectctl.h"

namespace {

using mstest::internal_error_of;

// The database directory, the project, the name manager and the manager singleton are
// process-wide, so the fixture sets up a fresh directory with revision "rev" and TearDown undoes
// all of it. The scratch directory is a member and therefore outlives TearDown.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running. With an empty scratch path the
        // database folder would become "/db" at the root of the file system.
        ASSERT_FALSE(scratch.path().empty());
        gen_set_project_db_directory((scratch.path() + "/db").c_str());
        use_revision("rev");
    }
    void TearDown() override {
        // This also runs after tests that have already destroyed the manager or never had one, so
        // destroying a missing instance has to be harmless.
        U2B2_CFG_DB_MANAGER::destroy_instance();
        PJC_PROJECT::set_current_project(nullptr);
        hdb_set_current_name_mgr(nullptr);
        gen_set_project_db_directory(nullptr);
    }
    // A null revision still installs a project, just one without an active revision. That is a
    // different state from having no project at all, and the two give different errors when the
    // archive is written.
    static void use_revision(const char* revision) {
        PJC_PROJECT_HANDLE project(new PJC_PROJECT("proj"));
        if (revision) project->set_active_revision(PJC_REVISION_HANDLE(new PJC_REVISION(revision)));
        PJC_PROJECT::set_current_project(project);
    }
    // Writes a manager with `n` atoms on layers 0..3 and forgets it.
    static std::string write_sample(unsigned n) {
        // No manager may exist at this point, because creating a second one is an internal error.
        // It is destroyed again after the write, since reading also refuses to run beside a live
        // manager. With n = 40 the last atom is id 39 * 7 = 273 at (39, -39, 4) on layer 39 % 4 =
        // 3, so ids have gaps and coordinates include negative values.
        U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::create_instance();
        for (unsigned a = 0; a < n; ++a) m->set_location(a * 7, GEN_COORD(a, -static_cast<int>(a), a % 5, a % 4));
        U2B2_CFG_DB_MANAGER::write_to_pdb();
        U2B2_CFG_DB_MANAGER::destroy_instance();
        // Names the archive by the fixture's revision "rev", so this helper fits only while that
        // revision is the active one.
        return gen_generate_pdb_filename("rev", "u2b2_db_cfg_db");
    }
    devtest::SCRATCH_DIR scratch{"mapstore"};
};

TEST_F(ArchiveTest, ReadingRestoresLocationsAndNothingElse) {
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::create_instance();
    auto* r = new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    // Gives the manager a layer database and a record holding the atoms, so that the checks after
    // reading can show that neither comes back.
    m->get_or_create(1)->add_config(BCM_SYMBOL("p"), r);
    for (unsigned a = 0; a < 300; ++a) {
        m->set_location(a, GEN_COORD(a, a + 1, -static_cast<int>(a), a % 3));
        r->add_atom(a);
    }
    U2B2_CFG_DB_MANAGER::write_to_pdb();
    EXPECT_TRUE(std::filesystem::exists(gen_generate_pdb_filename("rev", "u2b2_db_cfg_db")));
    // Reading does not replace a live manager; it has to be destroyed first, as the next line
    // does.
    EXPECT_EQ(internal_error_of([] { U2B2_CFG_DB_MANAGER::read_from_pdb(); }), "s_instance == NULL");
    U2B2_CFG_DB_MANAGER::destroy_instance();
    U2B2_CFG_DB_MANAGER::read_from_pdb();
    m = U2B2_CFG_DB_MANAGER::get_instance();
    ASSERT_NE(m, nullptr);
    for (unsigned a = 0; a < 300; ++a) {
        EXPECT_EQ(m->get_location(a, false), GEN_COORD(a, a + 1, -static_cast<int>(a), a % 3));
        EXPECT_EQ(m->get_config(a), nullptr);
    }
    // The locations are back, but the sets of atoms by layer are not rebuilt from them: atoms
    // stored on layers 0 to 2 would otherwise make this 3. Code that needs get_atoms_on_layer
    // after a read cannot rely on the archive for it.
    EXPECT_EQ(m->get_num_layers(), 0u);
    EXPECT_EQ(m->get_num_layer_slots(), 0u);
}

TEST_F(ArchiveTest, TheRevisionNameComesFromTheNameManagerFirst) {
    U2B2_CFG_DB_MANAGER::create_instance()->set_location(1, GEN_COORD(1, 2, 3, 0));
    HDB_NAME_MGR names;
    hdb_set_current_name_mgr(&names);
    // A name manager without a compiler instance is an error of its own. The write does not fall
    // back to the project, although that still has the revision "rev".
    EXPECT_EQ(internal_error_of([] { U2B2_CFG_DB_MANAGER::write_to_pdb(); }), "Compiler instance is not available");
    HDB_SECTION compiler("from_hdb");
    names.set_compiler_instance(&compiler);
    U2B2_CFG_DB_MANAGER::write_to_pdb();
    EXPECT_TRUE(std::filesystem::exists(gen_generate_pdb_filename("from_hdb", "u2b2_db_cfg_db")));
    // With the name manager gone the project is asked, first without a revision and then with no
    // project at all. Clearing the pointer here also matters because the name manager is a local
    // object and is destroyed before TearDown runs.
    hdb_set_current_name_mgr(nullptr);
    use_revision(nullptr);
    EXPECT_EQ(internal_error_of([] { U2B2_CFG_DB_MANAGER::write_to_pdb(); }), "Revision is not loaded");
    PJC_PROJECT::set_current_project(nullptr);
    EXPECT_EQ(internal_error_of([] { U2B2_CFG_DB_MANAGER::write_to_pdb(); }),
              "Could not get revision name from HDB or PJC");
    U2B2_CFG_DB_MANAGER::destroy_instance();
    // The project is still missing here, yet the error is about the instance, so the manager is
    // checked before the revision name is looked up.
    EXPECT_EQ(internal_error_of([] { U2B2_CFG_DB_MANAGER::write_to_pdb(); }), "s_instance != NULL");
}

TEST_F(ArchiveTest, AFailedWriteLeavesTheDebugLineAndNoArchive) {
    U2B2_CFG_DB_MANAGER::create_instance()->set_location(1, GEN_COORD(1, 2, 3, 0));
    // A file where the folder should be: nothing can be written below it.
    vxtest::write_file(scratch.path() + "/blocker", "x");
    gen_set_project_db_directory((scratch.path() + "/blocker/db").c_str());
    // The capture has to exist before the write, because the failure is reported as a debug
    // message and the call returns normally instead of raising an error.
    MSG_CAPTURE capture;
    U2B2_CFG_DB_MANAGER::write_to_pdb();
    EXPECT_TRUE(capture.has_debug("An error occurred while writing the database."));
    EXPECT_FALSE(std::filesystem::exists(gen_generate_pdb_filename("rev", "u2b2_db_cfg_db")));
}

TEST_F(ArchiveTest, AMissingArchiveLeavesNoManager) {
    U2B2_CFG_DB_MANAGER::read_from_pdb();
    EXPECT_EQ(U2B2_CFG_DB_MANAGER::get_instance(), nullptr);
}

// Every truncation and every flipped byte: a manager or none, never a crash,
// a leak or a huge allocation (the sanitizer build checks the last two).
TEST_F(ArchiveTest, DamagedArchivesGiveNoManager) {
    const std::string path = write_sample(40);
    const std::string good = vxtest::read_file(path);
    // Makes sure the archive really holds the sample, more than 800 bytes, before it is cut. It
    // also keeps the four lengths below distinct and size() - 1 from wrapping around.
    ASSERT_GT(good.size(), 40u * 20);
    MSG_CAPTURE capture;
    for (std::size_t keep : {std::size_t(0), std::size_t(8), good.size() / 2, good.size() - 1}) {
        vxtest::write_file(path, good.substr(0, keep));
        U2B2_CFG_DB_MANAGER::read_from_pdb();
        EXPECT_EQ(U2B2_CFG_DB_MANAGER::get_instance(), nullptr) << "kept " << keep;
        // Clears the way for the next read even if the expectation above failed, so that one bad
        // length does not turn into errors for the following ones.
        U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    EXPECT_FALSE(capture.posted().empty()) << "a damaged archive says why";
    // Nothing is expected of the result here, since a changed byte may still give a readable
    // archive; the point is that each read returns. Destroying the instance after each read is
    // required, as a manager left over would make the next read an internal error.
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all bits of one byte: 0x41 becomes
        // 0x40, 0xC1 and 0xBE. Each variant starts from the undamaged copy, so damage does not add
        // up.
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ mask);
            vxtest::write_file(path, bad);
            U2B2_CFG_DB_MANAGER::read_from_pdb();
            U2B2_CFG_DB_MANAGER::destroy_instance();
        }
    }
}

// This test does not use the fixture, so it has no project or database folder and has to destroy
// the manager it makes by itself.
TEST(Registration, LayoutHashesFollowTheRuleAndOneClassMayBeRegisteredTwice) {
    EXPECT_EQ(VGL::NULL_DATA::pdb_compute_body_hash(), 2166136261u);
    EXPECT_EQ(VGL::NULL_COORD::pdb_compute_body_hash(), 2166136261u);
    // The expected hash is computed by applying the step for the base type to a fixed start value,
    // so a change in the hash of the base carries over into this class. The manager's hash is
    // checked in the same way through its location map.
    EXPECT_EQ(GEN_COORD::pdb_compute_body_hash(), pdb_hash_type_step<VGL::BASIC_COORD>(3699401556u));
    EXPECT_EQ(U2B2_CFG_DB_MANAGER::pdb_compute_body_hash(),
              pdb_hash_type_step<U2B2_CFG_DB_MANAGER::LOCATION_MAP>(1668530436u));
    PDB_CLASS_INFO* info = PDB_CLASS_INFO::find(typeid(U2B2_CFG_DB_MANAGER).name());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->segment_kind(), PDB_KIND_CDB);
    EXPECT_EQ(PDB_CLASS_INFO::find(typeid(GEN_COORD).name())->segment_kind(), PDB_KIND_CDB);
    EXPECT_EQ(PDB_CLASS_INFO::find(typeid(VGL::NULL_DATA).name())->segment_kind(), PDB_KIND_ANY);
    // This test loads blockintent as well, which registered the first three
    // too; a registration with another layout is refused.
    EXPECT_THROW(PDB_CLASS_INFO::register_class(typeid(GEN_COORD), typeid(GEN_COORD), sizeof(GEN_COORD), 12345u,
                                                PDB_CDB_SEG_BASE::s_segment_info, nullptr, nullptr, nullptr, nullptr),
                 PDB_DATABASE_EXCEPTION);
    const std::vector<std::string> tags = mem_registered_module_tags();
    EXPECT_NE(std::find(tags.begin(), tags.end(), "U2B2_CFG"), tags.end());
    // The call needs an object, so the lambda creates a manager if there is none. That is why the
    // test ends by destroying the instance.
    EXPECT_EQ(internal_error_of([] { U2B2_CFG_DB_MANAGER::get_or_create_instance()->is_auto_match_pdb_xfr(nullptr, nullptr); }),
              "Auto-generation of U2B2_CFG_DB_MANAGER::is_auto_match_pdb_xfr is not enabled");
    U2B2_CFG_DB_MANAGER::destroy_instance();
}

}  // namespace

// The assignment manager: its cache of revision storages, the process-wide
// manager and the factory, the catalogue's seam through it, and message
// suppression by the open project's MESSAGE_DISABLE assignments.
#include <gtest/gtest.h>

#include <string>

#include "acf_manager.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage_real.h"
#include "acf_message_suppression.h"
#include "acf_mgr_input_parameters.h"
#include "acf_string_pool.h"
#include "acf_test_support.h"
#include "diagpost.h"
#include "diagpost_messages.h"
#include "vx_test_support.h"

namespace {

struct TEST_MANAGER : ACF_MANAGER {
    using ACF_MANAGER::create_manager_storage_search_key;
    using ACF_MANAGER::delete_storage_in_map;
    using ACF_MANAGER::find_revision_in_map;
    using ACF_MANAGER::free_cached_storage;
    using ACF_MANAGER::insert_storage_in_map;
    using ACF_MANAGER::set_storage_from_cache;
    using ACF_MANAGER::storage_key;
    using ACF_REVISION_MANAGER::get_storage;
    // Puts a storage into any manager (the process-wide one among them):
    // until projects open through the manager, tests place one directly.
    static void set_storage_of(ACF_MANAGER* m, ACF_MANAGER_STORAGE* s) {
        auto f = &TEST_MANAGER::set_current_storage_to;
        (m->*f)(s);
    }
    std::size_t cached() const { return m_acf_manager_storage_map.size(); }
};

TEST(AcfManagerCache, Keys) {
    const std::string dir = vxtest::make_temp_dir("acf_keys");
    ASSERT_FALSE(dir.empty());
    struct CASE {
        std::string a, b;
        bool same;
    };
    const CASE cases[] = {
        {TEST_MANAGER::storage_key(dir, "top", "rev_a"), TEST_MANAGER::storage_key(dir + "/", "top", "rev_a"), true},
        {TEST_MANAGER::storage_key(dir, "top", "rev_a"), TEST_MANAGER::storage_key(dir + "/./", "top", "rev_a"), true},
        {TEST_MANAGER::storage_key(dir, "top", "rev_a"), TEST_MANAGER::storage_key(dir, "top", "REV_A"), false},
        {TEST_MANAGER::storage_key(dir, "top", "rev_a"), TEST_MANAGER::storage_key(dir, "top", "rev_b"), false},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.same, c.a == c.b) << c.a << " / " << c.b;
    const std::string k = TEST_MANAGER::storage_key(dir, "top", "rev_a");
    EXPECT_EQ("::top::rev_a", k.substr(k.size() - 12));

    TEST_MANAGER m;
    std::string out = "untouched";
    m.create_manager_storage_search_key("", &out);
    EXPECT_EQ("untouched", out);
    EXPECT_EQ(nullptr, m.find_revision_in_map(""));
}

TEST(AcfManagerCache, InsertFindDeleteAndDanglingRetains) {
    const std::string dir = vxtest::make_temp_dir("acf_cache");
    ASSERT_FALSE(dir.empty());
    TEST_MANAGER m;
    auto* a = new ACF_MANAGER_STORAGE_REAL((dir + "/top.vpf").c_str(), "rev_a", nullptr, true);
    const std::string key = TEST_MANAGER::storage_key(dir, "top", "rev_a");
    m.insert_storage_in_map(key, a);
    m.insert_storage_in_map(key, a);  // the same storage: unchanged
    EXPECT_EQ(1u, m.cached());
    // Keys are built from the current storage's project.
    EXPECT_EQ(nullptr, m.find_revision_in_map("rev_a"));
    TEST_MANAGER::set_storage_of(&m, a);
    m.set_storage_from_cache(m.find_revision_in_map("rev_a"));
    EXPECT_EQ(a, m.get_storage());
    EXPECT_TRUE(m.is_project_open());
    EXPECT_NE(nullptr, m.find_revision_in_map("rev_a"));  // key from the current storage
    EXPECT_EQ(nullptr, m.find_revision_in_map("REV_A"));

    // Another storage under the key replaces the old one (and the current
    // storage follows it); with a retain it is an internal error.
    auto* b = new ACF_MANAGER_STORAGE_REAL((dir + "/top.vpf").c_str(), "rev_a", nullptr, true);
    m.insert_storage_in_map(key, b);
    EXPECT_EQ(b, m.get_storage());
    ACF_MANAGER_STORAGE_INFO* info = m.find_revision_in_map("rev_a");
    ASSERT_NE(nullptr, info);
    info->m_side_manager_count = 2;
    auto* c = new ACF_MANAGER_STORAGE_REAL((dir + "/top.vpf").c_str(), "rev_a", nullptr, true);
    EXPECT_EQ("Key '" + key + "' already exists in the storage map.",
              acftest::internal_error([&] { m.insert_storage_in_map(key, c); }));
    delete c;
    EXPECT_EQ("!storage_info->has_side_managers()", acftest::internal_error([&] { m.set_storage_from_cache(info); }));
    EXPECT_EQ("Dangling side manager for revision 'rev_a' still has 2 references",
              acftest::internal_error([&] { m.delete_storage_in_map(key); }));
    EXPECT_EQ(1u, m.cached());  // refused: the entry stays
    info->m_side_manager_count = 0;
    m.delete_storage_in_map(key);
    EXPECT_EQ(0u, m.cached());
    EXPECT_FALSE(m.is_project_open());  // the current storage fell back to the null storage

    EXPECT_EQ("storage != NULL", acftest::internal_error([&] { m.insert_storage_in_map(key, nullptr); }));
    EXPECT_EQ("storage_info != NULL", acftest::internal_error([&] { m.set_storage_from_cache(nullptr); }));
    EXPECT_EQ("storage_info_iter != m_acf_manager_storage_map.end()",
              acftest::internal_error([&] { m.delete_storage_in_map("nothing"); }));

    m.insert_storage_in_map(key, new ACF_MANAGER_STORAGE_REAL((dir + "/top.vpf").c_str(), "rev_a", nullptr, true));
    m.free_cached_storage();
    EXPECT_EQ(0u, m.cached());
    EXPECT_TRUE(m.get_storage()->is_null());
}

TEST(AcfManagerFactory, ProcessWideManagerAndFactory) {
    ACF_CATALOGUE_MANAGER* installed = acf_catalogue_set_manager(nullptr);
    ACF_MANAGER* pm = ACF_MANAGER::get_acf_manager();
    EXPECT_EQ(pm, ACF_MANAGER::get_acf_manager());
    EXPECT_EQ(pm, ACF_MANAGER::peek_acf_manager());
    EXPECT_TRUE(pm->is_process_wide());
    // The catalogue answers through it when no other manager is installed.
    ASSERT_NE(nullptr, acf_catalogue_get_manager());
    EXPECT_FALSE(acf_catalogue_get_manager()->is_project_open());
    EXPECT_EQ(58, static_cast<int>(acf_catalogue_get_manager()->get_project_family_enum()));
    acf_catalogue_set_manager(installed);

    const ACF_MANAGER_FACTORY* factory = ACF_MANAGER_FACTORY::get_factory();
    ASSERT_NE(nullptr, factory);
    ACF_MANAGER* own = factory->create_new_manager();
    EXPECT_NE(pm, own);
    EXPECT_FALSE(own->is_process_wide());
    // Deleting it leaves the general pool alone.
    const std::string* kept = acf_get_general_string_pool()->get_pooled_string("kept by the pool");
    factory->delete_manager(own);
    EXPECT_EQ(kept, acf_get_general_string_pool()->get_pooled_string("kept by the pool"));
    factory->delete_manager(nullptr);
}

class Suppression : public ::testing::Test {
protected:
    void SetUp() override {
        dir = vxtest::make_temp_dir("acf_suppression");
        ASSERT_FALSE(dir.empty());
        manager = ACF_MANAGER::get_acf_manager();
    }
    void open() {
        storage = new ACF_MANAGER_STORAGE_REAL((dir + "/top.vpf").c_str(), "top", nullptr, true);
        TEST_MANAGER::set_storage_of(manager, storage);
        ASSERT_TRUE(manager->write_lock(true));
        for (const char* v : {"125002", "999999", "12x"}) set(v, nullptr);
        for (const char* v : {"125086", "125060"}) set(v, "u_core");
        manager->write_unlock(false);
    }
    void set(const char* value, const char* to) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_MESSAGE_DISABLE);
        p.set_value_string(value);
        if (to) {
            p.set_to(to);
            p.set_entity_name("top");
        }
        ASSERT_NE(nullptr, to ? manager->set_instance_assignment(&p) : manager->set_global_assignment(&p))
            << value << " status " << storage->get_last_error_status();
    }
    void TearDown() override {
        TEST_MANAGER::set_storage_of(manager, nullptr);
        delete storage;
    }
    std::string dir;
    ACF_MANAGER* manager = nullptr;
    ACF_MANAGER_STORAGE_REAL* storage = nullptr;
};

TEST_F(Suppression, AnswersAreKeptAndOnlyGlobalAssignmentsSuppress) {
    ACF_MSG_SUPPRESSION_LOOKUP early;
    {
        MSG_CAPTURE capture;
        EXPECT_TRUE(early.validate_suppressed_ids());  // no project: nothing to check
        EXPECT_TRUE(capture.posted().empty());
    }
    EXPECT_FALSE(early.is_suppressed(125002));  // asked before the project opened
    open();
    EXPECT_FALSE(early.is_suppressed(125002));  // the first answer stays

    ACF_MSG_SUPPRESSION_LOOKUP lookup;
    struct CASE {
        unsigned id;
        bool suppressed;
    };
    const CASE cases[] = {{125002, true}, {999999, true}, {12, true}, {125086, false}, {125060, false}, {7, false}};
    for (const CASE& c : cases) EXPECT_EQ(c.suppressed, lookup.is_suppressed(c.id)) << c.id;
    ACF_MSG_SUPPRESSION_LOOKUP copy(lookup), assigned;
    assigned = copy;
    const ACF_MSG_SUPPRESSION_LOOKUP& itself = assigned;  // a self-assignment, meant
    assigned = itself;
    EXPECT_TRUE(assigned.is_suppressed(125002));
}

TEST_F(Suppression, ValidationPostsEveryRefusedId) {
    open();
    ACF_MSG_SUPPRESSION_LOOKUP lookup;
    MSG_CAPTURE capture;
    EXPECT_FALSE(lookup.validate_suppressed_ids());
    // Global 999999 and 12 are ids no message has; instance 125086 is an error.
    ASSERT_EQ(3u, capture.posted().size());
    EXPECT_NE(std::string::npos, capture.posted()[0].text.find("global MESSAGE_DISABLE assignment of message ID 999999"));
    EXPECT_NE(std::string::npos, capture.posted()[1].text.find("message ID 12 is ignored: no message has this ID"));
    EXPECT_NE(std::string::npos,
              capture.posted()[2].text.find("instance MESSAGE_DISABLE assignment of message ID 125086 is ignored: "
                                            "error messages cannot be suppressed"));
}

}  // namespace

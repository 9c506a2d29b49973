// Part migration over a small fixture catalogue (tests/data/partinfo/
// migration.part, names filled from the registry): status by kind, paths
// with filters and installation, list validity and conflicts, the ini
// extra paths and their value parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dev_family_info_mgr_body.h"
#include "dev_part_manager.h"
#include "dev_part_migration.h"
#include "partinfo_test_support.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

using pitest::error_of;

// One instance serves the whole process, so what a fixture file adds is seen by the part manager
// without being handed over.
DEV_FAMILY_INFO_MGR_BODY* body() { return DEV_FAMILY_INFO_MGR_BODY::get_instance(); }

// Works with whatever parts the registry offers in three families, not with fixed names. Vectors
// count from 0 and placeholders from 1, so P[0] is @P1@ in the fixture file and P[5] is @P6@.
class Migration : public ::testing::Test {
protected:
    void SetUp() override {
        const DEV_FAMILY_ENUM f = static_cast<DEV_FAMILY_ENUM>(8), g = static_cast<DEV_FAMILY_ENUM>(7),
                              h = static_cast<DEV_FAMILY_ENUM>(13);
        std::map<std::string, std::string> names = {
            {"@F@", dstr_get_debug_string(f)}, {"@G@", dstr_get_debug_string(g)}, {"@H@", dstr_get_debug_string(h)}};
        // Three devices carry the six parts of the first family; the other two families have one
        // device and one part each.
        add(names, "D", devices_of(f, 3));
        add(names, "E", devices_of(g, 1));
        add(names, "K", devices_of(h, 1));
        P = parts_of(f, 6);
        add(names, "P", P);
        Q = parts_of(g, 1);
        add(names, "Q", Q);
        R = parts_of(h, 1);
        add(names, "R", R);
        std::string text = vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/partinfo/migration.part");
        // A missing data file reads as empty text, and stopping here names the cause more clearly
        // than a failed parse would.
        ASSERT_FALSE(text.empty());
        // The closing @ keeps a short placeholder from matching the front of a longer one, such as
        // @P1@ and @P10@.
        for (const auto& kv : names)
            for (std::size_t p; (p = text.find(kv.first)) != std::string::npos;) text.replace(p, kv.first.size(), kv.second);
        // The test's name is part of the file name, so two tests running side by side do not
        // overwrite each other's catalogue.
        const std::string path =
            std::string("migration_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".part";
        vxtest::write_file(path, text);
        // The result is kept and asserted after the removal, since a failed assertion leaves SetUp
        // at once and the file would stay behind.
        const bool read = body()->read_family_data(FIO_PATH(path));
        std::remove(path.c_str());
        ASSERT_TRUE(read);
    }
    template <class E>
    static void add(std::map<std::string, std::string>& names, const char* letter, const std::vector<E>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            names["@" + std::string(letter) + std::to_string(i + 1) + "@"] = dstr_get_debug_string(values[i]);
    }
    // Takes the first n devices of the family in enumeration order, starting from 1. It returns
    // fewer if the family has fewer, and the tests index the results without checking.
    static std::vector<DEV_DEVICE_ENUM> devices_of(DEV_FAMILY_ENUM family, int n) {
        std::vector<DEV_DEVICE_ENUM> out;
        for (int v = 1; v <= DEV_CATALOGUE_NUM_DEVICES && static_cast<int>(out.size()) < n; ++v)
            if (body()->get_family_of(static_cast<DEV_DEVICE_ENUM>(v)) == family) out.push_back(static_cast<DEV_DEVICE_ENUM>(v));
        return out;
    }
    static std::vector<DEV_PART_ENUM> parts_of(DEV_FAMILY_ENUM family, int n) {
        std::vector<DEV_PART_ENUM> out;
        for (int v = 1; v <= DEV_CATALOGUE_NUM_PARTS && static_cast<int>(out.size()) < n; ++v)
            if (body()->get_family_of(dev_make_part(v)) == family) out.push_back(dev_make_part(v));
        return out;
    }
    // Takes the list by value so that a test can write it in braces.
    int status(DEV_PART_ENUM a, std::vector<DEV_PART_ENUM> b) const { return pm.get_migration_status(a, b); }
    std::vector<DEV_PART_ENUM> P, Q, R;
    DEV_PART_MANAGER pm;
};

// The status is a set of bits: 1 for a vertical migration, 2 for a technology migration, 0 for
// none. A list gives the union of its parts' bits, so {P[1], Q[0]} is 1 | 2 = 3.
TEST_F(Migration, StatusByKind) {
    EXPECT_EQ(status(P[0], {P[0]}), 1);
    EXPECT_EQ(status(P[0], {P[1]}), 1);
    EXPECT_EQ(status(P[0], {P[2]}), 0);  // default voltages differ
    EXPECT_EQ(status(P[0], {P[3]}), 0);  // pin counts differ
    EXPECT_EQ(status(P[0], {P[4]}), 0);  // package file suffixes differ
    EXPECT_EQ(status(P[0], {P[5]}), 0);  // the compared part is not migratable
    EXPECT_EQ(status(P[5], {P[0]}), 0);
    EXPECT_EQ(status(P[0], {Q[0]}), 2);  // same cells, package and pins
    // Reaching is not transitive: P[1] reaches P[0] and P[0] reaches Q[0], yet P[1] does not reach
    // Q[0].
    EXPECT_EQ(status(P[1], {Q[0]}), 0);
    EXPECT_EQ(status(P[0], {P[1], Q[0]}), 3);
    // One unreachable part makes the whole list 0; the bit already found for P[1] is dropped.
    EXPECT_EQ(status(P[0], {P[1], P[3]}), 0);  // stops at the first unreachable
    // A family-13 part (internal family 14) reaches itself.
    EXPECT_EQ(status(R[0], {R[0]}), 1);
    EXPECT_EQ(error_of([&] { status(P[0], {}); }), "Empty mig_parts list passed to get_migration_status");
    EXPECT_EQ(error_of([&] { status(dev_make_part(0), {P[0]}); }),
              "(part_enum < DEV_PART_GENERIC) && (part_enum > DEV_PART_INVALID)");
    EXPECT_EQ(error_of([&] { status(P[0], {dev_make_part(0)}); }),
              "(compared_part_enum < DEV_PART_GENERIC) && (compared_part_enum > DEV_PART_INVALID)");
}

TEST_F(Migration, CoreVoltageSwitchOff) {
    cfg_test_set_value("dev_part_manager_enable_vertical_migration_core_voltage_check", "off");
    // The same pair gives 0 in StatusByKind, where the core voltage check is on.
    EXPECT_EQ(status(P[0], {P[2]}), 1);
}

TEST_F(Migration, PathsFiltersAndInstallation) {
    std::vector<DEV_PART_ENUM> both;
    // Which devices are installed depends on the setup, so both answers are asked for and the
    // parts collected. Each call must return only parts of its own kind.
    for (bool installed : {true, false}) {
        std::vector<DEV_PART_ENUM> path;
        const int kinds = pm.get_migration_path(P[0], path, installed, nullptr, 16, false);
        for (DEV_PART_ENUM p : path) {
            EXPECT_EQ(pm.device_is_installed(pm.get_device_of(p), DEV_PART_INVALID), installed);
            // The return value covers the kinds found on the path, so each part's own status has
            // to share a bit with it.
            EXPECT_NE(status(P[0], {p}) & kinds, 0);
            both.push_back(p);
        }
    }
    std::sort(both.begin(), both.end(), [](DEV_PART_ENUM a, DEV_PART_ENUM b) { return a.m_value < b.m_value; });
    // The part itself belongs to its path. Both lists are sorted by value because the split by
    // installation changes the order, and plain equality also rules out duplicates.
    std::vector<DEV_PART_ENUM> expected = {P[0], P[1], Q[0]};
    std::sort(expected.begin(), expected.end(), [](DEV_PART_ENUM a, DEV_PART_ENUM b) { return a.m_value < b.m_value; });
    EXPECT_EQ(both, expected);
    // Filter 2 keeps the technology migrations only.
    for (bool installed : {true, false}) {
        std::vector<DEV_PART_ENUM> path;
        pm.get_migration_path(P[0], path, installed, nullptr, 2, false);
        // One of the two calls may well return nothing, so this says what may appear and not that
        // something must.
        for (DEV_PART_ENUM p : path) EXPECT_EQ(p, Q[0]);
    }
    std::vector<DEV_PART_ENUM> none;
    EXPECT_EQ(pm.get_migration_path(P[5], none, false, nullptr, 16, false), 0);
    EXPECT_TRUE(none.empty());
    std::vector<DEV_PART_ENUM> filled = {P[0]};
    EXPECT_EQ(error_of([&] { pm.get_migration_path(P[0], filled, false, nullptr, 16, false); }),
              "mig_parts list passed to get_migration_path must be empty");
    // An empty family list is an error, while the null pointer passed in the calls above sets no
    // limit on the families.
    const std::vector<DEV_FAMILY_ENUM> no_families;
    EXPECT_EQ(error_of([&] { pm.get_migration_path(P[0], none, false, &no_families, 16, false); }),
              "Empty to_families list passed to get_migration_path");
}

TEST_F(Migration, ListValidityAndConflicts) {
    // Both lists start with parts that are wrong for the call, to show what is overwritten: on
    // success the first is emptied and the second is not touched.
    std::vector<DEV_PART_ENUM> nonmigratable = {P[4]};
    std::vector<DEV_PART_ENUM> conflicts = {P[5]};
    EXPECT_TRUE(pm.migration_is_valid(P[0], {P[1]}, &nonmigratable, &conflicts));
    EXPECT_TRUE(nonmigratable.empty());
    EXPECT_EQ(conflicts, std::vector<DEV_PART_ENUM>{P[5]});  // left as passed
    // P[3] cannot be reached from P[0] and goes to the first list. P[1] and Q[0] can each be
    // reached from P[0] but not from one another, which makes them the conflict, given in order of
    // value.
    EXPECT_FALSE(pm.migration_is_valid(P[0], {P[1], Q[0], P[3]}, &nonmigratable, &conflicts));
    EXPECT_EQ(nonmigratable, std::vector<DEV_PART_ENUM>{P[3]});
    std::vector<DEV_PART_ENUM> pair = {P[1], Q[0]};
    std::sort(pair.begin(), pair.end(), [](DEV_PART_ENUM a, DEV_PART_ENUM b) { return a.m_value < b.m_value; });
    EXPECT_EQ(conflicts, pair);
    // Either output list may be left out.
    EXPECT_FALSE(pm.migration_is_valid(P[0], {P[3]}, nullptr, nullptr));
}

TEST_F(Migration, IniExtraPaths) {
    // Display names hold '-': the value splits at its first "->" only.
    const std::string value = std::string(dstr_get_user_string(P[0])) + " -> " + dstr_get_user_string(P[3]) + ", " +
                              dstr_get_user_string(P[2]);
    cfg_test_set_value("dev_add_to_vert_mig_path", value.c_str());
    // Without the setting both of these are 0, for pins and for voltage, so a configured path
    // overrides those checks. It holds only for the source it names, and P[1] gains nothing from
    // it.
    EXPECT_EQ(status(P[0], {P[3]}), 1);
    EXPECT_EQ(status(P[0], {P[2]}), 1);
    EXPECT_EQ(status(P[1], {P[3]}), 0);
    cfg_test_set_value("dev_add_to_tech_mig_path", value.c_str());
    // The vertical setting is still in force, so the two bits add up to 3.
    EXPECT_EQ(status(P[0], {P[3]}), 3);
    // A value without an arrow gives no path at all. The technology setting has to be cleared too,
    // or its bit would remain and the status would not fall back to 0.
    cfg_test_set_value("dev_add_to_vert_mig_path", (std::string(dstr_get_user_string(P[0])) + " " +
                                                     dstr_get_user_string(P[3])).c_str());
    cfg_test_clear_value("dev_add_to_tech_mig_path");
    EXPECT_EQ(status(P[0], {P[3]}), 0);
}

TEST_F(Migration, ExplicitTechnologyDevices) {
    // Filled beforehand to show that the call replaces the contents, and empties the vector when
    // it answers false.
    std::vector<DEV_DEVICE_ENUM> devices = {static_cast<DEV_DEVICE_ENUM>(1)};
    EXPECT_TRUE(pm.get_explicit_tech_migration_device_list_for(pm.get_device_of(P[2]), &devices));
    EXPECT_EQ(devices, (std::vector<DEV_DEVICE_ENUM>{pm.get_device_of(P[0]), pm.get_device_of(P[1])}));
    EXPECT_FALSE(pm.get_explicit_tech_migration_device_list_for(pm.get_device_of(P[0]), &devices));
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(error_of([&] { pm.get_explicit_tech_migration_device_list_for(pm.get_device_of(P[0]), nullptr); }),
              "NULL device vector passed to get_explicit_tech_migration_device_list_for");
}

TEST_F(Migration, MigrationGroup) {
    // P2's device also carries P4 (other pins) and P5 (other package file):
    // each reaches only itself, so neither is reachable from P2.
    const bool installed = pm.device_is_installed(pm.get_device_of(P[1]), DEV_PART_INVALID);
    // Starts with a part of another family, which must be gone afterwards: the call replaces the
    // list and does not append.
    std::vector<DEV_PART_ENUM> out = {Q[0]};
    pm.get_nonmigratable_parts_within_migration_group(P[1], out, installed, nullptr);
    // (The group also holds the sample database's other parts of the device.)
    EXPECT_NE(std::find(out.begin(), out.end(), P[3]), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), P[4]), out.end());
    EXPECT_EQ(std::find(out.begin(), out.end(), Q[0]), out.end());
    std::vector<DEV_PART_ENUM> reachable;
    pm.get_migration_path(P[1], reachable, installed, nullptr, 16, true);
    // The two answers may not overlap: a part that can be reached from P[1] is not listed as
    // nonmigratable.
    for (DEV_PART_ENUM r : reachable) EXPECT_EQ(std::find(out.begin(), out.end(), r), out.end());
    // Looks for each part again behind its own position, so a part listed twice is found.
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(std::find(out.begin() + i + 1, out.end(), out[i]), out.end());
    EXPECT_EQ(error_of([&] { pm.get_nonmigratable_parts_within_migration_group(dev_make_part(0), out, true, nullptr); }),
              "part_enum > DEV_PART_INVALID && part_enum < DEV_PART_GENERIC");
}

// When ok is false, source and targets are expected empty as well, so a rejected value leaves no
// half-parsed result.
struct VALUE_CASE {
    const char* value;
    bool ok;
    const char* source;
    std::vector<std::string> targets;
};

TEST(MigrationValue, SplitsAtTheFirstArrow) {
    // The source ends at its first blank, so "A extra words" gives A. A lone > is ordinary text,
    // and so is a second arrow, which stays in the target as B->C. Targets are split at commas,
    // trimmed and dropped if blank: " ,, B  ,C" leaves B and C. A value with no source or no
    // target left is refused.
    const VALUE_CASE cases[] = {
        {"A-1 -> B-2, C>3", true, "A-1", {"B-2", "C>3"}},
        {"A extra words -> B", true, "A", {"B"}},
        {"A->B->C", true, "A", {"B->C"}},
        {"A -> ", false, "", {}},
        {" -> B", false, "", {}},
        {"A B", false, "", {}},
        {"", false, "", {}},
        {"A -> ,, B  ,C", true, "A", {"B", "C"}},
    };
    for (const VALUE_CASE& c : cases) {
        SCOPED_TRACE(c.value);
        std::string source;
        std::vector<std::string> targets;
        EXPECT_EQ(dev_parse_migration_path_value(c.value, &source, &targets), c.ok);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(targets, c.targets);
    }
}

}  // namespace

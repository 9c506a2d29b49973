// The family and part facades over a catalogue read from text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "basicutil.h"
#include "catalogue_test_support.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"

namespace {

using BODY = DEV_FAMILY_INFO_MGR_BODY;
BODY* body() { return BODY::get_instance(); }
DEV_FAMILY_ENUM family(int f) { return static_cast<DEV_FAMILY_ENUM>(f); }
// Looking parts up by name keeps the expectations independent of their numbers.
DEV_PART_ENUM part(const char* name) { return dstr_get_dev_part_enum_by_string(name); }

void load_small() {
    // ASSERT_TRUE needs a function returning void and leaves only this helper when it fails; the
    // calling test then carries on with whatever the catalogue holds.
    ASSERT_TRUE(body()->read_family_data(FIO_PATH(std::string(VX_TEST_DATA_DIR) + "/catalogue/small.part")));
}

TEST(FamilyFacade, AnswersFromTheFamilyDescriptor) {
    load_small();
    DEV_FAMILY_MANAGER m;
    EXPECT_EQ(3, m.get_bak_version_of(family(1)));
    EXPECT_EQ(17, m.get_encryption_id_of(family(1)));
    EXPECT_EQ(85, m.get_max_temperature_of(family(1), DEV_TEMPERATURE_COMMERCIAL));
    EXPECT_EQ(-40, m.get_min_temperature_of(family(1), DEV_TEMPERATURE_INDUSTRIAL));
    EXPECT_EQ(family(1), m.get_base_family_enum(family(1)));
    EXPECT_EQ(0, m.get_kp_library_family_of(family(1)));
    EXPECT_EQ(part("UV1K01_PLCC44_C3"), m.get_auto_default_part_of(family(1)));
    std::vector<DEV_FAMILY_ENUM> mig;
    EXPECT_TRUE(m.get_tech_migration_families_of(family(1), &mig));
    // The whole vector is compared, so one extra or missing migration family fails the check.
    EXPECT_EQ(std::vector<DEV_FAMILY_ENUM>{family(2)}, mig);
    EXPECT_TRUE(m.test_trait_of(family(1), static_cast<DEV_FAMILY_TRAIT_ENUM>(5)));
    // INSTALLED of a family without USES_DEV is true whatever its bit says.
    EXPECT_TRUE(m.test_trait_of(family(1), static_cast<DEV_FAMILY_TRAIT_ENUM>(9)));
    // The old content proves that the suffix is emptied when the family has none, and not just
    // left alone with a false result.
    std::string suffix = "x";
    EXPECT_FALSE(m.get_unified_suffix_of(family(1), suffix));
    EXPECT_EQ("", suffix);
    std::string path;
    gen_set_device_db_fullpath("/db");
    // The directory set as "/db" gets its slash added, then the family's folder and a closing
    // slash. Family 58 has no folder of its own, so the result is the database directory itself.
    m.get_ddb_fullpath_of(family(1), path);
    EXPECT_EQ("/db/legacy/", path);
    m.get_ddb_fullpath_of(family(58), path);
    EXPECT_EQ("/db/", path);
}

TEST(FamilyFacade, InternalErrors) {
    load_small();
    DEV_FAMILY_MANAGER m;
    struct CASE {
        std::function<void()> call;
        // Compared as a whole, so it must match the raised text letter by letter. Some calls raise
        // a written message, others the text of the failed condition.
        const char* text;
    } cases[] = {
        {[&] { m.get_max_temperature_of(family(1), static_cast<DEV_TEMPERATURE_ENUM>(6)); },
         "Illegal value (6) of temprerature grade argument in get_max_temperature_of"},
        {[&] { m.get_min_temperature_of(family(1), static_cast<DEV_TEMPERATURE_ENUM>(0)); },
         "Illegal value (0) of temprerature grade argument in get_min_temperature_of"},
        {[&] { m.test_trait_of(family(58), static_cast<DEV_FAMILY_TRAIT_ENUM>(1)); }, "family < DEV_FAMILY_GENERIC"},
        {[&] { m.test_trait_of(family(0), static_cast<DEV_FAMILY_TRAIT_ENUM>(1)); }, "family > DEV_FAMILY_INVALID"},
        {[&] { m.test_trait_of(family(1), static_cast<DEV_FAMILY_TRAIT_ENUM>(197)); }, "trait < DEV_FAMILY_TRAIT_GENERIC"},
        {[&] { m.get_bak_version_of(family(58)); }, "(family < DEV_FAMILY_GENERIC) && (family > DEV_FAMILY_INVALID)"},
        {[&] { m.get_tech_migration_families_of(family(1), nullptr); },
         "NULL family vector passed to get_tech_migration_families_of"},
        {[&] { m.filter_family_list(nullptr, family(0), nullptr, true); }, "family_list != 0"},
    };
    // The rows for test_trait_of show two separate range checks, each with its own text, while
    // get_bak_version_of reports both bounds in one condition. The family values 0 and 58 lie just
    // outside the valid range of 1 to 57.
    for (const CASE& c : cases) EXPECT_EQ(c.text, cattest::internal_error_of(c.call));
}

TEST(FamilyFacade, ConfigurationDevicesNeedATrailingBlank) {
    const std::string dir = cattest::make_temp_dir();
    cattest::write_file(dir + "/f.part",
                        "family ULVET1K\n\tCONFIG_DEVICES = \"UV1K02\"\n\tMIGRATION_FAMILIES = \"OMBRIX20K\"\nend\n");
    ASSERT_TRUE(body()->read_family_data(FIO_PATH(dir + "/f.part")));
    DEV_FAMILY_MANAGER m;
    // The vector starts with an entry so that the check can tell appending from replacing: device
    // 7 stays in front and UV1K02 follows as device 2. The name ends the CONFIG_DEVICES text with
    // no blank behind it.
    std::vector<DEV_DEVICE_ENUM> devices{static_cast<DEV_DEVICE_ENUM>(7)};
    EXPECT_TRUE(m.add_configuration_devices_of(family(1), &devices));
    EXPECT_EQ((std::vector<DEV_DEVICE_ENUM>{static_cast<DEV_DEVICE_ENUM>(7), static_cast<DEV_DEVICE_ENUM>(2)}), devices);
}

#ifdef VX_SAMPLE_FAMILY_INFO
// This helper and the tests after it exist only when the build defines the path of the sample
// catalogue.
void load_sample() { ASSERT_TRUE(body()->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO))); }

TEST(FamilyFacade, FilterFamilyListOverTheSample) {
    load_sample();
    DEV_FAMILY_MANAGER m;
    std::vector<DEV_FAMILY_ENUM> all, listed, with_selected;
    // Family 0 stands for no selected family and a null trait list for no trait condition. With
    // unlisted families kept as well, all 57 come back.
    EXPECT_TRUE(m.filter_family_list(&all, family(0), nullptr, false));
    EXPECT_EQ(57u, all.size());
    EXPECT_TRUE(m.filter_family_list(&listed, family(0), nullptr, true));
    EXPECT_LT(listed.size(), all.size());
    for (DEV_FAMILY_ENUM f : listed) EXPECT_FALSE(m.test_trait_of(f, static_cast<DEV_FAMILY_TRAIT_ENUM>(4)));
    // The selected family stays even when it is not listed (family 1 is not).
    EXPECT_TRUE(m.filter_family_list(&with_selected, family(1), nullptr, true));
    // Family 1 is added to the filtered list rather than replacing anything, hence one entry more.
    // It comes first because the list keeps the order of the family numbers.
    EXPECT_EQ(listed.size() + 1, with_selected.size());
    EXPECT_EQ(family(1), with_selected.front());
    const std::vector<DEV_FAMILY_TRAIT_ENUM> none;
    std::vector<DEV_FAMILY_ENUM> again;
    // An empty trait list filters as little as a null one.
    m.filter_family_list(&again, family(0), &none, true);
    EXPECT_EQ(listed, again);
    const std::vector<DEV_FAMILY_TRAIT_ENUM> timing{dstr_get_dev_family_trait_enum_by_string("HAS_TIMING_OPERATING_CONDITIONS")};
    std::vector<DEV_FAMILY_ENUM> with_timing;
    // With a trait in the list only families having it remain, 17 of the 57 in the sample.
    m.filter_family_list(&with_timing, family(0), &timing, false);
    EXPECT_EQ(17u, with_timing.size());
}

struct FILTER_CASE {
    const char* name;
    // Either a family name, "any" or the empty text. The last two differ: with an empty device,
    // "any" is refused while the empty text succeeds with an empty list.
    const char* family;
    const char* device;
    const char* package;
    // Passed as text, so it may also hold something that is not a number; "abc" sets no condition.
    const char* pins;
    const char* speed;
    bool exclude_not_listed;
    // The return value does not tell whether parts were found: the row with empty family and
    // device expects true and no parts.
    bool result;
    // Every part appended must satisfy this; -1 means "any number".
    int expected_count;
    // A null function skips the check, which suits rows where the count says enough.
    std::function<bool(DEV_PART_ENUM)> holds;
};

TEST(PartFacade, FilterAndSort) {
    load_sample();
    DEV_PART_MANAGER m;
    // The SIMBRAV parts have consecutive ids, both ends included: 2021 - 661 + 1 = 1361.
    const int simbrav_parts = 2021 - 661 + 1;
    // The trait rows depend on how the sample spreads its traits, and the divisions round down:
    // 9003 / 23 = 391 parts with trait 13, 9003 / 41 = 219 with trait 12, and 9003 - 9003 / 17 =
    // 9003 - 529 = 8474 without trait 7. Another sample needs other numbers.
    const std::vector<FILTER_CASE> cases = {
        {"empty family, device any", "", "any", "", "", "", false, true, 9003, nullptr},
        {"empty family and device", "", "", "", "", "", false, true, 0, nullptr},
        {"family any, no device", "any", "", "", "", "", false, false, 0, nullptr},
        {"no such family", "NOFAMILY", "any", "", "", "", false, false, 0, nullptr},
        {"family any, device any", "any", "any", "", "", "", false, true, 9003, nullptr},
        {"one family", "SIMBRAV", "any", "", "", "", false, true, simbrav_parts,
         [&](DEV_PART_ENUM p) { return body()->get_family_of(p) == family(8); }},
        {"pin count any, 0, abc filter nothing", "SIMBRAV", "any", "", "abc", "", false, true, simbrav_parts, nullptr},
        {"pin count", "SIMBRAV", "any", "", "1152", "", false, true, -1,
         [&](DEV_PART_ENUM p) { return m.get_pin_count_of(p) == 1152; }},
        {"package and speed", "SIMBRAV", "any", "FBGA", "", "2", false, true, -1,
         [&](DEV_PART_ENUM p) {
             return m.get_pkg_of(p) == dstr_get_dev_pkg_enum_by_string("FBGA") &&
                    m.get_speed_of(p) == dstr_get_dev_speed_enum_by_string("2");
         }},
        {"speed grade alone", "SIMBRAV", "any", "", "", "4L", false, true, -1,
         [&](DEV_PART_ENUM p) { return m.get_speed_of(p) == dstr_get_dev_speed_enum_by_string("4L"); }},
        {"package position names a part trait", "any", "any", "ENGINEERING_SAMPLE", "", "", false, true, 9003 / 23,
         [&](DEV_PART_ENUM p) { return m.test_part_trait_of(p, static_cast<DEV_PART_TRAIT_ENUM>(13)); }},
        {"speed position names a part trait", "any", "any", "", "", "ADVANCED_INFO", false, true, 9003 / 41,
         [&](DEV_PART_ENUM p) { return m.test_part_trait_of(p, static_cast<DEV_PART_TRAIT_ENUM>(12)); }},
        {"not listed excluded", "any", "any", "", "", "", true, true, 9003 - 9003 / 17,
         [&](DEV_PART_ENUM p) { return !m.test_part_trait_of(p, static_cast<DEV_PART_TRAIT_ENUM>(7)); }},
        {"one device", "ULVET1K", "UV1K01", "", "", "", false, true, -1,
         [&](DEV_PART_ENUM p) { return m.get_device_of(p) == static_cast<DEV_DEVICE_ENUM>(1); }},
    };
    for (const FILTER_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter appends to the list it is given, so each row needs an empty one for its count
        // to be right.
        std::vector<DEV_PART_ENUM> list;
        EXPECT_EQ(c.result, m.filter_part_list(&list, c.family, c.device, c.package, c.pins, c.speed,
                                               c.exclude_not_listed, false));
        if (c.expected_count >= 0) {
            EXPECT_EQ(static_cast<std::size_t>(c.expected_count), list.size());
        } else {
            // Without this an empty list would pass the loop below, which would have nothing to
            // check.
            EXPECT_FALSE(list.empty());
        }
        if (c.holds) {
            for (DEV_PART_ENUM p : list) ASSERT_TRUE(c.holds(p)) << dstr_get_debug_string(p);
        }
        // Sorted by internal family, device, package, pin count, speed grade, part.
        for (std::size_t i = 1; i < list.size(); ++i) {
            const DEV_PART_ENUM a = list[i - 1], b = list[i];
            // The part number closes the key, so two different parts never have equal keys.
            // Strictly rising neighbours therefore prove the order of the whole list and also that
            // no part occurs twice.
            const auto key = [&](DEV_PART_ENUM p) {
                return std::make_tuple(static_cast<int>(m.get_family_of(p)), static_cast<int>(m.get_device_of(p)),
                                       static_cast<int>(m.get_pkg_of(p)), m.get_pin_count_of(p),
                                       static_cast<int>(m.get_speed_of(p)), static_cast<int>(p));
            };
            ASSERT_TRUE(key(a) < key(b)) << i;
        }
    }
    // Twice on the same list: every match twice, sorted together.
    std::vector<DEV_PART_ENUM> twice;
    m.filter_part_list(&twice, "BS", "", "", "", false, false);
    // This overload takes one text fewer. Each call contributes 4 entries, and the second sorts
    // the whole list and not only its own additions, which brings equal parts next to each other.
    m.filter_part_list(&twice, "BS", "", "", "", false, false);
    ASSERT_EQ(8u, twice.size());
    EXPECT_EQ(twice[0], twice[1]);
}

// The sample's parts of one family and pin count come in several speed
// grades, and the speed filter picks some of them.
TEST(PartFacade, SampleSpeedGradesSortWithinAPackage) {
    load_sample();
    DEV_PART_MANAGER m;
    std::vector<DEV_PART_ENUM> list;
    // Both calls leave out the unlisted parts, so the speed grade is the only difference between
    // the two lists.
    ASSERT_TRUE(m.filter_part_list(&list, "SIMBRAV", "any", "", "1152", "", true, false));
    std::set<int> speeds;
    for (DEV_PART_ENUM p : list) speeds.insert(static_cast<int>(m.get_speed_of(p)));
    EXPECT_GE(speeds.size(), 3u);
    std::vector<DEV_PART_ENUM> fast;
    ASSERT_TRUE(m.filter_part_list(&fast, "SIMBRAV", "any", "", "1152", "2", true, false));
    EXPECT_FALSE(fast.empty());
    // Strictly fewer parts, all of them found in the longer list, show that the grade narrows the
    // selection and adds nothing of its own.
    EXPECT_LT(fast.size(), list.size());
    for (DEV_PART_ENUM p : fast) EXPECT_NE(list.end(), std::find(list.begin(), list.end(), p));
}

// The sample's resources follow the device: the logic-cell count and every
// count that the package does not limit are the same for all parts of a
// device, the logic grows with the device size within a family variant, and
// no part has more user I/O than pins.
TEST(PartFacade, SampleResourcesFollowTheDevice) {
    load_sample();
    DEV_PART_MANAGER m;
    // Pins and user I/O, LVDS and transceiver channels and the PCI Express blocks that
    // they allow depend on the package.
    const std::set<int> by_package = {4, 13, 14, 15, 16, 18, 20, 21};
    // Maps a device to the cells and counts of the first part seen of it; later parts of that
    // device are compared with this entry.
    std::map<int, std::pair<int, std::vector<int>>> of_device;
    std::map<std::pair<int, int>, std::pair<int, int>> last_of_variant;  // (family, variant) -> (device, cells)
    for (int v = 1; v <= 9003; ++v) {
        const DEV_PART_ENUM p(v);
        SCOPED_TRACE(dstr_get_debug_string(p));
        ASSERT_GE(m.get_io_count_of(p), 0);
        ASSERT_LE(m.get_io_count_of(p), m.get_pin_count_of(p));
        std::vector<int> counts;
        // Covers the resource numbers 0 to 33. Those that depend on the package are stored as 0
        // instead of being skipped, so positions keep their meaning and whole vectors can be
        // compared.
        for (int r = 0; r < 34; ++r) counts.push_back(by_package.count(r) ? 0 : m.get_device_resource_count_of(p, r));
        const int device = static_cast<int>(m.get_device_of(p));
        const int cells = m.get_lcell_count_of(p);
        auto known = of_device.emplace(device, std::make_pair(cells, counts));
        // emplace does not overwrite an existing entry, so a false second value means that the
        // device was seen before and the iterator leads to its reference values.
        if (!known.second) {
            ASSERT_EQ(known.first->second.first, cells);
            ASSERT_EQ(known.first->second.second, counts);
        }
        const std::pair<int, int> variant(static_cast<int>(m.get_external_family_view()->get_external_family_of(p)),
                                          static_cast<int>(m.get_family_variant_of(p)));
        auto last = last_of_variant.find(variant);
        // Only a step to a higher device number within the variant is compared, and an equal cell
        // count is allowed.
        if (last != last_of_variant.end() && last->second.first < device) {
            ASSERT_GE(cells, last->second.second);
        }
        // The entry moves only upwards. Seeing devices 5, 5 and 6, the second 5 leaves it alone
        // and 6 is measured against 5. A part of a lower device that comes later neither is
        // checked nor disturbs the entry.
        if (last == last_of_variant.end() || last->second.first < device) last_of_variant[variant] = {device, cells};
    }
    // The smallest and the largest device of a family differ.
    EXPECT_LT(m.get_lcell_count_of(DEV_PART_ENUM(661)), m.get_lcell_count_of(DEV_PART_ENUM(2021)));
}

TEST(PartFacade, InstalledOnlyNeedsTheDeviceFiles) {
    load_sample();
    const std::string dir = cattest::make_temp_dir();
    gen_set_device_db_fullpath(dir.c_str());
    DEV_PART_MANAGER m;
    std::vector<DEV_PART_ENUM> list;
    // The last argument restricts the list to installed devices. In an empty database directory
    // there are none, and the result is false.
    EXPECT_FALSE(m.filter_part_list(&list, "ULVET1K", "any", "", "", "", false, true));
    // Install the device file of device 1 under its FILE_NAME in its device
    // folder (family 1 does not use the device files).
    const DEV_DEVICE_ENUM first = static_cast<DEV_DEVICE_ENUM>(1);
    const std::string folder = dir + "/legacy/" + vxtest::lower(dstr_get_debug_string(first));
    // mkdir makes a single level, so the parent folder has to come first.
    ASSERT_EQ(0, ::mkdir((dir + "/legacy").c_str(), 0777));
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0777));
    // Empty content is enough, because only the presence of the file under its catalogue name
    // counts.
    cattest::write_file(folder + "/" + BODY::get_instance()->get_desc_of(first)->file_name.c_str(), "");
    EXPECT_TRUE(m.device_is_installed(static_cast<DEV_DEVICE_ENUM>(1), DEV_PART_INVALID));
    // The programming information is looked for apart from the device file, so installing the
    // latter does not make it available.
    EXPECT_FALSE(m.device_pgm_basic_info_exist(static_cast<DEV_DEVICE_ENUM>(1)));
    EXPECT_TRUE(m.filter_part_list(&list, "ULVET1K", "any", "", "", "", false, true));
    // The list is the one given to the refused call above, so this also shows that nothing of
    // another device was left in it.
    for (DEV_PART_ENUM p : list) EXPECT_EQ(static_cast<DEV_DEVICE_ENUM>(1), m.get_device_of(p));
}

TEST(PartFacade, AttributesAndTraitTests) {
    load_sample();
    DEV_PART_MANAGER m;
    const DEV_PART_ENUM p = DEV_PART_ENUM(1);
    EXPECT_EQ("UV1K01-PLCC84-C3", m.get_ordering_code_of(p));
    EXPECT_EQ(84, m.get_pin_count_of(p));
    EXPECT_EQ(static_cast<DEV_DEVICE_ENUM>(1), m.get_device_of(p));
    EXPECT_EQ("", m.get_ddb_package_file_suffix_of(p));
    EXPECT_GE(m.get_device_resource_count_of(p, 0), 0);
    // Resource 34 is the first number past the valid range, which starts at 0 as the line above
    // shows.
    EXPECT_EQ("(resource < DEV_RESOURCE_MAX) && (resource > DEV_RESOURCE_INVALID)",
              cattest::internal_error_of([&] { m.get_device_resource_count_of(p, 34); }));
    EXPECT_EQ("(trait < DEV_PART_TRAIT_GENERIC) && (trait > DEV_PART_TRAIT_INVALID)",
              cattest::internal_error_of([&] { m.test_part_trait_of(p, static_cast<DEV_PART_TRAIT_ENUM>(31)); }));
    const DEV_PART_TRAIT_ENUM es = static_cast<DEV_PART_TRAIT_ENUM>(13);
    // On an empty list the "all" question is true and the "any" question false, as nothing
    // contradicts the first and nothing supports the second.
    EXPECT_TRUE(m.trait_matches_test_value_for_all_parts_in_list(es, true, {}));
    EXPECT_FALSE(m.trait_matches_test_value_for_any_part_in_list(es, true, {}));
    EXPECT_TRUE(m.trait_matches_test_value_for_all_parts_in_list(es, false, {DEV_PART_ENUM(1), DEV_PART_ENUM(2)}));
    // Part 1 lacks the trait and part 23 has it, so a single match in the list is enough.
    EXPECT_TRUE(m.trait_matches_test_value_for_any_part_in_list(es, true, {DEV_PART_ENUM(1), DEV_PART_ENUM(23)}));
    // The POF id of a device: that of its first listed part (in sorted order)
    // with the asked engineering-sample state.
    std::vector<DEV_PART_ENUM> parts;
    // Unlisted parts are left out here because the device's id is taken from a listed part.
    m.filter_part_list(&parts, "ULVET1K", "UV1K01", "", "", "", true, false);
    ASSERT_FALSE(parts.empty());
    DEV_PART_ENUM first = DEV_PART_INVALID;
    for (DEV_PART_ENUM q : parts)
        if (!m.test_part_trait_of(q, es)) {
            first = q;
            break;
        }
    // The expected value is worked out by hand from the sorted list, independently of the device
    // overload. It fails if that overload picks its part in another order.
    EXPECT_EQ(m.get_pof_id_of(first), m.get_pof_id_of(static_cast<DEV_DEVICE_ENUM>(1), false));
    // Device 1 has no listed engineering sample, so the search ends without a part, which is an
    // internal error and not a default id.
    EXPECT_EQ("part != DEV_PART_INVALID",
              cattest::internal_error_of([&] { m.get_pof_id_of(static_cast<DEV_DEVICE_ENUM>(1), true); }));
}

#endif

}  // namespace

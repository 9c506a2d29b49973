// The part information of the sample device database: every generated text
// reads, writes back and reads again to the same text, its archive loads to
// the same data, and a part finds its archive through its device.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_operating_conditions.h"
#include "dev_part_info.h"
#include "dev_part_info_parser.h"
#include "dev_path.h"
#include "dev_voltage_info.h"
#include "partinfo_test_support.h"
#include "vx_test_support.h"

namespace {

// Collects the path of each matching directory entry in the order readdir gives, which is not
// sorted. A directory that cannot be opened yields an empty list, so the caller's count check
// fails instead of looping over nothing.
std::vector<std::string> sample_texts() {
    std::vector<std::string> out;
    if (DIR* dir = ::opendir(VX_SAMPLE_PART_INFO_TEXT)) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            // The size test keeps the subtraction from wrapping on short names; being strict, it
            // also skips a file called just ".part_info", which has exactly 10 characters.
            if (name.size() > 10 && name.compare(name.size() - 10, 10, ".part_info") == 0)
                out.push_back(std::string(VX_SAMPLE_PART_INFO_TEXT) + "/" + name);
        }
        ::closedir(dir);
    }
    return out;
}

// Turns a body into text by writing it to a scratch file, reading that and removing it, so the
// same path can serve one call after another.
std::string dump_of(const DEV_PART_INFO_BODY* body, const std::string& path) {
    dev_write_part_info_file(body, FIO_PATH(path), 0);
    std::string text = vxtest::read_file(path);
    std::remove(path.c_str());
    return text;
}

TEST(SamplePartInfo, EveryFileRoundTripsThroughTextAndArchive) {
    const std::vector<std::string> texts = sample_texts();
    ASSERT_EQ(texts.size(), 520u);
    DEV_FAMILY_INFO_MGR_BODY::get_instance();
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        DEV_PART_INFO first;
        first.load_from_ascii(FIO_PATH(text));
        // This first dump is the reference, not the sample file itself, so layout that the writer
        // does not keep makes no difference. The second pass must reproduce it exactly.
        const std::string written = dump_of(first.get_body(), "sample_round_trip.part_info");
        vxtest::write_file("sample_again.part_info", written);
        DEV_PART_INFO second;
        second.load_from_ascii(FIO_PATH("sample_again.part_info"));
        std::remove("sample_again.part_info");
        EXPECT_EQ(dump_of(second.get_body(), "sample_round_trip.part_info"), written);
        ASSERT_GE(first.get_body()->get_power_supply_desc_vec().size(), 3u);
    }
}

TEST(SamplePartInfo, PartsFindTheirDeviceArchive) {
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    const auto vcc = static_cast<DEV_POWER_SUPPLY_ENUM>(0);
    int checked = 0;
    // The stride visits parts 1, 398, 795 and so on; the closing check for more than 20 visits
    // needs a catalogue of at least 7941 parts.
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; p += 397) {
        const DEV_PART_ENUM part = dev_make_part(p);
        const DEV_PART_DESC* desc = body->get_desc_of(part);
        ASSERT_NE(desc, nullptr);
        FIO_PATH path;
        ASSERT_TRUE(DEV_PATH::get_existing_device_file_path(part, "part_info", &path, false, false)) << p;
        // Proves that the lookup found an archive; otherwise the comparison at the end could set
        // text against text.
        EXPECT_TRUE(DEV_PATH::is_pdb_file(path));
        DEV_PART_INFO info;
        ASSERT_TRUE(info.load_data(nullptr, part));
        EXPECT_TRUE(info.is_initialized());
        EXPECT_EQ(info.get_part(), part);
        // An object loads once: a second load on a filled one raises the assertion instead of
        // replacing the data.
        EXPECT_EQ(pitest::error_of([&] { info.load_data(nullptr, part); }), "m_body == NULL");
        // The core supply runs at the device's catalogue voltage.
        const DEV_VOLTAGE_ENUM voltage = body->get_desc_of(desc->device)->voltage;
        EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage(&info, vcc, DEV_POWER_REGION_BEGIN), dev_voltage_enum_to_mv(voltage));
        EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage_for_migration_device(part, vcc, DEV_POWER_REGION_BEGIN, 0),
                  dev_voltage_enum_to_mv(voltage));
        EXPECT_TRUE(DEV_VOLTAGE_INFO::power_supply_is_valid_for_migration_device(part, vcc));
        // The archive holds what the text held.
        std::string name = dstr_get_debug_string(desc->device);
        // Text files are named after the device in lower case. The cast matters because tolower is
        // undefined for negative char values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        DEV_PART_INFO text;
        text.load_from_ascii(FIO_PATH(std::string(VX_SAMPLE_PART_INFO_TEXT) + "/" + name + ".part_info"));
        EXPECT_EQ(dump_of(info.get_body(), "sample_archive.part_info"), dump_of(text.get_body(), "sample_text.part_info"));
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST(SamplePartInfo, NotInstalledLoadsNothing) {
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    const DEV_PART_ENUM part = dev_make_part(1);
    // This load has to come before the database path changes below, so that the part's description
    // is already in memory and only the part information can be absent.
    ASSERT_TRUE(body->load_data_from_pdb(static_cast<DEV_FAMILY_ENUM>(58), nullptr));
    ASSERT_NE(body->get_desc_of(part), nullptr);
    // The catalogue stays loaded; the device files are looked for elsewhere.
    ::mkdir("empty_ddb", 0755);
    gen_set_device_db_fullpath("empty_ddb");
    std::vector<std::string> lines;
    // The sink holds lines by reference, so the old sink goes back before lines is destroyed, and
    // the result is kept to be checked after that.
    const MSG_DEBUG_SINK old = msg_set_debug_sink([&](const char*, int, const std::string& t) { lines.push_back(t); });
    DEV_PART_INFO info;
    const bool loaded = info.load_data(nullptr, part);
    msg_set_debug_sink(old);
    ::rmdir("empty_ddb");
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(info.is_initialized());
    bool said = false;
    for (const std::string& l : lines)
        said = said || l == std::string("PART_INFO file for ") + dstr_get_debug_string(part) + " not installed";
    EXPECT_TRUE(said);
    // Part 0 is invalid and raises an assertion, unlike a valid part without a file, which only
    // returns false.
    EXPECT_EQ(pitest::error_of([&] { info.load_data(nullptr, dev_make_part(0)); }), "dstr_is_valid_dev_part_enum(part)");
}

// The sample families whose operating conditions are corner lists answer
// defaults and temperature lists from their corners.
TEST(SamplePartInfo, CornerListFamilies) {
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    DEV_OPERATING_CONDITIONS oc;
    const auto trait = static_cast<DEV_FAMILY_TRAIT_ENUM>(155);
    int with_trait = 0, several = 0;
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_ENUM part = dev_make_part(p);
        const DEV_FAMILY_ENUM family = body->get_internal_family_view()->get_internal_family_of(part);
        // Without the trait the loop moves on 51 parts, the 50 here plus its own increment, for
        // example from 1 to 52; with it, the next part is looked at.
        if (!DEV_FAMILY_MANAGER().test_trait_of(family, trait)) {
            p += 50;  // a family is one run of parts: sample it sparsely
            continue;
        }
        ++with_trait;
        const int max = oc.get_default_max_temp(part);
        const int min = oc.get_default_min_temp(part);
        EXPECT_GT(max, DEV_OPERATING_CONDITIONS::ROOM_TEMPERATURE) << p;
        EXPECT_LT(min, DEV_OPERATING_CONDITIONS::ROOM_TEMPERATURE) << p;
        EXPECT_EQ(oc.get_default_voltage(part), oc.get_voltage_from_timing_model_enum(oc.get_default_slow_timing_corner(part)));
        if (oc.get_slow_timing_corner_list(part).size() > 1) {
            ++several;
            EXPECT_TRUE(oc.has_selectable_temperature_range(part)) << p;
        }
    }
    // Without these two checks the test would pass even if no part had the trait or more than one
    // slow corner.
    EXPECT_GT(with_trait, 0);
    EXPECT_GT(several, 0);
}

}  // namespace

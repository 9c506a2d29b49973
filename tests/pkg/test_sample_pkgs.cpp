// The packages of the sample device database: every part finds and loads
// its package archive with one pin per package pin; grid pins lie inside
// their grid and IO pins are bonded to pads of the device's PAD data;
// vertical partners share their pins; the compressed PKG text written for
// one family reads back to what its archive holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "../devcore/devcore_test_support.h"
#include "dev_catalogue_enums.h"
#include "dev_family_info_mgr_body.h"
#include "dev_pad_info.h"
#include "dev_part_manager.h"
#include "dev_path.h"
#include "dev_pkg_info.h"
#include "dev_pkg_parser.h"
#include "dstr_translator.h"
#include "vx_test_support.h"

namespace {

const auto k_width = DEV_PKG_INFO_INT_DATA_ENUM(1);
const auto k_height = DEV_PKG_INFO_INT_DATA_ENUM(2);
const auto k_column = DEV_PIN_INT_DATA_ENUM(0);
const auto k_row = DEV_PIN_INT_DATA_ENUM(1);
const auto k_kind = DEV_PIN_INT_DATA_ENUM(11);

std::string text_of(const DEV_PKG_INFO_BODY& body, const std::string& path) {
    dev_write_pkg_file(&body, FIO_PATH(path), 0);
    return vxtest::read_file(path);
}

TEST(SamplePkgs, EveryPartLoadsItsPackage) {
    DEV_PART_MANAGER parts;
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    std::map<std::string, unsigned> pins_of;  // archive -> pin count
    std::set<int> kinds;
    std::map<int, std::unique_ptr<DEV_PAD_INFO>> pads_of;
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_ENUM part = dev_make_part(p);
        FIO_PATH path;
        ASSERT_TRUE(DEV_PATH::get_existing_device_file_path(part, "pkg", &path, false, false)) << p;
        ASSERT_TRUE(DEV_PATH::is_pdb_file(path)) << path.fullpath();
        auto found = pins_of.find(path.fullpath());
        if (found != pins_of.end()) {
            EXPECT_EQ(static_cast<unsigned>(parts.get_pin_count_of(part)), found->second) << p;
            continue;
        }
        DEV_PKG_INFO pkg(new DEV_PKG_INFO_BODY);
        ASSERT_TRUE(pkg.load_data(part)) << p;
        const unsigned n = pkg.get_number_of_pins();
        ASSERT_EQ(static_cast<unsigned>(parts.get_pin_count_of(part)), n) << path.fullpath();
        pins_of[path.fullpath()] = n;
        EXPECT_EQ(body->get_desc_of(part)->package, pkg.get_package_enum());
        // Every pin in its grid, found by its name; IO pins bonded to a pad.
        std::unique_ptr<DEV_PAD_INFO>& pads = pads_of[static_cast<int>(body->get_desc_of(part)->device)];
        if (!pads) {
            pads.reset(new DEV_PAD_INFO(new DEV_PAD_INFO_BODY(0)));
            ASSERT_TRUE(pads->load_data(body->get_desc_of(part)->device));
        }
        const int w = pkg.get_int_data(k_width), h = pkg.get_int_data(k_height);
        for (unsigned i = 0; i < n; ++i) {
            const int x = pkg.get_pin_int_data(i, k_column), y = pkg.get_pin_int_data(i, k_row);
            ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << path.fullpath() << " pin " << i;
            const std::string name = pkg.get_pin_string_data(i, DEV_PIN_STRING_DATA_ENUM(0)).c_str();
            ASSERT_EQ(i, pkg.get_pin_id_by_string(name));
            kinds.insert(pkg.get_pin_int_data(i, k_kind));
            for (unsigned pad : pkg.get_list_of_pad_ids(i)) ASSERT_NE(nullptr, pads->get_pad(pad)) << name;
        }
    }
    EXPECT_EQ(1423u, pins_of.size());  // one per device, package and pin count
    EXPECT_TRUE(kinds.count(7) && kinds.count(12) && kinds.count(3));  // PLL power and MSEL pins
}

TEST(SamplePkgs, VerticalPartnersShareTheirPins) {
    // Two devices of one family with the same package and pin count.
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    std::map<std::tuple<int, int, int>, DEV_PART_ENUM> first;
    int compared = 0;
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS && compared < 3; ++p) {
        const DEV_PART_ENUM part = dev_make_part(p);
        const DEV_PART_DESC* d = body->get_desc_of(part);
        const auto key = std::make_tuple(static_cast<int>(body->get_family_of(part)), static_cast<int>(d->package),
                                         d->pin_count);
        auto it = first.find(key);
        if (it == first.end()) {
            first[key] = part;
            continue;
        }
        if (body->get_desc_of(it->second)->device == d->device) continue;
        DEV_PKG_INFO a(new DEV_PKG_INFO_BODY), b(new DEV_PKG_INFO_BODY);
        ASSERT_TRUE(a.load_data(it->second));
        ASSERT_TRUE(b.load_data(part));
        ASSERT_EQ(a.get_number_of_pins(), b.get_number_of_pins());
        for (unsigned i = 0; i < a.get_number_of_pins(); ++i)
            ASSERT_EQ(i, b.get_pin_id_by_string(a.get_pin_string_data(i, DEV_PIN_STRING_DATA_ENUM(0)).c_str()));
        ++compared;
    }
    EXPECT_EQ(3, compared);
}

TEST(SamplePkgs, CompressedTextReadsBackToTheArchive) {
    devtest::SCRATCH_DIR dir("sample_pkgs");
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    const DEV_FAMILY_ENUM family = body->get_family_of(static_cast<DEV_DEVICE_ENUM>(1));
    int checked = 0;
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_ENUM part = dev_make_part(p);
        if (body->get_family_of(part) != family) continue;
        FIO_PATH archive;
        ASSERT_TRUE(DEV_PATH::get_existing_device_file_path(part, "pkg", &archive, false, false));
        std::string text = archive.fullpath();
        text.replace(text.size() - 8, 8, ".pkg");  // "_pkg.ddb"
        ASSERT_TRUE(std::filesystem::exists(text)) << text;
        std::unique_ptr<DEV_PKG_INFO_BODY> from_archive(DEV_PKG_INFO_BODY::load_pkg_from_pdb(archive));
        ASSERT_NE(nullptr, from_archive);
        DEV_PKG_INFO_BODY from_text;
        from_text.read_pkg_file(FIO_PATH(text));
        EXPECT_EQ(text_of(*from_archive, dir.path() + "/a.pkg"), text_of(from_text, dir.path() + "/t.pkg")) << text;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace

TEST(SamplePkgs, QvrPackagesCarryTheSupplyTable) {
    // The supply rules: QVR parts in MBGA packages carry the raised-supply
    // mark in table 5, in UFBGA packages a table without it, others none.
    const auto k_supply = DEV_PKG_INFO_2D_INT_DATA_ENUM(5);
    DEV_PART_MANAGER parts;
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    std::map<std::string, int> seen;  // package kind -> parts checked
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_ENUM part = dev_make_part(p);
        if (static_cast<int>(parts.get_family_of(part)) != 50) continue;
        const std::string kind = dstr_get_debug_string(body->get_desc_of(part)->package);
        if (seen[kind]++ > 0) continue;
        DEV_PKG_INFO pkg(new DEV_PKG_INFO_BODY);
        ASSERT_TRUE(pkg.load_data(part)) << p;
        if (kind == "FBGA") {
            EXPECT_FALSE(pkg.is_valid_2d_int_enum(k_supply));
            continue;
        }
        ASSERT_TRUE(pkg.is_valid_2d_int_enum(k_supply)) << kind;
        bool raised = false;
        for (const auto& row : pkg.get_2d_int_data(k_supply))
            raised = raised || (row.size() >= 3 && row[1] == 30 && (row[2] == 29 || row[2] == 30));
        EXPECT_EQ(kind == "MBGA", raised) << kind;
    }
    EXPECT_EQ(3u, seen.size());
}

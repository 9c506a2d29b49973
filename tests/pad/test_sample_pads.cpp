// The pads of the sample device database: every device finds and loads its
// pad archive, with one pad per pin of its largest package; the compressed
// PAD text written for one family reads back to what its archive holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../devcore/devcore_test_support.h"
#include "dev_catalogue_enums.h"
#include "dev_pad_info.h"
#include "dev_part_manager.h"
#include "dev_path.h"
#include "pad_test_support.h"
#include "vx_test_support.h"

namespace {

TEST(SamplePads, EveryDeviceLoadsItsArchive) {
    DEV_PART_MANAGER parts;
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    // Indexed by device number, with the second loop reading from slot 1. A device that no part
    // names keeps 0, and its archive is then expected to hold no pads.
    std::vector<int> largest(DEV_DEVICE_GENERIC, 0);
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_ENUM part = dev_make_part(p);
        const int device = static_cast<int>(body->get_desc_of(part)->device);
        largest[device] = std::max(largest[device], parts.get_pin_count_of(part));
    }
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
        DEV_PAD_INFO pads(new DEV_PAD_INFO_BODY(0));
        // A fatal check ends the test at the first device that fails; the streamed name tells
        // which one.
        ASSERT_TRUE(pads.load_data(device)) << dstr_get_debug_string(device);
        ASSERT_EQ(static_cast<unsigned>(largest[d]), pads.get_number_of_pads()) << dstr_get_debug_string(device);
        const DEV_IO_STANDARD_ENUM standard = pads.get_default_io_standard_enum();
        ASSERT_NE(nullptr, pads.get_default_desc_for_io_standard(standard));
        // Without pads there is no last one, and the count minus one would not be an index.
        if (pads.get_number_of_pads() == 0) continue;
        const DEV_PAD* last = pads.get_pad(pads.get_number_of_pads() - 1);
        // The last pad must be found by index, by the global id in its integer data and by the
        // name built from its id. Pointers are compared, so each lookup has to return the same
        // object, not an equal copy.
        EXPECT_EQ(last, pads.get_pad_by_global_id(static_cast<unsigned>(last->get_int_data(DEV_PAD_INT_DATA_ENUM(0)))));
        EXPECT_EQ(last, pads.get_body()->get_pad_by_string("pad_" + std::to_string(last->get_id())));
        EXPECT_FALSE(last->get_io_standard_descs().empty());
    }
}

TEST(SamplePads, CompressedTextReadsBackToTheArchive) {
    devtest::SCRATCH_DIR dir("sample_pads");
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    const DEV_FAMILY_ENUM family = body->get_family_of(static_cast<DEV_DEVICE_ENUM>(1));
    int checked = 0;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
        if (body->get_family_of(device) != family) continue;
        FIO_PATH archive;
        ASSERT_TRUE(DEV_PATH::get_existing_device_file_path(device, "pad", &archive, nullptr));
        std::string text = archive.fullpath();
        // Cuts the eight characters of the archive's ending, so x_pad.ddb becomes x.pad in the
        // same directory.
        text.replace(text.size() - 8, 8, ".pad");  // "_pad.ddb"
        ASSERT_TRUE(std::filesystem::exists(text)) << text;
        // Declared before both bodies, so it is destroyed after them and the pointer they are
        // given stays valid while they live.
        padtest::DEVICE owner(device);
        std::unique_ptr<DEV_PAD_INFO_BODY> from_archive(DEV_PAD_INFO_BODY::load_pad_from_pdb(archive));
        ASSERT_NE(nullptr, from_archive);
        from_archive->set_device(owner.get());
        DEV_PAD_INFO_BODY from_text(0);
        from_text.set_device(owner.get());
        from_text.read_pad_file(FIO_PATH(text));
        const std::string a = dir.path() + "/a.pad";
        const std::string b = dir.path() + "/b.pad";
        // Both bodies go through the same writer, so the layout of the text file cannot cause a
        // difference; only what write_pad_file puts out is compared.
        from_archive->write_pad_file(FIO_PATH(a), 0);
        from_text.write_pad_file(FIO_PATH(b), 0);
        EXPECT_EQ(vxtest::read_file(a), vxtest::read_file(b)) << text;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace

// Descriptors read under an unknown header name land in the end slot of
// their kind; the family's archive, the all-families archive and the text
// dump all carry them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dev_catalogue_pdb.h"
#include "dev_family_info_mgr_body.h"
#include "vx_test_support.h"

namespace {

using BODY = DEV_FAMILY_INFO_MGR_BODY;

template <class LIST>
bool holds(const LIST* list, const void* desc) {
    if (list == nullptr) return false;
    for (const auto* d : *list)
        if (d != nullptr && static_cast<const void*>(d) == desc) return true;
    return false;
}

template <class LIST>
int count_of(const LIST* list) {
    int n = 0;
    if (list != nullptr)
        for (const auto* d : *list) n += d != nullptr;
    return n;
}

TEST(CatalogueEndValues, WrittenInTheFamilyAndCumulativeArchivesAndTheText) {
    BODY* body = BODY::get_instance();
    const auto family = static_cast<DEV_FAMILY_ENUM>(1);
    // Taking the family's own printed name keeps the input text valid without spelling the name
    // out here.
    const std::string f = dstr_get_debug_string(family);
    // The two descriptors cannot be found again by name, so each carries a mark: the file name
    // "odd" for the device and the pin count 7 for the part. The family block contains neither.
    const std::string text = "family " + f + "\n\tBAK_VERSION = 1\nend\n" + "device UNKNOWN_DEVICE_NAME\n\tFAMILY = " +
                             f + "\n\tFILE_NAME = \"odd\"\nend\n" + "part UNKNOWN_PART_NAME\n\tFAMILY = " + f +
                             "\n\tPIN_COUNT = 7\nend\n";
    const std::string in = vxtest::write_file("end_values_in.part", text);
    ASSERT_TRUE(body->read_family_data(FIO_PATH(in)));
    // The file can go at once, since the catalogue keeps what it has read.
    std::remove(in.c_str());
    // The end slot lies one past the last regular id of its kind. Loops that stop at the number of
    // devices or parts miss it.
    const DEV_DEVICE_DESC* device = body->peek_desc_of_device(DEV_CATALOGUE_NUM_DEVICES + 1);
    const DEV_PART_DESC* part = body->peek_desc_of(DEV_CATALOGUE_NUM_PARTS + 1);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(part, nullptr);

    const FIO_PATH family_archive("end_values_family_devices.ddb");
    const FIO_PATH all_archive("end_values_all_devices.ddb");
    ASSERT_TRUE(body->write_data_to_pdb(family, BODY::DEVICE_DATA, &family_archive, 9));
    ASSERT_TRUE(body->write_data_to_pdb(static_cast<DEV_FAMILY_ENUM>(58), BODY::DEVICE_DATA, &all_archive, 9));
    // Both archives must contain the device, whether it was selected by its family or by the
    // request for all families.
    for (const FIO_PATH* path : {&family_archive, &all_archive}) {
        DEV_FAMILY_INFO* info = dev_catalogue_read_archive(path->fullpath());
        ASSERT_NE(info, nullptr);
        bool found = false;
        if (info->m_device_data)
            for (const DEV_DEVICE_DESC* d : *info->m_device_data) found = found || (d && d->file_name == "odd");
        EXPECT_TRUE(found) << path->fullpath();
        // The bundle owns its lists, not the descriptors read into them.
        if (info->m_device_data)
            for (DEV_DEVICE_DESC* d : *info->m_device_data) delete d;
        // This has to follow the loop above, which still walks the list that the bundle takes with
        // it.
        delete info;
        std::remove(path->fullpath().c_str());
    }
    const FIO_PATH dump("end_values_dump.part");
    ASSERT_TRUE(body->write_family_data(family, BODY::ALL_DATA, dump, 0));
    const std::string written = vxtest::read_file(dump.fullpath());
    std::remove(dump.fullpath().c_str());
    // Searching with the quotes finds the value as it is written in the text syntax. This dump is
    // the only output here that shows the part, as both archives were written for devices.
    EXPECT_NE(written.find("\"odd\""), std::string::npos);
    EXPECT_NE(written.find("PIN_COUNT = 7"), std::string::npos);
}

}  // namespace

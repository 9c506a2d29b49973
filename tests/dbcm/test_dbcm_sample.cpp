// The device archive names of parts and devices, and the hard-block and
// RPI-mux files of the sample family in the sample device database.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "dbcm_test_support.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_manager.h"
#include "devcore/devcore_test_support.h"

namespace {

std::string lower(std::string s) { return vxtest::lower(std::move(s)); }

TEST(DeviceArchiveName, NamesTheDeviceLevelFile) {
    const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(1);
    const std::string name = lower(dstr_get_debug_string(device));
    const std::string path = DBCM_DEVICE::get_pdb_filename(device);
    // The sample database has a directory for this device.
    const std::string tail = "/" + name + "/ddb_" + name + "_bcm_device";
    ASSERT_GE(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail) << path;
    std::string by_name = "untouched";
    EXPECT_TRUE(DBCM_DEVICE::get_pdb_filename(dstr_get_debug_string(device), by_name));
    EXPECT_EQ(by_name, path);
    std::string none = "untouched";
    EXPECT_FALSE(DBCM_DEVICE::get_pdb_filename("no device has this name", none));
    EXPECT_EQ(none, "untouched");
    // The build writes the sample family's device archives.
    std::unique_ptr<DBCM_DEVICE> read(DBCM_DEVICE::read_from_pdb(dev_make_part(1)));
    EXPECT_NE(read, nullptr) << "the build writes this archive";
}

// A catalogue of one family's first two devices, the second with the first
// as its base device, and a part on the second.
TEST(DeviceArchiveName, APartWhoseDeviceHasABaseDeviceNamesTheBaseDevicesFile) {
    using BODY = DEV_FAMILY_INFO_MGR_BODY;
    devtest::SCRATCH_DIR scratch("dbcm_names");
    ASSERT_FALSE(scratch.path().empty());
    const DEV_FAMILY_ENUM f = static_cast<DEV_FAMILY_ENUM>(1);
    std::vector<DEV_DEVICE_ENUM> devices;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES && devices.size() < 2; ++d)
        if (BODY::get_instance()->get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) == f)
            devices.push_back(static_cast<DEV_DEVICE_ENUM>(d));
    DEV_PART_ENUM part{};
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p)
        if (BODY::get_instance()->get_family_of(dev_make_part(p)) == f) {
            part = dev_make_part(p);
            break;
        }
    ASSERT_EQ(devices.size(), 2u);
    const std::string fam = dstr_get_debug_string(f);
    const std::string d1 = dstr_get_debug_string(devices[0]), d2 = dstr_get_debug_string(devices[1]);
    const std::string text = "family " + fam + "\n\tTRAITS = USES_DEV\nend\ndevice " + d1 + "\n\tFAMILY = " + fam + "\nend\ndevice " + d2 +
                             "\n\tFAMILY = " + fam + "\n\tBASE_DEVICE = " + d1 + "\nend\npart " +
                             dstr_get_debug_string(part) + "\n\tFAMILY = " + fam + "\n\tDEVICE = " + d2 + "\nend\n";
    ASSERT_TRUE(BODY::get_instance()->read_family_data(FIO_PATH(devtest::put_file(scratch.path(), "c.part", text))));
    const std::string root = scratch.path() + "/db";
    gen_set_device_db_fullpath(root.c_str());
    std::string famdir;
    BODY::get_instance()->get_ddb_fullpath_of(f, &famdir);
    devtest::put_file(famdir, lower(d1) + "/keep");
    const std::string base_file = famdir + lower(d1) + "/ddb_" + lower(d1) + "_bcm_device";
    EXPECT_EQ(DBCM_DEVICE::get_pdb_filename(part), base_file);
    EXPECT_EQ(DBCM_DEVICE::get_pdb_filename(devices[0]), base_file);
    EXPECT_EQ(DBCM_DEVICE::get_pdb_filename(devices[1]), famdir + lower(d1) + "/ddb_" + lower(d2) + "_bcm_device");
    // A device archive written to that name is what the part reads.
    DBCM_DEVICE written(d1);
    ASSERT_TRUE(DBCM_DEVICE::write_to_pdb(&written, base_file.c_str()));
    std::unique_ptr<DBCM_DEVICE> back(DBCM_DEVICE::read_from_pdb(part));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_part(), BCM_SYMBOL(d1));
}

// Each device directory of the sample family: its three hard-block files
// build a device whose logic instances take every line of its RPI-mux file,
// each naming a port of a top-level instance.
TEST(SampleFamily, HardBlockAndRpiMuxFilesFitTogether) {
    std::ifstream manifest(DBCM_SAMPLE_MANIFEST);
    ASSERT_TRUE(manifest.is_open()) << DBCM_SAMPLE_MANIFEST;
    std::map<std::string, std::vector<std::string>> by_directory;
    for (std::string in, out; manifest >> in >> out;) by_directory[out.substr(0, out.rfind('/'))].push_back(out);
    ASSERT_FALSE(by_directory.empty());
    for (const auto& d : by_directory) {
        // The sample mapping devices' files are of the mapping block types (tests/tcl/dbcm_sample_devices.test).
        bool sample_family = false;
        for (const std::string& f : d.second) sample_family = sample_family || f.find("_ihc_logic.ddb") != std::string::npos;
        if (!sample_family) continue;
        DBCM_DEVICE device("sample");
        for (const std::string& f : d.second) ASSERT_TRUE(device.load_ihc_file(f.c_str())) << f;
        for (const char* intent : {"lab", "ram", "iot"}) ASSERT_NE(device.get_or_create_intent(BCM_SYMBOL(intent)), nullptr);
        const std::string base = d.second.front().substr(0, d.second.front().find("_ihc_"));
        std::ifstream mux(base + "_rpi_mux.txt");
        ASSERT_TRUE(mux.is_open()) << base;
        std::size_t lines = 0;
        for (std::string line; std::getline(mux, line); ++lines) {
            std::istringstream w(line);
            std::string w1, w2, w3, w4;
            ASSERT_TRUE(w >> w1 >> w2 >> w3 >> w4) << line;
            const std::string top = w4.substr(0, w4.find_first_of("/:"));
            if (!device.intent_instance_exists(BCM_SYMBOL(top)))
                device.add_bcm_intent_instance(BCM_SYMBOL("lab"), BCM_SYMBOL(top));
        }
        device.finalize_block();
        ASSERT_TRUE(device.create_port_to_rpi_mux_mapping((base + "_rpi_mux.txt").c_str()));
        std::size_t entries = 0;
        for (auto it = device.port_to_rpi_map_begin(); it != device.port_to_rpi_map_end(); ++it) {
            ++entries;
            // RPI bits are kept per top-level instance: every mux port is one of its own.
            const BCM_HPATH* owner = device.get_port_path(it->first);
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->get_parent(), device.get_root()) << device.get_port_name(it->first);
        }
        EXPECT_EQ(entries, lines) << base;
    }
}

}  // namespace

// The readers of named files whose callers are C++ only: a FIFO without a
// writer, an endless device and a directory are refused at once, with the
// cause in the message where the reader gives one; no reader waits on the
// FIFO or reads the device without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dbcm_device.h"
#include "dev_archive.h"
#include "lockkit.h"
#include "routeconstraints.h"
#include "startupopts.h"
#include "timingdata.h"
#include "vx_test_support.h"

namespace {

// A reader: false when it refuses the file, with its message (if any) in `why`.
struct READER {
    const char* name;
    std::function<bool(const std::string& path, std::string* why)> read;
};

const READER k_readers[] = {
    {"device-data archive",
     [](const std::string& path, std::string*) {
         DEV_ARCHIVE archive;
         const bool opened = archive.open(FIO_PATH(path), DEV_ARCHIVE::READ);
         archive.close(true);
         return opened;
     }},
    {"routing netlist",
     [](const std::string& path, std::string* why) {
         RCF_DRL_RCF_WRAPPER rcf;
         const bool read = rcf.read_file(path.c_str(), 0, 0);
         *why = rcf.get_error();
         return read;
     }},
    {"atom netlist",
     [](const std::string& path, std::string* why) {
         std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_read_atom_netlist(path.c_str(), why));
         return entry != nullptr;
     }},
    {"timing limits",
     [](const std::string& path, std::string* why) {
         std::unique_ptr<DTM_TIMING_INFO> info(DTM_TIMING_INFO::read_file(path, why));
         return info != nullptr;
     }},
    {"run-time library",
     [](const std::string& path, std::string* why) {
         THR_DRL_HANDLE handle = thr_drl_load(path.c_str());
         *why = thr_drl_get_error();
         if (handle) thr_drl_unload(handle);
         return handle != nullptr;
     }},
    {"port-to-RPI-mux text",
     [](const std::string& path, std::string*) {
         DBCM_DEVICE device("sample");
         return device.create_port_to_rpi_mux_mapping(path.c_str());
     }},
    {"switch file", [](const std::string& path, std::string*) { return cfg_test_load_file(path.c_str()); }},
};

class SpecialFileReaders : public testing::TestWithParam<READER> {};

TEST_P(SpecialFileReaders, RefuseWhatIsNoRegularFile) {
    const std::string dir = vxtest::make_temp_dir("special_readers");
    ASSERT_FALSE(dir.empty());
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct CASE {
        std::string path;
        const char* cause;
    };
    const CASE cases[] = {
        {fifo, "a FIFO, not a regular file"},
        {"/dev/zero", "a device, not a regular file"},
        {dir, "a directory, not a regular file"},
    };
    // Ends the test process should a reader wait or read without end.
    ::alarm(20);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        EXPECT_FALSE(GetParam().read(c.path, &why));
        if (!why.empty()) {
            EXPECT_NE(why.find(c.path), std::string::npos) << why;
            EXPECT_NE(why.find(c.cause), std::string::npos) << why;
        }
    }
    ::alarm(0);
    cfg_test_clear_all();
}

INSTANTIATE_TEST_SUITE_P(Readers, SpecialFileReaders, testing::ValuesIn(k_readers),
                         [](const testing::TestParamInfo<READER>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             return name;
                         });

}  // namespace

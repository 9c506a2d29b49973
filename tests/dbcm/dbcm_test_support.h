// Helpers of the block-configuration tests: fixture and output paths, a
// device built over the hard-block fixtures, and internal-error texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>

#include "dbcm_device.h"
#include "devcore/devcore_test_support.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace dbcmtest {

// A hard-block file built from tests/data/dbcm/<name>.ihc.
inline std::string fixture(const std::string& name) { return std::string(DBCM_FIXTURE_DIR) + "/" + name + ".ddb"; }
inline std::string data(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/dbcm/" + name; }

// A file below the test's working directory (in the build tree), named after
// the running test.
inline std::string out_path(const std::string& name) {
    ::mkdir("dbcm_out", 0777);
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = t ? std::string(t->test_suite_name()) + "_" + t->name() : "none";
    for (char& c : test)
        if (c == '/') c = '_';
    return "dbcm_out/" + test + "_" + name;
}

// The text of the internal error a call raises ("" when it raises none).
using devtest::internal_error_of;

// A device over the lab, ram and pair fixtures with their intents.
inline std::unique_ptr<DBCM_DEVICE> make_device() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("sample"));
    for (const char* f : {"lab", "ram", "pair"}) EXPECT_TRUE(d->load_ihc_file(fixture(f).c_str())) << f;
    for (const char* i : {"lab", "ram", "pair"}) EXPECT_NE(d->get_or_create_intent(BCM_SYMBOL(i)), nullptr) << i;
    return d;
}

}  // namespace dbcmtest

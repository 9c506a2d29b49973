// Shared pieces of the hard-cell tests: the fixture family's files, read
// into a body inside a scratch directory of the build tree.
#pragma once

#include <memory>
#include <string>

#include "devcore/devcore_test_support.h"
#include "dev_kp_info.h"
#include "startupopts.h"

namespace kptest {

inline std::string fixture(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/hardcell/" + name; }

// The fixture information file with its library file included, written
// into `dir` (the include names the library file by its full path).
inline std::string fixture_info(const std::string& dir) {
    std::string text = vxtest::read_file(fixture("albrek_kpi.txt"));
    text += "include \"" + fixture("albrek_lib.txt") + "\"\n";
    return devtest::put_file(dir, "albrek_kpi.txt", text);
}

inline std::unique_ptr<DEV_KP_INFO_BODY> read_fixture(const std::string& dir) {
    auto body = std::make_unique<DEV_KP_INFO_BODY>();
    body->read_kp_info_file(FIO_PATH(fixture_info(dir)));
    return body;
}

}  // namespace kptest

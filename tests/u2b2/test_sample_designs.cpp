// The sample mapping designs of the build read back unchanged over their
// sample devices: the atom netlist and the routing netlist each write the
// bytes they were read from.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "basicutil.h"
#include "cdb_atom_text.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "routeconstraints.h"
#include "routinggraph.h"
#include "routingnetlist.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct DESIGN_CASE {
    const char* device;
    const char* part;
};

class SampleDesigns : public testing::TestWithParam<DESIGN_CASE> {};

TEST_P(SampleDesigns, ReadBackUnchanged) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    ASSERT_TRUE(dstr_exists_dev_part_enum_by_string(GetParam().part));
    ASSERT_TRUE(DMGR_UTILITY::create_device(dstr_get_dev_part_enum_by_string(GetParam().part)));
    DYGR_DIE_INFO* die = DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info();
    ASSERT_NE(nullptr, die);
    ASSERT_TRUE(die->load(1));
    const std::string base = std::string(VX_SAMPLE_DESIGNS_DIR) + "/" + GetParam().device;
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_read_atom_netlist((base + ".atoms").c_str(), &error));
    ASSERT_TRUE(entry) << error;
    EXPECT_EQ(8u, entry->get_atom_netlist()->size());
    std::string text;
    ASSERT_TRUE(cdb_format_atom_netlist(*entry, &text, &error)) << error;
    EXPECT_EQ(read(base + ".atoms"), text);

    entry->set_re_netlist(new CDB_RE_NETLIST());
    RCF_DRL_RCF_WRAPPER rcf;
    ASSERT_TRUE(rcf.read_file((base + ".rcf").c_str(), 0, 0)) << rcf.get_error();
    ASSERT_TRUE(rcf.build_netlist(entry->get_atom_netlist(), entry->get_re_netlist(), 0)) << rcf.get_error();
    rcf.set_chip_db_entry(entry.get(), 0);
    ASSERT_TRUE(rcf.format_text(&text)) << rcf.get_error();
    EXPECT_EQ(read(base + ".rcf"), text);
}

INSTANTIATE_TEST_SUITE_P(Devices, SampleDesigns,
                         testing::Values(DESIGN_CASE{"simbrave01", "SMV_E01_FBGA1152_C2"},
                                         DESIGN_CASE{"caldrix01", "CDX_01_FBGA1152_C2"}),
                         [](const testing::TestParamInfo<DESIGN_CASE>& info) { return std::string(info.param.device); });

}  // namespace

// The hard cells of the sample device database: the information archive of
// each family with an HLE grid, whose libraries load their cells from their
// own archives on the first query.
#include <gtest/gtest.h>

#include "basicutil.h"
#include "hardcell/kp_test_support.h"

namespace {

class KpSample : public ::testing::TestWithParam<DEV_FAMILY_ENUM> {
protected:
    void SetUp() override { gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR); }
};

TEST_P(KpSample, LibrariesLoadOnFirstQuery) {
    FIO_PATH path;
    DEV_KP_INFO_BODY::get_kp_info_path(GetParam(), &path);
    std::unique_ptr<DEV_KP_INFO_BODY> body(DEV_KP_INFO_BODY::load_kp_info_from_pdb(path));
    ASSERT_NE(nullptr, body) << path.fullpath();
    EXPECT_EQ(GetParam(), body->get_family());
    DEV_KP_LIBRARY* chle = body->get_library_of_type(DEV_KP_RECORD_CHLE);
    ASSERT_NE(nullptr, chle);
    EXPECT_FALSE(chle->has_records());
    const int id = body->get_kp_id("CHLE_4_3_003D_D2_0");
    ASSERT_NE(-1, id);
    EXPECT_TRUE(chle->has_records());
    std::vector<int> ids;
    ASSERT_TRUE(body->get_logically_equivalent_cell_ids(id, &ids));
    EXPECT_EQ(id, ids.front());
    std::vector<DEV_KP_IPORT*> ports;
    ASSERT_TRUE(body->get_input_ports(id, &ports));
    EXPECT_EQ(4u, ports.size());
    for (auto* p : ports) delete p;
    // Every record type of the family answers after its own archive loads.
    for (DEV_KP_RECORD_ENUM t : {DEV_KP_RECORD_DFF, DEV_KP_RECORD_ADDER, DEV_KP_RECORD_DSP, DEV_KP_RECORD_HRAM,
                                 DEV_KP_RECORD_HROM}) {
        ids.clear();
        EXPECT_GT(body->get_matching_records(t, DEV_KP_FIELD_MAX, 0, &ids, false), 0) << t;
    }
    body->unload_library_data(DEV_KP_RECORD_MAX);
    EXPECT_FALSE(chle->has_records());
    EXPECT_EQ(id, body->get_kp_id("chle_4_3_003d_d2_0"));
}

INSTANTIATE_TEST_SUITE_P(Families, KpSample, ::testing::Values(DEV_FAMILY_ALBREK, DEV_FAMILY_WMZ, DEV_FAMILY_WMZIV),
    vxtest::CASE_INDEX_NAME());

}  // namespace

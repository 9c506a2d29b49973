// The sample delay models that the build writes for a range-mode, an
// average-mode and a multi-corner device of the sample database: found at the
// loaders' paths and segments, equal to the model filled again over the
// device's graph, read back from their FDI texts, and answering queries there.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "basicutil.h"
#include "dygr_sample_model.h"
#include "dygr_test_support.h"
#include "vx_test_support.h"

namespace {

using dygrsample::SAMPLE_KIND;
using dygrtest::S0;
using BODY = DYGR_FITTER_DELAY_INFO_BODY;

class DygrSampleModel : public ::testing::TestWithParam<SAMPLE_KIND> {
protected:
    void SetUp() override {
        gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
        const DEV_DEVICE_ENUM device = dygrsample::sample_device(GetParam());
        ASSERT_NE(DEV_DEVICE_INVALID, device);
        dev = dygrsample::load_device(device);
        ASSERT_TRUE(dev);
    }
    DYGR_DIE_INFO& die() const { return *dygrsample::die_of(*dev); }
    const DEV_BASIC_INFO& basic() const { return *dev->get_basic_info(); }

    std::unique_ptr<DEV_DEVICE> dev;
};

TEST_P(DygrSampleModel, ArchiveHoldsTheModelOfTheDevicesGraph) {
    const FIO_PATH path = dygrsample::archive_path(basic());
    std::unique_ptr<BODY> stored(BODY::read_body_from_archive(path.fullpath(), BODY::fdi_segment_name(false)));
    ASSERT_TRUE(stored) << path.fullpath();
    EXPECT_TRUE(stored->is_data_loaded());

    BODY fresh;
    ASSERT_TRUE(dygrsample::fill_model(fresh, die()));
    EXPECT_EQ(fresh.get_vector_of_contained_elements(), stored->get_vector_of_contained_elements());
    EXPECT_EQ(fresh.get_switch_delay_list(), stored->get_switch_delay_list());
    EXPECT_EQ(fresh.get_switch_delay_lookup(), stored->get_switch_delay_lookup());
    EXPECT_GE(stored->get_vector_of_contained_elements().size(), 3u);

    // Range mode: the minimum corner's factors span the sampled ratios.
    if (GetParam() == SAMPLE_KIND::RANGE_MODE) {
        const std::pair<float, float> factors =
            stored->get_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_0, 1, false, S0, true);
        EXPECT_FLOAT_EQ(0.7f, factors.first);
        EXPECT_FLOAT_EQ(0.8f / 1.0f, factors.second);
    }

    // Bound to the die, every element type answers a wire delay and every
    // first edge of a node its element-pair switch.
    stored->set_transient_data_members(&die());
    stored->load_delay_query_data(true);
    const DYGR_ROUTE_INFO& route = *die().get_route_info();
    for (DEV_ELEMENT_ENUM type : stored->get_vector_of_contained_elements()) {
        SCOPED_TRACE(dstr_get_debug_string(type));
        const unsigned gid = route.get_global_id(type, 1);
        const DYGR_DELAY wire = stored->query_wire_delay(gid, S0);
        EXPECT_TRUE(wire.is_legal());
        EXPECT_GT(wire.rise_delay, 0.0f);
        const unsigned to = route.get_route_element(gid)->get_fanout_incl_purely_redundant_edges(0);
        const DEV_ELEMENT_ENUM to_type = route.get_route_element(to)->get_element_enum();
        const DYGR_DELAY_ID_PAIR& ids = stored->get_switch_property(type, to_type).delay_id[S0];
        const DYGR_DELAY sw = stored->query_switch_delay(gid, to, S0, S0);
        EXPECT_FLOAT_EQ(static_cast<float>(stored->get_switch_delay_lookup()[ids.rise_delay_id]) * 1e-12f, sw.rise_delay);
    }
}

// The text route reads the FDI text beside the archive to the same model: the
// writer's form of what it read (".from_ascii") is the text itself.
TEST_P(DygrSampleModel, FdiTextReadsBackToTheSameModel) {
    const bool corners = GetParam() == SAMPLE_KIND::MULTI_CORNER;
    for (bool fast : {false, true}) {
        if (fast && !corners) continue;
        SCOPED_TRACE(fast ? "fast corner" : "normal corner");
        const FIO_PATH text = dygrsample::fdi_text_path(basic(), fast);
        const std::string written = vxtest::read_file(text.fullpath());
        ASSERT_FALSE(written.empty()) << text.fullpath();
        BODY read;
        ASSERT_TRUE(read.load_data_from_ascii(&die(), text));
        EXPECT_TRUE(read.is_data_loaded());
        const std::string echo = text.fullpath() + ".from_ascii";
        EXPECT_EQ(written, vxtest::read_file(echo));
        std::remove(echo.c_str());
        std::unique_ptr<BODY> stored(
            BODY::read_body_from_archive(dygrsample::archive_path(basic()).fullpath(), BODY::fdi_segment_name(fast)));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->get_switch_delay_lookup(), read.get_switch_delay_lookup());
        EXPECT_EQ(stored->get_switch_delay_list(), read.get_switch_delay_list());
    }
}

// Only the multi-corner family keeps a fast corner; its facade loads both and
// feeds the normal corner's scaling factors with them.
TEST_P(DygrSampleModel, FastCornerOnlyForTheMultiCornerFamily) {
    const bool corners = GetParam() == SAMPLE_KIND::MULTI_CORNER;
    std::unique_ptr<BODY> fast(
        BODY::read_body_from_archive(dygrsample::archive_path(basic()).fullpath(), BODY::fdi_segment_name(true)));
    EXPECT_EQ(corners, fast != nullptr);
    if (!corners) return;
    std::unique_ptr<BODY> normal(
        BODY::read_body_from_archive(dygrsample::archive_path(basic()).fullpath(), BODY::fdi_segment_name(false)));
    ASSERT_TRUE(normal);
    ASSERT_EQ(normal->get_switch_delay_lookup().size(), fast->get_switch_delay_lookup().size());
    EXPECT_LT(fast->get_switch_delay_lookup().back(), normal->get_switch_delay_lookup().back());

    DYGR_FITTER_DELAY_INFO fdi;
    die().set_fitter_delay_info(&fdi);
    fdi.get_body()->set_die_info(&die());
    ASSERT_TRUE(fdi.get_body()->has_multiple_operating_conditions());
    ASSERT_TRUE(fdi.load_data(true));
    EXPECT_TRUE(fdi.is_data_loaded());
    EXPECT_EQ(fdi.get_body()->get_die_info(), &die());
    EXPECT_EQ(normal->get_switch_delay_lookup(), fdi.get_body()->get_switch_delay_lookup());
    die().set_fitter_delay_info(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DygrSampleModel,
                         ::testing::Values(SAMPLE_KIND::RANGE_MODE, SAMPLE_KIND::AVERAGE_MODE, SAMPLE_KIND::MULTI_CORNER),
                         [](const ::testing::TestParamInfo<SAMPLE_KIND>& info) {
                             switch (info.param) {
                             case SAMPLE_KIND::RANGE_MODE: return std::string("RangeMode");
                             case SAMPLE_KIND::AVERAGE_MODE: return std::string("AverageMode");
                             case SAMPLE_KIND::MULTI_CORNER: return std::string("MultiCorner");
                             }
                             return std::string();
                         });

}  // namespace

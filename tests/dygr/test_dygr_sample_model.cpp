// The sample delay model that the build writes for one range-mode device of
// the sample database: found at the loader's path and segment, equal to the
// model filled again over the device's graph, and answering queries there.
#include <gtest/gtest.h>

#include <memory>

#include "basicutil.h"
#include "dygr_sample_model.h"
#include "dygr_test_support.h"

namespace {

using dygrtest::S0;

TEST(DygrSampleModel, ArchiveHoldsTheModelOfTheDevicesGraph) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    const DEV_DEVICE_ENUM device = dygrsample::range_mode_device();
    ASSERT_NE(DEV_DEVICE_INVALID, device);
    std::unique_ptr<DEV_DEVICE> dev = dygrsample::load_device(device);
    ASSERT_TRUE(dev);
    DYGR_DIE_INFO& die = *dygrsample::die_of(*dev);

    const FIO_PATH path = dygrsample::archive_path(*dev->get_basic_info());
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> stored(DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(
        path.fullpath(), DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(false)));
    ASSERT_TRUE(stored) << path.fullpath();
    EXPECT_TRUE(stored->is_data_loaded());

    DYGR_FITTER_DELAY_INFO_BODY fresh;
    ASSERT_TRUE(dygrsample::fill_model(fresh, die));
    EXPECT_EQ(fresh.get_vector_of_contained_elements(), stored->get_vector_of_contained_elements());
    EXPECT_EQ(fresh.get_switch_delay_list(), stored->get_switch_delay_list());
    EXPECT_EQ(fresh.get_switch_delay_lookup(), stored->get_switch_delay_lookup());
    EXPECT_GE(stored->get_vector_of_contained_elements().size(), 3u);

    // Range mode: the minimum corner's factors span the sampled ratios.
    const std::pair<float, float> factors =
        stored->get_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_0, 1, false, S0, true);
    EXPECT_FLOAT_EQ(0.7f, factors.first);
    EXPECT_FLOAT_EQ(0.8f / 1.0f, factors.second);

    // Bound to the die, every element type answers a wire delay and every
    // first edge of a node its element-pair switch.
    stored->set_transient_data_members(&die);
    stored->load_delay_query_data(true);
    const DYGR_ROUTE_INFO& route = *die.get_route_info();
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

}  // namespace

// The sample delay models that the build writes: for the first device of a
// family of each base family the delay builder serves, built through the
// loader (the range-mode sample device is one of them), and for an
// average-mode and a multi-corner device, filled over the device's synthetic
// graph. They are found at the loaders' paths and segments, the filled ones
// equal to the model filled again, the built ones with the builder's cache
// beside them, from which a rebuild gives the same text; all read back from
// their FDI texts and answer queries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "basicutil.h"
#include "devcore/devcore_test_support.h"
#include "diagpost.h"
#include "dygr_fdi_cache.h"
#include "dygr_sample_model.h"
#include "dygr_test_support.h"
#include "familyhelper.h"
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

// The kinds whose model the build fills over the synthetic graph.
class DygrFilledSampleModel : public DygrSampleModel {};

TEST_P(DygrFilledSampleModel, ArchiveHoldsTheModelOfTheDevicesGraph) {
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

std::string kind_label(const ::testing::TestParamInfo<SAMPLE_KIND>& info) {
    switch (info.param) {
    case SAMPLE_KIND::RANGE_MODE: return std::string("RangeMode");
    case SAMPLE_KIND::AVERAGE_MODE: return std::string("AverageMode");
    case SAMPLE_KIND::MULTI_CORNER: return std::string("MultiCorner");
    }
    return std::string();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DygrSampleModel,
                         ::testing::Values(SAMPLE_KIND::RANGE_MODE, SAMPLE_KIND::AVERAGE_MODE, SAMPLE_KIND::MULTI_CORNER),
                         kind_label);
INSTANTIATE_TEST_SUITE_P(Kinds, DygrFilledSampleModel,
                         ::testing::Values(SAMPLE_KIND::AVERAGE_MODE, SAMPLE_KIND::MULTI_CORNER), kind_label);

// ---- the models the delay builder makes ----------------------------------------

// The stage labels and path counts of a stage file (the seconds left out).
std::vector<std::string> stages_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> stages;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.size() > 53 ? line.substr(53) : std::string());
        std::string seconds, paths;
        fields >> seconds >> paths;
        stages.push_back(line.substr(0, std::min<std::size_t>(line.size(), 53)) + "|" + paths);
    }
    return stages;
}

// For a build: the device current and a scratch working directory; both
// restored after.
class BUILD_SCOPE {
public:
    BUILD_SCOPE(DEV_DEVICE* device, const std::string& dir) {
        m_ok = ::getcwd(m_old_dir, sizeof m_old_dir) != nullptr && ::chdir(dir.c_str()) == 0;
        DMGR_UTILITY::set_current_device(device);
    }
    ~BUILD_SCOPE() {
        DMGR_UTILITY::set_current_device(nullptr);
        if (m_ok) {
            EXPECT_EQ(0, ::chdir(m_old_dir));
        }
    }
    bool ok() const { return m_ok; }

private:
    char m_old_dir[PATH_MAX];
    bool m_ok = false;
};

class DygrBuiltSampleModel : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
        const DEV_DEVICE_ENUM device = dygrsample::first_device_of_family(GetParam());
        ASSERT_NE(DEV_DEVICE_INVALID, device);
        dev = dygrsample::load_device(device);
        ASSERT_TRUE(dev);
    }
    DYGR_DIE_INFO& die() const { return *dygrsample::die_of(*dev); }
    const DEV_BASIC_INFO& basic() const { return *dev->get_basic_info(); }
    std::string archive() const { return dygrsample::archive_path(basic()).fullpath(); }
    std::string text() const { return dygrsample::fdi_text_path(basic(), false).fullpath(); }

    std::unique_ptr<DEV_DEVICE> dev;
};

// The served family's device has its profile die; its archive holds the built
// model and the builder's cache, which fits the die; the FDI text beside it is
// the model's text; bound to the die, the model answers a legal wire delay of
// every node type it has and a legal switch delay of every edge leaving a node
// of each type.
TEST_P(DygrBuiltSampleModel, TheArchiveHoldsTheBuiltModelAndTheBuildersCache) {
    DYGR_DIE_INFO profile;
    ASSERT_TRUE(profile.set_profile_die_from_device(basic()));
    ASSERT_TRUE(profile.get_route_info()->load_data() && die().get_route_info()->load_data());
    EXPECT_EQ(profile.get_route_info()->get_element_list()->size(), die().get_route_info()->get_element_list()->size());

    std::unique_ptr<BODY> stored(BODY::read_body_from_archive(archive(), BODY::fdi_segment_name(false)));
    ASSERT_TRUE(stored) << archive();
    EXPECT_FALSE(std::unique_ptr<BODY>(BODY::read_body_from_archive(archive(), BODY::fdi_segment_name(true))));
    // Read from the device's archive and checked against its die.
    EXPECT_EQ(archive(), DYGR_FDI_CACHE::get_pdb_file_name(&die()));
    std::unique_ptr<DYGR_FDI_CACHE> cache(DYGR_FDI_CACHE::load_data(&die()));
    ASSERT_TRUE(cache) << archive();
    // Preparation data, node sampling and the wire-class sweep in every family.
    for (int kind : {0, 2, 4, 12, 14})
        EXPECT_TRUE(cache->get_cache_type_loaded(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind))) << kind;
    for (int kind : {0, 12, 14})
        EXPECT_FALSE(cache->get_objects(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind)).empty()) << kind;

    // The FDI text reads back to itself and to the archive's switch tables
    // (the switch-delay resolution is not persisted, so the archive's model
    // is not compared as text).
    devtest::SCRATCH_DIR scratch("dygr_sample_text");
    const FIO_PATH copy(scratch.path() + "/model.fdi");
    const std::string written = vxtest::read_file(text());
    ASSERT_FALSE(written.empty()) << text();
    vxtest::write_file(copy.fullpath(), written);
    BODY read;
    ASSERT_TRUE(read.load_data_from_ascii(&die(), copy));
    EXPECT_EQ(written, vxtest::read_file(copy.fullpath() + ".from_ascii"));
    EXPECT_EQ(stored->get_switch_delay_lookup(), read.get_switch_delay_lookup());
    EXPECT_EQ(stored->get_switch_delay_list(), read.get_switch_delay_list());
    EXPECT_EQ(stored->get_gid_based_switch_delay_list(), read.get_gid_based_switch_delay_list());
    EXPECT_EQ(stored->get_rc_based_switch_delay_list(), read.get_rc_based_switch_delay_list());
    EXPECT_EQ(stored->get_vector_of_contained_elements(), read.get_vector_of_contained_elements());

    stored->set_transient_data_members(&die());
    stored->load_delay_query_data(true);
    const DYGR_ROUTE_INFO& route = *die().get_route_info();
    std::size_t switches = 0;
    for (DEV_ELEMENT_ENUM type : stored->get_vector_of_contained_elements()) {
        SCOPED_TRACE(dstr_get_debug_string(type));
        ASSERT_GT(route.get_num_element(type), 0u);
        const unsigned gid = route.get_global_id(type, 0);
        EXPECT_TRUE(stored->query_wire_delay(gid, S0).is_legal());
        const DYGR_ROUTE_ELEMENT* node = route.get_route_element(gid);
        for (int e = 0; e < node->get_fanout_size(); ++e) {
            const unsigned to = node->get_fanout_incl_purely_redundant_edges(e);
            const DYGR_DELAY sw = stored->query_switch_delay(gid, to, S0, S0);
            // (A switch's delay is what its routes leave after their nodes' delays: it may be negative.)
            EXPECT_TRUE(sw.is_legal()) << route.get_body()->get_string_representation(to);
            ++switches;
        }
    }
    EXPECT_GT(switches, 0u);
}

// A rebuild through the loader, the cache replayed from the sample database
// (read only: the builder writes a cache only when it made one): the same FDI
// text byte for byte, every switch sampled, no connection search, and the
// same stage labels and path counts as the build.
TEST_P(DygrBuiltSampleModel, ARebuildFromItsCacheGivesTheSameText) {
    devtest::SCRATCH_DIR scratch("dygr_sample_rebuild");
    const FIO_PATH rebuilt(scratch.path() + "/rebuilt.fdi");
    MSG_CAPTURE capture;
    {
        BUILD_SCOPE scope(dev.get(), scratch.path());
        ASSERT_TRUE(scope.ok());
        BODY body;
        ASSERT_TRUE(body.load_data_from_ascii(&die(), rebuilt));
        EXPECT_TRUE(body.is_data_loaded());
    }
    EXPECT_EQ(vxtest::read_file(text()), vxtest::read_file(rebuilt.fullpath()));
    EXPECT_TRUE(capture.has_debug("Perfect. All switches are sampled"));
    EXPECT_FALSE(capture.has_debug("Starting connection lookup for type"));
    const std::string stage_file = std::string(dstr_get_debug_string(basic().get_device_enum())) +
                                   DMGR_UTILITY::get_speed_grade_timing_model_string(
                                       0, DMGR_UTILITY::get_loaded_timing_model_enum(0), false) +
                                   "_stage_info.txt";
    // The build saved the cache it made; the rebuild, which replayed it, saves none.
    std::vector<std::string> built = stages_of(std::string(VX_DYGR_BUILD_DIR) + "/" + stage_file);
    const std::string saving = std::string("saving to FDI cache").append(53 - 19, ' ') + "|0";
    const auto saved = std::find(built.begin(), built.end(), saving);
    ASSERT_NE(built.end(), saved);
    built.erase(saved);
    EXPECT_GT(built.size(), 3u);
    EXPECT_EQ(built, stages_of(scratch.path() + "/" + stage_file));
}

INSTANTIATE_TEST_SUITE_P(Families, DygrBuiltSampleModel, ::testing::ValuesIn(dygrsample::built_families()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(info.param)));
                         });

// The range-mode sample device is one of the built ones.
TEST(DygrSampleDevices, TheRangeModeDeviceIsBuilt) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    const DEV_DEVICE_ENUM range = dygrsample::sample_device(SAMPLE_KIND::RANGE_MODE);
    ASSERT_NE(DEV_DEVICE_INVALID, range);
    bool built = false;
    for (int family : dygrsample::built_families()) built = built || dygrsample::first_device_of_family(family) == range;
    EXPECT_TRUE(built);
}

}  // namespace

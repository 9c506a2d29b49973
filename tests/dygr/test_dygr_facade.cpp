// The delay-model facade: forwarding, the wire-position lookup it answers
// itself, binding the body to its own die only, and the C entry points bound
// by name from the library.
#include <dlfcn.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "dygr_fitter_delay_info.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_test_support.h"
#include "routinggraph.h"

using namespace dygrtest;

namespace {

TEST(DelayFacade, ForwardsToItsBodyAndAnswersWirePositions) {
    DYGR_FITTER_DELAY_INFO fdi;
    ASSERT_NE(fdi.get_body(), nullptr);
    EXPECT_FALSE(fdi.is_data_loaded());
    EXPECT_DOUBLE_EQ(fdi.get_delay_resolution(), 1e-12);
    fdi.get_body()->add_entry_to_wire_pos_delay_map(2, 3, ns(1, 2));
    EXPECT_EQ(fdi.get_per_wc_wire_position_delay(2, 3), ns(1, 2));
    EXPECT_FALSE(fdi.get_per_wc_wire_position_delay(3, 2).is_legal());
    fdi.get_body()->set_leim_switch_adjustment_delay(5, ns(1, 1), S0);
    EXPECT_TRUE(fdi.has_leim_switch_adjustment_delay(5));
    EXPECT_EQ(fdi.get_leim_switch_adjustment_delay(5, S1), ns(1, 1));

    std::map<int16_t, float> rc{{1, 0.5f}};
    fdi.get_body()->set_wcid_to_rc_map(rc);
    fdi.get_body()->set_wcid_to_rc_map(fdi.get_wcid_to_rc_map());  // itself: unchanged
    EXPECT_EQ(fdi.get_wcid_to_rc_map(), rc);
}

TEST(DelayFacade, TheBodyBindsOnlyToTheDieOfItsOwnFacade) {
    DYGR_FITTER_DELAY_INFO mine, other;
    DYGR_DIE_INFO die;
    die.set_fitter_delay_info(&other);
    EXPECT_EQ(internal_error_of([&] { mine.get_body()->set_die_info(&die); }),
              "die_info->get_fitter_delay_info()->get_body() == this");
    EXPECT_EQ(internal_error_of([&] { mine.get_body()->set_die_info(nullptr); }), "die_info != 0");
    die.set_fitter_delay_info(&mine);
    mine.get_body()->set_die_info(&die);
    EXPECT_EQ(mine.get_body()->get_die_info(), &die);
}

class DelayEntryPoints : public ::testing::Test {
protected:
    void SetUp() override {
        m_lib = dlopen(DYGR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_lib, nullptr) << dlerror();
    }
    void TearDown() override {
        if (m_lib) dlclose(m_lib);
    }
    template <class F>
    F bind(const char* name) {
        void* p = dlsym(m_lib, name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F>(p);
    }
    void* m_lib = nullptr;
};

TEST_F(DelayEntryPoints, BoundByNameTheyMakeBindEmptyAndFreeAFacade) {
    auto mem_new = bind<DYGR_FITTER_DELAY_INFO* (*)()>("dygr_fdi_drl_mem_new");
    auto mem_delete = bind<void (*)(DYGR_FITTER_DELAY_INFO*)>("dygr_fdi_drl_mem_delete");
    auto destory = bind<void (*)(DYGR_FITTER_DELAY_INFO*)>("dygr_fdi_drl_destory_data");
    auto is_loaded = bind<bool (*)(DYGR_FITTER_DELAY_INFO*)>("dygr_fdi_drl_is_data_loaded");
    auto set_die = bind<void (*)(DYGR_FITTER_DELAY_INFO*, DYGR_DIE_INFO*)>("dygr_fdi_drl_set_die_info");
    auto write = bind<bool (*)(DYGR_FITTER_DELAY_INFO*, const FIO_PATH&)>("dygr_fdi_drl_write_data_to_pdb");
    ASSERT_TRUE(mem_new && mem_delete && destory && is_loaded && set_die && write);

    DYGR_FITTER_DELAY_INFO* fdi = mem_new();
    ASSERT_NE(fdi, nullptr);
    DYGR_DIE_INFO die;
    die.set_fitter_delay_info(fdi);
    set_die(fdi, &die);
    fdi->get_body()->add_fitter_delay_element(
        DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LOCAL));
    fdi->get_body()->set_data_loaded(true);
    EXPECT_TRUE(is_loaded(fdi));
    destory(fdi);
    EXPECT_TRUE(write(fdi, FIO_PATH("unwritten.ddb")));  // an unloaded model writes nothing
    EXPECT_FALSE(std::filesystem::exists("unwritten.ddb"));
    EXPECT_FALSE(is_loaded(fdi));
    EXPECT_FALSE(fdi->has_fitter_delay_element(DEV_ELEMENT_LOCAL));
    mem_delete(fdi);

    EXPECT_EQ(internal_error_of([&] { is_loaded(nullptr); }), "fdi_ptr != NULL");
    EXPECT_EQ(internal_error_of([&] { destory(nullptr); }), "fdi_ptr != NULL");
}

}  // namespace

// Pin migration through a concrete test body of our own: the chain and its
// part set, the name rule, the grid rule, the non-socket rules through a
// bridge part, PLL power pins and MSEL configuration pins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../devcore/devcore_test_support.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_migration_info.h"
#include "dev_pad_info.h"
#include "dev_pkg_info.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

using devtest::internal_error_of;
// Stands for "no counterpart" in every expected result here. As an input it is illegal:
// get_pin_mapping raises an internal error when asked to map it.
constexpr unsigned NO_PIN = DEV_ILLEGAL_PIN_ID;

// The chain is filled by the test itself; the rules are opened for it.
class TEST_BODY : public DEV_MIGRATION_INFO_BODY {
public:
    void fill_migration_chain() override {}
    using DEV_MIGRATION_INFO_BODY::get_config_pin_mapping;
    using DEV_MIGRATION_INFO_BODY::get_config_pin_name;
    using DEV_MIGRATION_INFO_BODY::get_forward_nonsocket_pin_mapping;
    using DEV_MIGRATION_INFO_BODY::get_pll_power_pin_mapping;
    using DEV_MIGRATION_INFO_BODY::get_reverse_nonsocket_pin_mapping;
};

// One pin of a test package, written as a positional brace list. The field order is therefore part
// of every fixture below, and a list may stop early: {"VE", 0, 3, 7} sets the name, position and
// kind and leaves the rest at the defaults.
struct PIN {
    const char* name;
    int x = 0, y = 0;
    int kind = -1;                  // INT key 11 when not -1
    // A null pointer and "" are different inputs: make_pkg marks the value as absent for null and
    // as present but empty for "". The PLL test depends on being able to build both.
    const char* second = nullptr;   // STRING key 1
    // Decides where the configuration name comes from: a bonded pin is named by its pads, any
    // other pin by `second`.
    bool bonded = false;            // BOOL key 0
    // Pad ids, which are positions in the list given to make_pads. Their order matters where a
    // rule takes the first pad that fits.
    std::vector<unsigned> pads = {};
};

// Builds a package whose pin ids equal the positions in `pins`; the numeric ids expected by the
// tests are counted from those lists. `kind` is the package enum. get_pin_mapping demands that it
// be the same on the current and the target package, so both sides keep the default of 3 unless a
// test wants that error.
DEV_PKG_INFO* make_pkg(int width, int height, const std::vector<PIN>& pins, int kind = 3) {
    auto* body = new DEV_PKG_INFO_BODY;
    body->set_int_data(DEV_PKG_INFO_INT_DATA_ENUM(0), kind);
    body->set_int_data(DEV_PKG_INFO_INT_DATA_ENUM(1), width);
    body->set_int_data(DEV_PKG_INFO_INT_DATA_ENUM(2), height);
    for (const PIN& p : pins) {
        body->add_pin(new DEV_PIN);
        // The pin was just appended, so the last index is its id. It has to be read after add_pin,
        // because the setters below address the pin by id.
        const unsigned id = body->get_number_of_pins() - 1;
        body->set_pin_string_data(id, DEV_PIN_STRING_DATA_ENUM(0), DEV_STRING(p.name));
        body->set_pin_int_data(id, DEV_PIN_INT_DATA_ENUM(0), p.x);
        body->set_pin_int_data(id, DEV_PIN_INT_DATA_ENUM(1), p.y);
        // Without a kind the key is not written at all, so the pin carries no test value that a
        // power pin rule could match.
        if (p.kind != -1) body->set_pin_int_data(id, DEV_PIN_INT_DATA_ENUM(11), p.kind);
        body->set_pin_string_data(id, DEV_PIN_STRING_DATA_ENUM(1), DEV_STRING(p.second ? p.second : ""));
        // The bit number is the STRING key written one line above. Clearing must follow the write
        // for the pin to end up without a value.
        if (p.second == nullptr) body->get_pin(id)->m_string_enum_is_valid.clear(1);  // no value of its own
        body->set_pin_bool_data(id, DEV_PIN_BOOL_DATA_ENUM(0), p.bonded);
        for (unsigned pad : p.pads) body->add_pad_id_to_pin(id, pad);
        // The name is entered exactly as spelled. Tests that pair "A1" with "a1" therefore
        // exercise case handling in the lookup, not in this helper.
        body->add_to_ids_by_string_hash(p.name, id);
    }
    return new DEV_PKG_INFO(body);
}

// A full grid of width x height pins named by position, without `holes`.
DEV_PKG_INFO* make_grid(int width, int height, const std::vector<std::pair<int, int>>& holes = {}) {
    // Pins are added row by row, so in a full grid the id is y * width + x. Each hole shifts all
    // later ids down by one: in a 12 x 12 grid without (3, 3), the pin at (4, 3) has id 39 instead
    // of 40. Compare positions rather than ids when holes are present.
    std::vector<PIN> pins;
    // PIN stores only a pointer to its name, so the strings need an owner that lives until
    // make_pkg has read them. The next call of make_grid replaces them.
    static std::vector<std::string> names;
    names.clear();
    // Required, not just faster: if the vector grew during the loop, its strings would move, and
    // the c_str() pointers already stored in `pins` could dangle. width * height is the upper
    // bound, reached when there are no holes.
    names.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool hole = false;
            for (const auto& h : holes) hole = hole || (h.first == x && h.second == y);
            if (hole) continue;
            // Position (3, 0) becomes "G3_0". No pin of the current packages has a name of this
            // form, so a hit in a grid test cannot come from the name.
            names.push_back("G" + std::to_string(x) + "_" + std::to_string(y));
            pins.push_back({names.back().c_str(), x, y});
        }
    return make_pkg(width, height, pins);
}

// One pad for make_pads. An empty list {} gives a pad that belongs to no pin, which the bridge
// tests use to check that such a pad is passed over.
struct PAD {
    // The id of a pin in the package that the pad data belongs to, not a pad id.
    int pin = -1;  // INT key 1 when not -1
    bool config = false;
    const char* name = nullptr;  // STRING key 5
};

// Pad ids equal the positions in `pads`, and PIN::pads refers to them. An empty list gives valid
// pad data without any pad, which is not the same as a null pointer.
DEV_PAD_INFO* make_pads(const std::vector<PAD>& pads) {
    auto* body = new DEV_PAD_INFO_BODY(0);
    for (const PAD& p : pads) {
        // Each pad starts from the default pad body of its own info object; only the keys a
        // fixture states are set on top of that.
        auto* pad = new DEV_PAD(new DEV_PAD_BODY(body->get_default_pad_body()));
        if (p.pin != -1) pad->m_body->set_int_data(DEV_PAD_INT_DATA_ENUM(1), p.pin);
        if (p.config) pad->m_body->set_bool_data(DEV_PAD_BOOL_DATA_ENUM(58), true);
        if (p.name) pad->m_body->set_string_data(DEV_PAD_STRING_DATA_ENUM(5), DEV_STRING(p.name));
        body->add_pad(pad);
    }
    return new DEV_PAD_INFO(body);
}

// The current device: basic data naming a device and a part, its package
// and pads, and the migration facade over a test body.
class CURRENT {
public:
    // Builds the device from the inside out. The basic info must name the device and the part,
    // since the device's family decides whether get_pin_mapping uses the name and grid rules or
    // goes through a bridge part.
    CURRENT(DEV_DEVICE_ENUM device, DEV_PART_ENUM part, DEV_PKG_INFO* pkg, DEV_PAD_INFO* pads = nullptr) {
        auto* body = new DEV_DEVICE_BODY;
        auto* basic = new DEV_BASIC_INFO_BODY;
        basic->set_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM(0), device);
        basic->set_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM(2), part);
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        body->set_pkg_info(pkg);
        if (pads) body->set_pad_info(pads);
        // The raw pointer is kept beside the facade because only TEST_BODY exposes the single
        // rules. CURRENT does not delete it, and it must not be used after the device is gone.
        m_mig = new TEST_BODY;
        body->set_migration_info(new DEV_MIGRATION_INFO(m_mig));
        m_device.reset(new DEV_DEVICE(body));
        // Has to come last, as the device exists only from the line above. Without this link the
        // body finds no current package and get_pin_mapping raises an internal error, as
        // InternalErrors shows with a body of its own.
        m_mig->set_device(m_device.get());
    }
    TEST_BODY& mig() { return *m_mig; }
    // Works on the same body as mig(), so a part added through one is visible through the other.
    DEV_MIGRATION_INFO& facade() { return *m_device->get_migration_info(); }
    // Adds a target entry without a bridge; answers its part id.
    unsigned add(DEV_PART_ENUM part, DEV_PKG_INFO* pkg, DEV_PAD_INFO* pads = nullptr) {
        // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value.
        // After a failure the code runs on, and the id returned below would then belong to an
        // earlier entry.
        EXPECT_TRUE(m_mig->add_part_data(part, pads ? pads : make_pads({}), pkg, DEV_PART_INVALID, nullptr, nullptr));
        // Entries are appended, so the newest has the highest id: 0 for the first target, 1 for
        // the second.
        return m_mig->get_number_of_migratable_parts() - 1;
    }

private:
    std::unique_ptr<DEV_DEVICE> m_device;
    TEST_BODY* m_mig;
};

// Families of the fixture catalogue: ULVET1K migrates across sockets,
// OMBRIX20K does not.
class PinMigration : public ::testing::Test {
protected:
    // Runs before the first test of a suite. GridMigration inherits it, so a run of the whole
    // binary executes it once for each of the two suites, and reading the family data has to
    // succeed both times.
    static void SetUpTestSuite() {
        // The non-socket rules read their debug switch once, at their first call.
        cfg_test_set_value("dev_debug_nonsocket_mig", "on");
        ASSERT_TRUE(DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(
            FIO_PATH(std::string(VX_TEST_DATA_DIR) + "/pkg/migration.part")));
    }
};

// These two devices choose the path through get_pin_mapping: the first leads to the name and grid
// rules, the second to the rules that need a bridge part.
const DEV_DEVICE_ENUM k_socket_device = DEV_DEVICE_OB20K01;
const DEV_DEVICE_ENUM k_nonsocket_device = DEV_DEVICE_UV1K01;

TEST_F(PinMigration, ChainKeepsItsOrderAndRefusesAPartTwice) {
    CURRENT cur(k_socket_device, DEV_PART_OB20K01_PLCC84_C3, make_grid(2, 2));
    TEST_BODY& mig = cur.mig();
    EXPECT_FALSE(cur.facade().is_initialized());
    // An empty list represents an empty chain. Once the chain has entries the same list no longer
    // does, which the case table below checks.
    EXPECT_TRUE(mig.represents({}));
    DEV_PKG_INFO* pkg = make_grid(3, 3);
    DEV_PAD_INFO* pads = make_pads({});
    // The test itself owns the bridge objects, while the target package and pads are handed over
    // as raw pointers.
    std::unique_ptr<DEV_PKG_INFO> bridge_pkg(make_grid(1, 1));
    std::unique_ptr<DEV_PAD_INFO> bridge_pads(make_pads({}));
    // Arguments part, pad, package, bridge part, bridge pad, bridge package.
    ASSERT_TRUE(mig.add_part_data(DEV_PART_UV1K01_PLCC44_C3, pads, pkg, DEV_PART_OB20K01_PLCC84_C3, bridge_pads.get(),
                                  bridge_pkg.get()));
    cur.add(DEV_PART_UV1K02_PLCC84_C3, make_grid(4, 4));
    EXPECT_TRUE(cur.facade().is_initialized());
    // One entry with a bridge is enough for this to be true; the second entry has none.
    EXPECT_TRUE(cur.facade().has_nonsocket_migration());
    EXPECT_EQ(2u, cur.facade().get_number_of_migratable_parts());
    EXPECT_EQ(pkg, cur.facade().get_pkg_info_of(0));
    EXPECT_EQ(pads, cur.facade().get_pad_info_of(0));
    EXPECT_EQ(DEV_PART_UV1K01_PLCC44_C3, cur.facade().get_part_enum_of(0));
    EXPECT_EQ(DEV_PART_OB20K01_PLCC84_C3, mig.get_nonsocket_bridge_part_enum_of(0));
    EXPECT_EQ(bridge_pkg.get(), mig.get_nonsocket_bridge_pkg_info_of(0));
    EXPECT_EQ(bridge_pads.get(), mig.get_nonsocket_bridge_pad_info_of(0));
    EXPECT_EQ(DEV_PART_INVALID, mig.get_nonsocket_bridge_part_enum_of(1));
    EXPECT_EQ((std::vector<DEV_PART_ENUM>{DEV_PART_UV1K01_PLCC44_C3, DEV_PART_UV1K02_PLCC84_C3}),
              cur.facade().get_part_enum_list_in_migration_chain());

    // The same part again, even without a bridge: refused, nothing changes.
    std::unique_ptr<DEV_PKG_INFO> again_pkg(make_grid(1, 1));
    // This add is expected to be refused, so the test keeps ownership of both objects.
    std::unique_ptr<DEV_PAD_INFO> again_pads(make_pads({}));
    EXPECT_FALSE(mig.add_part_data(DEV_PART_UV1K02_PLCC84_C3, again_pads.get(), again_pkg.get(), DEV_PART_INVALID,
                                   nullptr, nullptr));
    EXPECT_EQ(2u, mig.get_number_of_migratable_parts());

    // The comparison is one of sets: order and repeats do not matter, but a missing part, an
    // additional part or a value that is no real part makes it false.
    struct CASE {
        std::vector<DEV_PART_ENUM> parts;
        bool represents;
    } cases[] = {
        {{DEV_PART_UV1K01_PLCC44_C3, DEV_PART_UV1K02_PLCC84_C3}, true},
        {{DEV_PART_UV1K02_PLCC84_C3, DEV_PART_UV1K01_PLCC44_C3}, true},
        {{DEV_PART_UV1K02_PLCC84_C3, DEV_PART_UV1K01_PLCC44_C3, DEV_PART_UV1K02_PLCC84_C3}, true},
        {{DEV_PART_UV1K02_PLCC84_C3}, false},
        {{DEV_PART_UV1K01_PLCC44_C3, DEV_PART_UV1K02_PLCC84_C3, DEV_PART_OB20K01_PLCC84_C3}, false},
        {{}, false},
        {{DEV_PART_ENUM(-4), DEV_PART_UV1K01_PLCC44_C3, DEV_PART_UV1K02_PLCC84_C3}, false},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.represents, mig.represents(c.parts)) << c.parts.size();
}

TEST_F(PinMigration, InternalErrors) {
    CURRENT cur(k_socket_device, DEV_PART_OB20K01_PLCC84_C3, make_pkg(4, 4, {{"A1", 0, 0}}, 3));
    // Size and pin name equal those of the current package, so the package kind is the only
    // difference that can raise the error.
    const unsigned other_kind = cur.add(DEV_PART_UV1K01_PLCC44_C3, make_pkg(4, 4, {{"A1", 0, 0}}, 4));
    const unsigned same_kind = cur.add(DEV_PART_UV1K02_PLCC84_C3, make_pkg(4, 4, {{"A1", 0, 0}}, 3));
    DEV_MIGRATION_INFO empty(nullptr);
    // Each text is compared in full. The chain holds two parts, so part id 2 is the first one out
    // of range. Each package holds one pin, so pin id 1 is the first bad one. The NO_PIN case uses
    // part 0, whose package kind differs too, which shows that the pin id is checked before the
    // kinds.
    struct CASE {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { empty.get_number_of_migratable_parts(); }, "this->m_body != 0"},
        {[&] { empty.get_pin_mapping(0, 0); }, "this->m_body != 0"},
        {[&] { cur.facade().get_part_enum_of(2); }, "part_id < this->m_mig_part_data.size()"},
        {[&] { cur.facade().get_pad_info_of(7); }, "part_id < this->m_mig_part_data.size()"},
        {[&] { cur.mig().get_nonsocket_bridge_pkg_info_of(2); }, "part_id < this->m_mig_part_data.size()"},
        {[&] { cur.facade().get_pkg_info_of(3); }, "FAILED ASSERT part_id: 3 < mig part size: 2"},
        {[&] { cur.facade().get_pin_mapping(0, NO_PIN); }, "pin_id != DEV_ILLEGAL_PIN_ID"},
        {[&] { cur.facade().get_pin_mapping(other_kind, 0); },
         "current_pkg_info->get_package_enum() == target_pkg_info->get_package_enum()"},
        {[&] { cur.facade().get_pin_mapping(same_kind, 1); }, "id < this->m_pin_list.size()"},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.text, internal_error_of(c.call));

    TEST_BODY alone;  // no device: no current package
    // The entry makes part id 0 valid, so the call gets past the range check and fails on the
    // current package instead.
    alone.add_part_data(DEV_PART_UV1K01_PLCC44_C3, make_pads({}), make_grid(1, 1), DEV_PART_INVALID, nullptr, nullptr);
    EXPECT_EQ("current_pkg_info != NULL", internal_error_of([&] { alone.get_pin_mapping(0, 0); }));
}

TEST_F(PinMigration, SamePinCountMapsByNameOnly) {
    // The grids would match A1 to C3; the name decides, in any letter case.
    CURRENT cur(k_socket_device, DEV_PART_OB20K01_PLCC84_C3, make_pkg(2, 2, {{"A1", 0, 0}, {"B2", 1, 1}, {"Z9", 0, 1}}));
    // Three pins on each side select the name rule. A1 goes to a1 (id 1) and B2 to b2 (id 2)
    // although their positions differ. Z9 finds no name and stays unmapped, even though b2 sits at
    // its position (0, 1).
    const unsigned t = cur.add(DEV_PART_UV1K01_PLCC44_C3, make_pkg(2, 2, {{"C3", 0, 0}, {"a1", 1, 1}, {"b2", 0, 1}}));
    EXPECT_EQ(1u, cur.facade().get_pin_mapping(t, 0));
    EXPECT_EQ(2u, cur.facade().get_pin_mapping(t, 1));
    EXPECT_EQ(NO_PIN, cur.facade().get_pin_mapping(t, 2));
}

// Current and target size, the pin's position in the current package, and the position expected in
// the target.
struct GRID_CASE {
    int cw, ch, tw, th;
    int x, y;
    std::vector<std::pair<int, int>> holes;  // target positions without a pin
    int tx, ty;                              // expected position, -1: no pin
};

class GridMigration : public PinMigration, public ::testing::WithParamInterface<GRID_CASE> {};

TEST_P(GridMigration, MapsToTheShiftedPosition) {
    const GRID_CASE& c = GetParam();
    // The current package: the pin under test and one more, so that the pin
    // counts differ from the target's.
    CURRENT cur(k_socket_device, DEV_PART_OB20K01_PLCC84_C3,
                make_pkg(c.cw, c.ch, {{"P", c.x, c.y}, {"Q", 0, 0}}));
    // The grid always has more than the two pins of the current package, so the name rule does not
    // apply here.
    const unsigned t = cur.add(DEV_PART_UV1K01_PLCC44_C3, make_grid(c.tw, c.th, c.holes));
    const unsigned got = cur.facade().get_pin_mapping(t, 0);
    if (c.tx < 0) {
        EXPECT_EQ(NO_PIN, got);
        return;
    }
    // Fatal on purpose: the position checks below would otherwise look up an illegal pin id.
    ASSERT_NE(NO_PIN, got);
    const DEV_PKG_INFO* target = cur.facade().get_pkg_info_of(t);
    EXPECT_EQ(c.tx, target->get_pin_int_data(got, DEV_PIN_INT_DATA_ENUM(0)));
    EXPECT_EQ(c.ty, target->get_pin_int_data(got, DEV_PIN_INT_DATA_ENUM(1)));
}

// The shift on each axis is (target size - current size) / 2, truncated towards zero. From 10 x 4
// to 12 x 8 it is 1 and 2, so (3, 2) lands on (4, 4). For 13 to 10 it is -1; rounding down would
// give -2 and push column 1 off the grid instead of to column 0. A result outside the target or on
// a hole gives no pin.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridMigration,
    ::testing::Values(GRID_CASE{10, 10, 13, 10, 2, 0, {}, 3, 0},    // 3 / 2 = 1
                      GRID_CASE{13, 10, 10, 10, 1, 0, {}, 0, 0},    // -3 / 2 = -1
                      GRID_CASE{13, 10, 10, 10, 0, 4, {}, -1, -1},  // column -1
                      GRID_CASE{13, 10, 10, 13, 12, 2, {}, -1, -1}, // column 11 of 10
                      GRID_CASE{10, 4, 12, 8, 3, 2, {}, 4, 4},      // non-square, both axes shift
                      GRID_CASE{10, 4, 10, 6, 9, 3, {}, 9, 4},      // the target's height bounds the row
                      GRID_CASE{4, 10, 4, 12, 1, 9, {}, 1, 10},     // taller than wide: heights bound rows
                      GRID_CASE{4, 10, 4, 6, 1, 1, {}, -1, -1},     // row -1 after the shift
                      GRID_CASE{10, 10, 12, 12, 2, 2, {{3, 3}}, -1, -1}),
    vxtest::CASE_INDEX_NAME());  // depopulated target

TEST_F(PinMigration, GridPositionOutsideTheCurrentPackageIsAnError) {
    const char* text =
        "(pin_y_index >= 0) && (pin_y_index < current_pkg_height) && (pin_x_index >= 0) && "
        "(pin_x_index < current_pkg_width)";
    // All five positions would land inside the 12 x 12 target after the shift of 1 and 4, for
    // example (0, 4) on (1, 8) and (-1, 0) on (0, 4). So only the check against the current 10 x 4
    // package can reject them.
    struct CASE {
        int x, y;
    } cases[] = {{0, 4}, {2, 5}, {10, 0}, {-1, 0}, {0, -1}};
    for (const CASE& c : cases) {
        CURRENT cur(k_socket_device, DEV_PART_OB20K01_PLCC84_C3, make_pkg(10, 4, {{"P", c.x, c.y}, {"Q", 0, 0}}));
        const unsigned t = cur.add(DEV_PART_UV1K01_PLCC44_C3, make_grid(12, 12));
        EXPECT_EQ(text, internal_error_of([&] { cur.facade().get_pin_mapping(t, 0); })) << c.x << "," << c.y;
    }
}

TEST_F(PinMigration, PllPowerPinsMatchKindAndSecondName) {
    CURRENT cur(k_socket_device, DEV_PART_OB20K01_PLCC84_C3,
                make_pkg(4, 4,
                         {{"V7", 0, 0, 7, "PLL_L1"},
                          {"V12", 0, 1, 12, "PLL_L1"},
                          {"V5", 0, 2, 5, "PLL_L1"},
                          {"VE", 0, 3, 7},  // no second name: matches an empty one
                          {"NK", 1, 0}}));
    const unsigned t = cur.add(DEV_PART_UV1K01_PLCC44_C3, make_pkg(4, 4,
                                                                    {{"T0", 0, 0, 12, "PLL_L1"},
                                                                     {"T1", 0, 1, 7, "PLL_L2"},
                                                                     {"T2", 0, 2, 7, "PLL_L1"},
                                                                     {"T3", 0, 3, 12, "PLL_L1"},
                                                                     {"T4", 1, 0, 5, "PLL_L1"},
                                                                     {"T5", 1, 1, 7, ""}}));
    // V7 skips T1, whose second name differs, and takes T2. V12 fits T0 and T3, and the lower id
    // wins. V5 agrees with T4 in both values and still gets no pin, so kind 5 is not covered by
    // this rule. VE pairs with T5, whose second name is empty. NK has no kind and gets nothing.
    const unsigned expected[] = {2, 0, NO_PIN, 5, NO_PIN};
    for (unsigned pin = 0; pin < 5; ++pin) EXPECT_EQ(expected[pin], cur.mig().get_pll_power_pin_mapping(t, pin)) << pin;
}

TEST_F(PinMigration, ConfigurationNamesAreMselAndDigits) {
    struct CASE {
        PIN pin;
        const char* name;
    } cases[] = {
        {{"C0", 0, 0, -1, "MSEL10"}, "MSEL10"},
        {{"C1", 0, 0, -1, "MSEL"}, ""},
        {{"C2", 0, 0, -1, "XMSEL1"}, ""},
        {{"C3", 0, 0, -1, "MSEL1A"}, ""},
        {{"C4", 0, 0, -1, "msel1"}, ""},
        {{"C5", 0, 0}, ""},
        // A bonded pin takes the first configuration pad's name, never its own.
        {{"C6", 0, 0, -1, "MSEL7", true, {0, 1, 2}}, "MSEL2"},
        {{"C7", 0, 0, -1, "MSEL7", true, {0}}, ""},
        {{"C8", 0, 0, -1, nullptr, true, {1, 3}}, "MSEL3"},
    };
    // Pad 0 has a fitting name but is no configuration pad, and pad 1 is one but has another kind
    // of name. C6 therefore passes over both and gets MSEL2 from pad 2. C7 has only pad 0 and gets
    // an empty name rather than falling back to its own MSEL7.
    std::unique_ptr<DEV_PAD_INFO> pads(
        make_pads({{-1, false, "MSEL1"}, {-1, true, "DATA0"}, {-1, true, "MSEL2"}, {-1, true, "MSEL3"}}));
    // No device and no chain are needed, because this rule works only on the package and pads it
    // is given.
    TEST_BODY body;
    for (const CASE& c : cases) {
        std::unique_ptr<DEV_PKG_INFO> pkg(make_pkg(1, 1, {c.pin}));
        EXPECT_EQ(c.name, body.get_config_pin_name(pkg.get(), pads.get(), 0)) << c.pin.name;
    }
    // A pad id that names no pad is an error, as in the non-socket rules.
    std::unique_ptr<DEV_PKG_INFO> pkg(make_pkg(1, 1, {{"C9", 0, 0, -1, nullptr, true, {9, 3}}}));
    // Pad 9 is met before pad 3, so the error comes even though pad 3 alone would give MSEL3.
    EXPECT_EQ("pad != NULL", internal_error_of([&] { body.get_config_pin_name(pkg.get(), pads.get(), 0); }));
}

TEST_F(PinMigration, ConfigurationPinsMapByTheirName) {
    CURRENT cur(k_socket_device, DEV_PART_OB20K01_PLCC84_C3,
                make_pkg(2, 2, {{"K0", 0, 0, -1, "MSEL1"}, {"K1", 0, 1, -1, "MSEL0"}, {"K2", 1, 0, -1, "MSELX"}}),
                make_pads({}));
    // U1 gets its name from pad 0 of the target's pad data and U2 from its own second name. Both
    // yield MSEL1, so the result shows that the lowest pin id wins whatever the source of the
    // name.
    const unsigned t = cur.add(DEV_PART_UV1K01_PLCC44_C3,
                               make_pkg(2, 2, {{"U0", 0, 0}, {"U1", 0, 1, -1, nullptr, true, {0}}, {"U2", 1, 0, -1, "MSEL1"}, {"U3", 1, 1}}),
                               make_pads({{-1, true, "MSEL1"}}));
    EXPECT_EQ(1u, cur.mig().get_config_pin_mapping(t, 0));  // the first match, by its pad
    EXPECT_EQ(NO_PIN, cur.mig().get_config_pin_mapping(t, 1));
    // MSELX gives an empty configuration name. U0 and U3 have empty ones as well, so this also
    // checks that two empty names do not count as a match.
    EXPECT_EQ(NO_PIN, cur.mig().get_config_pin_mapping(t, 2));
}

// Non-socket families map through the bridge part's package and pads.
TEST_F(PinMigration, NonsocketForwardThroughTheBridge) {
    CURRENT cur(k_nonsocket_device, DEV_PART_UV1K01_PLCC84_C3,
                make_pkg(4, 4,
                         {{"A1", 0, 0}, {"B2", 0, 1}, {"P7", 0, 2, 7, "PLL_R"}, {"M1", 0, 3, -1, "MSEL1"},
                          {"N0", 1, 0}, {"X9", 1, 1}}),
                make_pads({}));
    // Bridge pins: A1 through pads 0 (no pin) and 1, B2 without pads, P7 and
    // M1 without pads, X9 through a pad id that names no target pad.
    std::unique_ptr<DEV_PKG_INFO> bridge(make_pkg(
        4, 4, {{"A1", 0, 0, -1, nullptr, false, {0, 1}}, {"B2", 0, 1}, {"P7", 0, 2}, {"M1", 0, 3}, {"X9", 1, 1, -1, nullptr, false, {8}}}));
    // Empty, because this direction takes the pad ids from the bridge package's pins and looks
    // them up in the target's pad data.
    std::unique_ptr<DEV_PAD_INFO> bridge_pads(make_pads({}));
    // Pad 0 has no pin, pad 1 belongs to target pin 3, and pad 2 carries the configuration name
    // MSEL1.
    DEV_PAD_INFO* target_pads = make_pads({{}, {3}, {-1, true, "MSEL1"}});
    DEV_PKG_INFO* target = make_pkg(
        4, 4, {{"T0", 0, 0}, {"T1", 0, 1, 7, "PLL_R"}, {"T2", 0, 2, -1, nullptr, true, {2}}, {"T3", 0, 3}, {"T4", 1, 0}});
    ASSERT_TRUE(cur.mig().add_part_data(DEV_PART_UV1K01_PLCC44_C3, target_pads, target, DEV_PART_OB20K01_PLCC84_C3,
                                        bridge_pads.get(), bridge.get()));
    // A1 reaches T3 through bridge pad 1 after pad 0 leads nowhere. B2 is in the bridge but has no
    // pads. P7 and M1 have none either, yet are found by the power pin and the configuration name
    // rule. N0 is not in the bridge at all.
    const unsigned expected[] = {3, NO_PIN, 1, 2, NO_PIN};
    // Must exist before the calls, since the messages checked below are issued while the pins are
    // being mapped.
    MSG_CAPTURE capture;
    for (unsigned pin = 0; pin < 5; ++pin) EXPECT_EQ(expected[pin], cur.facade().get_pin_mapping(0, pin)) << pin;
    EXPECT_TRUE(capture.has_debug("Nonsocket migration: Pin A1 migrates to same socket pin A1, nonsocket pin: T3"));
    EXPECT_TRUE(capture.has_debug("Nonsocket migration: Pin P7 migrates to same socket pin P7, nonsocket pin: T1"));
    EXPECT_TRUE(capture.has_debug("Nonsocket migration: failed to find pin map for for B2."));
    // X9 is left out of the loop above because its bridge pad id 8 lies beyond the three target
    // pads and raises an error instead of giving no pin.
    EXPECT_EQ("pad != NULL", internal_error_of([&] { cur.facade().get_pin_mapping(0, 5); }));
}

TEST_F(PinMigration, NonsocketReverseThroughTheBridgePads) {
    // The bridge part is of the current part's own family: the current pin's
    // pads lead, in the bridge's pad data, to a bridge pin whose name the
    // target carries.
    CURRENT cur(k_nonsocket_device, DEV_PART_UV1K01_PLCC84_C3,
                make_pkg(4, 4,
                         {{"A1", 0, 0, -1, nullptr, false, {0, 1}}, {"B2", 0, 1, -1, nullptr, false, {2}}, {"C3", 0, 2},
                          {"P7", 0, 3, 7, "PLL_R"}, {"X9", 1, 0, -1, nullptr, false, {7}}}),
                make_pads({}));
    std::unique_ptr<DEV_PKG_INFO> bridge(make_pkg(4, 4, {{"Q0", 0, 0}, {"K7", 0, 1}, {"Q2", 0, 2}}));
    // Pad 0 has no pin, pad 1 leads to K7 and pad 2 to Q2.
    std::unique_ptr<DEV_PAD_INFO> bridge_pads(make_pads({{}, {1}, {2}}));
    DEV_PKG_INFO* target = make_pkg(4, 4, {{"T0", 0, 0}, {"T1", 0, 1, 7, "PLL_R"}, {"k7", 0, 2}});
    ASSERT_TRUE(cur.mig().add_part_data(DEV_PART_UV1K01_PLCC44_C3, make_pads({}), target, DEV_PART_UV1K02_PLCC84_C3,
                                        bridge_pads.get(), bridge.get()));
    // A1 goes over pad 1 to K7 and from there to k7, id 2, in spite of the letter case. B2 reaches
    // Q2, a name the target lacks. C3 has no pads to follow. P7 has none either but matches T1 by
    // kind and second name.
    const unsigned expected[] = {2, NO_PIN, NO_PIN, 1};
    MSG_CAPTURE capture;
    for (unsigned pin = 0; pin < 4; ++pin) EXPECT_EQ(expected[pin], cur.facade().get_pin_mapping(0, pin)) << pin;
    // Each pin is reported in its own package's spelling, hence K7 for the bridge and k7 for the
    // target.
    EXPECT_TRUE(capture.has_debug("Nonsocket migration: Pin A1 migrates to same socket pin K7, nonsocket pin: k7"));
    EXPECT_TRUE(capture.has_debug("Nonsocket migration: failed to find pin map for for C3."));
    EXPECT_EQ("pad != NULL", internal_error_of([&] { cur.facade().get_pin_mapping(0, 4); }));
}

}  // namespace

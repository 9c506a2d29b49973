// Instances (settings of one placed block) and RPI records (port-inversion
// bits of one block's ports): every write checked, every misuse its text.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "chips_test_support.h"

namespace {

using chipstest::internal_error_of;

// Each test starts from a fresh model and two settings records: `leaf` for the block at t0/s,
// whose type is leaf, and `top` for its parent t0. Both are built from intent instances looked up
// in `device`, and some tests edit that device's intents to change what the records accept.
// Members are destroyed in reverse order of declaration, so `device`, declared first, outlives
// both records.
class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = chipstest::make_model();
        leaf.reset(new DBCM_INSTANCE(device->get_intent_instance(device->get_path("t0/s"))));
        top.reset(new DBCM_INSTANCE(device->get_intent_instance(device->get_path("t0"))));
    }
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_INSTANCE> leaf;
    std::unique_ptr<DBCM_INSTANCE> top;
};

TEST_F(InstanceTest, ANewInstanceHoldsNothing) {
    EXPECT_FALSE(leaf->symbol_exists(BCM_SYMBOL("mode")));
    // Reading an unset symbol gives a null symbol, whereas reading an unset bit vector is an
    // internal error, so a caller has to ask bitvec_exists before get_bitvec.
    EXPECT_TRUE(leaf->get_symbol(BCM_SYMBOL("mode")).is_null());
    EXPECT_FALSE(leaf->bitvec_exists(BCM_SYMBOL("init")));
    EXPECT_EQ(leaf->get_type(), BCM_SYMBOL("leaf"));
    EXPECT_EQ(leaf->get_path(), device->get_path("t0/s"));
}

// set_bitvec widths against the 4-bit attribute: equal, one wider, narrower.
struct WIDTH_CASE {
    const char* name;
    const char* bits;
    // Expected internal error text; an empty string means that the write must succeed and the bits
    // must be stored.
    const char* error;
};

// gtest prints a parameter through this operator, so a failing case shows its name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& o, const WIDTH_CASE& c) { return o << c.name; }

class BitvecWidth : public InstanceTest, public ::testing::WithParamInterface<WIDTH_CASE> {};

// internal_error_of gives an empty string when the call raises nothing, so one comparison covers
// accepted and refused widths. In the wider case 5 bits meet a maximum of 4 and the attribute must
// still be unset afterwards. In the narrower case "01" reads back as "01" and is not padded to
// four bits.
TEST_P(BitvecWidth, IsStoredAtItsOwnWidthOrRefused) {
    const WIDTH_CASE& c = GetParam();
    const std::string error = internal_error_of([&] { leaf->set_bitvec(BCM_SYMBOL("init"), chipstest::bits(c.bits)); });
    EXPECT_EQ(error, c.error);
    if (*c.error) {
        EXPECT_FALSE(leaf->bitvec_exists(BCM_SYMBOL("init"))) << "a refused write changes nothing";
    } else {
        // The empty case gets here too: a zero-width vector counts as set, since get_bitvec on an
        // unset attribute would raise an error.
        EXPECT_EQ(leaf->get_bitvec(BCM_SYMBOL("init")).to_string(), c.bits);
    }
}

// The lambda at the end turns each case's name into part of the test name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitvecWidth,
    ::testing::Values(WIDTH_CASE{"equal", "1010", ""},
                      WIDTH_CASE{"wider", "11010", "Setting is too wide for attribute init on leaf (Max 4, got 5)"},
                      WIDTH_CASE{"narrower", "01", ""}, WIDTH_CASE{"empty", "", ""}),
    [](const ::testing::TestParamInfo<WIDTH_CASE>& i) { return std::string(i.param.name); });

TEST_F(InstanceTest, SettingsAreReplacedUnsetAndReset) {
    leaf->set_symbol(BCM_SYMBOL("mode"), BCM_SYMBOL("FAST"));
    leaf->set_symbol(BCM_SYMBOL("mode"), BCM_SYMBOL("SLOW"));
    EXPECT_EQ(leaf->get_symbol(BCM_SYMBOL("mode")), BCM_SYMBOL("SLOW")) << "the second setting is kept";
    leaf->unset_symbol(BCM_SYMBOL("mode"));
    EXPECT_FALSE(leaf->symbol_exists(BCM_SYMBOL("mode")));

    leaf->set_symbol(BCM_SYMBOL("mode"), BCM_SYMBOL("ON"));
    leaf->set_bitvec(BCM_SYMBOL("init"), chipstest::bits("1111"));
    // One reset drops both kinds of setting. The text expected from get_bitvec below is the
    // condition it checks before it reads.
    leaf->reset();
    EXPECT_FALSE(leaf->symbol_exists(BCM_SYMBOL("mode")));
    EXPECT_FALSE(leaf->bitvec_exists(BCM_SYMBOL("init")));
    EXPECT_EQ(internal_error_of([&] { leaf->get_bitvec(BCM_SYMBOL("init")); }), "m_direct_settings.test(attribute_id)");
}

TEST_F(InstanceTest, CopyIsDeep) {
    leaf->set_symbol(BCM_SYMBOL("mode"), BCM_SYMBOL("FAST"));
    leaf->set_bitvec(BCM_SYMBOL("init"), chipstest::bits("0110"));
    DBCM_INSTANCE copy;
    // The target is default-constructed and has no intent instance, without which even
    // symbol_exists is an error, so the assignment must carry that over along with the settings.
    // Resetting the source before the reads shows that the two share no stored settings.
    copy = *leaf;
    leaf->reset();
    EXPECT_EQ(copy.get_symbol(BCM_SYMBOL("mode")), BCM_SYMBOL("FAST"));
    EXPECT_EQ(copy.get_bitvec(BCM_SYMBOL("init")).to_string(), "0110");
}

TEST_F(InstanceTest, DefaultsFillWhatIsMissingOrEverything) {
    leaf->set_symbol(BCM_SYMBOL("mode"), BCM_SYMBOL("FAST"));
    // The flag means overwrite. With false, mode stays FAST and only the unset init is filled,
    // with 0000. With true, further down, mode becomes SLOW and the one-bit "1" in init is
    // replaced by the four-bit default.
    leaf->populate_with_default_values(false);
    EXPECT_EQ(leaf->get_symbol(BCM_SYMBOL("mode")), BCM_SYMBOL("FAST")) << "kept without overwrite";
    EXPECT_EQ(leaf->get_bitvec(BCM_SYMBOL("init")).to_string(), "0000");
    leaf->set_bitvec(BCM_SYMBOL("init"), chipstest::bits("1"));
    leaf->populate_with_default_values(true);
    EXPECT_EQ(leaf->get_symbol(BCM_SYMBOL("mode")), BCM_SYMBOL("SLOW")) << "replaced by the default";
    EXPECT_EQ(leaf->get_bitvec(BCM_SYMBOL("init")).to_string(), "0000");
}

TEST_F(InstanceTest, DefaultsGoThroughValidation) {
    // set_default takes NOPE without an error. The refusal comes when the default is applied to a
    // record, with the same text that set_symbol gives for an invalid value.
    device->get_intent(BCM_SYMBOL("leaf"))->get_attribute(BCM_SYMBOL("mode"))->set_default(BCM_SYMBOL("NOPE"));
    EXPECT_EQ(internal_error_of([&] { leaf->populate_with_default_values(false); }),
              "Setting NOPE is not valid for attribute mode on leaf");
    device->get_intent(BCM_SYMBOL("leaf"))->get_attribute(BCM_SYMBOL("init"))->set_type(DBCM_ATTRIBUTE::SIMPLE_DIRECT);
    // mode gets a usable default again, so the error can come only from init, whose new type the
    // fill does not handle.
    device->get_intent(BCM_SYMBOL("leaf"))->get_attribute(BCM_SYMBOL("mode"))->set_default(BCM_SYMBOL("ON"));
    EXPECT_EQ(internal_error_of([&] { leaf->populate_with_default_values(false); }), "Unknown attribute type");
}

TEST_F(InstanceTest, ValidateNamesEveryUnsetAttributeInOrder) {
    // validate appends to the vector and does not clear it: "earlier" stays in front, and the
    // caller has to clear it before the next run.
    std::vector<std::string> messages{"earlier"};
    EXPECT_FALSE(top->validate(messages));
    EXPECT_EQ(messages, (std::vector<std::string>{"earlier", "Custom attribute cfg on t0 was not set",
                                                  "Direct attribute d on t0 was not set"}));
    top->populate_with_default_values(false);
    messages.clear();
    EXPECT_TRUE(top->validate(messages));
    EXPECT_TRUE(messages.empty());
}

struct MISUSE_CASE {
    const char* name;
    std::function<void(DBCM_INSTANCE&)> call;
    const char* error;
};

std::ostream& operator<<(std::ostream& o, const MISUSE_CASE& c) { return o << c.name; }

class InstanceMisuse : public InstanceTest, public ::testing::WithParamInterface<MISUSE_CASE> {};

// Each case runs on a record with nothing set, so get_unset_bitvec needs no preparation. Where the
// expected text is an expression such as attrib->is_direct(), it is the failed condition itself
// and not a written message.
TEST_P(InstanceMisuse, IsAnInternalError) {
    EXPECT_EQ(internal_error_of([&] { GetParam().call(*leaf); }), GetParam().error);
}

// The two setters word an unknown attribute differently: set_symbol names the attribute and the
// block type, set_bitvec reports its failed condition. Existence queries check the attribute's
// kind as well, so bitvec_exists on the custom mode is an error and not simply false.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceMisuse,
    ::testing::Values(
        MISUSE_CASE{"unknown_setting", [](DBCM_INSTANCE& i) { i.set_symbol(BCM_SYMBOL("mode"), BCM_SYMBOL("Z")); },
                    "Setting Z is not valid for attribute mode on leaf"},
        MISUSE_CASE{"unknown_attribute", [](DBCM_INSTANCE& i) { i.set_symbol(BCM_SYMBOL("no"), BCM_SYMBOL("ON")); },
                    "no is not a valid attribute for leaf"},
        MISUSE_CASE{"symbol_on_direct", [](DBCM_INSTANCE& i) { i.set_symbol(BCM_SYMBOL("init"), BCM_SYMBOL("ON")); },
                    "Attribute init on leaf is not CUSTOM"},
        MISUSE_CASE{"bitvec_on_custom",
                    [](DBCM_INSTANCE& i) { i.set_bitvec(BCM_SYMBOL("mode"), chipstest::bits("1")); },
                    "attrib->is_direct()"},
        MISUSE_CASE{"bitvec_unknown", [](DBCM_INSTANCE& i) { i.set_bitvec(BCM_SYMBOL("no"), chipstest::bits("1")); },
                    "intent.is_valid_attribute(attribute)"},
        MISUSE_CASE{"get_unknown", [](DBCM_INSTANCE& i) { i.get_symbol(BCM_SYMBOL("no")); },
                    "Could not find attribute no on leaf"},
        MISUSE_CASE{"get_symbol_of_direct", [](DBCM_INSTANCE& i) { i.get_symbol(BCM_SYMBOL("init")); },
                    "Attribute init on leaf is not CUSTOM"},
        MISUSE_CASE{"bitvec_exists_of_custom", [](DBCM_INSTANCE& i) { i.bitvec_exists(BCM_SYMBOL("mode")); },
                    "attrib->is_direct()"},
        MISUSE_CASE{"get_unset_bitvec", [](DBCM_INSTANCE& i) { i.get_bitvec(BCM_SYMBOL("init")); },
                    "m_direct_settings.test(attribute_id)"}),
    [](const ::testing::TestParamInfo<MISUSE_CASE>& i) { return std::string(i.param.name); });

TEST(Instance, WithoutIntentInstanceEveryUseIsAnInternalError) {
    // A record without an intent instance can be created and destroyed, but its accessors fail.
    // That check comes before the attribute lookup, so the made-up names a and b do not matter.
    DBCM_INSTANCE empty;
    EXPECT_EQ(internal_error_of([&] { empty.get_intent_instance(); }), "m_intent_instance");
    EXPECT_EQ(internal_error_of([&] { empty.get_intent(); }), "m_intent_instance");
    EXPECT_EQ(internal_error_of([&] { empty.set_symbol(BCM_SYMBOL("a"), BCM_SYMBOL("b")); }),
              "m_intent_instance != NULL");
    EXPECT_EQ(internal_error_of([&] { empty.set_bitvec(BCM_SYMBOL("a"), VTL_BOOL_VECTOR()); }),
              "m_intent_instance != NULL");
    EXPECT_EQ(internal_error_of([&] { empty.symbol_exists(BCM_SYMBOL("a")); }), "m_intent_instance != NULL");
}

// ---- RPI records -----------------------------------------------------------

class RpiTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = chipstest::make_model();
        rpi.reset(new DBCM_RPI(device->get_path("t0"), device.get()));
        clk = chipstest::port(*device, "t0", "clk");
        en = chipstest::port(*device, "t0", "en");
        // The tests below rely on clk having an inversion mux and en having none. If the model
        // stops providing that, these fatal assertions end the test before its body runs.
        ASSERT_TRUE(device->has_rpi_mux(clk));
        ASSERT_FALSE(device->has_rpi_mux(en));
    }
    std::string error_of(const std::function<void()>& fn) const { return internal_error_of(fn); }
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_RPI> rpi;
    VGL::UID32 clk, en;
};

TEST_F(RpiTest, TheSameValueTwiceIsAcceptedTheOtherConflicts) {
    rpi->set_rpi_bit(clk, true);
    rpi->set_rpi_bit(clk, true);
    EXPECT_TRUE(rpi->get_rpi_bit(clk));
    EXPECT_EQ(error_of([&] { rpi->set_rpi_bit(clk, false); }), "Conflicting RPI bit settings for port clk on t0");
    EXPECT_TRUE(rpi->get_rpi_bit(clk)) << "a refused bit changes nothing";
}

TEST_F(RpiTest, UnsetThenTheOtherValue) {
    rpi->set_rpi_bit(clk, true);
    // Unsetting forgets the value altogether, so false no longer conflicts with the earlier true.
    rpi->unset_rpi_bit(clk);
    rpi->set_rpi_bit(clk, false);
    EXPECT_FALSE(rpi->get_rpi_bit(clk));
}

TEST_F(RpiTest, MissingBitsAndPortsWithoutMux) {
    EXPECT_EQ(error_of([&] { rpi->unset_rpi_bit(clk); }), "Port clk on t0 does not have RPI setting");
    EXPECT_EQ(error_of([&] { rpi->get_rpi_bit(clk); }), "Port clk on t0 does not have an RPI setting");
    EXPECT_FALSE(rpi->has_rpi_setting(en));
    // The query answers false for a port without a mux and for an arbitrary id, whereas set, get
    // and unset raise an error for en.
    EXPECT_FALSE(rpi->has_rpi_setting(VGL::UID32(123456)));
    // en has neither a mux nor a stored bit, and the message is about the mux, so the three calls
    // test for the mux first.
    for (const std::function<void()>& f : std::vector<std::function<void()>>{
             [&] { rpi->set_rpi_bit(en, true); }, [&] { rpi->get_rpi_bit(en); }, [&] { rpi->unset_rpi_bit(en); }})
        EXPECT_EQ(error_of(f), "Port en on t0 does not connect to an RPI mux");
}

TEST_F(RpiTest, ARecordEmptiedIteratesAsEmptyAndReusesItsNodes) {
    rpi->set_rpi_bit(clk, true);
    // Taken while one bit is stored, so the comparison after the unset shows that the map keeps
    // its buckets when its last entry goes.
    const uint32_t buckets = rpi->get_rpi_map().bucket_count();
    rpi->unset_rpi_bit(clk);
    EXPECT_TRUE(rpi->rpi_begin().is_end());
    EXPECT_EQ(rpi->get_rpi_map().bucket_count(), buckets);
    rpi->set_rpi_bit(clk, false);
    ASSERT_FALSE(rpi->rpi_begin().is_end());
    EXPECT_EQ(rpi->rpi_begin().get_key(), clk);
    // The copy is made while clk holds false. Unsetting clk in the source must leave the bit
    // readable in the copy, where a missing bit would raise an error.
    DBCM_RPI copy(*rpi);
    rpi->unset_rpi_bit(clk);
    EXPECT_FALSE(copy.get_rpi_bit(clk)) << "a copy keeps its own bits";
    EXPECT_EQ(copy.get_hpath(), device->get_path("t0"));
}

}  // namespace

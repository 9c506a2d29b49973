// Coordinates, attributes and intents of the block configuration model.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include "dbcm_test_support.h"

namespace {

using dbcmtest::internal_error_of;

// ---- coordinates -----------------------------------------------------------

struct PACK_CASE {
    int x, y, z;
    // The type is wider than the 32-bit key, so that -1 can mark an error case without clashing
    // with the largest key, 4294967295.
    long long key;       // -1: an internal error
    const char* error;
};
void PrintTo(const PACK_CASE& c, std::ostream* os) { *os << "(" << c.x << "," << c.y << "," << c.z << ")"; }
class Pack : public ::testing::TestWithParam<PACK_CASE> {};

// A key holds x in its upper 12 bits, y in the next 12 and z in the lowest 8. For (1,2,3) that is
// 1048576 + 512 + 3 = 1049091. Valid cases are also unpacked again, which must give back the same
// three values.
TEST_P(Pack, PacksOrNamesTheAxisThatIsTooLarge) {
    const PACK_CASE c = GetParam();
    if (c.key < 0) {
        EXPECT_EQ(internal_error_of([&] { DBCM_COORDINATE::pack(c.x, c.y, c.z); }), c.error);
        return;
    }
    const unsigned key = DBCM_COORDINATE::pack(c.x, c.y, c.z);
    EXPECT_EQ(key, static_cast<unsigned>(c.key));
    EXPECT_EQ(DBCM_COORDINATE::unpack(key), GEN_COORD(c.x, c.y, c.z, 0));
}
// The first case fills all 32 bits, and the next step on each axis is refused. The axes are
// checked in the order x, y, z, so (4096,4096,256) reports X. Negative values get the same "too
// large" message.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pack,
    ::testing::Values(PACK_CASE{4095, 4095, 255, 4294967295ll, ""}, PACK_CASE{1, 2, 3, 1049091, ""},
                      PACK_CASE{0, 0, 0, 0, ""}, PACK_CASE{4096, 0, 0, -1, "X coordinate is too large"},
                      PACK_CASE{0, 4096, 0, -1, "Y coordinate is too large"},
                      PACK_CASE{0, 0, 256, -1, "Z coordinate is too large"},
                      PACK_CASE{4096, 4096, 256, -1, "X coordinate is too large"},
                      PACK_CASE{-1, 0, 0, -1, "X coordinate is too large"},
                      PACK_CASE{0, -1, 0, -1, "Y coordinate is too large"},
                      PACK_CASE{0, 0, -1, -1, "Z coordinate is too large"}),
    vxtest::CASE_INDEX_NAME());

// Covers the default values and what is lost when converting between the two coordinate types.
TEST(Coordinate, ConvertsToAndFromTheGeneralCoordinate) {
    EXPECT_EQ(GEN_COORD(DBCM_COORDINATE()), GEN_COORD(-1, -1, -1, 0));
    const DBCM_COORDINATE c(3, 5, 2, 7);
    // The fourth value, 7, is not carried over; the general coordinate gets 0 in its place.
    EXPECT_EQ(GEN_COORD(c), GEN_COORD(3, 5, 2, 0));
    EXPECT_EQ(DBCM_COORDINATE(GEN_COORD(c)), DBCM_COORDINATE(3, 5, 2, -1));
    // The values are kept in 16 bits, so larger numbers wrap without an error: 70000 - 65536 =
    // 4464, and below, -70000 + 65536 = -4464.
    EXPECT_EQ(DBCM_COORDINATE(70000, 0, 0, 0).get_x(), 4464);
    EXPECT_EQ(DBCM_COORDINATE(GEN_COORD(70000, -70000, 0, 0)).get_y(), -4464);
    // The two types differ in their defaults: this one starts at the origin, while a default
    // DBCM_COORDINATE converts to -1 on all three axes.
    EXPECT_EQ(GEN_COORD(), GEN_COORD(0, 0, 0, -1));
}

// ---- attributes ------------------------------------------------------------

TEST(Attribute, CustomAndDirect) {
    std::unique_ptr<DBCM_ATTRIBUTE> c(DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL("mode"), 2, 2));
    EXPECT_TRUE(c->is_custom());
    EXPECT_FALSE(c->is_direct());
    // The two numbers given at creation are not reported as a size, which stays 0 for a custom
    // attribute.
    EXPECT_EQ(c->get_size(), 0u);
    EXPECT_TRUE(c->get_default().is_null());
    EXPECT_NE(c->get_bit_table(), nullptr);
    EXPECT_TRUE(c->add_setting(BCM_SYMBOL("A")));
    // Adding a setting that is already there succeeds and changes nothing, so the count stays at
    // 1.
    EXPECT_TRUE(c->add_setting(BCM_SYMBOL("A")));
    EXPECT_EQ(c->num_settings(), 1u);
    EXPECT_TRUE(c->set_bit(BCM_SYMBOL("A"), BCM_SYMBOL("b0"), DBCM_ATTRIBUTE::ONE));
    EXPECT_EQ(c->get_data(BCM_SYMBOL("A"), BCM_SYMBOL("b0")), DBCM_ATTRIBUTE::ONE);
    // Reading requires both the row and the column to exist. An unknown setting or bit is an
    // internal error, not a null result.
    EXPECT_EQ(internal_error_of([&] { c->get_data(BCM_SYMBOL("Z"), BCM_SYMBOL("b0")); }),
              "m_bit_table->row_exists(setting)");
    EXPECT_EQ(internal_error_of([&] { c->get_data(BCM_SYMBOL("A"), BCM_SYMBOL("b9")); }),
              "m_bit_table->col_exists(bit)");
    c->set_default(BCM_SYMBOL("A"));
    // The copy gets its own table with the same contents, so the two objects do not share bits.
    // The default is the one thing shown here that is not taken over.
    DBCM_ATTRIBUTE copy(c.get());
    EXPECT_TRUE(copy.get_default().is_null()) << "a copy's default is null";
    EXPECT_EQ(copy.get_data(BCM_SYMBOL("A"), BCM_SYMBOL("b0")), DBCM_ATTRIBUTE::ONE);
    EXPECT_NE(copy.get_bit_table(), c->get_bit_table());

    std::unique_ptr<DBCM_ATTRIBUTE> d(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("init"), 12));
    EXPECT_TRUE(d->is_direct());
    EXPECT_EQ(d->get_size(), 12u);
    EXPECT_EQ(d->get_bit_table(), nullptr);
    // The caller owns the iterator. Even without a table it is a real object, one that is done at
    // once, so loops need no null check.
    std::unique_ptr<VTL::ABSTRACT_ITERATOR<VSYM>> it(d->get_setting_iterator());
    it->first();
    EXPECT_TRUE(it->is_done());
    // The table operations do nothing on a DIRECT attribute.
    EXPECT_FALSE(d->add_setting(BCM_SYMBOL("A")));
    EXPECT_FALSE(d->setting_exists(BCM_SYMBOL("A")));
    EXPECT_TRUE(d->get_data(BCM_SYMBOL("A"), BCM_SYMBOL("b")).is_null());
    EXPECT_EQ(d->num_bits(), 0u);
}

// These texts show up in dumps, where the angle brackets tell a "don't care" with a value apart
// from a plain 0 or 1.
TEST(Attribute, StaticSymbols) {
    EXPECT_STREQ(DBCM_ATTRIBUTE::CUSTOM.cname(), "CUSTOM");
    EXPECT_STREQ(DBCM_ATTRIBUTE::SIMPLE_DIRECT.cname(), "SIMPLE_DIRECT");
    EXPECT_STREQ(DBCM_ATTRIBUTE::ZERO.cname(), "0");
    EXPECT_STREQ(DBCM_ATTRIBUTE::DONT_CARE_ZERO.cname(), "<0>");
    EXPECT_STREQ(DBCM_ATTRIBUTE::DONT_CARE_ONE.cname(), "<1>");
    EXPECT_STREQ(DBCM_ATTRIBUTE::DONT_CARE.cname(), "?");
}

// The two objects cover both forms of the dump: a custom attribute with a filled 2 by 2 table, and
// a direct one that has only its size.
TEST(Attribute, DebugDumpMatchesItsGoldenFile) {
    std::unique_ptr<DBCM_ATTRIBUTE> c(DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL("mode"), 2, 2));
    c->add_setting(BCM_SYMBOL("A"));
    c->add_setting(BCM_SYMBOL("B"));
    c->set_bit(BCM_SYMBOL("A"), BCM_SYMBOL("b0"), DBCM_ATTRIBUTE::ONE);
    c->set_bit(BCM_SYMBOL("A"), BCM_SYMBOL("b1"), DBCM_ATTRIBUTE::ZERO);
    c->set_bit(BCM_SYMBOL("B"), BCM_SYMBOL("b0"), DBCM_ATTRIBUTE::DONT_CARE);
    c->set_bit(BCM_SYMBOL("B"), BCM_SYMBOL("b1"), DBCM_ATTRIBUTE::DONT_CARE_ONE);
    // Both captures start before the first dump, so neither channel can miss output.
    MSG_CAPTURE capture;
    ::testing::internal::CaptureStdout();
    c->debug_dump();
    std::unique_ptr<DBCM_ATTRIBUTE> d(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("init"), 12));
    d->debug_dump();
    // The dump goes to the debug channel, nothing to the standard output.
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    std::string dump;
    // The captured pieces are joined with nothing between them, so the golden file must match the
    // whole text exactly, line ends included.
    for (const std::string& line : capture.debug_lines()) dump += line;
    EXPECT_EQ(dump, vxtest::read_file(dbcmtest::data("golden/attribute_dump.txt")));
}

// ---- intents ---------------------------------------------------------------

class IntentTest : public ::testing::Test {
protected:
    // The fatal check on lab stops a test before its body would dereference a null pointer.
    void SetUp() override {
        device = dbcmtest::make_device();
        lab = device->get_intent(BCM_SYMBOL("lab"));
        ASSERT_NE(lab, nullptr);
    }
    std::unique_ptr<DBCM_DEVICE> device;
    // A plain pointer into the device, which owns the intent; it must not be deleted here.
    DBCM_INTENT* lab = nullptr;
};

// Ids count separately for custom and direct attributes: a and b get 0 and 1, and d starts again
// at 0. An id therefore identifies an attribute only together with its type.
TEST_F(IntentTest, AttributesAreNumberedWithinTheirType) {
    DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL("a"), 1, 1);
    EXPECT_TRUE(lab->add_attribute(a));
    EXPECT_TRUE(lab->add_attribute(DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL("b"), 1, 1)));
    EXPECT_TRUE(lab->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("d"), 4)));
    // Names are unique across both types, so a direct attribute called a is refused although the
    // existing one is custom. The intent does not take over a refused attribute, so the test keeps
    // ownership through the smart pointer.
    std::unique_ptr<DBCM_ATTRIBUTE> second_a(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("a"), 1));
    EXPECT_FALSE(lab->add_attribute(second_a.get()));
    EXPECT_EQ(lab->get_attribute_id(VSYM("a")), 0);
    EXPECT_EQ(lab->get_attribute_id(VSYM("b")), 1);
    EXPECT_EQ(lab->get_attribute_id(VSYM("d")), 0);
    EXPECT_EQ(lab->get_number_of_custom_attributes(), 2);
    EXPECT_EQ(lab->get_number_of_direct_attributes(), 1);
    EXPECT_EQ(lab->get_attribute(VSYM("a")), a);
    EXPECT_TRUE(lab->is_custom_attribute(VSYM("b")));
    EXPECT_TRUE(lab->is_direct_attribute(VSYM("d")));
    EXPECT_TRUE(lab->add_attribute_setting(VSYM("a"), VSYM("on")));
    EXPECT_TRUE(lab->is_valid_attribute_setting(VSYM("a"), VSYM("on")));
    // For an unknown attribute the validity query simply answers false, while the calls below
    // treat it as an internal error.
    EXPECT_FALSE(lab->is_valid_attribute_setting(VSYM("zz"), VSYM("on")));
    EXPECT_EQ(internal_error_of([&] { lab->get_attribute(VSYM("zz")); }), "Could not find attribute 'zz'");
    EXPECT_EQ(internal_error_of([&] { lab->get_attribute_id(VSYM("zz")); }), "Could not find attribute zz on lab");
    EXPECT_EQ(internal_error_of([&] { lab->is_custom_attribute(VSYM("zz")); }), "is_valid_attribute(attribute)");
    EXPECT_EQ(internal_error_of([&] { lab->add_attribute_setting(VSYM("zz"), VSYM("x")); }),
              "is_valid_attribute(attribute)");
    // The device forwards to the intent.
    EXPECT_FALSE(device->add_attribute(BCM_SYMBOL("nosuch"), second_a.get()));
    // With an unknown intent name the adding calls return false, but get_attribute raises an
    // internal error.
    EXPECT_FALSE(device->add_attribute_setting(BCM_SYMBOL("nosuch"), BCM_SYMBOL("a"), BCM_SYMBOL("x")));
    EXPECT_EQ(device->get_attribute(BCM_SYMBOL("lab"), BCM_SYMBOL("d")), lab->get_attribute(VSYM("d")));
    EXPECT_EQ(internal_error_of([&] { device->get_attribute(BCM_SYMBOL("nosuch"), BCM_SYMBOL("d")); }),
              "intent != NULL");
    EXPECT_EQ(internal_error_of([&] { device->get_attribute(BCM_SYMBOL("lab"), BCM_SYMBOL("q")); }),
              "intent->is_valid_attribute(attribute)");
}

// The attribute is stored before its type is examined, so it stays in the intent after the error.
// Deleting it here as well would free it twice.
TEST_F(IntentTest, AnAttributeOfAThirdTypeIsInsertedThenRefused) {
    DBCM_ATTRIBUTE* odd = DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("odd"), 1);
    odd->set_type(BCM_SYMBOL("OTHER"));
    EXPECT_EQ(internal_error_of([&] { lab->add_attribute(odd); }), "Attribute odd is neither CUSTOM nor DIRECT");
    EXPECT_TRUE(lab->is_valid_attribute(VSYM("odd"))) << "the intent holds it and frees it";
}

// Children are kept under instance names, while the intents behind them are shared by type.
TEST_F(IntentTest, ChildrenAndPorts) {
    EXPECT_EQ(device->num_intents(), 6u) << "lab, le, lut, ram, pair, cell";
    EXPECT_EQ(lab->get_number_of_children(), 2u);
    EXPECT_EQ(lab->get_child(VSYM("le0")), lab->get_child(VSYM("le1")));
    EXPECT_EQ(lab->get_child(VSYM("le0")), device->get_intent(BCM_SYMBOL("le")));
    EXPECT_EQ(lab->get_child(VSYM("le2")), nullptr);
    // The recursive count goes by position and not by distinct intent: le0, its lut, le1 and its
    // lut make 4, although only two intents are involved.
    EXPECT_EQ(lab->get_recursive_number_of_children(), 4u);
    EXPECT_EQ(device->get_intent(BCM_SYMBOL("lut"))->get_recursive_number_of_children(), 0u);
    EXPECT_EQ(internal_error_of([&] { lab->add_child(lab->get_child(VSYM("le0")), VSYM("le0")); }),
              "Cannot insert a child with the same name as another");
    std::vector<VSYM> ports;
    device->get_intent(BCM_SYMBOL("cell"))->get_ports(ports);
    std::vector<std::string> names;
    for (const VSYM& p : ports) names.push_back(p.cname());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "f", "t"}));
    // The vector is used again, so it is emptied to keep the ports of cell out of the count that
    // follows.
    ports.clear();
    lab->get_ports(ports, IHC_PORT_TYPE_OUTPUT);
    // Fatal, because the next line reads the second element.
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_STREQ(ports[1].cname(), "q1");
    EXPECT_STREQ(lab->get_cname(), "lab");
    // An intent can be built without a block; the check comes only when its name is needed.
    DBCM_INTENT blockless(nullptr);
    EXPECT_EQ(internal_error_of([&] { blockless.get_name(); }), "m_block != NULL");
}

struct DOT_CASE {
    const char* intent;
    bool ports;
    const char* golden;
};
void PrintTo(const DOT_CASE& c, std::ostream* os) { *os << c.golden; }
class DotFiles : public IntentTest, public ::testing::WithParamInterface<DOT_CASE> {};

// The output file is named after the golden file. Those names differ in every case, so no case
// overwrites the result of another.
TEST_P(DotFiles, MatchTheirGoldenFiles) {
    const DOT_CASE c = GetParam();
    DBCM_INTENT* i = device->get_intent(BCM_SYMBOL(c.intent));
    ASSERT_NE(i, nullptr);
    const std::string path = dbcmtest::out_path(std::string(c.golden));
    if (c.ports)
        i->write_dot_ports(path.c_str());
    else
        i->write_dot_hierarchy(path.c_str());
    EXPECT_EQ(vxtest::read_file(path), vxtest::read_file(dbcmtest::data(std::string("golden/") + c.golden)));
}
// Three shapes are covered for each kind of graph: a leaf without children, one level with two
// children of the same type, and two levels.
INSTANTIATE_TEST_SUITE_P(Cases, DotFiles,
                         ::testing::Values(DOT_CASE{"lut", false, "hierarchy_leaf.dot"},
                                           DOT_CASE{"pair", false, "hierarchy_pair.dot"},
                                           DOT_CASE{"lab", false, "hierarchy_lab.dot"},
                                           DOT_CASE{"lut", true, "ports_leaf.dot"},
                                           DOT_CASE{"pair", true, "ports_pair.dot"},
                                           DOT_CASE{"lab", true, "ports_lab.dot"}),
                         vxtest::CASE_INDEX_NAME());

// Both calls must simply return when the directory does not exist, without raising an internal
// error. Reading the missing file then gives an empty string.
TEST_F(IntentTest, ADotFileThatCannotBeOpenedIsNotWritten) {
    lab->write_dot_hierarchy("dbcm_out/no/such/dir/h.dot");
    lab->write_dot_ports("dbcm_out/no/such/dir/p.dot");
    EXPECT_EQ(vxtest::read_file("dbcm_out/no/such/dir/h.dot"), "");
}

}  // namespace

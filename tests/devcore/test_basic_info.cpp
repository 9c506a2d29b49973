// Basic data: the typed tables' rules, the descriptor lists and kind tables,
// destroy_data, the derived part, both routes of load_data and the archives
// (round trip, damaged archives, failed writes).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basic_info_compare.h"
#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_catalogue_enums.h"
#include "dev_pdb_archive.h"
#include "devcore_test_support.h"
#include "vx_test_faults.h"
#include "pdb_sys.h"
#include "persiststore.h"

namespace {

using BODY = DEV_BASIC_INFO_BODY;
// The tests name keys by their position in a table, so the same helper yields ordinary keys and
// values such as -1 or 89 that lie outside it, which the range checks must catch.
template <class E>
E key(int k) {
    return static_cast<E>(k);
}
// Enum key 0 holds the device and 1 the family. String key 3 holds the part name, from which
// set_transient_data derives the part enum.
const auto k_device = key<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0);
const auto k_family = key<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1);
const auto k_part_name = key<DEV_BASIC_INFO_STRING_DATA_ENUM>(3);

// The directory macro comes from the build and must expand to a string.
std::string fixture_path(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/devcore/" + name; }

// The kind goes into int key 0 and the name into string key 0. A null name leaves its key unset,
// which is not the same as an empty name. The caller must either add the result to a body or hold
// it in a unique_ptr.
DEV_LOCATION_DESC* location(int kind, const char* name) {
    DEV_LOCATION_DESC_BODY* b = new DEV_LOCATION_DESC_BODY;
    b->set_int_data(key<DEV_LOCATION_DESC_INT_DATA_ENUM>(0), kind);
    if (name) b->set_string_data(key<DEV_LOCATION_DESC_STRING_DATA_ENUM>(0), name);
    return new DEV_LOCATION_DESC(b);
}

// Int key 14 is the routing-element type, by which get_element_by_cdb_re_type finds the element.
// With the default of -1 the key stays unset and the element can be found by kind and name only.
DEV_ELEMENT_DESC* element(int kind, const char* name, int re = -1) {
    DEV_ELEMENT_DESC_BODY* b = new DEV_ELEMENT_DESC_BODY;
    b->set_int_data(key<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0), kind);
    if (name) b->set_string_data(key<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(0), name);
    if (re >= 0) b->set_int_data(key<DEV_ELEMENT_DESC_INT_DATA_ENUM>(14), re);
    return new DEV_ELEMENT_DESC(b);
}

TEST(BasicInfo, ANewBodyHasNoValues) {
    DEV_BASIC_INFO info(new BODY);
    EXPECT_EQ(DEV_PART_INVALID, info.get_part_enum());
    // The validity queries answer false for keys outside the table as well as for unset ones, so
    // they may be called with any number. The getters further down raise instead.
    for (int k : {-1, 0, 5, 6}) EXPECT_FALSE(info.is_valid_enum_enum(key<DEV_BASIC_INFO_ENUM_DATA_ENUM>(k)));
    for (int k : {-1, 0, 88, 89}) EXPECT_FALSE(info.is_valid_int_enum(key<DEV_BASIC_INFO_INT_DATA_ENUM>(k)));
    int i = 7;
    bool b = true;
    std::string s = "kept";
    // The getters with an output argument report an unset key by returning false and must leave
    // the output alone. The starting values 7, true and "kept" would show a default being written
    // over them.
    EXPECT_FALSE(info.get_int_data(key<DEV_BASIC_INFO_INT_DATA_ENUM>(0), &i));
    EXPECT_FALSE(info.get_bool_data(key<DEV_BASIC_INFO_BOOL_DATA_ENUM>(161), &b));
    EXPECT_FALSE(info.get_string_data(key<DEV_BASIC_INFO_STRING_DATA_ENUM>(28), &s));
    EXPECT_EQ(7, i);
    EXPECT_TRUE(b);
    EXPECT_EQ("kept", s);
    // Each text is the failed condition as it is spelled in the source, so renaming a variable
    // inside such a check changes what is expected here. Int key 0 is in range but unset and fails
    // the validity check, while key 89 already fails the range check.
    const struct {
        std::function<void()> call;
        const char* text;
    } errors[] = {
        {[&] { info.get_device_enum(); }, "this->is_valid_enum_enum(key)"},
        {[&] { info.get_int_data(key<DEV_BASIC_INFO_INT_DATA_ENUM>(0)); }, "this->is_valid_int_enum(key)"},
        {[&] { info.get_int_data(key<DEV_BASIC_INFO_INT_DATA_ENUM>(89)); },
         "key >= 0 && key < DEV_BASIC_INFO_INT_DATA_MAX"},
        {[&] { info.get_body()->set_2d_int_data(key<DEV_BASIC_INFO_2D_INT_DATA_ENUM>(-1), {}); },
         "key >= 0 && key < DEV_BASIC_INFO_2D_INT_DATA_MAX"},
        {[&] { info.get_bool_data(key<DEV_BASIC_INFO_BOOL_DATA_ENUM>(3)); }, "this->is_valid_bool_enum(key)"},
        {[&] { info.get_string_data(key<DEV_BASIC_INFO_STRING_DATA_ENUM>(3)); }, "this->is_valid_string_enum(key)"},
        {[&] { info.get_2d_int_data(key<DEV_BASIC_INFO_2D_INT_DATA_ENUM>(3)); }, "this->is_valid_2d_int_enum(key)"},
        {[&] { info.get_element_by_enum(DEV_ELEMENT_INVALID); },
         "element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC"},
        {[&] { info.get_element_by_enum(DEV_ELEMENT_GENERIC); },
         "element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC"},
        {[&] { info.get_element_by_cdb_re_type(CDB_RE_ILLEGAL_TYPE); }, "re < CDB_RE_ILLEGAL_TYPE"},
        {[&] { info.get_location_by_enum(DEV_LOCATION_GENERIC); },
         "location > DEV_LOCATION_INVALID && location < DEV_LOCATION_GENERIC"},
        {[&] { info.get_body()->get_location_by_id(0); },
         "id >= 0 && id < static_cast<int>(this->m_locations.size())"},
        {[&] { DEV_BASIC_INFO none(nullptr); }, "body != NULL"},
    };
    // internal_error_of runs the call and returns the text of the internal error it raised, or an
    // empty string when there was none.
    for (const auto& e : errors) EXPECT_EQ(e.text, devtest::internal_error_of(e.call));
    // A kind that is in range but has no element is an ordinary miss and gives null, in contrast
    // to the two kinds refused in the table above.
    EXPECT_EQ(nullptr, info.get_element_by_enum(static_cast<DEV_ELEMENT_ENUM>(7)));
}

TEST(BasicInfo, SettersStoreAndOverwrite) {
    BODY body;
    body.set_int_data(key<DEV_BASIC_INFO_INT_DATA_ENUM>(4), 9);
    EXPECT_TRUE(body.is_valid_int_enum(key<DEV_BASIC_INFO_INT_DATA_ENUM>(4)));
    EXPECT_EQ(9, body.get_int_data(key<DEV_BASIC_INFO_INT_DATA_ENUM>(4)));
    // A negative number is a value like any other here. Whether a key is set is tracked apart from
    // its value, so -3 does not read as unset.
    body.set_int_data(key<DEV_BASIC_INFO_INT_DATA_ENUM>(4), -3);
    EXPECT_EQ(-3, body.get_int_data(key<DEV_BASIC_INFO_INT_DATA_ENUM>(4)));
    body.set_bool_data(key<DEV_BASIC_INFO_BOOL_DATA_ENUM>(161), true);
    bool b = false;
    EXPECT_TRUE(body.get_bool_data(key<DEV_BASIC_INFO_BOOL_DATA_ENUM>(161), &b));
    EXPECT_TRUE(b);
    DEV_ELEMENT_DESC_BODY e;
    const auto t = key<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(2);
    // Each inner pair of braces is one row, and rows may differ in length: this string gives a row
    // of two numbers and a row of one.
    e.set_2d_int_data_from_string(t, "{{1 2}{3}}");
    EXPECT_EQ((DEV_INT_2D_VECTOR{{1, 2}, {3}}), e.get_2d_int_data(t));
    MSG_CAPTURE capture;
    // Text that is not a number is reported as a debug message, not raised. The array is replaced
    // only when the whole string could be read, so the rows stored before must still be there
    // afterwards.
    e.set_2d_int_data_from_string(t, "{{x}}");
    EXPECT_TRUE(capture.has_debug("Invalid string for DEV_2D_INT_ARRAY: {{x}}"));
    EXPECT_EQ((DEV_INT_2D_VECTOR{{1, 2}, {3}}), e.get_2d_int_data(t));
}

TEST(BasicInfo, DescriptorsByKindNameAndType) {
    BODY body;
    DEV_LOCATION_DESC* row1 = location(2, "row1");
    DEV_LOCATION_DESC* row2 = location(2, "row2");
    DEV_LOCATION_DESC* lane = location(DEV_LOCATION_GENERIC, "lane");
    // Adding a location gives it its index in the list as its id: row1 gets 0, row2 gets 1 and
    // lane gets 2.
    body.add_location(row1);
    body.add_location(row2);
    body.add_location(lane);
    EXPECT_EQ(2, lane->get_body()->get_id());
    EXPECT_EQ(lane, body.get_location_by_string("lane"));
    // The table by kind has one slot for each kind, so row2 takes the slot that row1 had. Both
    // remain in the list.
    EXPECT_EQ(row2, body.get_location_by_enum(static_cast<DEV_LOCATION_ENUM>(2)));  // the later one
    // The size is 2 although both named rows are of kind 2: the list has an entry for each
    // location that is not generic, with no merging of equal kinds.
    EXPECT_EQ(2u, body.get_location_enums().size());  // the generic kind is not listed
    // Entering a descriptor again under its own name is allowed, so callers need not check first.
    // Only a different descriptor under a taken name is an error.
    body.add_to_locations_by_string_hash("row1", row1);  // the same descriptor again
    EXPECT_EQ("A different location with key row1 already exists in the hash table!",
              devtest::internal_error_of([&] { body.add_to_locations_by_string_hash("row1", row2); }));
    DEV_ELEMENT_DESC* le = element(7, "le", 30);
    body.add_element(le);
    EXPECT_EQ(le, body.get_element_by_cdb_re_type(static_cast<CDB_RE_TYPE>(30)));
    EXPECT_EQ(le, body.get_element_by_enum(static_cast<DEV_ELEMENT_ENUM>(7)));
    // The table by routing-element type follows the same rule as the name table: slot 30 accepts
    // le a second time and refuses any other element.
    body.add_to_elements_by_cdb_re_type(static_cast<CDB_RE_TYPE>(30), le);
    DEV_ELEMENT_DESC* other = element(8, "other");
    body.add_element(other);
    EXPECT_EQ("A different element with the same key already exists in the m_elements_by_cdb_re vector !",
              devtest::internal_error_of(
                  [&] { body.add_to_elements_by_cdb_re_type(static_cast<CDB_RE_TYPE>(30), other); }));
    // Kinds and routing-element types are checked before they index a table.
    std::unique_ptr<DEV_ELEMENT_DESC> huge(element(1802, "huge")), bad_re(element(7, "bad", 1997));
    // The refused descriptors stay in unique_ptrs because the body raises before it takes them
    // over. If it kept one in its list after all, the descriptor would be freed twice.
    std::unique_ptr<DEV_LOCATION_DESC> far(location(24, "far"));
    EXPECT_EQ("element >= 0 && element < DEV_ELEMENT_MAX", devtest::internal_error_of([&] { body.add_element(huge.get()); }));
    EXPECT_EQ("re >= 0 && re < CDB_RE_ILLEGAL_TYPE", devtest::internal_error_of([&] { body.add_element(bad_re.get()); }));
    EXPECT_EQ("location >= 0 && location < DEV_LOCATION_MAX",
              devtest::internal_error_of([&] { body.add_location(far.get()); }));
    // Only le and other count. A refused element must leave no trace in the list, so the checks
    // have to come before the element is stored.
    EXPECT_EQ(2, body.get_total_elements());
    // destroy_data: like new, but the device stays.
    DEV_DEVICE* device = reinterpret_cast<DEV_DEVICE*>(&body);
    // The pointer only serves as a recognisable address to compare after destroy_data; no device
    // object stands behind it.
    body.set_device(device);
    body.set_enum_data(k_device, 3);
    body.set_initialized(true);
    body.destroy_data();
    EXPECT_EQ(0, body.get_total_locations());
    // The lookup tables have to be emptied along with the lists. An entry left behind would hand
    // out a descriptor that has been freed.
    EXPECT_EQ(nullptr, body.get_location_by_string("lane"));
    EXPECT_EQ(nullptr, body.get_element_by_cdb_re_type(static_cast<CDB_RE_TYPE>(30)));
    EXPECT_FALSE(body.is_valid_enum_enum(k_device));
    EXPECT_FALSE(body.is_initialized());
    EXPECT_EQ(device, body.get_device());
}

TEST(BasicInfo, TheBodyOwnsItsPorts) {
    // Under the sanitizer build a leaked port fails this test.
    BODY body;
    DEV_PORT_DESC* p = new DEV_PORT_DESC(new DEV_PORT_DESC_BODY);
    body.add_to_ports_by_string_hash("p", p);
    DEV_ELEMENT_DESC* e = element(7, "e");
    // The port is now reachable from the body's port table and from the element. Only the body may
    // free it; if the element did so too, destroy_data would free it twice.
    e->get_body()->add_port(p);
    body.add_element(e);
    body.destroy_data();
    EXPECT_EQ(0u, body.get_port_hash().size());
}

TEST(BasicInfo, TransientPartFromItsName) {
    BODY body;
    // Without a part name there is nothing to derive, and the part stays DEV_PART_INVALID without
    // an error.
    BODY::set_transient_data(&body);
    EXPECT_EQ(DEV_PART_INVALID, body.get_part_enum());
    body.set_string_data(k_part_name, "GENERIC");
    BODY::set_transient_data(&body);
    EXPECT_EQ(DEV_PART_GENERIC, body.get_part_enum());
    // The name of a real part is taken from the enum itself, so this checks that turning a part
    // into text and back gives the same part, without writing a part name into the test.
    const DEV_PART_ENUM first = dev_make_part(1);
    body.set_string_data(k_part_name, dstr_get_debug_string(first));
    BODY::set_transient_data(&body);
    EXPECT_EQ(first, body.get_part_enum());
    // An unknown name is an error, not the generic part.
    body.set_string_data(k_part_name, "NO_SUCH_PART_NAME");
    EXPECT_EQ("Invalid part name NO_SUCH_PART_NAME", devtest::internal_error_of([&] { BODY::set_transient_data(&body); }));
    EXPECT_EQ("hdr_info_body != 0", devtest::internal_error_of([] { BODY::set_transient_data(nullptr); }));
}

// googletest builds a new fixture object for each test, so every test has its own scratch
// directory and the archives of one are not seen by another.
class BasicInfoFiles : public ::testing::Test {
protected:
    // A facade over a body with the device and family set, as a caller makes it.
    static DEV_BASIC_INFO* fresh() {
        BODY* b = new BODY;
        b->set_enum_data(k_device, DEV_DEVICE_GENERIC);
        b->set_enum_data(k_family, 1);
        return new DEV_BASIC_INFO(b);
    }
    // Reads the text fixture into a body and writes that as an archive at compression level 9,
    // returning its path. EXPECT is used because an ASSERT cannot appear in a function that
    // returns a value; a failed write is therefore recorded and the test goes on.
    std::string archive_of_fixture(const std::string& name) {
        BODY body;
        body.read_hdr_file(FIO_PATH(fixture_path("basic.hdr")));
        const std::string path = m_scratch.path() + "/" + name;
        EXPECT_TRUE(body.write_hdr_to_pdb(FIO_PATH(path), 9));
        return path;
    }
    devtest::SCRATCH_DIR m_scratch{"basic_info"};
};

TEST_F(BasicInfoFiles, ArchiveRoundTripAndTheTextRoute) {
    // The extension is in upper case on purpose: writing and loading compare it with "ddb" without
    // regard to case, and load_data must still take the archive route.
    const std::string archive = archive_of_fixture("ddb_x_hdr.DDB");
    std::unique_ptr<DEV_BASIC_INFO> from_text(fresh()), from_archive(fresh());
    const FIO_PATH text_path(fixture_path("basic.hdr"));
    EXPECT_TRUE(from_text->load_data(&text_path));
    const FIO_PATH archive_path(archive);
    // Capturing starts after the text file has been loaded, so the messages checked below can only
    // come from the archive.
    MSG_CAPTURE capture;
    EXPECT_TRUE(from_archive->load_data(&archive_path));
    EXPECT_TRUE(capture.has_debug("Loading HDR file: " + archive));
    // The elapsed time is part of the message, so this line expects the load to count as 0
    // seconds.
    EXPECT_TRUE(capture.has_debug("Spent 0 seconds loading HDR info from PDB: " + archive));
    // The text route adds to the caller's body; the archive brings its own.
    BODY reference;
    reference.read_hdr_file(text_path);
    // The part enum is derived and not read from the text, so the reference needs this step before
    // it can be compared with a body from load_data, which has already been through it.
    BODY::set_transient_data(&reference);
    // The comparison returns a description of the differences; an empty string means that the
    // bodies agree.
    EXPECT_EQ("", devtest::basic_info_differences(reference, *from_archive->get_body()));
    EXPECT_EQ(DEV_PART_GENERIC, from_archive->get_part_enum());
    EXPECT_EQ(3, from_text->get_enum_data(k_device));
    // The body read from the archive replaces the one made by fresh(), and it arrives without a
    // device. A caller that needs the link has to set it on the new body.
    EXPECT_EQ(nullptr, from_archive->get_body()->get_device());
}

TEST_F(BasicInfoFiles, DamagedArchivesRaiseAndKeepTheBody) {
    const std::string good = vxtest::read_file(archive_of_fixture("ddb_good_hdr.ddb"));
    // The cuts below need this length. With fewer than 40 bytes the unsigned subtraction
    // good.size() - 40 would wrap round to a huge count.
    ASSERT_GT(good.size(), 64u);
    std::unique_ptr<DEV_BASIC_INFO> info(fresh());
    const BODY* before = info->get_body();
    // The three forms are a file cut in half, one cut to its first 20 bytes, and one of full
    // length whose bytes after the first 40 are overwritten.
    const std::string damaged[] = {good.substr(0, good.size() / 2), good.substr(0, 20),
                                   good.substr(0, 40) + std::string(good.size() - 40, '\x7f')};
    for (const std::string& bytes : damaged) {
        const std::string path = devtest::put_file(m_scratch.path(), "ddb_bad_hdr.ddb", bytes);
        const FIO_PATH p(path);
        // Damage raises the archive library's exception, not an internal error. The facade may
        // swap its body only after the new one has been read completely, so the old pointer and
        // the family value 1 both survive.
        EXPECT_THROW(info->load_data(&p), PDB_DATABASE_EXCEPTION);
        EXPECT_EQ(before, info->get_body());
        EXPECT_EQ(1, info->get_enum_data(k_family));
    }
}

// An element's port that the port table does not hold is refused and freed,
// also when the part name of the archive is bad as well.
TEST_F(BasicInfoFiles, ArchivesReferringToPortsTheyDoNotHoldAreRefused) {
    // With the second name the archive has two defects. The expected text is the same for both, so
    // the port check has to be reported ahead of "Invalid part name".
    for (const char* part : {"GENERIC", "NO_SUCH_PART_NAME"}) {
        SCOPED_TRACE(part);
        BODY body;
        body.read_hdr_file(FIO_PATH(fixture_path("basic.hdr")));
        ASSERT_FALSE(body.get_element_descs().empty());
        DEV_ELEMENT_DESC* element = body.get_element_descs()[0];
        // The port goes into the element's list but not into the body's port table. The body
        // therefore does not own it, and the test has to.
        std::unique_ptr<DEV_PORT_DESC> stray(new DEV_PORT_DESC(new DEV_PORT_DESC_BODY));
        element->get_body()->add_port(stray.get());
        body.set_string_data(k_part_name, part);
        const std::string path = m_scratch.path() + "/ddb_stray_hdr.ddb";
        // Writing does not check the references; the archive is refused only when it is read.
        EXPECT_TRUE(body.write_hdr_to_pdb(FIO_PATH(path), 9));
        // The delete frees the body in case the load wrongly succeeds, so that such a failure does
        // not show up as a leak as well.
        EXPECT_EQ("The basic-data archive refers to descriptors it does not hold",
                  devtest::internal_error_of([&] { delete BODY::load_hdr_from_pdb(FIO_PATH(path)); }));
    }
}

// Locations and elements are found held by their ids; one whose id does not
// name its index is still held, and one that only a reference reaches is a
// stray even when its id names a held one's index.
TEST_F(BasicInfoFiles, HeldDescriptorsAreFoundWhateverTheirIds) {
    const std::string refused = "The basic-data archive refers to descriptors it does not hold";
    struct CASE {
        const char* name;
        // Changes the body before it is written; what it makes stays the case's.
        std::function<void(BODY&, std::vector<std::unique_ptr<DEV_LOCATION_DESC>>&,
                           std::vector<std::unique_ptr<DEV_ELEMENT_DESC>>&)>
            change;
        // Empty when the archive must load, otherwise the text of the internal error.
        std::string error;
    };
    const CASE cases[] = {
        {"location ids swapped",
         [](BODY& b, auto&, auto&) {
             // Each id now names the other location's index. A search that trusted the id alone
             // would come upon a held descriptor, but the wrong one.
             b.get_location_descs()[0]->get_body()->set_id(1);
             b.get_location_descs()[1]->get_body()->set_id(0);
         },
         ""},
        {"location and element ids outside the lists",
         [](BODY& b, auto&, auto&) {
             // Neither -1 nor 100000 may be used as an index. Both descriptors are in their lists
             // and must be found there all the same.
             b.get_location_descs()[0]->get_body()->set_id(-1);
             b.get_element_descs()[0]->get_body()->set_id(100000);
         },
         ""},
        {"a stray location with a held one's id",
         [](BODY& b, auto& locations, auto&) {
             // Index 0 exists and is held, but by another location. Comparing ids is not enough to
             // accept this one; the descriptor at that index must be the same object.
             locations.emplace_back(location(1, "stray_location"));
             locations.back()->get_body()->set_id(0);
             b.get_element_descs()[0]->get_body()->add_location(locations.back().get());
         },
         refused},
        {"a stray element in the name table with a held one's id",
         [](BODY& b, auto&, auto& elements) {
             // This element is reached through the name table alone, so the check has to cover
             // that table as well as the references between descriptors.
             elements.emplace_back(element(1, "stray_element"));
             elements.back()->get_body()->set_id(0);
             b.add_to_elements_by_string_hash("stray_element", elements.back().get());
         },
         refused},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly read body, so the changes of one do not carry over into
        // the next.
        BODY body;
        body.read_hdr_file(FIO_PATH(fixture_path("basic.hdr")));
        // The cases change locations 0 and 1 and element 0 without checking that they exist.
        ASSERT_GE(body.get_location_descs().size(), 2u);
        ASSERT_FALSE(body.get_element_descs().empty());
        std::vector<std::unique_ptr<DEV_LOCATION_DESC>> locations;
        std::vector<std::unique_ptr<DEV_ELEMENT_DESC>> elements;
        c.change(body, locations, elements);
        const std::string path = m_scratch.path() + "/ddb_ids_hdr.ddb";
        ASSERT_TRUE(body.write_hdr_to_pdb(FIO_PATH(path), 9));
        std::unique_ptr<BODY> read;
        EXPECT_EQ(c.error, devtest::internal_error_of([&] { read.reset(BODY::load_hdr_from_pdb(FIO_PATH(path))); }));
        if (c.error.empty()) {
            ASSERT_NE(nullptr, read);
            // Equal counts show that a descriptor with an odd id was neither dropped nor entered
            // twice.
            EXPECT_EQ(body.get_total_locations(), read->get_total_locations());
            EXPECT_EQ(body.get_total_elements(), read->get_total_elements());
        }
    }
}

// The archive of basic.hdr with each 32-bit field that holds the number of
// BOOL keys of an element made one lower or one higher (the bit count of a
// bool table among them): refused, or read into a body whose every value
// reads back. A body whose table is shorter than its keys would end in an
// internal error at the first getter that reaches the missing bit.
TEST_F(BasicInfoFiles, ArchiveTablesOfAnotherSizeThanTheirKeysAreRefused) {
    const std::string file = vxtest::read_file(archive_of_fixture("ddb_shape_hdr.ddb"));
    // The patches are made in the unpacked payload, which is then wrapped into a new archive. A
    // changed size thus reaches the code that reads the body instead of counting as damage to the
    // container.
    const std::vector<unsigned char> payload = pdb_segment_payload(
        std::vector<unsigned char>(file.begin(), file.end()), PDB_DDB_SEG_BASE::s_segment_info, "");
    auto load = [&](const std::vector<unsigned char>& bytes) {
        const std::vector<unsigned char> image =
            pdb_archive_image(PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension(), bytes, true);
        const std::string path = devtest::put_file(m_scratch.path(), "ddb_patched_hdr.ddb",
                                                   std::string(image.begin(), image.end()));
        return std::unique_ptr<BODY>(BODY::load_hdr_from_pdb(FIO_PATH(path)));
    };
    // The unpatched payload must load after being wrapped again. This shows that the refusals
    // below come from the patch and not from the wrapping.
    ASSERT_NE(nullptr, load(payload));
    const uint32_t keys = DEV_ELEMENT_DESC_BOOL_DATA_MAX;
    int refused_for_shape = 0;
    // The search moves one byte at a time because a field may start at any offset; memcpy reads it
    // without needing alignment. Writing the bound as at + 4 avoids an unsigned underflow for a
    // short payload.
    for (std::size_t at = 0; at + 4 <= payload.size(); ++at) {
        uint32_t field;
        std::memcpy(&field, &payload[at], 4);
        if (field != keys) continue;
        for (const uint32_t size : {keys - 1, keys + 1}) {
            std::vector<unsigned char> patched = payload;
            std::memcpy(&patched[at], &size, 4);
            std::string error;
            try {
                // Loading and reading back run under the same guard, so an error from a getter
                // ends up in the same string as a refusal by the loader.
                error = devtest::internal_error_of([&] {
                    std::unique_ptr<BODY> body = load(patched);
                    if (body) (void)devtest::basic_info_differences(*body, *body);  // reads every value
                });
            } catch (const PDB_DATABASE_EXCEPTION&) {
                // The archive library's exception passes through internal_error_of. It is an
                // accepted refusal, but it does not count as one for the table's shape.
                continue;
            }
            if (error == "The basic-data archive holds a table whose size is not that of its keys") {
                ++refused_for_shape;
                continue;
            }
            // A field may hold the searched number by chance and mean something else. Such a patch
            // may load, provided that every value can then be read.
            EXPECT_EQ("", error) << "field at " << at << " set to " << size;
        }
    }
    // Without this the test would also pass if no field had matched or the size check had never
    // been reached.
    EXPECT_GT(refused_for_shape, 0);
}

TEST_F(BasicInfoFiles, LoadAndWriteRefusals) {
    std::unique_ptr<DEV_BASIC_INFO> info(fresh());
    const FIO_PATH missing(m_scratch.path() + "/none.hdr");
    EXPECT_EQ("BASIC_INFO's HDR file " + missing.fullpath() + " not installed",
              devtest::internal_error_of([&] { info->load_data(&missing); }));
    BODY body;
    // The conditions for writing and for loading are spelled differently, in order and in spacing,
    // so the two expected texts cannot be exchanged.
    EXPECT_EQ("0 == gen_stricmp(\"ddb\", filename.extension().c_str())",
              devtest::internal_error_of([&] { body.write_hdr_to_pdb(FIO_PATH(m_scratch.path() + "/x.hdr"), 9); }));
    EXPECT_EQ("compression_level != 0",
              devtest::internal_error_of([&] { body.write_hdr_to_pdb(FIO_PATH(m_scratch.path() + "/x.ddb"), 0); }));
    // There is no x.hdr in the scratch directory, as the write above was refused. Getting this
    // text shows that the extension is checked before the file is opened.
    EXPECT_EQ("gen_stricmp(\"ddb\", filename.extension().c_str() ) == 0",
              devtest::internal_error_of([&] { BODY::load_hdr_from_pdb(FIO_PATH(m_scratch.path() + "/x.hdr")); }));
    // An archive that cannot be opened is an internal error; a write that
    // cannot complete answers false, posts its message and keeps the old file.
    const std::string blocked = m_scratch.path() + "/ddb_dir_hdr.ddb";
    // A directory that bears the archive's name cannot be opened as a file, which makes the open
    // fail.
    ASSERT_EQ(0, ::mkdir(blocked.c_str(), 0700));
    EXPECT_EQ("archive.is_open()", devtest::internal_error_of([&] { body.write_hdr_to_pdb(FIO_PATH(blocked), 9); }));
    const std::string path = archive_of_fixture("ddb_keep_hdr.ddb");
    const std::string old = vxtest::read_file(path);
    BODY big;
    big.read_hdr_file(FIO_PATH(fixture_path("basic.hdr")));
    // The long part name makes this body differ from the one already archived at the path, so a
    // write that got through would change the file.
    big.set_string_data(k_part_name, std::string(1 << 16, 'x').c_str());
    MSG_CAPTURE capture;
    bool written = true;
    {
        // The limit of 512 bytes is confined to this block, so the checks after it run without it.
        // If it could not be set, the write would be an ordinary one, hence the ASSERT.
        const vxtest::FILE_SIZE_LIMIT small(512);
        ASSERT_TRUE(small.set());
        written = big.write_hdr_to_pdb(FIO_PATH(path), 1);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(capture.posted().empty());
    // The old archive must be byte for byte the same, so a failed write may not truncate it or
    // leave part of the new data in it.
    EXPECT_EQ(old, vxtest::read_file(path));
}

}  // namespace

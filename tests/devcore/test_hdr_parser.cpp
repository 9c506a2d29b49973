// The basic-data text reader and writer: the reader's errors with their
// messages, what a file sets beyond plain values, includes and the verify
// dumps, and read-write-read giving equal bodies (plain, CRLF, compressed).
#include <gtest/gtest.h>

#include <string>

#include "basic_info_compare.h"
#include "dev_grammar.h"
#include "dev_hdr_parser.h"
#include "devcore_test_support.h"
#include "portstrings.h"
#include "startupopts.h"

namespace {

using BODY = DEV_BASIC_INFO_BODY;

// Returned by value, so a test can change the text, for instance its line ends or an include path,
// before putting a copy into the scratch directory.
std::string fixture(const char* name) { return vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/devcore/" + name); }

class Hdr : public ::testing::Test {
protected:
    std::string put(const std::string& name, const std::string& text) {
        return devtest::put_file(m_scratch.path(), name, text);
    }
    // The internal error of reading `text`, "" when it reads.
    std::string error_of_reading(const std::string& text, BODY& body) {
        // The name is fixed because HdrErrors works out the same path beforehand to fill in "@".
        // Change both together.
        const std::string path = put("case.hdr", text);
        return devtest::internal_error_of([&] { body.read_hdr_file(FIO_PATH(path)); });
    }
    devtest::SCRATCH_DIR m_scratch{"hdr"};
};

struct ERROR_CASE {
    const char* what;
    const char* text;
    const char* message;  // "@" stands for the case file's path, "#" for its syntax-error text
};

void PrintTo(const ERROR_CASE& c, std::ostream* os) { *os << c.what; }

const ERROR_CASE k_errors[] = {
    {"header inside a block", "location ROW\nlocation COL\n", "Embedded definitions not allowed!"},
    {"header after an include inside a block", "location ROW\ninclude \"@.empty\"\nport p\n",
     "Embedded definitions not allowed!"},
    {"ENUM inside a block", "location ROW\nENUM_KEY_000 = 1\nend\n", "#2:ENUM_KEY_000 = 1"},
    {"table inside a port block", "port p\n2D_INT_KEY_000 = {{1}}\nend\n", "#2:2D_INT_KEY_000 = {{1}}"},
    {"end at the top level", "end\n", "#1:end"},
    {"an unknown line", "whatever it is\n", "#1:whatever it is"},
    {"BOOL reports the value before the key", "BOOL_NOPE = maybe\n", "Invalid boolean value: maybe"},
    {"BOOL key", "BOOL_NOPE = true\n", "Invalid boolean key: BOOL_NOPE"},
    {"INT key", "INT_NOPE = 1\n", "Invalid int key: INT_NOPE"},
    {"INT value", "INT_KEY_000 = abc\n", "Invalid int value: abc"},
    {"ENUM key has the INT message", "ENUM_NOPE = 1\n", "Invalid int key: ENUM_NOPE"},
    {"ENUM value has the INT message", "ENUM_KEY_000 = x1\n", "Invalid int value: x1"},
    {"STRING key", "STRING_NOPE = \"a\"\n", "Invalid string key: STRING_NOPE"},
    {"table value", "2D_INT_KEY_000 = {{1 zz}}\n", "Invalid 2D_INT value: {{1 zz}}"},
    {"element INT value", "element LE\nINT_KEY_003 = zz\nend\n",
     "Invalid int value zz (key INT_KEY_003, file @, line 2: INT_KEY_003 = zz)"},
    {"routing-element type above its range", "element LE\n\tINT_KEY_014 = 1997\nend\n",
     "Invalid int value 1997 (key INT_KEY_014, file @, line 2: \tINT_KEY_014 = 1997)"},
    {"negative routing-element type", "element LE\nINT_KEY_014 = -1\nend\n",
     "Invalid int value -1 (key INT_KEY_014, file @, line 2: INT_KEY_014 = -1)"},
    {"unknown port-type name", "port p\nINT_INPUT_PORT_TYPE = NO_SUCH_TYPE\nend\n",
     "Invalid int value: NO_SUCH_TYPE"},
    {"location defined further down", "element LE\nLOCATIONS = ROW\nend\nlocation ROW\nend\n",
     "Invalid location type: ROW"},
    {"unknown port", "element LE\nPORTS = p, q\nend\n", "Invalid port type: p"},
    {"port without a type", "port p\nend\n",
     "Missing port type. Either INT_INPUT_PORT_TYPE xor INT_OUTPUT_PORT_TYPE is required"},
    {"port with both types", "port p\nINT_INPUT_PORT_TYPE = 0\nINT_OUTPUT_PORT_TYPE = 0\nend\n",
     "INT_INPUT_PORT_TYPE and INT_OUTPUT_PORT_TYPE are mutually exlusive. Set only one."},
    {"a location alias naming another location", "location ROW\nend\nlocation COL\nSTRING_KEY_003 = \"ROW\"\nend\n",
     "A different location with key ROW already exists in the hash table!"},
    {"two elements of one routing-element type",
     "element LE\nINT_KEY_014 = 5\nend\nelement LAB_INPUT\nINT_KEY_014 = 5\nend\n",
     "A different element with the same key already exists in the m_elements_by_cdb_re vector !"},
    {"a file that includes itself", "include \"@\"\n", "Include cycle: file @ is already being read"},
    {"a missing include", "include \"@.missing\"\n", "File @.missing does not exist!"},
    {"an include of a device that never ends", "include \"/dev/zero\"\n", "File /dev/zero is not a regular file!"},
};

class HdrErrors : public Hdr, public ::testing::WithParamInterface<ERROR_CASE> {};

// Every "@" is replaced, so a row cannot contain a literal one. The inserted path is not scanned
// again, so an "@" within it does no harm.
std::string expand(const std::string& text, const std::string& path) {
    std::string out;
    for (char c : text) {
        if (c == '@') out += path;
        else out += c;
    }
    return out;
}

TEST_P(HdrErrors, EndInAnInternalErrorWithTheMessage) {
    const ERROR_CASE& c = GetParam();
    // The path is needed before the file is written, because the text of a row may mention its own
    // file, as the include cycle does.
    const std::string path = m_scratch.path() + "/case.hdr";
    // Target of the one row that includes "@.empty"; it is written for all rows. Nothing writes
    // "@.missing", which that row relies on.
    put("case.hdr.empty", "");
    BODY body;
    // Must exist before the read, or the debug lines checked at the end would be missed.
    MSG_CAPTURE capture;
    const std::string got = error_of_reading(expand(c.text, path), body);
    std::string expected = expand(c.message, path);
    // Splits at the first colon, so later colons in the quoted line survive. For "#2:ENUM_KEY_000
    // = 1" the colon is at index 2, which gives line number 2 and the text "ENUM_KEY_000 = 1".
    if (expected[0] == '#') {
        const std::size_t colon = expected.find(':');
        expected = dev_grammar_syntax_error_message(path.c_str(), std::stoi(expected.substr(1, colon - 1)),
                                                    expected.substr(colon + 1).c_str())
                       .c_str();
    }
    EXPECT_EQ(expected, got);
    // Reader errors are announced on the debug channel first.
    // (The body's own refusals and a missing file have none.)
    if (got.rfind("File ", 0) != 0 && got.rfind("A different ", 0) != 0) {
        EXPECT_TRUE(capture.has_debug("Error at ")) << got;
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, HdrErrors, ::testing::ValuesIn(k_errors), vxtest::CASE_INDEX_NAME());

TEST_F(Hdr, MissingFile) {
    BODY body;
    const std::string path = m_scratch.path() + "/none.hdr";
    // The same wording as for a missing include in the table above, here for the file handed to
    // the reader directly.
    EXPECT_EQ("File " + path + " does not exist!",
              devtest::internal_error_of([&] { body.read_hdr_file(FIO_PATH(path)); }));
}

TEST_F(Hdr, WhatTheFileSets) {
    BODY body;
    MSG_CAPTURE capture;
    body.read_hdr_file(FIO_PATH(put("basic.hdr", fixture("basic.hdr"))));
    EXPECT_EQ(3, body.get_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0)));
    EXPECT_EQ(-5, body.get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(88)));
    // Rows of a table may differ in length; they are kept as written and not padded.
    const DEV_INT_2D_VECTOR table = {{7, 8}, {9}};
    EXPECT_EQ(table, body.get_2d_int_data(static_cast<DEV_BASIC_INFO_2D_INT_DATA_ENUM>(1)));
    // A block name fixes the kind; an unknown one is generic, with a warning.
    DEV_LOCATION_DESC* row = body.get_location_by_string("ROW");
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(static_cast<DEV_LOCATION_ENUM>(2), row->get_location_enum());
    // Compares pointers: the name and the kind lead to one and the same description, not to two
    // equal copies.
    EXPECT_EQ(row, body.get_location_by_enum(static_cast<DEV_LOCATION_ENUM>(2)));
    DEV_LOCATION_DESC* lane = body.get_location_by_string("lane");
    ASSERT_NE(nullptr, lane);
    EXPECT_EQ(DEV_LOCATION_GENERIC, lane->get_location_enum());
    // The alias is a further key to the same object. An alias that is already the name of another
    // location is an error, as the table above shows.
    EXPECT_EQ(lane, body.get_location_by_string("lane_alias"));
    EXPECT_TRUE(capture.has_debug("Warning: found a generic location type lane!"));
    EXPECT_TRUE(capture.has_debug("Warning: found a generic element type grid_tap!"));
    // Elements: kind, routing-element type, aliases, locations and shared ports.
    DEV_ELEMENT_DESC* le = body.get_element_by_string("LE");
    ASSERT_NE(nullptr, le);
    EXPECT_EQ(le, body.get_element_by_enum(le->get_element_enum()));
    EXPECT_EQ(le, body.get_element_by_cdb_re_type(static_cast<CDB_RE_TYPE>(12)));
    EXPECT_EQ(body.get_element_by_string("grid_tap"), body.get_element_by_string("tap_alias"));
    ASSERT_EQ(2u, le->get_location_descs().size());
    // The element lists two locations but has only one location kind: "lane" is generic and adds
    // none, which leaves the 2 of ROW.
    ASSERT_EQ(1u, le->get_location_enums().size());
    EXPECT_EQ(static_cast<DEV_LOCATION_ENUM>(2), le->get_location_enums()[0]);
    DEV_PORT_DESC* q = body.get_port_by_string("q");
    // The element refers to the port object held by the body. A port listed by several elements is
    // therefore shared, and a change to it shows in all of them.
    EXPECT_EQ(q, body.get_element_by_string("grid_tap")->get_port_descs()[0]);
    EXPECT_EQ(q, le->get_port_by_output_type(1));
    EXPECT_EQ(body.get_port_by_string("clk_in"), le->get_body()->get_port_by_input_type_str("CLK"));
    // Asking for a type that the element has no port for gives null and not an internal error,
    // even when the name is unknown.
    EXPECT_EQ(nullptr, le->get_body()->get_port_by_input_type_str("NO_SUCH_TYPE"));
    EXPECT_EQ(nullptr, le->get_port_by_input_type(0));
}

TEST_F(Hdr, PortsAddUpAndKeepTheirBlockName) {
    BODY body;
    MSG_CAPTURE capture;
    // The second block gives no port type, which would be an error for a new port. It passes here
    // because the first block already set one, so the check applies to the data gathered so far.
    body.read_hdr_file(FIO_PATH(put("p.hdr", "port p\nINT_INPUT_PORT_TYPE = 1\nSTRING_DEBUG_NAME = \"other\"\nend\n"
                                               "port p\nINT_KEY_002 = 4\nend\n")));
    const DEV_PORT_DESC* p = body.get_port_by_string("p");
    ASSERT_NE(nullptr, p);
    // The name comes from the block header. The STRING_DEBUG_NAME line is dropped with a debug
    // message, so "other" must not appear.
    EXPECT_EQ("p", std::string(p->get_string_data(static_cast<DEV_PORT_DESC_STRING_DATA_ENUM>(0)).c_str()));
    EXPECT_EQ(4, p->get_int_data(static_cast<DEV_PORT_DESC_INT_DATA_ENUM>(2)));
    EXPECT_TRUE(capture.has_debug("Ignored DEBUG_NAME of other - debug names set automatically only"));
    EXPECT_TRUE(capture.has_debug("Warning: overwriting (or adding to) the previous data for port p"));
    // An empty file changes nothing.
    body.read_hdr_file(FIO_PATH(put("empty.hdr", "")));
    // The second read goes into the same body, so the port of the first file must still be there.
    EXPECT_EQ(1u, body.get_port_hash().size());
}

TEST_F(Hdr, IncludesKeepTheirOwnBlockStateAndDumpEachFile) {
    // Has to be set before the read, since the dumps are written while the files are being read.
    cfg_test_set_value("dev_dump_hdr_read", "on");
    const std::string inner = put("inner.hdr", fixture("inner.hdr"));
    std::string outer_text = fixture("outer.hdr");
    // The inner file is written first, as its full path replaces the word INNER in the outer text.
    // The 5 is the length of that word; if the fixture lost it, replace() would throw.
    outer_text.replace(outer_text.find("INNER"), 5, inner);
    const std::string outer = put("outer.hdr", outer_text);
    BODY body;
    body.read_hdr_file(FIO_PATH(outer));
    // The element block goes on after the include; the inner port is kept.
    const DEV_ELEMENT_DESC* le = body.get_element_by_string("LE");
    ASSERT_NE(nullptr, le);
    // This value is given in the outer file after the include line. If the inner file's port block
    // had disturbed the open element block, it would not have reached LE.
    EXPECT_EQ(2, le->get_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(2)));
    EXPECT_EQ(3, body.get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(3)));
    EXPECT_NE(nullptr, body.get_port_by_string("d"));
    // A dump lies beside the file it belongs to, with "verify" added before the extension:
    // inner.hdr gives innerverify.hdr.
    const std::string inner_dump = vxtest::read_file(m_scratch.path() + "/innerverify.hdr");
    const std::string outer_dump = vxtest::read_file(m_scratch.path() + "/outerverify.hdr");
    // The inner dump holds what was read up to the end of the inner file.
    EXPECT_NE(std::string::npos, inner_dump.find("INT_KEY_003 = 3"));
    // The outer file sets this key only after the include, so it must be missing from the inner
    // dump and present in the outer one.
    EXPECT_EQ(std::string::npos, inner_dump.find("INT_KEY_002 = 2"));
    EXPECT_NE(std::string::npos, outer_dump.find("INT_KEY_002 = 2"));
    EXPECT_EQ(0u, outer_dump.find("#######################################################\n"
                                  "### Basic info (HDR file) - ASCII dump by DEV\n"));
}

// Read, write, read: the same body, whatever the form of the file.
struct FORM {
    const char* what;
    bool crlf;
    // Compression level for the writer: 0 writes plain text, anything above 0 a compressed file.
    int level;
};

class HdrRoundTrip : public Hdr, public ::testing::WithParamInterface<FORM> {};

TEST_P(HdrRoundTrip, GivesEqualBodies) {
    std::string text = fixture("basic.hdr");
    if (GetParam().crlf) {
        std::string crlf;
        // Puts a carriage return before each newline, so "end\n" becomes "end\r\n". The fixture
        // itself must have plain line ends, or they would be doubled.
        for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        text = crlf;
    }
    BODY first;
    first.read_hdr_file(FIO_PATH(put("in.hdr", text)));
    const std::string written = m_scratch.path() + "/out.hdr";
    first.write_hdr_file(FIO_PATH(written), GetParam().level);
    if (GetParam().level > 0) {
        // A plain dump starts with the "#" of its banner, so any other first character shows that
        // the text was really compressed.
        EXPECT_NE('#', vxtest::read_file(written)[0]);
    }
    BODY second;
    // Read with the same call as the plain form; the reader has to recognise a compressed file by
    // itself.
    second.read_hdr_file(FIO_PATH(written));
    EXPECT_EQ("", devtest::basic_info_differences(first, second));
    // Against the plain LF read.
    BODY plain;
    // The comparison above cannot show a carriage return kept in a value, as it would be present
    // in both bodies. Comparing with a body read from the unchanged fixture can.
    plain.read_hdr_file(FIO_PATH(put("plain.hdr", fixture("basic.hdr"))));
    EXPECT_EQ("", devtest::basic_info_differences(plain, second));
}

INSTANTIATE_TEST_SUITE_P(Forms, HdrRoundTrip,
                         ::testing::Values(FORM{"plain", false, 0}, FORM{"crlf", true, 0},
                                           FORM{"compressed", false, 9}, FORM{"crlf compressed", true, 6}),
                         vxtest::CASE_INDEX_NAME());

// A routing-element type given again moves the element in the type table:
// the writer writes the last type only, and that text reads back the same.
TEST_F(Hdr, RoutingElementTypeGivenTwiceRoundTrips) {
    BODY first;
    first.read_hdr_file(FIO_PATH(put("in.hdr", fixture("re_type_given_twice.hdr"))));
    const DEV_ELEMENT_DESC* le = first.get_element_by_string("LE");
    ASSERT_NE(nullptr, le);
    // The entry for the earlier type must be gone. If it stayed, the first body would list the
    // element under two types while the body read back has only the last one, and the two would
    // differ.
    EXPECT_EQ(nullptr, first.get_element_by_cdb_re_type(static_cast<CDB_RE_TYPE>(3)));
    EXPECT_EQ(le, first.get_element_by_cdb_re_type(static_cast<CDB_RE_TYPE>(4)));
    const std::string written = m_scratch.path() + "/out.hdr";
    first.write_hdr_file(FIO_PATH(written), 0);
    BODY second;
    second.read_hdr_file(FIO_PATH(written));
    EXPECT_EQ("", devtest::basic_info_differences(first, second));
}

TEST_F(Hdr, WriterLeavesTheBodyUnchanged) {
    BODY body;
    DEV_PORT_DESC_BODY* port = new DEV_PORT_DESC_BODY;
    // Gives the port a type but deliberately no debug name. The writer has to supply the name from
    // the hash key "unnamed" without storing it in the port, which the check after writing
    // confirms.
    port->set_int_data(static_cast<DEV_PORT_DESC_INT_DATA_ENUM>(1), 2);
    body.add_to_ports_by_string_hash("unnamed", new DEV_PORT_DESC(port));
    body.set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), DEV_DEVICE_GENERIC);
    const std::string path = m_scratch.path() + "/w.hdr";
    body.write_hdr_file(FIO_PATH(path), 0);
    EXPECT_FALSE(port->is_valid_string_enum(static_cast<DEV_PORT_DESC_STRING_DATA_ENUM>(0)));
    const std::string text = vxtest::read_file(path);
    // The file holds the name of the port type and not the number 2. The translator is a
    // temporary, so its result is copied into a string before the statement ends.
    const std::string type = DBS_TRANSLATOR().get_output_port_type_string(static_cast<DB_OUTPUT_PORT_TYPE>(2));
    EXPECT_NE(std::string::npos, text.find("port unnamed\n\tINT_OUTPUT_PORT_TYPE = " + type +
                                           "\n\tSTRING_DEBUG_NAME = \"unnamed\"\nend\n"));
    // The generic device is left out, so it reads back unset.
    BODY back;
    back.read_hdr_file(FIO_PATH(path));
    // Checks that the value is unset, not merely that it has some default, because leaving out the
    // line is what the writer is expected to do.
    EXPECT_FALSE(back.is_valid_enum_enum(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0)));
    EXPECT_NE(nullptr, back.get_port_by_string("unnamed"));
}

TEST_F(Hdr, WriterLayout) {
    BODY body;
    body.read_hdr_file(FIO_PATH(put("basic.hdr", fixture("basic.hdr"))));
    const std::string path = m_scratch.path() + "/layout.hdr";
    body.write_hdr_file(FIO_PATH(path), 0);
    const std::string text = vxtest::read_file(path);
    // Fragments of the output, each with its exact tabs and line breaks. The rest of the file is
    // not compared, so added keys break this test only where they fall inside a fragment.
    const char* const expected[] = {
        "ENUM_KEY_000 = 3\nENUM_KEY_001 = 1\nENUM_KEY_005 = 7\n",
        "2D_INT_KEY_001 = {\n\t{ 7 8 }\n\t{ 9 }}\n",
        "location ROW\n\tBOOL_KEY_002 = true\n\tINT_KEY_000 = 2\n\tINT_KEY_001 = 3\n\tSTRING_KEY_000 = \"ROW\"\nend\n\n",
        "element LE\n\tLOCATIONS = ROW, lane\n\tPORTS = clk_in, q\n",
        "\t2D_INT_KEY_003 = {\n\t\t{ 1 2 }}\nend\n\n",
    };
    for (const char* e : expected) EXPECT_NE(std::string::npos, text.find(e)) << e;
    // Locations come before ports, ports before elements.
    EXPECT_LT(text.find("location "), text.find("port "));
    EXPECT_LT(text.find("port "), text.find("element "));
}

TEST_F(Hdr, WriterRefusesAPortWithoutType) {
    BODY body;
    // The port has neither type nor name, so the "bad" in the message can only come from the hash
    // key. Refusing it here keeps the writer from producing a block that the reader would reject.
    body.add_to_ports_by_string_hash("bad", new DEV_PORT_DESC(new DEV_PORT_DESC_BODY));
    EXPECT_EQ("Port bad missing port type. Either INT_INPUT_PORT_TYPE xor INT_OUTPUT_PORT_TYPE is required",
              devtest::internal_error_of([&] { body.write_hdr_file(FIO_PATH(m_scratch.path() + "/bad.hdr"), 0); }));
}

}  // namespace

// The PKG text reader: counts, pin blocks and labels, pad ids, typed values,
// multi-line values, includes and the errors with their line numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../devcore/devcore_test_support.h"
#include "../vx_test_support.h"
#include "../vx_test_zlib.h"
#include "dev_pkg_info.h"
#include "dev_pkg_parser.h"

namespace {

using devtest::internal_error_of;

// Key names by placeholder: @N@ pin STRING 0, @I@ pin INT 3, @B@ pin BOOL 5,
// @H@ pin STRING_HASH 1, @T@ package 2D_INT 0, @D@ package VEC_DOUBLE 0.
std::string names(std::string text) {
    // Each placeholder is exactly three characters long, which the replacement below relies on.
    // @V@ stands for pin VEC_INT 2.
    const std::pair<const char*, const char*> m[] = {
        {"@N@", astr_get_debug_string(DEV_PIN_STRING_DATA_ENUM(0))},
        {"@I@", astr_get_debug_string(DEV_PIN_INT_DATA_ENUM(3))},
        {"@B@", astr_get_debug_string(DEV_PIN_BOOL_DATA_ENUM(5))},
        {"@V@", astr_get_debug_string(DEV_PIN_VEC_INT_DATA_ENUM(2))},
        {"@H@", astr_get_debug_string(DEV_PIN_STRING_HASH_DATA_ENUM(1))},
        {"@T@", astr_get_debug_string(DEV_PKG_INFO_2D_INT_DATA_ENUM(0))},
        {"@D@", astr_get_debug_string(DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM(0))},
    };
    // Searches from the start again after each replacement until none is left, so a key name that
    // itself contained its placeholder would loop forever. Text without placeholders passes
    // through unchanged.
    for (const auto& kv : m)
        for (std::size_t at; (at = text.find(kv.first)) != std::string::npos;) text.replace(at, 3, kv.second);
    return text;
}

class PkgFiles : public ::testing::Test {
protected:
    PkgFiles() : m_dir("pkg") {}
    // Expands the placeholders before writing and returns the path, ready for an include line or a
    // parser.
    std::string put(const std::string& file, const std::string& text) {
        return vxtest::write_file(m_dir.path() + "/" + file, names(text));
    }
    // The internal error of reading the text ("" when it reads).
    std::string read(const std::string& text, DEV_PKG_INFO_BODY& body, const std::string& file = "t.pkg") {
        // The body is not emptied first, so reading twice into one body adds to what is there. The
        // parser is new for each call and carries no state over. Errors name the file without its
        // directory, which is why the cases below can expect "t.pkg".
        const std::string path = put(file, text);
        DEV_PKG_PARSER parser(&body);
        return internal_error_of([&] { parser.parse(FIO_PATH(path)); });
    }
    devtest::SCRATCH_DIR m_dir;
};

TEST_F(PkgFiles, ReadsPinsNamesPadIdsAndValues) {
    DEV_PKG_INFO_BODY body;
    const std::string text =
        "# a package\n"
        "INT_NUM_PINS = 3\n"
        "@T@ = {\n{1, 2}\n{3, 4}}\n"
        "@D@ = {0.5, 1.25}\n"
        "pin 1\n  @N@ = \"a1\"\n  PAD_IDS = 3, 1 3\n  @I@ = 7   \n  @B@ = true\n  @V@ = 4 5 6\nend\n"
        "pin 2\n  @V@ = {4, 5, 6}\n  @H@ = {\n  \"x\" -> \"y\"}\nend\n"
        "pin 1\n  PAD_IDS = 7\nend";
    // The text also carries loose formatting that must be accepted: indented lines, blanks after a
    // value, and a last "end" without a line feed.
    ASSERT_EQ("", read(text, body));
    EXPECT_EQ(3u, body.get_number_of_pins());
    EXPECT_EQ(1u, body.get_pin_id_by_string("A1"));
    // The second block of pin 1 adds to the first: 3, 1, 3 and then 7. Order and repeats are kept,
    // and both commas and blanks separate ids.
    EXPECT_EQ((DEV_PAD_ID_LIST{3, 1, 3, 7}), body.get_list_of_pad_ids(1));
    EXPECT_EQ(7, body.get_pin_int_data(1, DEV_PIN_INT_DATA_ENUM(3)));
    EXPECT_TRUE(body.get_pin_bool_data(1, DEV_PIN_BOOL_DATA_ENUM(5)));
    // Pin 1 has the bare form 4 5 6 and pin 2 the braced form {4, 5, 6}; both must give the same
    // vector. The size check that follows rules out two equal but empty results.
    EXPECT_EQ(body.get_pin_vec_int_data(1, DEV_PIN_VEC_INT_DATA_ENUM(2)),
              body.get_pin_vec_int_data(2, DEV_PIN_VEC_INT_DATA_ENUM(2)));
    EXPECT_EQ(3u, body.get_pin_vec_int_data(2, DEV_PIN_VEC_INT_DATA_ENUM(2)).size());
    EXPECT_EQ(2u, body.get_2d_int_data(DEV_PKG_INFO_2D_INT_DATA_ENUM(0)).size());
    EXPECT_EQ(2u, body.get_vec_double_data(DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM(0)).size());
    EXPECT_EQ(1u, body.get_pin_string_hash_data(2, DEV_PIN_STRING_HASH_DATA_ENUM(1)).size());
}

// The pins of a count line and pins added one by one end together, and a
// package emptied reads its text again.
TEST_F(PkgFiles, PinsOfACountAndAddedPinsEndTogether) {
    const std::string text = "INT_NUM_PINS = 3\npin 2\n  @N@ = \"c3\"\n  PAD_IDS = 4\nend\n";
    DEV_PKG_INFO_BODY body;
    // The second round shows that destroy_data leaves nothing that gets in the way of reading the
    // same text into the same body.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ("", read(text, body));
        // The count line made pins 0 to 2, so the added pin gets id 3, the one used on the next
        // line.
        body.add_pin(new DEV_PIN);
        body.add_pad_id_to_pin(3, 9);
        EXPECT_EQ(4u, body.get_number_of_pins());
        EXPECT_EQ(2u, body.get_pin_id_by_string("C3"));
        EXPECT_EQ((DEV_PAD_ID_LIST{4}), body.get_list_of_pad_ids(2));
        EXPECT_EQ((DEV_PAD_ID_LIST{9}), body.get_list_of_pad_ids(3));
        // Needed before the next read: a count line of 3 on a body that still holds pins fails, as
        // the "count twice" case of ReaderCases shows.
        body.destroy_data();
        EXPECT_EQ(0u, body.get_number_of_pins());
    }
    // Reads once more and leaves the pins in place, so the body is destroyed while full.
    ASSERT_EQ("", read(text, body));
    EXPECT_EQ(3u, body.get_number_of_pins());
}

TEST_F(PkgFiles, ReaderCases) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // "" when the text reads; a prefix of the error otherwise
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"label 3 before any count", "pin 3\n\nend\n", "m_in_progress_pin_id != DEV_ILLEGAL_PIN_ID"},
        {"letter label", "INT_NUM_PINS = 2\npin a\n# c\nend\n", "m_in_progress_pin_id != DEV_ILLEGAL_PIN_ID"},
        {"count twice", "INT_NUM_PINS = 4\nINT_NUM_PINS = 4\n", "new_id == pin->get_id()"},
        {"zero then four", "INT_NUM_PINS = 0\nINT_NUM_PINS = 4\n", ""},
        {"count above the limit", "INT_NUM_PINS = 262145\n", "Invalid int value: 262145"},
        {"count far above the limit", "INT_NUM_PINS = 99999999999\n", "Invalid int value: 99999999999"},
        {"count at the limit rejected only above", "INT_NUM_PINS = 0007\n", ""},
        {"embedded pin", "INT_NUM_PINS = 2\npin 0\npin 1\n", "Embedded definitions not allowed!"},
        {"end outside a block", "end\n", "Syntax error in file t.pkg, line 1: end"},
        {"vec double inside a block", "INT_NUM_PINS = 1\npin 0\n@D@ = {1}\n", "Syntax error in file t.pkg, line 3:"},
        {"two slashes", "// no\n", "Syntax error in file t.pkg, line 1: // no"},
        {"bool value", "INT_NUM_PINS = 1\npin 0\n@B@ = yes\n", "Invalid bool value: yes"},
        {"bool with CRLF", "INT_NUM_PINS = 1\r\npin 0\r\n@B@ = true\r\nend\r\n", ""},
        {"pad id not a number", "INT_NUM_PINS = 1\npin 0\nPAD_IDS = 1, x\n", "Invalid DEV_PAD_ID value: x"},
        {"pad id too large", "INT_NUM_PINS = 1\npin 0\nPAD_IDS = 4294967296\n", "Invalid DEV_PAD_ID value: 4294967296"},
        {"negative pad id", "INT_NUM_PINS = 1\npin 0\nPAD_IDS = -1\n", "Invalid DEV_PAD_ID value: -1"},
        {"brace-only line ends a hash", "INT_NUM_PINS = 1\npin 0\n@H@ = {\n\"a\" -> \"b\",\n}\n",
         "Syntax error in file t.pkg, line 5: }"},
        {"line numbers count continuation lines", "@T@ = {\n{1, 2}\n{3, 4}}\nbad\n",
         "Syntax error in file t.pkg, line 4: bad"},
        {"last line a continuation without line feed", "@T@ = {\n{1, 2}}", ""},
        {"file ends inside a block", "INT_NUM_PINS = 1\npin 0\n@I@ = 2\n", ""},
        {"unknown pin key", "INT_NUM_PINS = 1\npin 0\nINT_NO_SUCH_KEY = 2\n", "Invalid int key: INT_NO_SUCH_KEY"},
        {"name held by another pin", "INT_NUM_PINS = 2\npin 0\n@N@ = \"a1\"\nend\npin 1\n@N@ = \"A1\"\nend\n",
         "A different PIN_ID with key A1 already exists in the hash table!"},
        {"missing include reads as empty", "include \"/nonexistent/dir/x.pkg\"\n", ""},
        {"file text is no format", "%s%n%s\n", "Syntax error in file t.pkg, line 1: %s%n%s"},
        {"bad vec int element", "INT_NUM_PINS = 1\npin 0\n@V@ = 1 x2 3\n", "Invalid VEC_INT value: x2"},
        {"int value by a name the key does not have", "INT_NUM_PINS = 1\npin 0\n@I@ = VCC\n",
         "Invalid int value: VCC"},
    };
    for (const Case& c : cases) {
        // A new body for each case, since a text that fails half way leaves pins and values
        // behind.
        DEV_PKG_INFO_BODY body;
        const std::string error = read(c.text, body);
        if (std::string(c.error).empty())
            EXPECT_EQ("", error) << c.name;
        else
            EXPECT_EQ(0u, error.rfind(names(c.error), 0)) << c.name << ": " << error;
    }
}

TEST_F(PkgFiles, IncludeInAPinBlockLeavesTheIncludingFileOutside) {
    // Within one file a pin line inside an open block is an error, but here the included file
    // opens pin 1 while pin 0 is still open in the outer file, and that reads.
    const std::string inner = put("inner.pkg", "pin 1\n@I@ = 9\nend\n");
    DEV_PKG_INFO_BODY body;
    // The count line after the include is accepted without an "end" of the outer file, so the
    // block is closed by then. A count of 0 is used because it adds no pins to the two that exist.
    ASSERT_EQ("", read("INT_NUM_PINS = 2\npin 0\ninclude \"" + inner + "\"\nINT_NUM_PINS = 0\n", body));
    EXPECT_EQ(9, body.get_pin_int_data(1, DEV_PIN_INT_DATA_ENUM(3)));
}

TEST_F(PkgFiles, IncludesNestThirtyTwoFilesDeep) {
    // f0 includes f1 ... up to f<last>, which sets the value.
    auto chain = [&](int last) {
        // Writes the files from the last to the first. The second call, with last = 32, turns f31
        // from the file with the value into one that includes f32.
        for (int i = last; i >= 0; --i) {
            const std::string next = m_dir.path() + "/f" + std::to_string(i + 1) + ".pkg";
            put("f" + std::to_string(i) + ".pkg",
                i == last ? "INT_NUM_PINS = 1\npin 0\n@I@ = 5\nend\n" : "include \"" + next + "\"\n");
        }
        DEV_PKG_INFO_BODY body;
        DEV_PKG_PARSER parser(&body);
        return internal_error_of([&] { parser.parse(FIO_PATH(m_dir.path() + "/f0.pkg")); });
    };
    // Files are numbered from 0, so chain(31) is 32 files, the most allowed, and chain(32) is 33.
    // The chain(32) after << runs only when the check fails, to show the actual error.
    EXPECT_EQ("", chain(31));
    EXPECT_NE(std::string::npos, chain(32).find("Include depth limit of 32 files exceeded by file")) << chain(32);
}

TEST_F(PkgFiles, SelfIncludeIsACycle) {
    DEV_PKG_INFO_BODY body;
    // Must be the path that read will write to, so the directory and the name "self.pkg" have to
    // agree with the call below.
    const std::string path = m_dir.path() + "/self.pkg";
    // Asks only that the reading stops with an error and leaves open which one.
    EXPECT_NE("", read("include \"" + path + "\"\n", body, "self.pkg"));
}

TEST_F(PkgFiles, CompressedText) {
    // Does not go through put: the placeholders must be expanded before compression, as they
    // cannot be found in the compressed bytes afterwards. The file keeps the .pkg extension, so
    // nothing in its name tells the parser that it is compressed.
    const std::string path =
        vxtest::write_file(m_dir.path() + "/z.pkg", vxtest::deflate_text(names("INT_NUM_PINS = 2\npin 1\n@N@ = \"b7\"\nend\n"), 6));
    DEV_PKG_INFO_BODY body;
    DEV_PKG_PARSER parser(&body);
    ASSERT_EQ("", internal_error_of([&] { parser.parse(FIO_PATH(path)); }));
    EXPECT_EQ(1u, body.get_pin_id_by_string("B7"));
}

TEST(PkgParser, NeedsABody) {
    // The constructor accepts null; the check comes in parse.
    DEV_PKG_PARSER parser(nullptr);
    EXPECT_EQ("this->m_pkg_info != NULL", internal_error_of([&] { parser.parse(FIO_PATH("/tmp/none.pkg")); }));
}

}  // namespace

namespace {

TEST_F(PkgFiles, TextBodyTextIsByteEqualOnTheSecondWrite) {
    DEV_PKG_INFO_BODY body;
    // The source text is never compared with the output, as the writer adds a header and uses its
    // own layout. What must be stable is the writer's own text: written, read into a new body and
    // written again, it has to match byte for byte.
    ASSERT_EQ("", read("@D@ = {0.1, 1.23456789}\n@T@ = {\n{1, 2}\n{3, 4}}\nINT_NUM_PINS = 3\n"
                       "pin 2\n@N@ = \"c3\"\nPAD_IDS = 5, 2, 5\n@I@ = -4\n@H@ = {\n\"x\" -> \"y\",\n\"u\" -> \"v\"}\nend\n"
                       "pin 0\n@B@ = true\n@V@ = 1 2\nend\n",
                       body));
    const std::string first = m_dir.path() + "/first.pkg";
    dev_write_pkg_file(&body, FIO_PATH(first), 0);
    const std::string text = vxtest::read_file(first);
    EXPECT_EQ(0u, text.find("#######################################################\n### PKG info - ASCII dump by DEV\n"));
    // The ids keep their order and the repeated 5, and the line is indented by a tab.
    EXPECT_NE(std::string::npos, text.find("\tPAD_IDS = 5, 2, 5\n"));
    EXPECT_NE(std::string::npos, text.find("INT_NUM_PINS = 3\n"));
    // Reads into a separate body, so whatever it holds came from the written file and not from the
    // first read.
    DEV_PKG_INFO_BODY again;
    DEV_PKG_PARSER parser(&again);
    ASSERT_EQ("", internal_error_of([&] { parser.parse(FIO_PATH(first)); }));
    const std::string second = m_dir.path() + "/second.pkg";
    dev_write_pkg_file(&again, FIO_PATH(second), 0);
    // One comparison covers all that the writer puts out, including the order in which it does so.
    EXPECT_EQ(text, vxtest::read_file(second));
    // Reals come back exactly, not to six digits.
    EXPECT_EQ(1.23456789, again.get_vec_double_data(DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM(0))[1]);
    EXPECT_EQ(2u, again.get_pin_id_by_string("C3"));
    EXPECT_EQ((DEV_PAD_ID_LIST{5, 2, 5}), again.get_list_of_pad_ids(2));
    EXPECT_EQ(2u, again.get_pin_string_hash_data(2, DEV_PIN_STRING_HASH_DATA_ENUM(1)).size());
    // Compressed output reads back the same.
    const std::string z = m_dir.path() + "/z.pkg";
    // The compressed bytes are not compared themselves. They are read into a third body, whose
    // plain text must equal the first dump; second.pkg is reused for that.
    dev_write_pkg_file(&again, FIO_PATH(z), 6);
    DEV_PKG_INFO_BODY from_z;
    DEV_PKG_PARSER zparser(&from_z);
    ASSERT_EQ("", internal_error_of([&] { zparser.parse(FIO_PATH(z)); }));
    dev_write_pkg_file(&from_z, FIO_PATH(second), 0);
    EXPECT_EQ(text, vxtest::read_file(second));
}

TEST_F(PkgFiles, WriterOfAnEmptyPackageAndBadArguments) {
    DEV_PKG_INFO_BODY body;
    const std::string path = m_dir.path() + "/empty.pkg";
    dev_write_pkg_file(&body, FIO_PATH(path), 0);
    // An empty package still gets its header and a count line of 0, which the reader accepts and
    // which adds no pins.
    EXPECT_EQ("#######################################################\n### PKG info - ASCII dump by DEV\n"
              "#######################################################\nINT_NUM_PINS = 0\n",
              vxtest::read_file(path));
    EXPECT_EQ("pkg_info != NULL", internal_error_of([&] { dev_write_pkg_file(nullptr, FIO_PATH(path), 0); }));
    // A target that cannot be opened is an internal error here, unlike write_pkg_to_pdb, which
    // posts a message and returns false. The text of the error is left open.
    EXPECT_NE("", internal_error_of([&] { dev_write_pkg_file(&body, FIO_PATH("/nonexistent/dir/x.pkg"), 0); }));
}

}  // namespace

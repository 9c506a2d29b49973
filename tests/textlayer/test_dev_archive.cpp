// The database file archive: plain and zlib-compressed reading and writing.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dev_archive.h"
#include "diagpost.h"
#include "vx_test_support.h"
#include "vx_test_zlib.h"

namespace {
using LINES = std::vector<std::pair<std::string, bool>>;

// Fixtures are only opened for reading; what the tests write goes to relative paths in the working
// directory and is removed again by the test.
std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/textlayer/" + name; }

// `size` is the room for the result, not its exact length: `uncompress` takes it in `n` and puts
// the real length back there, to which `out` is then cut. Too small a size gives Z_BUF_ERROR and
// fails the expectation.
std::string zlib_uncompress(const std::string& bytes, std::size_t size) {
    std::string out(size, '\0');
    uLongf n = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&out[0]), &n, reinterpret_cast<const Bytef*>(bytes.data()),
                         static_cast<uLong>(bytes.size())),
              Z_OK);
    out.resize(n);
    return out;
}

// Every getline of a file until it answers false.
LINES read_lines(const std::string& path, int* level = nullptr) {
    DEV_ARCHIVE ar;
    EXPECT_TRUE(ar.open(FIO_PATH(path), DEV_ARCHIVE::READ));
    // Asked after the open, since for a file being read the level comes from what the file holds,
    // not from the constructor.
    if (level) *level = ar.compression_level();
    LINES out;
    MEM_STRING line;
    // The bound ends the loop even if `getline` never answers false, so a broken end of file fails
    // a comparison and does not hang the run.
    for (int guard = 0; guard < 100000; ++guard) {
        const bool r = ar.getline(&line);
        // Stored before the result is looked at, because the call that answers false may still
        // carry text: "first\nlast" gives {"first", true} and then {"last", false}.
        out.emplace_back(std::string(line.data(), line.size()), r);
        if (!r) break;
    }
    ar.close(true);
    return out;
}

// The text of a file read the way the inline readers do: get, then eof.
std::string read_chars(const std::string& path) {
    DEV_ARCHIVE ar;
    EXPECT_TRUE(ar.open(FIO_PATH(path), DEV_ARCHIVE::READ));
    std::string text;
    for (;;) {
        char c;
        // The end shows only after a `get` has run past it, so `eof` is asked after the read and
        // before `c` is used. Testing `c` itself would not do, as 0xFF is also a legal byte of a
        // file.
        ar.get(c);
        if (ar.eof()) break;
        text += c;
    }
    ar.close(true);
    return text;
}

// The function returns void because ASSERT_TRUE needs that. A failed open leaves only this
// function; the calling test goes on and fails at its own comparisons.
void write_text(const std::string& path, const std::string& text, int level) {
    DEV_ARCHIVE ar(level);
    ASSERT_TRUE(ar.open(FIO_PATH(path), DEV_ARCHIVE::WRITE));
    // Written in chunks, as the writers do, through "%s" (the text may hold %).
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The odd chunk size keeps the writes out of step with round block sizes: a text of 1024
        // bytes goes out as 777 and then 247.
        const std::size_t n = std::min<std::size_t>(777, text.size() - pos);
        const std::string chunk = text.substr(pos, n);
        // "%s" stops at the first NUL and would lose the rest of the chunk, so a chunk that holds
        // one is written a character at a time.
        if (chunk.find('\0') != std::string::npos) {
            for (char c : chunk) ar.sprintf("%c", c);
        } else {
            ar.sprintf("%s", chunk.c_str());
        }
        pos += n;
    }
    ar.close(true);
}

// Runs `f` and answers the text of the ERR_MSG_EXCEPTION it must throw. With no throw it records a
// failure and answers "", so a comparison with the expected message fails as well. Exceptions of
// other types pass through to the test framework.
std::string expect_internal_error(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.module_tag(), "DEV");
        return e.text();
    }
    ADD_FAILURE() << "no internal error";
    return "";
}

std::string big_text() {
    std::string t;
    for (int i = 0; i < 3000; ++i) t += "KEY_" + std::to_string(i) + " = {" + std::to_string(i * 31 % 977) + "}\n";
    return t;
}
}  // namespace

TEST(DevArchive, RoundTripPlainAndEveryLevel) {
    // The text with a NUL is given its length, 4; built from the bare literal it would end at the
    // NUL and hold just "a".
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"empty", ""},
        {"one line", "a\n"},
        {"no final newline", "first\nlast"},
        {"short", "x"},
        {"crlf", "a\r\nb\r\n"},
        {"percent and high bytes", "100% \xff\xfe done\n"},
        {"embedded nul", std::string("a\0b\n", 4)},
        {"exactly one block", std::string(1024, 'q')},
        {"many blocks", big_text()},
    };
    for (int level = 0; level <= 9; ++level) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(t.first) + " at level " + std::to_string(level));
            const std::string path = "archive_roundtrip.txt";
            write_text(path, t.second, level);
            const std::string stored = vxtest::read_file(path);
            // Level 0 must store the text byte for byte. Other levels store a zlib stream, which
            // is unpacked with 16 bytes to spare, so that the empty text has a buffer too and
            // output slightly too long shows up as a difference.
            if (level == 0)
                EXPECT_EQ(stored, t.second) << t.first;
            else
                EXPECT_EQ(zlib_uncompress(stored, t.second.size() + 16), t.second) << t.first << " level " << level;
            // Reading by character keeps the CR of a CRLF, so the text is compared unchanged here,
            // unlike the joined lines below.
            EXPECT_EQ(read_chars(path), t.second) << t.first << " level " << level;

            // The lines joined again give the text back (the last line of a
            // text ending in a line feed is the empty one).
            std::string joined;
            const LINES lines = read_lines(path);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                joined += lines[i].first;
                if (i + 1 < lines.size()) joined += '\n';
                // Only the last line may answer false. "a\n" gives {"a", true} and {"", false},
                // which join to "a\n" again; an empty file gives the single line {"", false}.
                EXPECT_EQ(lines[i].second, i + 1 < lines.size()) << t.first;
            }
            std::string expected = t.second;
            // `getline` drops the CR before a line feed, so the expected text loses it too:
            // "a\r\nb\r\n" becomes "a\nb\n". Each pass erases one CR, which ends the loop.
            for (std::size_t p; (p = expected.find("\r\n")) != std::string::npos;) expected.erase(p, 1);
            EXPECT_EQ(joined, expected) << t.first << " level " << level;
            std::remove(path.c_str());
        }
    }
}

TEST(DevArchive, GetlineResultsArePlainAndCompressedAlike) {
    struct CASE {
        const char* file;
        int level;
        LINES lines;
    };
    // The lookalike file begins with "x^", the bytes 0x78 0x5E. Read as a zlib header they pass
    // its check, since 0x785E is 30814 = 31 * 994, yet the file must be taken as plain text. A
    // header that looks right is thus not enough to call a file compressed.
    const CASE cases[] = {
        {"plain_ab.txt", 0, {{"a", true}, {"b", true}, {"", false}}},
        {"compressed_ab.z", 9, {{"a", true}, {"b", true}, {"", false}}},
        {"compressed_no_newline.z", 9, {{"first", true}, {"last", false}}},
        {"crlf.txt", 0, {{"BOOL_A = true", true}, {"INT_B = 3", true}, {"", true}, {"last", true}, {"", false}}},
        {"crlf.z", 9, {{"BOOL_A = true", true}, {"INT_B = 3", true}, {"", true}, {"last", true}, {"", false}}},
        {"plain_zlib_header_lookalike.txt", 0, {{"x^abc", true}, {"second line", true}, {"", false}}},
        {"trailing_garbage.z", 9, {{"one", true}, {"two", true}, {"", false}}},
    };
    for (const auto& c : cases) {
        // Starts outside the valid levels, so a level that was never set cannot pass for 0 or 9.
        int level = -1;
        EXPECT_EQ(read_lines(fixture(c.file), &level), c.lines) << c.file;
        EXPECT_EQ(level, c.level) << c.file;
    }
}

TEST(DevArchive, KeepDelimiterAndOtherDelimiters) {
    for (int level : {0, 5}) {
        const std::string path = "archive_delims.txt";
        // The reads below change delimiter from call to call over one text: "a;" up to the
        // semicolon, "b\n" up to the line feed, "c" with its semicolon dropped. As the text ends
        // in a delimiter, one more call finds an empty rest and answers false.
        write_text(path, "a;b\r\nc;", level);
        DEV_ARCHIVE ar;
        ASSERT_TRUE(ar.open(FIO_PATH(path), DEV_ARCHIVE::READ));
        MEM_STRING line;
        EXPECT_TRUE(ar.getline(&line, ';', true));
        EXPECT_EQ(line, "a;");
        EXPECT_TRUE(ar.getline(&line, '\n', true));
        EXPECT_EQ(line, "b\n");  // the CR of a CRLF goes with the line end
        EXPECT_TRUE(ar.getline(&line, ';', false));
        EXPECT_EQ(line, "c");
        EXPECT_FALSE(ar.getline(&line, ';', false));
        EXPECT_EQ(line, "");
        EXPECT_FALSE(ar.good());
        EXPECT_TRUE(ar.eof());
        ar.close(true);
        std::remove(path.c_str());
    }
}

TEST(DevArchive, EmptyFileIsCompressedAndEmpty) {
    MSG_CAPTURE capture;
    DEV_ARCHIVE ar;
    ASSERT_TRUE(ar.open(FIO_PATH(fixture("empty.txt")), DEV_ARCHIVE::READ));
    EXPECT_EQ(ar.compression_level(), 9);
    // Nothing has been read yet, so even an empty file is not at its end; the `get` below brings
    // the end about.
    EXPECT_FALSE(ar.eof());
    char c = 'x';
    ar.get(c);
    // The cast matters where char is signed: there the byte would compare as -1 and not as 255.
    EXPECT_EQ(static_cast<unsigned char>(c), 0xFF);
    EXPECT_TRUE(capture.has_debug("zlib_inflat() normal cond to indicate no data."));
    EXPECT_TRUE(ar.eof());
    // Filled beforehand to show that a `getline` at the end empties the buffer and does not leave
    // the old line in it.
    MEM_STRING line("stale");
    EXPECT_FALSE(ar.getline(&line));
    EXPECT_EQ(line, "");
    // `close(false)` writes the timing line checked next; `close(true)` closes quietly.
    ar.close(false);
    EXPECT_TRUE(capture.has_debug("Spent 0 secs reading \"" + fixture("empty.txt") + "\": 0 bytes (0 compressed)"));
}

TEST(DevArchive, DamagedStreamsAreErrorsNotEnds) {
    for (const char* file : {"truncated.z", "corrupt.z"}) {
        MSG_CAPTURE capture;
        DEV_ARCHIVE ar;
        ASSERT_TRUE(ar.open(FIO_PATH(fixture(file)), DEV_ARCHIVE::READ));
        EXPECT_EQ(ar.compression_level(), 9) << file;
        const std::string text = expect_internal_error([&] {
            MEM_STRING line;
            for (int guard = 0; guard < 100000 && ar.getline(&line);) ++guard;
        });
        EXPECT_EQ(text, "encounter error.") << file;
        EXPECT_TRUE(capture.has_debug("zlib_inflate() returned error: ")) << file;
        // The archive stays usable: it answers the end and closes.
        char c;
        ar.get(c);
        EXPECT_TRUE(ar.eof());
        ar.close(true);
    }
    // A one-byte file cannot hold a zlib header: it is text, even an "x".
    vxtest::write_file("archive_one_byte.z", "x");
    int level = -1;
    // The parentheses around the LINES value are needed: the preprocessor does not treat braces as
    // grouping, so the comma inside would split the macro's arguments.
    EXPECT_EQ(read_lines("archive_one_byte.z", &level), (LINES{{"x", false}}));
    EXPECT_EQ(level, 0);
    std::remove("archive_one_byte.z");
}

// A compressed file cut at any length from its two-byte header on is a
// damaged stream: reading it ends in "encounter error.", and never hands its
// compressed bytes out as text. Uncut, it reads back whole.
TEST(DevArchive, CompressedFileCutAtEveryLengthIsAnError) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "LINE_" + std::to_string(i) + " = {" + std::to_string(i * 7 % 101) + "}\n";
    const std::string stream = vxtest::deflate_text(text, 9);
    const std::string path = "archive_cut.z";
    // The last length is the whole stream, the one case that must read without an error. A zlib
    // stream ends in a four-byte checksum, so the cuts just before the end may lose no text at all
    // and must still be reported.
    for (std::size_t length = 2; length <= stream.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(stream.size()));
        vxtest::write_file(path, stream.substr(0, length));
        DEV_ARCHIVE ar;
        ASSERT_TRUE(ar.open(FIO_PATH(path), DEV_ARCHIVE::READ));
        EXPECT_EQ(ar.compression_level(), 9);
        std::string got, error;
        try {
            MEM_STRING line;
            for (bool more = true; more;) {
                // The delimiter is kept so that the pieces add up to the exact text. A call that
                // throws adds nothing, which leaves in `got` just the lines handed out before the
                // error.
                more = ar.getline(&line, '\n', true);
                got.append(line.data(), line.size());
            }
        } catch (const ERR_MSG_EXCEPTION& e) {
            error = e.text();
        }
        ar.close(true);
        if (length == stream.size()) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(got, text);
        } else {
            EXPECT_EQ(error, "encounter error.");
            // Checks that `got` is a beginning of the text, the empty one included; how much
            // arrives before the error is left open.
            EXPECT_EQ(text.compare(0, got.size(), got), 0) << "only text of the stream is handed out";
        }
    }
    std::remove(path.c_str());
}

TEST(DevArchive, ByteFFIsACharacterNotTheEnd) {
    for (int level : {0, 9}) {
        // In a signed char 0xFF equals -1, the usual value of EOF. The byte stands at the start,
        // before a line feed and at the very end, so mistaking it for the end would cut a line or
        // lose one.
        write_text("archive_ff.txt", "\xff\xff\n\xff", level);
        EXPECT_EQ(read_lines("archive_ff.txt"), (LINES{{"\xff\xff", true}, {"\xff", false}})) << level;
        std::remove("archive_ff.txt");
    }
}

TEST(DevArchive, OpenAndModeErrors) {
    MSG_CAPTURE capture;
    DEV_ARCHIVE ar;
    EXPECT_FALSE(ar.open(FIO_PATH("no_such_dir/missing.txt"), DEV_ARCHIVE::READ));
    EXPECT_TRUE(capture.has_debug("File no_such_dir/missing.txt does not exist."));
    // A failed open still sets the mode and leaves the archive counted as open: the next `open` is
    // refused until `close` has been called.
    EXPECT_EQ(ar.io_type(), DEV_ARCHIVE::READ);
    EXPECT_EQ(expect_internal_error([&] { ar.open(FIO_PATH(fixture("plain_ab.txt")), DEV_ARCHIVE::READ); }),
              "DEV_ARCHIVE is already openned. Please call close().");
    ar.close(true);
    EXPECT_TRUE(ar.open(FIO_PATH(fixture("plain_ab.txt")), DEV_ARCHIVE::READ));
    EXPECT_EQ(expect_internal_error([&] { ar.sprintf("x"); }), "DEV_ARCHIVE::WRITE == m_io_type");
    ar.close(true);

    // After a close there is no mode, so `eof` and `good` raise an error and do not answer false.
    EXPECT_EQ(expect_internal_error([&] { ar.eof(); }), "Illegal io type encounter.");
    EXPECT_EQ(expect_internal_error([&] { ar.good(); }), "Illegal io type encounter.");
    EXPECT_EQ(expect_internal_error([&] { ar.open(FIO_PATH("x"), static_cast<DEV_ARCHIVE::IO_TYPE>(3)); }),
              "Illegal io type encounter.");
    ar.close(false);  // not open: nothing, no line

    // A file that cannot be created is reported, not pretended.
    capture.clear();
    EXPECT_FALSE(ar.open(FIO_PATH("no_such_dir/out.txt"), DEV_ARCHIVE::WRITE));
    EXPECT_TRUE(capture.has_debug("no_such_dir/out.txt"));
    // Writing and closing after a failed open must neither throw nor crash. The same is tried
    // below with level 6, for the compressed way of writing.
    ar.sprintf("lost\n");
    ar.close(true);
    DEV_ARCHIVE zar(6);
    EXPECT_FALSE(zar.open(FIO_PATH("no_such_dir/out.z"), DEV_ARCHIVE::WRITE));
    zar.sprintf("lost\n");
    zar.close(true);

    ASSERT_TRUE(ar.open(FIO_PATH("archive_modes.txt"), DEV_ARCHIVE::WRITE));
    EXPECT_EQ(expect_internal_error([&] { ar.eof(); }), "Illega call to eof() for write operation.");
    EXPECT_EQ(expect_internal_error([&] { ar.good(); }), "Illega call to good() for write operation.");
    ar.close(true);
    std::remove("archive_modes.txt");

    // The values just outside the range 0 to 9. Note that -1, which zlib itself takes as its
    // default level, is refused by the constructor.
    for (int bad : {-1, 10}) {
        EXPECT_EQ(expect_internal_error([&] { DEV_ARCHIVE a(bad); }),
                  "(m_compression_level >= ZLIB_NO_COMPRESSION) && (m_compression_level <= ZLIB_BEST_COMPRESSION)");
    }
}

TEST(DevArchive, TimingLines) {
    MSG_CAPTURE capture;
    std::size_t text_size = 0;
    // Each line has 25 characters besides its number: 5 in "line " and 20 after it, line feed
    // included. With 10 numbers of one digit and 90 of two, the total is 2500 + 190 = 2690 bytes.
    for (int i = 0; i < 100; ++i) text_size += std::to_string(i).size() + 25;
    const std::string bytes = std::to_string(text_size) + " bytes (";
    {
        DEV_ARCHIVE ar(9);
        ASSERT_TRUE(ar.open(FIO_PATH("archive_timing.z"), DEV_ARCHIVE::WRITE));
        for (int i = 0; i < 100; ++i) ar.sprintf("line %d of the timing text\n", i);
        // The destructor closes and reports.
    }
    // Read only after the block above has ended, since the compressed file is complete once the
    // destructor has closed it.
    const std::string stored = vxtest::read_file("archive_timing.z");
    bool seen = false;
    for (const auto& l : capture.debug_lines()) {
        if (l.rfind("Spent ", 0) != 0) continue;
        seen = true;
        // The search begins after the seconds, which vary from run to run.
        EXPECT_NE(l.find(" secs writing \"archive_timing.z\": " + bytes + std::to_string(stored.size()) +
                         " compressed) ("),
                  std::string::npos)
            << l;
        EXPECT_NE(l.find("x compression)"), std::string::npos) << l;
    }
    // Without this the loop would also pass when no timing line was written at all.
    EXPECT_TRUE(seen);
    capture.clear();
    {
        DEV_ARCHIVE ar;
        ASSERT_TRUE(ar.open(FIO_PATH("archive_timing.z"), DEV_ARCHIVE::READ));
        MEM_STRING line;
        // The line is reported for the bytes read, so the file is read to its end before the
        // close.
        while (ar.getline(&line)) {
        }
        ar.close(false);
    }
    EXPECT_TRUE(capture.has_debug(" secs reading \"archive_timing.z\": " + bytes + std::to_string(stored.size()) +
                                  " compressed)"));
    capture.clear();
    {
        DEV_ARCHIVE ar;
        ASSERT_TRUE(ar.open(FIO_PATH("archive_timing.txt"), DEV_ARCHIVE::WRITE));
        ar.sprintf("plain\n");
        ar.close(false);
        ASSERT_TRUE(ar.open(FIO_PATH("archive_timing.txt"), DEV_ARCHIVE::READ));
        ar.close(true);  // quiet: no line
    }
    // One line for two closes: the write reported, the quiet read did not. A plain file's line
    // carries no byte counts. This is an ASSERT because the next line takes element 0.
    ASSERT_EQ(capture.debug_lines().size(), 1u);
    EXPECT_EQ(capture.debug_lines()[0], "Spent 0 secs writing \"archive_timing.txt\"");
    std::remove("archive_timing.z");
    std::remove("archive_timing.txt");
}

TEST(DevArchive, ReopensForAnotherFile) {
    DEV_ARCHIVE ar(3);
    ASSERT_TRUE(ar.open(FIO_PATH("archive_reopen.z"), DEV_ARCHIVE::WRITE));
    ar.sprintf("%s\n", "first");
    ar.close(true);
    ASSERT_TRUE(ar.open(FIO_PATH("archive_reopen.z"), DEV_ARCHIVE::READ));
    // The level follows the file opened, not the constructor's 3: a compressed file reads as 9
    // whatever level wrote it, and the plain file opened next on the same object brings it to 0.
    EXPECT_EQ(ar.compression_level(), 9);
    MEM_STRING line;
    EXPECT_TRUE(ar.getline(&line));
    EXPECT_EQ(line, "first");
    ar.close(true);
    ASSERT_TRUE(ar.open(FIO_PATH(fixture("plain_ab.txt")), DEV_ARCHIVE::READ));
    EXPECT_EQ(ar.compression_level(), 0);
    EXPECT_TRUE(ar.getline(&line));
    EXPECT_EQ(line, "a");
    ar.close(true);
    std::remove("archive_reopen.z");
}

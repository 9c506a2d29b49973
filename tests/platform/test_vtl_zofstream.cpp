// The output file stream of the containerkit stand-in: plain text and gzip
// data through zlib, and a file that appears whole or not at all.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "vtl_zofstream.h"
#include "vx_test_support.h"

namespace {

std::string gunzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return "(cannot open)";
    std::string text;
    char buffer[4096];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    gzclose(f);
    return text;
}

// Longer than the stream's buffer, so that it is written in several parts.
std::string long_text() {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "row " + std::to_string(i) + "\t" + std::to_string(i * 0.5f) + "\t\n";
    return text;
}

TEST(VtlZofstream, WritesPlainTextOrGzipDataWhole) {
    const std::string dir = vxtest::make_temp_dir("zofstream");
    ASSERT_FALSE(dir.empty());
    const std::string text = long_text();
    for (bool compressed : {false, true}) {
        const std::string path = dir + (compressed ? "/out.gz" : "/out.txt");
        {
            VTL_ZOFSTREAM out(FIO_PATH(path), compressed);
            ASSERT_TRUE(out.good());
            out << text;
            // Nothing is in place before the stream closes.
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_TRUE(out.close());
        }
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        const std::string raw = vxtest::read_file(path);
        if (compressed) {
            ASSERT_GE(raw.size(), 2u);
            EXPECT_EQ('\x1f', raw[0]);
            EXPECT_EQ('\x8b', raw[1]);
            EXPECT_LT(raw.size(), text.size());
            EXPECT_EQ(text, gunzip(path));
        } else {
            EXPECT_EQ(text, raw);
        }
    }
}

TEST(VtlZofstream, TruncatesAnOlderFileAndClosesOnDestruction) {
    const std::string dir = vxtest::make_temp_dir("zofstream");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/out.txt";
    vxtest::write_file(path, "an older and longer content\n");
    {
        VTL_ZOFSTREAM out{FIO_PATH(path)};
        out << 12 << '\t' << 0.1f << '\n';
    }
    EXPECT_EQ("12\t0.1\n", vxtest::read_file(path));
}

TEST(VtlZofstream, AFileThatCannotBeCreatedGivesAStreamThatIsNotGood) {
    const std::string dir = vxtest::make_temp_dir("zofstream");
    ASSERT_FALSE(dir.empty());
    for (const std::string& path : {dir + "/missing/out.txt", std::string()}) {
        VTL_ZOFSTREAM out{FIO_PATH(path)};
        EXPECT_FALSE(out.good()) << path;
        EXPECT_FALSE(out.is_open());
        out << "lost";
        EXPECT_FALSE(out.close());
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
}

// A writer that stops with an exception leaves no half-written file.
TEST(VtlZofstream, AStreamLeftByAnExceptionLeavesNoFile) {
    const std::string dir = vxtest::make_temp_dir("zofstream");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/out.txt";
    vxtest::write_file(path, "kept\n");
    try {
        VTL_ZOFSTREAM out{FIO_PATH(path)};
        out << "half of it";
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ("kept\n", vxtest::read_file(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A stream set bad by its writer is dropped at close as well.
    VTL_ZOFSTREAM out{FIO_PATH(path)};
    out << "more";
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(out.close());
    EXPECT_EQ("kept\n", vxtest::read_file(path));
}

}  // namespace

// The settings-file line read back by Tcl 8.6: random texts with brackets,
// dollars, backslashes, quotes, braces, semicolons, hashes, TABs and line
// breaks as every word of a line; each word reads back as its text and no
// part of a text runs as a command.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "acf_reader_round_trip.h"
#include "acf_tcl_round_trip.h"
#include "vx_test_support.h"

namespace {

std::string random_text(std::mt19937& rng) {
    static const char* const pieces[] = {"[set ::hit 1]", "$x", "${x}", "\\", "\"", "{", "}", "[", "]", ";", "#",
                                         "\t", "\n", "\r", " ", "a", "Z", "0", "-", "_", "|", "(", ")", "=", ":",
                                         ",", "<", ">", ".", "%", "/", "'", "\\n", "\x01", "\\$"};
    std::uniform_int_distribution<int> length(1, 6);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof pieces / sizeof pieces[0] - 1);
    std::string s;
    for (int i = length(rng); i > 0; --i) s += pieces[pick(rng)];
    return s;
}

TEST(AcfTclRoundTrip, EveryWordReadsBackAsItsText) {
    ACF_TEST_STORAGE storage;
    acftest::TCL_RECORDER tcl;
    std::mt19937 rng(20261228);
    for (int n = 0; n < 400; ++n) {
        acftest::ROUND_TRIP_TEXTS t;
        for (std::string& text : t.texts) text = random_text(rng);
        std::string why;
        ASSERT_TRUE(acftest::round_trip(storage, tcl, t, &why)) << why;
    }
}

TEST(AcfTclRoundTrip, OldSpellingsOfBracketsAndDollarsReadTheSame) {
    // Lines written before brackets were escaped read back to the same
    // texts as the escaped ones.
    acftest::TCL_RECORDER tcl;
    std::vector<std::string> old_words, new_words;
    std::string why;
    ASSERT_TRUE(tcl.run("set_location_assignment PIN_A1 -to {data[3]}", &old_words, &why)) << why;
    ASSERT_TRUE(tcl.run("set_location_assignment PIN_A1 -to data\\[3\\]", &new_words, &why)) << why;
    EXPECT_EQ(old_words, new_words);
    EXPECT_EQ("data[3]", new_words.back());
}

}  // namespace

namespace {

TEST(AcfTclRoundTrip, TheLineReaderReadsWhatTclReads) {
    // Every line is evaluated by Tcl (the words are the texts) and read by
    // the settings store's own reader from one file (the fields are the
    // same texts).
    ACF_TEST_STORAGE storage;
    acftest::TCL_RECORDER tcl;
    std::mt19937 rng(20270101);
    std::vector<const ACF_ASSIGNMENT*> made;
    std::string file;
    for (int n = 0; n < 400; ++n) {
        acftest::ROUND_TRIP_TEXTS t;
        for (std::string& text : t.texts) text = random_text(rng);
        // A leading '-' would make a text read as an option name, for Tcl's
        // set commands as for the reader.
        for (std::string& text : t.texts)
            if (!text.empty() && text[0] == '-') text.insert(text.begin(), 'x');
        std::string why;
        ASSERT_TRUE(acftest::round_trip(storage, tcl, t, &why)) << why;
        ACF_ASSIGNMENT* a = storage.last_made();
        std::string line;
        a->get_variable_tcl_set_command(&line, nullptr);
        file += (file.empty() ? "" : "\n") + line;
        made.push_back(a);
    }
    const std::string dir = vxtest::make_temp_dir("acf_round_trip");
    vxtest::write_file(dir + "/lines.vsf", file);
    ACF_MANAGER_READER reader;
    reader.read_file((dir + "/lines.vsf").c_str(), false, nullptr, false, false);
    auto it = reader.get_lines_begin();
    for (const ACF_ASSIGNMENT* a : made) {
        ASSERT_NE(reader.get_lines_end(), it);
        EXPECT_TRUE(acftest::is_expected_record(a, storage.top_level_entity, acftest::record_text(*it)))
            << (*it)->raw_text << "\nwant: " << acftest::expected_record(a, storage.top_level_entity);
        ++it;
    }
    EXPECT_EQ(reader.get_lines_end(), it);
}

}  // namespace

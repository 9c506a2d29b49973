// The settings-file line read back by Tcl 8.6: random texts with brackets,
// dollars, backslashes, quotes, braces, semicolons, hashes, TABs and line
// breaks as every word of a line; each word reads back as its text and no
// part of a text runs as a command.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "acf_tcl_round_trip.h"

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

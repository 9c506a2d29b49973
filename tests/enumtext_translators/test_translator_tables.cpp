// Every translator against the string tables it was generated from: the tables
// are read here from h/data/translators, independently of the generator, and
// every value and every name must come back as the tables say.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dstr_enum_translators.h"
#include "translator_registry.h"
#include "vx_test_support.h"

#ifndef DSTR_TRANSLATOR_DATA_DIR
#error "DSTR_TRANSLATOR_DATA_DIR must name h/data/translators"
#endif

namespace {

using ROW = std::vector<std::string>;

// Splits a tab-separated file into rows of fields and leaves out the header line. A blank line
// becomes an empty row, on which the callers' at() throws.
std::vector<ROW> read_tsv(const std::string& file) {
    std::ifstream in(std::string(DSTR_TRANSLATOR_DATA_DIR) + "/" + file, std::ios::binary);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one. A file that cannot be opened is recorded as a failure and yields no rows.
    EXPECT_TRUE(in.good()) << file;
    std::vector<ROW> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        ROW row;
        std::stringstream fields(line);
        std::string f;
        while (std::getline(fields, f, '\t')) row.push_back(f);
        // getline reports no field after a final tab, so an empty last column would vanish: a line
        // with "3", "NAME" and nothing after the second tab would give two fields. Adding the
        // third keeps at(2) valid.
        if (!line.empty() && line.back() == '\t') row.push_back("");
        rows.push_back(row);
    }
    return rows;
}

using vxtest::lower;

// The vectors are indexed by enumeration value. The two user vectors are either both empty, when
// has_user is false, or as long as debug.
struct TABLE {
    // The count declared in the list file, kept apart from debug.size() so that the two can be
    // compared.
    int count = 0;
    bool has_user = false;
    std::vector<std::string> debug;
    std::vector<bool> user_present;  // false where the entry is null
    std::vector<std::string> user;
    std::vector<std::pair<std::string, int>> extras;
};

std::map<std::string, TABLE> read_tables() {
    std::map<std::string, TABLE> tables;
    for (const ROW& r : read_tsv("translators.tsv")) {
        TABLE& t = tables[r.at(1)];
        t.count = std::stoi(r.at(2));
        t.has_user = r.at(3) == "yes";
        // The position of a row gives its value; the first column is not read, so the files must
        // be in value order without gaps.
        for (const ROW& v : read_tsv(lower(r.at(1)) + ".tsv")) {
            t.debug.push_back(v.at(1));
            if (t.has_user) {
                // A backslash followed by N marks a null entry, which differs from an empty
                // string; the string stored beside it is a placeholder that keeps the indexes
                // aligned.
                t.user_present.push_back(v.at(2) != "\\N");
                t.user.push_back(t.user_present.back() ? v.at(2) : std::string());
            }
        }
    }
    // A type missing from the list file would gain a new table here, and the size comparison in
    // ListMatchesTheDataFiles would then fail.
    for (const ROW& r : read_tsv("extra_names.tsv")) tables[r.at(0)].extras.emplace_back(r.at(1), std::stoi(r.at(2)));
    return tables;
}

// The value each name must answer: the debug table, then the user table, each
// in value order, a later occurrence overwriting an earlier one; then the
// extra names, which change nothing when present already.
std::map<std::string, int> expected_names(const TABLE& t) {
    // For DEV_BOARD_MODEL_TYPE_ENUM the debug pass stores "jedec" as 1 and "ansys" as 2; the user
    // pass then stores "typical" as 1 and overwrites it with 2.
    std::map<std::string, int> names;
    for (int v = 0; v < static_cast<int>(t.debug.size()); ++v) names[lower(t.debug[v])] = v;
    for (int v = 0; v < static_cast<int>(t.user.size()); ++v)
        if (t.user_present[v]) names[lower(t.user[v])] = v;
    // emplace leaves an existing key alone, while the assignments above replace it.
    for (const auto& e : t.extras) names.emplace(lower(e.first), e.second);
    return names;
}

TEST(TranslatorTables, ListMatchesTheDataFiles) {
    const auto tables = read_tables();
    ASSERT_EQ(tables.size(), all_translators().size());
    ASSERT_EQ(all_translators().size(), 41u);
    int with_user = 0;
    for (const TRANSLATOR_API& api : all_translators()) {
        SCOPED_TRACE(api.type);
        // Checked first because at() on the next line would throw for an unknown type and end the
        // whole test.
        ASSERT_TRUE(tables.count(api.type));
        const TABLE& t = tables.at(api.type);
        EXPECT_EQ(api.count, t.count);
        // With the line above, three sources must agree: the registry's count, the declared count
        // and the number of rows.
        EXPECT_EQ(static_cast<int>(t.debug.size()), t.count);
        EXPECT_EQ(api.has_user, t.has_user);
        with_user += api.has_user ? 1 : 0;
    }
    EXPECT_EQ(with_user, 24);
    EXPECT_EQ(all_translators().front().type, std::string("DEV_HLE_PORT_ENUM"));
    EXPECT_EQ(all_translators().back().type, std::string("CDB_MGR_PROGRAMMING_MODE_ENUM"));
}

TEST(TranslatorTables, EveryValueGivesItsTableStrings) {
    const auto tables = read_tables();
    for (const TRANSLATOR_API& api : all_translators()) {
        SCOPED_TRACE(api.type);
        const TABLE& t = tables.at(api.type);
        for (int v = 0; v < t.count; ++v) {
            EXPECT_EQ(api.debug(v), t.debug[v]) << v;
            EXPECT_EQ(api.get()->get_debug_string(v), t.debug[v]) << v;
            const char* user = api.user(v);
            // The order of the conditions matters: user_present is empty for an enumeration
            // without a user table and must not be indexed then.
            if (!t.has_user || !t.user_present[v])
                EXPECT_EQ(user, nullptr) << v;
            else if (user == nullptr)
                ADD_FAILURE() << "no user string for " << v;
            else
                EXPECT_EQ(user, t.user[v]) << v;
        }
    }
}

TEST(TranslatorTables, EveryNameMapsBackToItsValueInAnyCase) {
    const auto tables = read_tables();
    for (const TRANSLATOR_API& api : all_translators()) {
        SCOPED_TRACE(api.type);
        for (const auto& entry : expected_names(tables.at(api.type))) {
            std::string upper = entry.first;
            // The keys are lower case already, so raising a to z gives the opposite spelling;
            // digits, spaces and signs stay as they are.
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            for (const std::string& spelling : {entry.first, upper}) {
                EXPECT_EQ(api.lookup(spelling.c_str()), entry.second) << spelling;
                EXPECT_TRUE(api.exists(spelling.c_str())) << spelling;
            }
        }
    }
}

// The routing-switch hash holds its 426 debug strings, its one user string and
// the extra name "CAP".
TEST(TranslatorTables, RoutingSwitchHasFourHundredTwentyEightNames) {
    const auto tables = read_tables();
    // 426 + 1 + 1 = 428 holds only while no two of these names are equal in lower case, as equal
    // names share one key.
    EXPECT_EQ(expected_names(tables.at("DEV_ROUTING_SWITCH_ENUM")).size(), 428u);
    EXPECT_EQ(expected_names(tables.at("GEN_TYPE_ENUM")).count("unsigned int"), 1u);
}

}  // namespace

// The protocol-based PLL tables and their query, over the library's own
// objects: contents against the data table read here on its own, the
// accessors' edge cases and errors, the query's fields, and the unload order.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_protocol_based_pll.h"
#include "vx_test_support.h"

namespace {

using ROWS = RBC_PROTOCOL_BASED_PLL_ROWS;

BIG_TIME T(const char* text) { return BIG_TIME(text, true); }

struct TABLE {
    const char* name;
    int32_t family;
    int32_t rows;
};
const TABLE k_tables[] = {{"qvr", 7, 46}, {"veltorv", 9, 57}, {"simbrav", 8, 33}};

// The data table, read apart from the generator: {table: rows of 15 cells}.
std::map<std::string, std::vector<std::vector<std::string>>> read_data_table() {
    std::ifstream in(std::string(RBC_TABLE_DIR) + "/rbc_data_protocol_based_pll.tsv");
    std::map<std::string, std::vector<std::vector<std::string>>> out;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::size_t from = 0, at;
        while ((at = line.find('\t', from)) != std::string::npos) {
            cells.push_back(line.substr(from, at - from));
            from = at + 1;
        }
        cells.push_back(line.substr(from));
        if (cells.at(1) != "flags") out[cells[0]].push_back(std::vector<std::string>(cells.begin() + 2, cells.begin() + 17));
    }
    return out;
}

ROWS find(const RBC_PROTOCOL_BASED_PLL_QUERY& q, int32_t family) {
    ROWS out;
    q.find_matching_params(family, &out);
    return out;
}

// The indices of the found rows in their table.
std::vector<int> indices(const ROWS& rows, int32_t family) {
    std::vector<int> out;
    for (const RBC_PROTOCOL_BASED_PLL_PARAMS& r : rows)
        for (int i = 0; i < rbc_get_protocol_based_pll_params_table_size(family); ++i) {
            const RBC_PROTOCOL_BASED_PLL_PARAMS* t = rbc_get_protocol_based_pll_params(family, i);
            bool same = t->protocol == r.protocol && t->pll_type_class == r.pll_type_class;
            for (int f = 2; f < 10; ++f) same = same && t->time(f) == r.time(f);
            for (int f = 10; f < 15; ++f) same = same && t->value(f) == r.value(f);
            if (same) {
                out.push_back(i);
                break;
            }
        }
    return out;
}

class TableContents : public testing::TestWithParam<TABLE> {};

// Every row holds what its line of the data table says, every time is set,
// and the pairs of the table follow the table's own rules.
TEST_P(TableContents, RowsAreTheDataTableAndKeepTheirInvariants) {
    const TABLE t = GetParam();
    const auto data = read_data_table();
    ASSERT_EQ(data.at(t.name).size(), static_cast<std::size_t>(t.rows));
    ASSERT_EQ(rbc_get_protocol_based_pll_params_table_size(t.family), t.rows);
    const bool qvr = std::string(t.name) == "qvr";
    for (int i = 0; i < t.rows; ++i) {
        SCOPED_TRACE(std::string(t.name) + " row " + std::to_string(i));
        const RBC_PROTOCOL_BASED_PLL_PARAMS& r = *rbc_get_protocol_based_pll_params(t.family, i);
        const std::vector<std::string>& cells = data.at(t.name)[i];
        EXPECT_EQ(r.protocol, std::stoi(cells[0]));
        EXPECT_EQ(r.pll_type_class, std::stoi(cells[1]));
        for (int f = 2; f < 10; ++f) {
            EXPECT_TRUE(r.time(f).is_set());
            EXPECT_TRUE(r.time(f) == T(cells[f].c_str())) << "field " << f;
            EXPECT_EQ(r.time(f).get_time_unit(), f < 6 ? BIG_TIME::MEGAHERTZ : BIG_TIME::MEGABPS);
        }
        for (int f = 10; f < 15; ++f) EXPECT_EQ(r.value(f), std::stoi(cells[f]));
        for (int f = 2; f < 10; f += 2) EXPECT_FALSE(r.time(f) > r.time(f + 1));
        if (qvr) {
            EXPECT_TRUE(r.time(4) == T("0 MHz") && r.time(5) == T("0 MHz"));
            EXPECT_EQ(r.value(13), 0);
            // Reference clock x M / N is half the base rate; pre-divide is base / effective.
            for (int f : {2, 3})
                EXPECT_EQ(r.time(f).get_time_value() * r.value(11) / r.value(10) * 2,
                          r.time(f + 4).get_time_value());
            EXPECT_EQ(r.time(6).get_time_value(), r.time(8).get_time_value() * r.value(14));
        } else {
            EXPECT_TRUE(r.time(6) == T("0 Mbps") && r.time(7) == T("0 Mbps"));
            EXPECT_EQ(r.value(14), 0);
            for (int f = 2; f < 10; f += 2) EXPECT_TRUE(r.time(f) == r.time(f + 1));
            EXPECT_EQ(r.time(4).get_time_value() * 2, r.time(8).get_time_value());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TableContents, testing::ValuesIn(k_tables),
                         [](const testing::TestParamInfo<TABLE>& i) { return std::string(i.param.name); });

TEST(ProtocolPllTables, SimbraVEdgeRows) {
    const RBC_PROTOCOL_BASED_PLL_PARAMS* r0 = rbc_simbrav_get_protocol_based_pll_params(0);
    EXPECT_EQ(r0->protocol, 1);
    EXPECT_EQ(r0->pll_type_class, 0);
    EXPECT_TRUE(r0->time(2) == T("100 MHz") && r0->time(4) == T("1250 MHz") && r0->time(8) == T("2500 Mbps"));
    EXPECT_EQ(std::vector<int>(r0->values, r0->values + 5), (std::vector<int>{2, 25, 2, 1, 0}));
    const RBC_PROTOCOL_BASED_PLL_PARAMS* r32 = rbc_simbrav_get_protocol_based_pll_params(32);
    EXPECT_EQ(r32->protocol, 9);
    EXPECT_EQ(r32->pll_type_class, 1);
    EXPECT_TRUE(r32->time(2) == T("614.4 MHz") && r32->time(4) == T("3072 MHz") && r32->time(8) == T("6144 Mbps"));
    EXPECT_EQ(std::vector<int>(r32->values, r32->values + 5), (std::vector<int>{4, 10, 2, 1, 0}));
    // Rows 18 and 21, 19 and 22 are equal: a query for one finds both.
    RBC_PROTOCOL_BASED_PLL_QUERY q;
    q.set_query_protocol_field(9);
    q.set_query_pll_type_class_field(0);
    q.set_query_field(2, T("245.76 MHz"));
    q.set_query_field(4, T("614.4 MHz"));
    EXPECT_EQ(indices(find(q, 8), 8), (std::vector<int>{18, 18}));  // the copies of 18 and 21
    EXPECT_EQ(find(q, 17).size(), 2u);
}

// Index errors name the table's size, its generated source and its line; a
// negative index is refused as one past the end.
struct INDEX_CASE {
    const char* name;
    const RBC_PROTOCOL_BASED_PLL_PARAMS* (*get)(int);
    int index;
    const char* text;
    const char* file;
    int line;
};
const INDEX_CASE k_index_cases[] = {
    {"qvr46", rbc_qvr_get_protocol_based_pll_params, 46, "index < rbc_qvr_protocol_based_pll_config_table_size",
     "h/rbc_qvr_protocol_based_pll_config_table_auto", 123},
    {"qvrNegative", rbc_qvr_get_protocol_based_pll_params, -1, "index < rbc_qvr_protocol_based_pll_config_table_size",
     "h/rbc_qvr_protocol_based_pll_config_table_auto", 123},
    {"veltorv57", rbc_veltorv_get_protocol_based_pll_params, 57,
     "index < rbc_veltorv_protocol_based_pll_config_table_size", "h/rbc_veltorv_protocol_based_pll_config_table_auto",
     134},
    {"simbrav33", rbc_simbrav_get_protocol_based_pll_params, 33,
     "index < rbc_simbrav_protocol_based_pll_config_table_size", "h/rbc_simbrav_protocol_based_pll_config_table_auto",
     110},
    {"simbravMinInt", rbc_simbrav_get_protocol_based_pll_params, INT32_MIN,
     "index < rbc_simbrav_protocol_based_pll_config_table_size", "h/rbc_simbrav_protocol_based_pll_config_table_auto",
     110},
};

class IndexErrors : public testing::TestWithParam<INDEX_CASE> {};

TEST_P(IndexErrors, RaiseTheTablesInternalError) {
    const INDEX_CASE c = GetParam();
    try {
        c.get(c.index);
        FAIL() << "no internal error";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), c.text);
        EXPECT_EQ(e.module_tag(), "RBC");
        EXPECT_EQ(e.file(), c.file);
        EXPECT_EQ(e.line(), c.line);
    }
}

INSTANTIATE_TEST_SUITE_P(Accessors, IndexErrors, testing::ValuesIn(k_index_cases),
                         [](const testing::TestParamInfo<INDEX_CASE>& i) { return std::string(i.param.name); });

// The family dispatch and the check functions, including fields outside 0..15.
TEST(ProtocolPllTables, DispatchByFamily) {
    const struct {
        int32_t family;
        int32_t size;
        const char* flags;  // fields 0..15, '-' for a family without a table
    } cases[] = {
        {7, 46, "TTTTFFTTTTTTTFTF"},  {32, 46, "TTTTFFTTTTTTTFTF"}, {42, 46, "TTTTFFTTTTTTTFTF"},
        {50, 46, "TTTTFFTTTTTTTFTF"}, {9, 57, "TTTTTTFFTTTTTTFF"}, {48, 57, "TTTTTTFFTTTTTTFF"},
        {8, 33, "TTTTTTFFTTTTTTFF"},  {17, 33, "TTTTTTFFTTTTTTFF"}, {44, 0, "-"},
        {41, 0, "-"},                 {0, 0, "-"},                 {58, 0, "-"},
        {-1, 0, "-"},                 {INT32_MAX, 0, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("family " + std::to_string(c.family));
        EXPECT_EQ(rbc_get_protocol_based_pll_params_table_size(c.family), c.size);
        if (c.size == 0) {
            EXPECT_EQ(rbc_get_protocol_based_pll_params(c.family, 0), nullptr);
            for (int f = -1; f <= 16; ++f) EXPECT_TRUE(rbc_check_protocol_based_pll_params_query_field(c.family, f));
            continue;
        }
        EXPECT_NE(rbc_get_protocol_based_pll_params(c.family, c.size - 1), nullptr);
        for (int f = 0; f < 16; ++f)
            EXPECT_EQ(rbc_check_protocol_based_pll_params_query_field(c.family, f), c.flags[f] == 'T') << "field " << f;
        for (int f : {-1, 16, 1000, INT32_MIN}) EXPECT_FALSE(rbc_check_protocol_based_pll_params_query_field(c.family, f));
    }
}

// Queries: what each finds by family, in table order.
struct QUERY_CASE {
    const char* name;
    void (*set)(RBC_PROTOCOL_BASED_PLL_QUERY&);
    int32_t family;
    std::vector<int> rows;  // expected indices; {-1} stands for every row
};

std::vector<int> all_rows(int32_t family) {
    std::vector<int> out;
    for (int i = 0; i < rbc_get_protocol_based_pll_params_table_size(family); ++i) out.push_back(i);
    return out;
}

const QUERY_CASE k_query_cases[] = {
    {"EmptyQvr", [](RBC_PROTOCOL_BASED_PLL_QUERY&) {}, 7, {-1}},
    {"EmptyVeltorV", [](RBC_PROTOCOL_BASED_PLL_QUERY&) {}, 9, {-1}},
    {"EmptySimbraV", [](RBC_PROTOCOL_BASED_PLL_QUERY&) {}, 17, {-1}},
    {"EmptyNoTable", [](RBC_PROTOCOL_BASED_PLL_QUERY&) {}, 44, {}},
    {"VeltorV62208OnRows18And45", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(8, T("622.08 Mbps")); }, 48,
     {18, 45}},
    {"VeltorV31875OnRows7_34_56", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(4, T("3187.5 MHz")); }, 9,
     {7, 34, 56}},
    {"OutputClockRefusedOnQvr", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(4, T("3187.5 MHz")); }, 42, {}},
    {"BaseRateRefusedOnSimbraV",
     [](RBC_PROTOCOL_BASED_PLL_QUERY& q) {
         q.set_query_protocol_field(1);
         q.set_query_field(6, T("0 Mbps"));
     },
     8, {}},
    {"BaseRateOnQvr", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(6, T("2500 Mbps")); }, 50,
     {0, 1, 7, 21, 27, 28}},
    // A set maximum field compares nothing but is still refused where the table lacks it.
    {"MaximumFieldComparesNothing", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(3, T("1 MHz")); }, 7, {-1}},
    {"MaximumFieldRefusedOnVeltorV", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(7, T("1 Mbps")); }, 9, {}},
    {"IntegerFieldRefused", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(14, 1); }, 17, {}},
    {"LowerBoundIncluded", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(2, T("497.6 MHz")); }, 7,
     {3, 24, 30}},
    {"UpperBoundIncluded", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(2, T("637.5 MHz")); }, 7,
     {3, 24, 30}},
    {"JustAboveUpperBound", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(2, T("637.500001 MHz")); }, 7, {}},
    {"JustBelowLowerBound",
     [](RBC_PROTOCOL_BASED_PLL_QUERY& q) {
         q.set_query_protocol_field(5);
         q.set_query_field(2, T("248.799999 MHz"));
     },
     7, {}},
    {"CodesAndCounters",
     [](RBC_PROTOCOL_BASED_PLL_QUERY& q) {
         q.set_query_protocol_field(8);
         q.set_query_pll_type_class_field(1);
         q.set_query_field(10, 2);
         q.set_query_field(11, 8);
     },
     9, {47}},
    // A time given for an integer field unmarks it: the earlier integer no longer filters.
    {"KindMismatchUnmarks",
     [](RBC_PROTOCOL_BASED_PLL_QUERY& q) {
         q.set_query_field(10, 99);
         q.set_query_field(10, T("1 MHz"));
     },
     7, {-1}},
    {"IntegerForTimeFieldUnmarks",
     [](RBC_PROTOCOL_BASED_PLL_QUERY& q) {
         q.set_query_field(4, T("3187.5 MHz"));
         q.set_query_field(4, 3);
     },
     7, {-1}},
    {"FieldOutsideRangeStoresNothing",
     [](RBC_PROTOCOL_BASED_PLL_QUERY& q) {
         q.set_query_field(15, 1);
         q.set_query_field(-1, 1);
         q.set_query_field(15, T("1 MHz"));
         q.set_query_field(INT32_MIN, T("1 MHz"));
     },
     8, {-1}},
    // An unset time matches no row's range and is refused by no table.
    {"UnsetTimeMatchesEveryRange", [](RBC_PROTOCOL_BASED_PLL_QUERY& q) { q.set_query_field(2, BIG_TIME()); }, 7, {-1}},
};

class Queries : public testing::TestWithParam<QUERY_CASE> {};

TEST_P(Queries, FindTheRowsInTableOrder) {
    const QUERY_CASE c = GetParam();
    RBC_PROTOCOL_BASED_PLL_QUERY q;
    c.set(q);
    EXPECT_EQ(q.get_field_mask().size(), 15u);
    const std::vector<int> want = c.rows == std::vector<int>{-1} ? all_rows(c.family) : c.rows;
    ROWS out(1);  // rows already there stay
    q.find_matching_params(c.family, &out);
    ASSERT_EQ(out.size(), want.size() + 1);
    out.erase(out.begin());
    // Equal rows (Simbra V 18 and 21, 19 and 22) both come, each shown as the first of them.
    ROWS wanted_rows;
    for (int i : want) wanted_rows.push_back(*rbc_get_protocol_based_pll_params(c.family, i));
    EXPECT_EQ(indices(out, c.family), indices(wanted_rows, c.family));
}

INSTANTIATE_TEST_SUITE_P(Query, Queries, testing::ValuesIn(k_query_cases),
                         [](const testing::TestParamInfo<QUERY_CASE>& i) { return std::string(i.param.name); });

TEST(ProtocolPllQuery, RefusedFieldStopsAtTheFirstAndMasksStayCopiedRowsWhole) {
    RBC_PROTOCOL_BASED_PLL_QUERY q;
    EXPECT_TRUE(q.has_legal_query_fields(7));
    q.set_query_field(13, 0);
    EXPECT_FALSE(q.has_legal_query_fields(7));
    EXPECT_TRUE(q.has_legal_query_fields(9));
    EXPECT_TRUE(q.has_legal_query_fields(44));
    EXPECT_TRUE(q.is_query_field_set(13));
    EXPECT_FALSE(q.is_query_field_set(15));
    // matches tests every field, whatever the table allows.
    EXPECT_FALSE(q.matches(*rbc_veltorv_get_protocol_based_pll_params(0)));
    RBC_PROTOCOL_BASED_PLL_PARAMS copy = *rbc_veltorv_get_protocol_based_pll_params(56);
    RBC_PROTOCOL_BASED_PLL_PARAMS assigned;
    assigned = copy;
    EXPECT_EQ(assigned.pll_type_class, 2);
    EXPECT_TRUE(assigned.time(4) == T("3187.5 MHz"));
}

std::vector<std::string>* s_destroyed = nullptr;

// Unloading destroys Simbra V, then Veltor V, then QVR, every row; the
// tables are rebuilt afterwards for the rest of the process.
TEST(ProtocolPllTables, UnloadDestroysInReverseOrder) {
    EXPECT_EQ(rbc_qvr_protocol_based_pll_config_table_live_rows(), 46);
    EXPECT_EQ(rbc_veltorv_protocol_based_pll_config_table_live_rows(), 57);
    EXPECT_EQ(rbc_simbrav_protocol_based_pll_config_table_live_rows(), 33);
    std::vector<std::string> destroyed;
    s_destroyed = &destroyed;
    RBC_PROTOCOL_BASED_PLL_TABLES::set_destroy_observer([](const char* table) { s_destroyed->push_back(table); });
    { RBC_PROTOCOL_BASED_PLL_TABLES second; }  // builds nothing more, destroys all at its end
    RBC_PROTOCOL_BASED_PLL_TABLES::set_destroy_observer(nullptr);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"simbrav", "veltorv", "qvr"}));
    EXPECT_EQ(rbc_qvr_protocol_based_pll_config_table_live_rows(), 0);
    EXPECT_EQ(rbc_veltorv_protocol_based_pll_config_table_live_rows(), 0);
    EXPECT_EQ(rbc_simbrav_protocol_based_pll_config_table_live_rows(), 0);
    rbc_qvr_protocol_based_pll_config_table_build();
    rbc_veltorv_protocol_based_pll_config_table_build();
    rbc_simbrav_protocol_based_pll_config_table_build();
    EXPECT_TRUE(rbc_qvr_get_protocol_based_pll_params(45)->time(2) == T("622.08 MHz"));
}

}  // namespace

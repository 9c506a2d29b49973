// The port getters with dependencies bound by name: cases of
// tests/data/rbc/port_rule_cases.tsv (dependency values valid or not, flags,
// connection states), each checked for its records and its answer, and once
// more on a container that already holds a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "rbc_harness.h"

using namespace rbctest;

namespace {

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

const std::vector<RULE_ROW>& port_rows() {
    static const std::vector<RULE_ROW> rows = [] {
        std::vector<RULE_ROW> out;
        for (const char* t : {"/rbc_veltorv_pcs_port_getters.tsv", "/rbc_8g_pcs_pipe_port_getters.tsv",
                              "/rbc_veltorv_pma_ser_deser_getters.tsv", "/rbc_simbrav_hip_lock_reset_port_getters.tsv",
                              "/rbc_cdr_lc_pll_port_getters.tsv", "/rbc_simbrav_pma_ser_deser_getters.tsv",
                              "/rbc_veltorv_cdr_refclk_port_getters.tsv", "/rbc_veltorv_lvds_getters.tsv",
                              "/rbc_simbrav_lvds_emif_getters.tsv"})
            for (RULE_ROW& r : read_rule_table(std::string(RBC_TABLE_DIR) + t)) out.push_back(std::move(r));
        return out;
    }();
    return rows;
}

const RULE_ROW& row_of(const std::string& name) { return row_named(port_rows(), name, "port table"); }

struct PORT_CASE {
    int line;
    std::string getter;
    std::vector<std::string> values;  // "5" valid, "x5" 5 with its valid byte clear
    std::vector<int> flags;
    std::vector<std::string> connect;  // per entry "2;1" (states), "[]" empty, "x" not valid
    std::string after;
    bool answer;
};

void PrintTo(const PORT_CASE& c, std::ostream* os) { *os << c.getter << " (port_rule_cases.tsv:" << c.line << ")"; }

std::vector<std::string> cell_list(const std::string& cell) {
    return cell == "-" ? std::vector<std::string>() : split(cell, ", ");
}

std::vector<PORT_CASE> read_cases() {
    const std::string path = std::string(RBC_CASE_DIR) + "/port_rule_cases.tsv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<PORT_CASE> out;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (++n == 1 || line.empty() || line[0] == '#') continue;
        const std::vector<std::string> c = split(line, "\t");
        if (c.size() != 6) throw std::runtime_error(path + ":" + std::to_string(n) + ": 6 cells expected");
        PORT_CASE pc{n, "rbc_get_" + c[0] + "_config_legal_values", cell_list(c[1]), {}, cell_list(c[3]), c[4],
                     c[5] == "true"};
        for (const std::string& f : cell_list(c[2])) pc.flags.push_back(std::stoi(f));
        out.push_back(pc);
    }
    return out;
}

class PortRules : public ::testing::TestWithParam<PORT_CASE> {};

TEST_P(PortRules, RecordsAndAnswer) {
    const PORT_CASE& c = GetParam();
    const RULE_ROW& row = row_of(c.getter);
    const GETTER g = library().getter(c.getter);
    ASSERT_NE(g, nullptr) << c.getter << " is not exported";
    RECORD rec(row.param_kinds);
    ASSERT_LE(c.values.size(), row.param_kinds.size());
    for (std::size_t k = 0; k < c.values.size(); ++k) {
        const bool valid = c.values[k][0] != 'x';
        const int32_t v = std::stoi(valid ? c.values[k] : c.values[k].substr(1));
        if (row.param_kinds[k] == "bool")
            rec.set_byte(k, static_cast<unsigned char>(v));
        else
            rec.set_int(k, v);
        rec.set_valid(k, valid ? 1 : 0);
    }
    std::vector<CONNECT_ENTRY> connect;
    for (const std::string& e : c.connect) {
        CONNECT_ENTRY entry{{}, e != "x"};
        if (e != "x" && e != "[]")
            for (const std::string& s : split(e, ";")) entry.states.push_back(std::stoi(s));
        connect.push_back(entry);
    }
    FLAGS flags;
    for (int f : c.flags) flags.bytes[f] = 1;
    const bool source = row.element == "ATOM_PORT_SRC";
    const PORT_VECTOR expected = c.after == "[]" ? PORT_VECTOR() : parse_records(c.after, source);
    for (bool prefilled : {false, true}) {
        PORT_VECTOR v;
        if (prefilled) v.push_back({0, 1, 2, 3});
        EXPECT_EQ(g(0, rec.data(), nullptr, connect.empty() ? nullptr : connect.data(), flags.bytes, nullptr, &v),
                  c.answer);
        PORT_VECTOR want;
        if (prefilled) want.push_back({0, 1, 2, 3});
        want.insert(want.end(), expected.begin(), expected.end());
        EXPECT_TRUE(v == want) << c.after << " expected, " << v.size() - (prefilled ? 1 : 0) << " records appended";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PortRules, ::testing::ValuesIn(read_cases()),
                         [](const ::testing::TestParamInfo<PORT_CASE>& info) {
                             return "line" + std::to_string(info.param.line);
                         });

// Every name of the port tables resolves, and the Simbra V names of the
// transmit data inputs answer as their Veltor V namesakes.
TEST(PortRules, EveryNameResolves) {
    for (const RULE_ROW& r : port_rows())
        for (const std::string& n : r.names) EXPECT_NE(library().symbol(n), nullptr) << n;
    for (const char* port : {"datain_2", "datain_3", "datain_4", "datain_5", "datain_6", "datain_8"}) {
        const std::string v = std::string("rbc_get_veltorv_hssi_8g_tx_pcs_") + port + "_veltorv_hssi_config_legal_values";
        const std::string s = std::string("rbc_get_simbrav_hssi_8g_tx_pcs_") + port + "_simbrav_hssi_config_legal_values";
        EXPECT_EQ(&row_of(v), &row_of(s)) << port;
    }
}

}  // namespace

namespace {

// The ports that are names of the one body answering false: false at once,
// nothing appended, whatever the record and flags.
TEST(PortRules, FalseBodyNamesAnswerFalseAtOnce) {
    for (const char* name : {"rbc_get_veltorv_hssi_pipe_gen3_pmatxmargin_veltorv_hssi_config_legal_values",
                             "rbc_get_veltorv_hssi_pipe_gen3_rxblkstart_veltorv_hssi_config_legal_values",
                             "rbc_get_veltorv_hssi_pipe_gen3_rxsynchdr_veltorv_hssi_config_legal_values",
                             "rbc_get_veltorv_hssi_rx_pcs_pld_if_pcs8gpolinvrx_veltorv_hssi_config_legal_values",
                             "rbc_get_simbrav_hssi_rx_pcs_pld_if_pcs8gpolinvrx_simbrav_hssi_config_legal_values"}) {
        const GETTER g = library().getter(name);
        ASSERT_NE(g, nullptr) << name;
        PORT_VECTOR v;
        const unsigned char record[16] = {2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_FALSE(g(0, record, nullptr, nullptr, FLAGS{}.bytes, nullptr, &v)) << name;
        EXPECT_TRUE(v.empty()) << name;
    }
}

}  // namespace

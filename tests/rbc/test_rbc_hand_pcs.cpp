// The hand-written PCS getters, called with records laid out as the rule
// engine lays them out: each case a record, flags, the list before and the
// list and answer after; internal errors by their texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_getter_types.h"

namespace {

using CODES = RBC_LEGAL_VALUES<int32_t>;
using WIDTHS = RBC_LEGAL_VALUES<uint32_t>;
using BOOLS = RBC_LEGAL_VALUES<bool>;
using GETTER = bool (*)(int32_t, const void*, const void*, const void*, const RBC_RULE_FLAGS*, void*, void*);

}  // namespace

extern "C" {
bool rbc_get_cmu_rx_xaui_sm_backward_compatible_enable_harpex_hssi_config_legal_values(
    int32_t, const void*, const void*, const void*, const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_cmu_tx_xaui_sm_backward_compatible_enable_harpex_hssi_config_legal_values(
    int32_t, const void*, const void*, const void*, const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_tx_pcs_use_double_data_mode_harpex_hssi_config_legal_values(int32_t, const void*, const void*,
                                                                          const void*, const RBC_RULE_FLAGS*, void*,
                                                                          void*);
bool rbc_get_tx_pcs_enc_8b10b_mode_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
                                                                    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_tx_pcs_channel_width_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
                                                                   const RBC_RULE_FLAGS*, void*, void*);
}

namespace {

// A record of `size` bytes; members set as "w0=7 b4=1 ok16=1".
std::vector<unsigned char> record(std::size_t size, const std::string& members) {
    std::vector<unsigned char> bytes(size, 0);
    std::istringstream in(members);
    std::string m;
    while (in >> m) {
        const std::size_t eq = m.find('=');
        const std::size_t digits = m.find_first_of("0123456789");
        const std::size_t at = std::stoul(m.substr(digits, eq - digits));
        const int32_t v = std::stoi(m.substr(eq + 1));
        if (m[0] == 'w')
            std::memcpy(bytes.data() + at, &v, 4);
        else
            bytes.at(at) = static_cast<unsigned char>(v);
    }
    return bytes;
}

template <class V>
std::string text(const V& v) {
    std::ostringstream out;
    out << "[";
    for (std::size_t k = 0; k < v.size(); ++k) out << (k ? ", " : "") << +v[k];
    out << "]";
    return out.str();
}

std::string text(const BOOLS& v) {
    std::string out = "[";
    for (std::size_t k = 0; k < v.size(); ++k) out += std::string(k ? ", " : "") + (v[k] ? "true" : "false");
    return out + "]";
}

struct CASE {
    const char* what;
    GETTER getter;
    std::size_t size;
    const char* members;
    int flag;  // -1: none
    std::vector<int64_t> before;
    const char* after;
    bool answer;
    const char* error;  // an internal error's text, or nullptr
};

void PrintTo(const CASE& c, std::ostream* os) { *os << c.what; }

template <class V>
void run(const CASE& c) {
    const std::vector<unsigned char> rec = record(c.size, c.members);
    RBC_RULE_FLAGS flags{};
    if (c.flag >= 0) flags.m_flags[c.flag] = 1;
    V v;
    for (int64_t x : c.before) v.push_back(static_cast<typename V::value_type>(x));
    bool answer = !c.answer;
    try {
        answer = c.getter(0, rec.data(), nullptr, nullptr, &flags, nullptr, &v);
    } catch (const ERR_MSG_EXCEPTION& e) {
        ASSERT_NE(c.error, nullptr) << e.text();
        EXPECT_EQ(e.text(), c.error);
        return;
    }
    EXPECT_EQ(c.error, nullptr) << "no internal error";
    EXPECT_EQ(text(v), c.after);
    EXPECT_EQ(answer, c.answer);
}

GETTER g(bool (*f)(int32_t, const void*, const void*, const void*, const RBC_RULE_FLAGS*, void*, void*)) { return f; }

const char* const k_none = "(*legal_values)[0] == CDB_CDR_8B10B_MODE_NONE";

// ---- lists of codes ---------------------------------------------------------

class Codes : public ::testing::TestWithParam<CASE> {};
TEST_P(Codes, AppendAndAnswer) { run<CODES>(GetParam()); }

const GETTER k_enc = g(rbc_get_tx_pcs_enc_8b10b_mode_harpex_hssi_config_legal_values);
const CASE k_code_cases[] = {
    {"enc_hint7_double_and_width16", k_enc, 20, "w0=7 ok16=1 b4=1 ok17=1 w12=16 ok19=1", -1, {}, "[0]", true, nullptr},
    {"enc_hint7_alone", k_enc, 20, "w0=7 ok16=1", -1, {}, "[0, 1]", true, nullptr},
    {"enc_hint7_prefilled_keeps_the_list", k_enc, 20, "w0=7 ok16=1", -1, {3}, "[3]", true, nullptr},
    {"enc_hint8_width10_on_a_list_of_1", k_enc, 20, "w0=8 ok16=1 w8=10 ok18=1", -1, {1}, "", true, k_none},
    {"enc_hint8_width10_on_a_list_of_0", k_enc, 20, "w0=8 ok16=1 w8=10 ok18=1", -1, {0}, "[0]", true, nullptr},
    {"enc_hint8_width16_data12", k_enc, 20, "w0=8 ok16=1 w8=16 ok18=1 w12=12 ok19=1", -1, {}, "[2]", true, nullptr},
    {"enc_hint8_nothing_given", k_enc, 20, "w0=8 ok16=1", -1, {}, "[0, 1, 2]", true, nullptr},
    {"enc_hint21_data_not_valid", k_enc, 20, "w0=21 ok16=1", -1, {}, "[2, 1]", true, nullptr},
    {"enc_hint14_nothing", k_enc, 20, "w0=14 ok16=1", -1, {}, "[]", true, nullptr},
    {"enc_hint_not_valid", k_enc, 20, "w0=0", -1, {}, "[]", false, nullptr},
    {"enc_flag1", k_enc, 20, "w0=0 ok16=1", 1, {}, "[]", false, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Harpex, Codes, ::testing::ValuesIn(k_code_cases),
                         [](const ::testing::TestParamInfo<CASE>& i) { return std::string(i.param.what); });

// ---- lists of widths --------------------------------------------------------

class Widths : public ::testing::TestWithParam<CASE> {};
TEST_P(Widths, AppendOrReplaceAndAnswer) { run<WIDTHS>(GetParam()); }

const GETTER k_tx_width = g(rbc_get_tx_pcs_channel_width_harpex_hssi_config_legal_values);
// Record: hint w0, b4, b5 (double width), w8 (kind), w12 (PMA width); ok16 to ok20.
const CASE k_width_cases[] = {
    {"tx_hint7_pma10_double_kind1", k_tx_width, 24, "w0=7 ok16=1 ok17=1 b5=1 ok18=1 w8=1 ok19=1 w12=10 ok20=1", -1,
     {}, "[16]", true, nullptr},
    {"tx_hint7_pma10_single_kind0", k_tx_width, 24, "w0=7 ok16=1 ok17=1 b5=0 ok18=1 w8=0 ok19=1 w12=10 ok20=1", -1,
     {}, "[10]", true, nullptr},
    {"tx_hint7_pma8_double_kind2_clears", k_tx_width, 24, "w0=7 ok16=1 ok17=1 b5=1 ok18=1 w8=2 ok19=1 w12=8 ok20=1",
     -1, {40, 32}, "[]", true, nullptr},
    {"tx_hint7_pma_not_valid_replaces", k_tx_width, 24, "w0=7 ok16=1 ok17=1", -1, {40, 32}, "[8, 10, 16, 20]", true,
     nullptr},
    {"tx_hint7_pma12_empty", k_tx_width, 24, "w0=7 ok16=1 ok17=1 w12=12 ok20=1", -1, {8}, "[]", true, nullptr},
    {"tx_hint7_pma10_single_kind1", k_tx_width, 24, "w0=7 ok16=1 ok17=1 b5=0 ok18=1 w8=1 ok19=1 w12=10 ok20=1", -1,
     {}, "[8]", true, nullptr},
    {"tx_hint7_huge_pma_width", k_tx_width, 24, "w0=7 ok16=1 ok17=1 w12=-1 ok20=1", -1, {}, "[]", true, nullptr},
    {"tx_hint8_pma_not_valid_kind1", k_tx_width, 24, "w0=8 ok16=1 ok17=1 w8=1 ok19=1", -1, {}, "[8, 10, 16, 20]",
     true, nullptr},
    {"tx_hint8_pma10_kind2", k_tx_width, 24, "w0=8 ok16=1 ok17=1 w8=2 ok19=1 w12=10 ok20=1", -1, {}, "[8, 16]", true,
     nullptr},
    {"tx_hint9_single", k_tx_width, 24, "w0=9 ok16=1 b4=1 ok17=1", -1, {}, "[8]", true, nullptr},
    {"tx_hint17", k_tx_width, 24, "w0=17 ok16=1 ok17=1", -1, {}, "[10, 20]", true, nullptr},
    {"tx_second_value_required", k_tx_width, 24, "w0=17 ok16=1", -1, {}, "[]", false, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Harpex, Widths, ::testing::ValuesIn(k_width_cases),
                         [](const ::testing::TestParamInfo<CASE>& i) { return std::string(i.param.what); });

// ---- lists of bools ---------------------------------------------------------

class Bools : public ::testing::TestWithParam<CASE> {};
TEST_P(Bools, AppendAndAnswer) { run<BOOLS>(GetParam()); }

const GETTER k_rx_xaui = g(rbc_get_cmu_rx_xaui_sm_backward_compatible_enable_harpex_hssi_config_legal_values);
const GETTER k_tx_xaui = g(rbc_get_cmu_tx_xaui_sm_backward_compatible_enable_harpex_hssi_config_legal_values);
const GETTER k_ddm = g(rbc_get_tx_pcs_use_double_data_mode_harpex_hssi_config_legal_values);
const CASE k_bool_cases[] = {
    {"xaui_hint8_not_valid", k_rx_xaui, 8, "w0=8", -1, {}, "[true, false]", true, nullptr},
    {"xaui_hint8", k_tx_xaui, 8, "w0=8 ok4=1", -1, {}, "[false]", true, nullptr},
    {"xaui_flag0", k_rx_xaui, 8, "w0=8 ok4=1", 0, {}, "[true, false]", false, nullptr},
    {"ddm_class9_flag_clear", k_ddm, 20, "w0=9 ok16=1 ok17=1", -1, {}, "[true]", true, nullptr},
    {"ddm_class10_widths", k_ddm, 20, "w0=10 ok16=1 ok17=1 w8=-1 ok18=1 w12=5 ok19=1", -1, {}, "[true]", true, nullptr},
    {"ddm_class10_no_widths", k_ddm, 20, "w0=10 ok16=1 ok17=1", -1, {}, "[false, true]", true, nullptr},
    {"ddm_hint3", k_ddm, 20, "w0=3 ok16=1 ok17=1", -1, {}, "", true, "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X4"},
    {"ddm_second_required", k_ddm, 20, "w0=0 ok16=1", -1, {}, "[]", false, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Harpex, Bools, ::testing::ValuesIn(k_bool_cases),
                         [](const ::testing::TestParamInfo<CASE>& i) { return std::string(i.param.what); });

}  // namespace

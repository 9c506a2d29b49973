// The hand-written PCS getters, called with records laid out as the rule
// engine lays them out: each case a record, flags, the list before and the
// list and answer after; internal errors by their texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_catalogue_device.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rulecasts.h"

namespace {

using CODES = RBC_LEGAL_VALUES<int32_t>;
using WIDTHS = RBC_LEGAL_VALUES<uint32_t>;
using BOOLS = RBC_LEGAL_VALUES<bool>;
// The exports as the engine declares them, records and container by address.
using GETTER = rbctest::BY_NAME<bool (*)(int32_t, const void*, const void*, const void*, const RBC_RULE_FLAGS*,
                                         void*, void*)>;

}  // namespace

extern "C" {
// These declarations must keep the seven parameters of GETTER. With C linkage the symbol carries
// no parameter types, so a declaration that disagrees with the definition still links; the record
// layouts and container types behind the void pointers are likewise unchecked and have to be
// matched by the cases below.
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
bool rbc_get_txpcs_channel_bonding_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_txpcs_pipe_auto_speed_nego_enable_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_txpcs_use_double_data_mode_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_txpcs_8b10b_mode_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_txpcs_pcs_pld_width_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_txpcs_protocol_hint_speed_grade_limit_qvr_hssi_config_legal_values(int32_t, const void*, const void*,
    const void*, const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_txpcs_channel_bonding_speed_grade_limit_qvr_hssi_config_legal_values(int32_t, const void*, const void*,
    const void*, const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_8b10b_mode_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_cga_uint_run_length_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_clk2_mux_select_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_self_test_mode_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_disable_auto_idle_insertion_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_pipe_auto_speed_nego_enable_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_channel_bonding_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_use_double_data_mode_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_pcs_pld_width_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_wa_bitslip_enable_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_wa_align_pattern_length_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rxpcs_byte_order_mode_qvr_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rx_pcs_self_test_mode_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rx_pcs_align_pattern_length_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rx_pcs_dec_8b10b_mode_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rx_pcs_byte_order_mode_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rx_pcs_bit_slip_enable_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rx_pcs_use_alignment_state_machine_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
bool rbc_get_rx_pcs_channel_width_harpex_hssi_config_legal_values(int32_t, const void*, const void*, const void*,
    const RBC_RULE_FLAGS*, void*, void*);
}

namespace {

// A record of `size` bytes; members set as "w0=7 b4=1 ok16=1".
std::vector<unsigned char> record(std::size_t size, const std::string& members) {
    // Starts from zeros, so a value whose ok byte is not named counts as not valid. For "w0=7
    // ok16=1" in a 20-byte record this writes the 32-bit value 7 at offset 0 and the byte 1 at
    // offset 16.
    std::vector<unsigned char> bytes(size, 0);
    std::istringstream in(members);
    std::string m;
    while (in >> m) {
        const std::size_t eq = m.find('=');
        const std::size_t digits = m.find_first_of("0123456789");
        const std::size_t at = std::stoul(m.substr(digits, eq - digits));
        // stoi accepts a sign, so "w12=-1" fills the four bytes with ones, which is how the cases
        // give a huge width.
        const int32_t v = std::stoi(m.substr(eq + 1));
        // Just the letter w selects four bytes; b and ok both store a single byte, so "ok24=1" and
        // "b24=1" do the same. A w offset must be at most size - 4, while at() throws for a byte
        // offset outside the record.
        if (m[0] == 'w')
            std::memcpy(bytes.data() + at, &v, 4);
        else
            bytes.at(at) = static_cast<unsigned char>(v);
    }
    return bytes;
}

// The unary plus promotes narrow integers, which a stream would otherwise print as characters. An
// empty list becomes "[]", the form the expected texts use.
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

// One row of a getter table. after holds the complete list as text, including what before put
// there; when error is set and thrown, run compares neither after nor answer. size must be that of
// the getter's own record, because members are placed by byte offset.
struct CASE {
    const char* what;
    GETTER getter;
    std::size_t size;
    const char* members;
    int flag;  // -1: none
    // Wide enough for the element types of the three suites; run casts to the container's own
    // type, so 1 stands for true in a bool list.
    std::vector<int64_t> before;
    const char* after;
    bool answer;
    const char* error;  // an internal error's text, or nullptr
    int family = 0;     // the current device's family; 0: no current device
};

// A current device whose family the rules see, for one case.
class DEVICE {
public:
    // Sets two pieces of global state: the current device and the family the rules read. Family 0
    // returns before either is touched. No part is chosen for the device built here, which is what
    // the limit_no_part row needs.
    explicit DEVICE(int32_t family) {
        if (family == 0) return;
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        body->set_basic_info(new DEV_BASIC_INFO(new DEV_BASIC_INFO_BODY()));
        m_device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(m_device.get());
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    }
    // Clears the globals first; m_device is destroyed after this body ends, so the current-device
    // pointer is already null when the object goes. This also runs for family 0.
    ~DEVICE() {
        DMGR_UTILITY::set_current_device(nullptr);
        RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    }

private:
    std::unique_ptr<DEV_DEVICE> m_device;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of the struct's bytes.
void PrintTo(const CASE& c, std::ostream* os) { *os << c.what; }

// Builds the device, record and flags, calls the getter once with its list prefilled, and compares
// list and answer. V must be the container type the getter expects, because the call passes its
// address as void* and nothing checks the type.
template <class V>
void run(const CASE& c) {
    // Declared first so that the current device stays in place through the call and is withdrawn
    // on the early return after an expected error as well as at the end.
    const DEVICE device(c.family);
    const std::vector<unsigned char> rec = record(c.size, c.members);
    RBC_RULE_FLAGS flags{};
    if (c.flag >= 0) flags.m_flags[c.flag] = 1;
    V v;
    for (int64_t x : c.before) v.push_back(static_cast<typename V::value_type>(x));
    // Begins as the wrong answer, so the last check can pass just when the getter's own return
    // value was stored.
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

GETTER g(bool (*f)(int32_t, const void*, const void*, const void*, const RBC_RULE_FLAGS*, void*, void*)) {
    return GETTER(f);
}

// The text expected when a rule needs code 0 at the front of the list and finds something else.
// Hint 8 of k_enc with w8 at 10 gives it for a list holding 1, while a list holding 0 passes
// unchanged.
const char* const k_none = "(*legal_values)[0] == CDB_CDR_8B10B_MODE_NONE";
const char* const k_none_rx = k_none;

// ---- lists of codes ---------------------------------------------------------

class Codes : public ::testing::TestWithParam<CASE> {};
TEST_P(Codes, AppendAndAnswer) { run<CODES>(GetParam()); }

// Record: w0, b4, w8 and w12 with valid bytes 16 to 19. Hint 7 alone fills an empty list with 0
// and 1 but leaves a list of 3 as it was, whereas hint 9 appends 1 to a list of 5. Without ok16
// nothing is appended and the answer is false.
const GETTER k_enc = g(rbc_get_tx_pcs_enc_8b10b_mode_harpex_hssi_config_legal_values);
// Hint 21 appends 7 and then 0 to 9, so 7 appears twice. Hint 0 appends 7 yet answers false, and
// flag 0 answers false with nothing appended; a false answer alone does not tell whether the list
// changed.
const GETTER k_self_test = g(rbc_get_rx_pcs_self_test_mode_harpex_hssi_config_legal_values);
// w12 counts here even while its valid byte 19 is clear: with b4 valid and false, a w12 of 8 gives
// [0] and a w12 of 0 gives [1, 0].
const GETTER k_dec = g(rbc_get_rx_pcs_dec_8b10b_mode_harpex_hssi_config_legal_values);
const GETTER k_byte_order = g(rbc_get_rx_pcs_byte_order_mode_harpex_hssi_config_legal_values);
// The current family narrows this list: a w0 of 10 gives 0, 1, 2 with no device and 0, 1 for
// family 7.
const GETTER k_qvr_bonding = g(rbc_get_txpcs_channel_bonding_qvr_hssi_config_legal_values);
// Further values narrow the list for a w0 of 7: alone it gives [0, 1, 2], with w12 at 11 [0, 2],
// and with w8 at 8 as well [0]. With w12 at 16, a list that begins with 1 ends in the internal
// error.
const GETTER k_qvr_8b10b = g(rbc_get_txpcs_8b10b_mode_qvr_hssi_config_legal_values);
// Replaces the list rather than adding to it: a caller's 3 is gone when family 50 yields [16]. The
// result depends on the device; a w8 of 13 gives [32] for family 50, and an empty list with a true
// answer for family 42 or no device.
const GETTER k_qvr_width = g(rbc_get_txpcs_pcs_pld_width_qvr_hssi_config_legal_values);
// Shares a 16-byte record layout with k_bonding_limit: w0 and w4 with valid bytes 10 and 11, then
// the values in bytes 8 and 9. The table below holds refusals of both limits; the cases that
// append need a part with known grades and are in SpeedGradeLimits.
const GETTER k_hint_limit = g(rbc_get_txpcs_protocol_hint_speed_grade_limit_qvr_hssi_config_legal_values);
const GETTER k_bonding_limit = g(rbc_get_txpcs_channel_bonding_speed_grade_limit_qvr_hssi_config_legal_values);
// Has one value more than the k_qvr_8b10b record, b16, so its valid bytes begin at 17 rather than
// 16. With w0 at 7 and b16 true the result is [0, 2].
const GETTER k_rx_8b10b = g(rbc_get_rxpcs_8b10b_mode_qvr_hssi_config_legal_values);
// b20 follows w16, so the valid bytes start at 21, against 20 in k_qvr_width. With w8 at 14, b20
// alone gives [16, 20, 32, 40]; b0 set, w4 at 1 and w16 at 20 give [32] in place of the caller's
// 8.
const GETTER k_rx_width_qvr = g(rbc_get_pcs_pld_width_qvr_hssi_config_legal_values);
// Hint 20 accepts a w8 of 16 here and gives [0, 3, 6], while k_self_test raises the internal error
// for 16 and accepts 10. Rows of the two getters are therefore not interchangeable, though their
// records have the same offsets.
const GETTER k_rx_self_test = g(rbc_get_rxpcs_self_test_mode_qvr_hssi_config_legal_values);
const GETTER k_rx_clk2 = g(rbc_get_rxpcs_clk2_mux_select_qvr_hssi_config_legal_values);
const GETTER k_rx_bonding = g(rbc_get_rxpcs_channel_bonding_qvr_hssi_config_legal_values);
// A w0 that is not valid still answers true here, with the six lengths 7, 8, 10, 16, 20 and 32,
// unlike k_enc, which refuses it. When valid, a w0 of 6 gives [8, 16], 9 gives [10], and 4 raises
// an internal error.
const GETTER k_wa_length = g(rbc_get_rxpcs_wa_align_pattern_length_qvr_hssi_config_legal_values);
// Byte 34 matters for a w0 of 7: with w0 alone valid the list stays empty and the answer is true.
// With byte 34 and byte 24 set and w20 at 20 the list is [0, 5].
const GETTER k_qvr_byte_order = g(rbc_get_rxpcs_byte_order_mode_qvr_hssi_config_legal_values);
// Reading wa_length_raw6: 40 zero bytes, 6 stored at offset 0 and 1 at offset 29, no flag, an
// empty list before; the getter must return true and leave [8, 16]. Order and repeats count, since
// the comparison is of strings. An empty after belongs to rows that expect an error.
const CASE k_code_cases[] = {
    {"wa_length_hint_not_valid", k_wa_length, 40, "w0=7", -1, {}, "[7, 8, 10, 16, 20, 32]", true, nullptr},
    {"wa_length_raw6", k_wa_length, 40, "w0=6 ok29=1", -1, {}, "[8, 16]", true, nullptr},
    {"wa_length_raw7_b4", k_wa_length, 40, "w0=7 ok29=1 b4=1 ok30=1", -1, {}, "[]", false, nullptr},
    {"wa_length_raw7_w24_16_b6", k_wa_length, 40, "w0=7 ok29=1 w24=16 ok37=1 b6=1 ok32=1", -1, {}, "[8, 16, 32]",
     false, nullptr},
    {"wa_length_raw7_b28_clear", k_wa_length, 40, "w0=7 ok29=1 ok38=1", 0, {}, "[7, 10, 16]", false, nullptr},
    {"wa_length_raw8_b6", k_wa_length, 40, "w0=8 ok29=1 b6=1 ok32=1", -1, {}, "[]", false, nullptr},
    {"wa_length_class9", k_wa_length, 40, "w0=9 ok29=1", -1, {}, "[10]", true, nullptr},
    {"wa_length_hint4", k_wa_length, 40, "w0=4 ok29=1", -1, {}, "", true,
     "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X8"},
    {"byte_order_hint_not_valid", k_qvr_byte_order, 36, "w0=7", -1, {}, "[0]", true, nullptr},
    {"byte_order_raw19", k_qvr_byte_order, 36, "w0=19 ok25=1 ok34=1", -1, {}, "[0]", true, nullptr},
    {"byte_order_class8_w20_20", k_qvr_byte_order, 36, "w0=8 ok25=1 w20=20 ok33=1 w16=0 ok32=1", -1, {}, "[6, 3, 0]",
     true, nullptr},
    {"byte_order_raw7_ok24_w20_20", k_qvr_byte_order, 36, "w0=7 ok25=1 ok24=1 ok34=1 w20=20 ok33=1 w16=2 ok32=1", -1,
     {}, "[0, 5]", true, nullptr},
    {"byte_order_raw7_w20_8", k_qvr_byte_order, 36, "w0=7 ok25=1 ok34=1 ok26=1 ok27=1 ok28=1 b13=1 ok31=1 w20=8 ok33=1",
     -1, {}, "[0, 1]", true, nullptr},
    {"byte_order_raw7_no_ok34", k_qvr_byte_order, 36, "w0=7 ok25=1", -1, {}, "[]", true, nullptr},
    {"byte_order_flag", k_qvr_byte_order, 36, "w0=7 ok25=1", 1, {}, "[]", false, nullptr},
    {"qvr_rx_8b10b_raw8_w8_20", k_rx_8b10b, 24, "w0=8 ok17=1 w8=20 ok19=1", -1, {}, "[0]", true, nullptr},
    {"qvr_rx_8b10b_raw7_b4_w12_16", k_rx_8b10b, 24, "w0=7 ok17=1 b4=1 ok18=1 w12=16 ok20=1", -1, {}, "[0]", true,
     nullptr},
    {"qvr_rx_8b10b_raw7_b16_true", k_rx_8b10b, 24, "w0=7 ok17=1 b16=1 ok21=1", 1, {}, "[0, 2]", false, nullptr},
    {"qvr_rx_8b10b_raw6", k_rx_8b10b, 24, "w0=6 ok17=1", -1, {}, "[0]", true, nullptr},
    {"qvr_rx_width_class7_w16_20_family50", k_rx_width_qvr, 28, "w8=14 ok23=1 w16=20 ok25=1 b0=1 ok21=1 w4=1 ok22=1",
     -1, {8}, "[32]", true, nullptr, 50},
    {"qvr_rx_width_class7_b20_only", k_rx_width_qvr, 28, "w8=14 ok23=1 b20=1 ok26=1", -1, {}, "[16, 20, 32, 40]",
     true, nullptr, 50},
    {"qvr_rx_width_raw13_family42", k_rx_width_qvr, 28, "w8=13 ok23=1", -1, {}, "[]", true, nullptr, 42},
    {"qvr_rx_width_raw8_kind1_family50", k_rx_width_qvr, 28, "w8=8 ok23=1 w4=1 ok22=1", -1, {}, "[8, 16, 32]", true,
     nullptr, 50},
    {"qvr_rx_self_test_class0", k_rx_self_test, 16, "w0=0 ok12=1", -1, {}, "[7]", false, nullptr},
    {"qvr_rx_self_test_class20_16", k_rx_self_test, 16, "w0=20 ok12=1 w8=16 ok14=1", -1, {}, "[0, 3, 6]", true,
     nullptr},
    {"qvr_rx_self_test_class20_12", k_rx_self_test, 16, "w0=20 ok12=1 w8=12 ok14=1", -1, {}, "", true,
     "Invalid PMA serialization factor in RXPCS self test mode"},
    {"qvr_rx_clk2_class7_w8_not_valid", k_rx_clk2, 28, "w0=7 ok20=1", -1, {}, "[2, 0, 1]", true, nullptr},
    {"qvr_rx_clk2_class7_b4_w16", k_rx_clk2, 28, "w0=7 ok20=1 b4=1 ok21=1 w8=3 ok22=1 w16=5 ok24=1", -1, {}, "[2]",
     true, nullptr},
    {"qvr_rx_bonding_no_device_class10", k_rx_bonding, 8, "w0=10 ok4=1", -1, {}, "[0, 1, 2]", true, nullptr, 0},
    {"qvr_rx_bonding_family7_class10", k_rx_bonding, 8, "w0=10 ok4=1", 0, {}, "[0, 1]", false, nullptr, 7},
    // The limits apply only to an orderable part with w0, b9 and w4 = 4 given.
    {"limit_no_device", k_hint_limit, 16, "w0=1 ok10=1 w4=4 ok11=1 b8=1 b9=1", -1, {}, "[]", false, nullptr, 0},
    {"limit_no_part", k_hint_limit, 16, "w0=1 ok10=1 w4=4 ok11=1 b8=1 b9=1", -1, {}, "[]", false, nullptr, 7},
    {"limit_w4_not_4", k_bonding_limit, 16, "w0=10 ok10=1 w4=3 ok11=1 b8=1 b9=1", -1, {}, "[]", false, nullptr, 7},
    {"limit_b9_clear", k_bonding_limit, 16, "w0=10 ok10=1 w4=4 ok11=1 b8=1 ok13=1", -1, {}, "[]", false, nullptr, 7},
    {"qvr_bonding_raw6", k_qvr_bonding, 12, "w0=6 ok9=1", -1, {}, "[0]", true, nullptr, 7},
    {"qvr_bonding_raw11", k_qvr_bonding, 12, "w0=11 ok9=1", 1, {}, "[0]", false, nullptr, 7},
    {"qvr_bonding_raw14", k_qvr_bonding, 12, "w0=14 ok9=1", -1, {}, "[0, 1, 2]", true, nullptr, 7},
    {"qvr_bonding_class10_family7", k_qvr_bonding, 12, "w0=10 ok9=1", -1, {}, "[0, 1]", true, nullptr, 7},
    {"qvr_bonding_class10_no_device", k_qvr_bonding, 12, "w0=10 ok9=1", -1, {}, "[0, 1, 2]", true, nullptr, 0},
    {"qvr_8b10b_raw8_width20", k_qvr_8b10b, 20, "w0=8 ok16=1 w8=20 ok18=1", -1, {}, "[0]", true, nullptr},
    {"qvr_8b10b_raw7_b4_w12_16", k_qvr_8b10b, 20, "w0=7 ok16=1 b4=1 ok17=1 w12=16 ok19=1", -1, {}, "[0]", true,
     nullptr},
    {"qvr_8b10b_raw7_on_a_list_of_1", k_qvr_8b10b, 20, "w0=7 ok16=1 w12=16 ok19=1", -1, {1}, "", true,
     "(*legal_values)[0] == CDB_CDR_8B10B_MODE_NONE"},
    {"qvr_8b10b_raw7_alone", k_qvr_8b10b, 20, "w0=7 ok16=1", -1, {}, "[0, 1, 2]", true, nullptr},
    {"qvr_8b10b_raw7_w12_11", k_qvr_8b10b, 20, "w0=7 ok16=1 w12=11 ok19=1", -1, {}, "[0, 2]", true, nullptr},
    {"qvr_8b10b_raw7_w12_11_w8_8", k_qvr_8b10b, 20, "w0=7 ok16=1 w12=11 ok19=1 w8=8 ok18=1", 0, {}, "[0]", false,
     nullptr},
    {"qvr_width_raw7_family50", k_qvr_width, 28, "w8=7 ok22=1 w16=10 ok24=1 b0=1 ok20=1 w4=1 ok21=1", -1, {3},
     "[16]", true, nullptr, 50},
    {"qvr_width_raw13_family42", k_qvr_width, 28, "w8=13 ok22=1", -1, {}, "[]", true, nullptr, 42},
    {"qvr_width_raw13_family50", k_qvr_width, 28, "w8=13 ok22=1", -1, {}, "[32]", true, nullptr, 50},
    {"qvr_width_no_device", k_qvr_width, 28, "w8=13 ok22=1", -1, {}, "[]", true, nullptr, 0},
    {"qvr_width_no_device_flag", k_qvr_width, 28, "w8=13 ok22=1", 0, {}, "[]", false, nullptr, 0},
    {"qvr_width_raw7_w16_20_single_kind1", k_qvr_width, 28, "w8=7 ok22=1 w16=20 ok24=1 b0=0 ok20=1 w4=1 ok21=1", -1,
     {}, "[16]", true, nullptr, 50},
    {"qvr_width_raw8_w16_20_family42", k_qvr_width, 28, "w8=8 ok22=1 w16=20 ok24=1", -1, {}, "[16, 20]", true,
     nullptr, 42},
    {"self_test_class0_appends_7_false", k_self_test, 16, "w0=0 ok12=1", -1, {}, "[7]", false, nullptr},
    {"self_test_class21_eleven", k_self_test, 16, "w0=21 ok12=1", -1, {}, "[7, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9]", true,
     nullptr},
    {"self_test_class20_factor10", k_self_test, 16, "w0=20 ok12=1 w8=10 ok14=1", -1, {}, "[2, 6, 4]", true, nullptr},
    {"self_test_class20_factor16", k_self_test, 16, "w0=20 ok12=1 w8=16 ok14=1", -1, {}, "", true,
     "Invalid PMA serialization factor in RXPCS self test mode"},
    {"self_test_flag0", k_self_test, 16, "w0=0 ok12=1", 0, {}, "[]", false, nullptr},
    {"dec_hint7_bool_false_width8_not_valid", k_dec, 20, "w0=7 ok16=1 b4=0 ok17=1 w12=8", -1, {}, "[0]", true,
     nullptr},
    {"dec_hint7_nothing_valid", k_dec, 20, "w0=7 ok16=1 w12=8", -1, {}, "[]", true, nullptr},
    {"dec_hint7_bool_false", k_dec, 20, "w0=7 ok16=1 ok17=1", -1, {}, "[1, 0]", true, nullptr},
    {"dec_hint8_width20_on_a_list_of_2", k_dec, 20, "w0=8 ok16=1 w8=20 ok18=1", -1, {2}, "", true, k_none_rx},
    {"byte_order_hint7_width8", k_byte_order, 28,
     "w0=7 ok20=1 ok21=1 ok22=1 ok23=1 b7=1 ok24=1 w16=8 ok27=1", -1, {}, "[0, 1]", true, nullptr},
    {"byte_order_hint7_width8_third_not_valid", k_byte_order, 28,
     "w0=7 ok20=1 ok21=1 ok23=1 b7=1 ok24=1 w16=8 ok27=1", -1, {}, "[0]", true, nullptr},
    {"byte_order_hint21_width10", k_byte_order, 28, "w0=21 ok20=1 w16=10 ok27=1", -1, {}, "[2]", true, nullptr},
    {"enc_hint7_double_and_width16", k_enc, 20, "w0=7 ok16=1 b4=1 ok17=1 w12=16 ok19=1", -1, {}, "[0]", true, nullptr},
    {"enc_hint7_alone", k_enc, 20, "w0=7 ok16=1", -1, {}, "[0, 1]", true, nullptr},
    {"enc_hint7_prefilled_keeps_the_list", k_enc, 20, "w0=7 ok16=1", -1, {3}, "[3]", true, nullptr},
    {"enc_hint8_width10_on_a_list_of_1", k_enc, 20, "w0=8 ok16=1 w8=10 ok18=1", -1, {1}, "", true, k_none},
    {"enc_hint8_width10_on_a_list_of_0", k_enc, 20, "w0=8 ok16=1 w8=10 ok18=1", -1, {0}, "[0]", true, nullptr},
    {"enc_hint8_width16_data12", k_enc, 20, "w0=8 ok16=1 w8=16 ok18=1 w12=12 ok19=1", -1, {}, "[2]", true, nullptr},
    {"enc_hint8_nothing_given", k_enc, 20, "w0=8 ok16=1", -1, {}, "[0, 1, 2]", true, nullptr},
    {"enc_hint21_data_not_valid", k_enc, 20, "w0=21 ok16=1", -1, {}, "[2, 1]", true, nullptr},
    {"enc_hint14_nothing", k_enc, 20, "w0=14 ok16=1", -1, {}, "[]", true, nullptr},
    {"enc_hint9_appends_1", k_enc, 20, "w0=9 ok16=1", -1, {5}, "[5, 1]", true, nullptr},
    {"enc_hint17_appends_0", k_enc, 20, "w0=17 ok16=1 w8=10 ok18=1", -1, {}, "[0]", true, nullptr},
    {"enc_hint21_data12", k_enc, 20, "w0=21 ok16=1 w12=12 ok19=1", -1, {}, "[2]", true, nullptr},
    {"enc_hint21_data10", k_enc, 20, "w0=21 ok16=1 w12=10 ok19=1", -1, {4}, "[4, 1]", true, nullptr},
    {"enc_hint_not_valid", k_enc, 20, "w0=0", -1, {}, "[]", false, nullptr},
    {"enc_flag1", k_enc, 20, "w0=0 ok16=1", 1, {}, "[]", false, nullptr},
};
// The row's what becomes part of the test name, so it must be unique within the table and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pcs, Codes, ::testing::ValuesIn(k_code_cases),
                         [](const ::testing::TestParamInfo<CASE>& i) { return std::string(i.param.what); });

// ---- lists of widths --------------------------------------------------------

class Widths : public ::testing::TestWithParam<CASE> {};
TEST_P(Widths, AppendOrReplaceAndAnswer) { run<WIDTHS>(GetParam()); }

// Hint 7 sets the list anew: [40, 32] becomes [8, 10, 16, 20] when w12 is not valid, and [] when
// b5 is set with w8 at 2 and w12 at 8. With w12 at 10 and w8 at 1, b5 set gives [16] and clear
// gives [8]. Without byte 17 the answer is false.
const GETTER k_tx_width = g(rbc_get_tx_pcs_channel_width_harpex_hssi_config_legal_values);
// Record: hint w0, b4, b5 (double width), w8 (kind), w12 (PMA width); ok16 to ok20.
const GETTER k_rx_width = g(rbc_get_rx_pcs_channel_width_harpex_hssi_config_legal_values);
// False does not mean an empty list here: hint 7 with b5 and w12 at 10 leaves [7, 10] and answers
// false, and with b4 and w12 at 8 leaves [16] and answers false. With nothing but the hint valid
// it is [7, 10, 16] and true.
const GETTER k_pattern_length = g(rbc_get_rx_pcs_align_pattern_length_harpex_hssi_config_legal_values);
// Several rows start from a filled list to tell replacing from appending: k_rx_width turns [9]
// into [16]. A w12 of -1 is 4294967295 as an unsigned width and must end in an empty list.
const CASE k_width_cases[] = {
    {"rx_hint8_pma_not_valid_kind2", k_rx_width, 24, "w0=8 ok16=1 ok17=1 w8=2 ok19=1", -1, {}, "[8, 16]", true,
     nullptr},
    {"rx_hint8_pma_not_valid_kind5", k_rx_width, 24, "w0=8 ok16=1 ok17=1 w8=5 ok19=1", -1, {}, "[10, 20]", true,
     nullptr},
    {"rx_hint7_pma10_double_kind1", k_rx_width, 24, "w0=7 ok16=1 ok17=1 b5=1 ok18=1 w8=1 ok19=1 w12=10 ok20=1", -1,
     {9}, "[16]", true, nullptr},
    {"length_hint7_width10_third_true", k_pattern_length, 24, "w0=7 ok16=1 b5=1 ok18=1 w12=10 ok21=1", -1, {},
     "[7, 10]", false, nullptr},
    {"length_hint7_nothing_valid", k_pattern_length, 24, "w0=7 ok16=1", -1, {}, "[7, 10, 16]", true, nullptr},
    {"length_hint7_second_true", k_pattern_length, 24, "w0=7 ok16=1 b4=1 ok17=1 w12=8 ok21=1", -1, {}, "[16]", false,
     nullptr},
    {"length_hint20_kind3_width20", k_pattern_length, 24, "w0=20 ok16=1 b6=1 ok19=1 w8=3 ok20=1 w12=20 ok21=1", -1, {},
     "[40]", true, nullptr},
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
INSTANTIATE_TEST_SUITE_P(Pcs, Widths, ::testing::ValuesIn(k_width_cases),
                         [](const ::testing::TestParamInfo<CASE>& i) { return std::string(i.param.what); });

// Hint 20 of the word-alignment pattern length: with its values valid and the
// bool set, the word-aligner mode and the PMA width pick the lengths, by one
// rule in both lines (QVR's record: mode w20, width w24; Harpex's: w8, w12).
TEST(AlignPatternLength, Hint20ModeAndWidthPickTheSameLengthsInBothLines) {
    // Mode and width decide together: mode 0 gives 16 for widths 8 and 16 and 20 for width 20,
    // mode 3 gives 16, 32 and 40 for 8, 16 and 20, and both give nothing for 10. Modes 5 and -1
    // give an empty list, yet the answer stays true.
    const struct {
        int32_t mode, width;
        const char* lengths;
    } k_rows[] = {{4, 8, "[7]"},   {6, 20, "[7]"},  {0, 8, "[16]"},  {0, 16, "[16]"}, {0, 20, "[20]"},
                  {0, 10, "[]"},   {1, 10, "[16]"}, {2, 32, "[10]"},  {3, 8, "[16]"},  {3, 16, "[32]"},
                  {3, 20, "[40]"}, {3, 10, "[]"},   {5, 8, "[]"},     {-1, 16, "[]"}};
    for (const auto& r : k_rows) {
        const std::string m = std::to_string(r.mode), w = std::to_string(r.width);
        const std::string qvr = "w0=20 ok29=1 b16=1 ok35=1 w20=" + m + " ok36=1 w24=" + w + " ok37=1";
        const std::string harpex = "w0=20 ok16=1 b6=1 ok19=1 w8=" + m + " ok20=1 w12=" + w + " ok21=1";
        SCOPED_TRACE("mode " + m + ", width " + w);
        // CASE keeps bare pointers, so the strings qvr and harpex have to live until run returns.
        // The list types differ, int32_t codes against uint32_t widths, but the texts compared are
        // alike.
        run<CODES>(CASE{"qvr", k_wa_length, 40, qvr.c_str(), -1, {}, r.lengths, true, nullptr});
        run<WIDTHS>(CASE{"harpex", k_pattern_length, 24, harpex.c_str(), -1, {}, r.lengths, true, nullptr});
    }
}

// ---- lists of bools ---------------------------------------------------------

class Bools : public ::testing::TestWithParam<CASE> {};
TEST_P(Bools, AppendAndAnswer) { run<BOOLS>(GetParam()); }

// Without a valid w0 the list is [true, false]. Flag 0 gives that same list with a valid hint 8
// and a false answer, so the flag does not stop the append.
const GETTER k_rx_xaui = g(rbc_get_cmu_rx_xaui_sm_backward_compatible_enable_harpex_hssi_config_legal_values);
const GETTER k_tx_xaui = g(rbc_get_cmu_tx_xaui_sm_backward_compatible_enable_harpex_hssi_config_legal_values);
// A w0 of 10 gives [true] with w8 at -1 and w12 at 5, and [false, true] without them. Byte 17 must
// be set even when b4 is false, or the answer is false with an empty list.
const GETTER k_ddm = g(rbc_get_tx_pcs_use_double_data_mode_harpex_hssi_config_legal_values);
// For a w0 of 7, b4 alone leaves [false], b5 alone [true], and both together [false, true]. The
// caller's entries are not spared: [true, true] with b4 ends as [false, true].
const GETTER k_bit_slip = g(rbc_get_rx_pcs_bit_slip_enable_harpex_hssi_config_legal_values);
// Hint 7 with b4 set and w8 at 8 yields false twice; the duplicate is kept and expected.
const GETTER k_state_machine = g(rbc_get_rx_pcs_use_alignment_state_machine_harpex_hssi_config_legal_values);
// A w0 of 10 gives [true] for family 7, [false] for family 42 and, with no device, an empty list
// that is still answered true.
const GETTER k_qvr_nego = g(rbc_get_txpcs_pipe_auto_speed_nego_enable_qvr_hssi_config_legal_values);
// A w4 of -1 and a w8 of 3 lead to [true] although w0 is not marked valid; flag 1 makes that row's
// answer false with the value still appended. A valid w0 of 5 raises an internal error instead.
const GETTER k_qvr_ddm = g(rbc_get_txpcs_use_double_data_mode_qvr_hssi_config_legal_values);
const GETTER k_rx_idle = g(rbc_get_rxpcs_disable_auto_idle_insertion_qvr_hssi_config_legal_values);
// The valid byte of w0 sits at 5, not at 4 as in k_qvr_nego, although both records are 8 bytes
// long; a row copied from one to the other would leave w0 not valid.
const GETTER k_rx_nego = g(rbc_get_rxpcs_pipe_auto_speed_nego_enable_qvr_hssi_config_legal_values);
const GETTER k_rx_ddm = g(rbc_get_rxpcs_use_double_data_mode_qvr_hssi_config_legal_values);
// For a w0 of 7 the list is [false, true] with nothing else valid, [false] with b5, and [] with b4
// and b5. An entry of the caller's can be taken out too: [true] with b5 ends empty.
const GETTER k_wa_bitslip = g(rbc_get_rxpcs_wa_bitslip_enable_qvr_hssi_config_legal_values);
const CASE k_bool_cases[] = {
    {"wa_bitslip_class7_b4_then_b5", k_wa_bitslip, 28, "w0=7 ok20=1 b4=1 ok21=1 b5=1 ok22=1 ok25=1", -1, {}, "[]",
     true, nullptr},
    {"wa_bitslip_class7_b5_only", k_wa_bitslip, 28, "w0=7 ok20=1 b5=1 ok22=1 ok25=1", -1, {}, "[false]", true,
     nullptr},
    {"wa_bitslip_class7_b5_removes_the_callers", k_wa_bitslip, 28, "w0=7 ok20=1 b5=1 ok22=1 ok25=1", -1, {1}, "[]",
     true, nullptr},
    {"wa_bitslip_class7_nothing", k_wa_bitslip, 28, "w0=7 ok20=1", 0, {}, "[false, true]", false, nullptr},
    {"wa_bitslip_raw20_w8_4", k_wa_bitslip, 28, "w0=20 ok20=1 b6=1 ok23=1 w8=4 ok24=1", -1, {}, "[true]", true,
     nullptr},
    {"wa_bitslip_raw20_not_handled", k_wa_bitslip, 28, "w0=20 ok20=1", -1, {}, "[false, true]", true, nullptr},
    {"wa_bitslip_raw16", k_wa_bitslip, 28, "w0=16 ok20=1", -1, {}, "[true]", true, nullptr},
    {"qvr_rx_idle_class7_b10_b8_clear", k_rx_idle, 16, "w0=7 ok11=1 w4=3 ok12=1 ok13=1 b10=1 ok15=1", -1, {},
     "[true, false]", true, nullptr},
    {"qvr_rx_nego_family42", k_rx_nego, 8, "w0=10 ok5=1", -1, {}, "[false]", true, nullptr, 42},
    {"qvr_rx_nego_class9_family7", k_rx_nego, 8, "w0=9 ok5=1", -1, {}, "[true, false]", true, nullptr, 7},
    {"qvr_rx_nego_no_device_flag", k_rx_nego, 8, "w0=9 ok5=1", 0, {}, "[]", false, nullptr, 0},
    {"qvr_rx_ddm_threshold20", k_rx_ddm, 20, "w4=20 ok14=1 b12=1 ok16=1", -1, {}, "[false]", true, nullptr},
    {"qvr_nego_no_device", k_qvr_nego, 8, "w0=10 ok4=1", -1, {}, "[]", true, nullptr, 0},
    {"qvr_nego_class10_family7", k_qvr_nego, 8, "w0=10 ok4=1", -1, {}, "[true]", true, nullptr, 7},
    {"qvr_nego_class10_family42", k_qvr_nego, 8, "w0=10 ok4=1", -1, {}, "[false]", true, nullptr, 42},
    {"qvr_ddm_widths", k_qvr_ddm, 16, "w0=4 w4=-1 ok13=1 w8=3 ok14=1", 1, {}, "[true]", false, nullptr},
    {"qvr_ddm_hint5", k_qvr_ddm, 16, "w0=5 ok12=1", -1, {}, "", true, "protocol_hint != CDB_CDR_PROTOCOL_HINT_SONET"},
    {"bit_slip_hint7_both", k_bit_slip, 20, "w0=7 ok12=1 b4=1 ok13=1 b5=1 ok14=1", -1, {}, "[false, true]", true,
     nullptr},
    {"bit_slip_hint7_third_alone", k_bit_slip, 20, "w0=7 ok12=1 b5=1 ok14=1", -1, {}, "[true]", true, nullptr},
    {"bit_slip_hint7_second_alone", k_bit_slip, 20, "w0=7 ok12=1 b4=1 ok13=1", -1, {}, "[false]", true, nullptr},
    {"bit_slip_hint7_second_removes_the_callers", k_bit_slip, 20, "w0=7 ok12=1 b4=1 ok13=1", -1, {1, 1},
     "[false, true]", true, nullptr},
    {"bit_slip_hint20_d5_6", k_bit_slip, 20, "w0=20 ok12=1 b6=1 ok15=1 w8=6 ok16=1", -1, {}, "[true]", true, nullptr},
    {"state_machine_hint7_both", k_state_machine, 16, "w0=7 ok12=1 b4=1 ok13=1 w8=8 ok14=1", -1, {}, "[false, false]",
     true, nullptr},
    {"state_machine_hint19_nothing", k_state_machine, 16, "w0=19 ok12=1", -1, {}, "[false, true]", true, nullptr},
    {"xaui_hint8_not_valid", k_rx_xaui, 8, "w0=8", -1, {}, "[true, false]", true, nullptr},
    {"xaui_hint8", k_tx_xaui, 8, "w0=8 ok4=1", -1, {}, "[false]", true, nullptr},
    {"xaui_flag0", k_rx_xaui, 8, "w0=8 ok4=1", 0, {}, "[true, false]", false, nullptr},
    {"ddm_class9_flag_clear", k_ddm, 20, "w0=9 ok16=1 ok17=1", -1, {}, "[true]", true, nullptr},
    {"ddm_class10_widths", k_ddm, 20, "w0=10 ok16=1 ok17=1 w8=-1 ok18=1 w12=5 ok19=1", -1, {}, "[true]", true, nullptr},
    {"ddm_class10_no_widths", k_ddm, 20, "w0=10 ok16=1 ok17=1", -1, {}, "[false, true]", true, nullptr},
    {"ddm_hint3", k_ddm, 20, "w0=3 ok16=1 ok17=1", -1, {}, "", true, "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X4"},
    {"ddm_second_required", k_ddm, 20, "w0=0 ok16=1", -1, {}, "[]", false, nullptr},
};
INSTANTIATE_TEST_SUITE_P(Pcs, Bools, ::testing::ValuesIn(k_bool_cases),
                         [](const ::testing::TestParamInfo<CASE>& i) { return std::string(i.param.what); });

}  // namespace

namespace {

// Run length: ranges of 32-bit bounds.
TEST(QvrRunLength, RangesByClassAndHeldWithin32Bits) {
    // after holds the ranges as pairs of lower and upper bound; an empty one means that nothing is
    // appended.
    struct RANGE_CASE {
        const char* members;
        std::vector<std::pair<int32_t, int32_t>> after;
    };
    // With b4 set, a w0 of 7 and a w8 of 12 give 6 to 384; clearing b4 gives 4 to 640. A w8 of -1
    // has to stop at INT32_MAX for both bounds instead of wrapping. A w0 of 8 takes a w8 of 20 but
    // gives no range for 22.
    const RANGE_CASE cases[] = {
        {"w0=0 ok12=1 b4=1 ok13=1 w8=10 ok15=1", {{5, 160}}},
        {"w0=7 ok12=1 b4=1 ok13=1 w8=12 ok15=1", {{6, 384}}},
        {"w0=8 ok12=1 b4=1 ok13=1 w8=20 ok15=1", {{640, 640}}},
        {"w0=8 ok12=1 b4=1 ok13=1 w8=22 ok15=1", {}},
        {"w0=7 ok12=1 b4=0 ok13=1 w8=12 ok15=1", {{4, 640}}},
        {"w0=7 ok12=1 b4=1 ok13=1 w8=-1 ok15=1", {{INT32_MAX, INT32_MAX}}},
    };
    for (const RANGE_CASE& c : cases) {
        const std::vector<unsigned char> rec = record(16, c.members);
        RBC_RULE_FLAGS flags{};
        // The elements are pairs, which text cannot print, so this test calls the getter itself
        // instead of going through run.
        RBC_LEGAL_VALUES<std::pair<int32_t, int32_t>> v;
        EXPECT_TRUE(rbc_get_rxpcs_cga_uint_run_length_qvr_hssi_config_legal_values(0, rec.data(), nullptr, nullptr,
                                                                                     &flags, nullptr, &v))
            << c.members;
        const std::vector<std::pair<int32_t, int32_t>> got(v.begin(), v.end());
        EXPECT_EQ(got, c.after) << c.members;
    }
}


// ---- speed-grade limits -----------------------------------------------------

// The two limits on a current device over a sample part of the family with
// the given speed and temperature grades (codes of the catalogue's tables).
TEST(SpeedGradeLimits, ByTheCurrentPartsGrades) {
    enum { COMMERCIAL = 1, INDUSTRIAL = 2, EXTENDED = 3, MILITARY = 5 };
    enum { G2 = 6, G3 = 12, G4 = 16, G4L = 20, G7 = 32 };
    // The three strings differ in w0 alone, 1, 2 and 10; the rest meets the shared conditions: w0
    // and w4 valid, w4 at 4, and bytes 8 and 9 set.
    const char* const hint1 = "w0=1 ok10=1 w4=4 ok11=1 b8=1 b9=1";
    const char* const hint2 = "w0=2 ok10=1 w4=4 ok11=1 b8=1 b9=1";
    const char* const bonding = "w0=10 ok10=1 w4=4 ok11=1 b8=1 b9=1";
    struct LIMIT_CASE {
        const char* what;
        GETTER getter;
        const char* members;
        int32_t family, speed, temperature;
        int flag;
        bool answer;
        const char* after;  // the list held 3
    };
    // Hint 1 passes at grades 4, 4L and 7 and fails at 3; hint 2 also passes at grade 3 if the
    // part is commercial or extended, not industrial. The bonding limit appends 0 at grade 4, and
    // 0 and 1 at grade 3 commercial. A refusal leaves the caller's 3 alone, so here false does
    // mean that nothing was appended.
    const LIMIT_CASE cases[] = {
        {"hint 1, grade 4", k_hint_limit, hint1, 50, G4, COMMERCIAL, -1, true, "[3, 9]"},
        {"hint 1, grade 4L", k_hint_limit, hint1, 50, G4L, INDUSTRIAL, -1, true, "[3, 9]"},
        {"hint 1, grade 3", k_hint_limit, hint1, 50, G3, COMMERCIAL, -1, false, "[3]"},
        {"hint 2, grade 3 commercial", k_hint_limit, hint2, 50, G3, COMMERCIAL, -1, true, "[3, 9]"},
        {"hint 2, grade 3 industrial", k_hint_limit, hint2, 50, G3, INDUSTRIAL, -1, false, "[3]"},
        {"hint 2, grade 4 industrial", k_hint_limit, hint2, 50, G4, INDUSTRIAL, -1, true, "[3, 9]"},
        {"hint 2, grade 3 extended (family 42)", k_hint_limit, hint2, 42, G3, EXTENDED, -1, true, "[3, 9]"},
        {"hint 2, grade 2", k_hint_limit, hint2, 7, G2, COMMERCIAL, -1, false, "[3]"},
        {"hint 1, grade 7 (family 32)", k_hint_limit, hint1, 32, G7, COMMERCIAL, -1, true, "[3, 9]"},
        {"hint 3, grade 4", k_hint_limit, "w0=3 ok10=1 w4=4 ok11=1 b8=1 b9=1", 50, G4, COMMERCIAL, -1, false, "[3]"},
        {"hint 1, b8 clear, grade 4", k_hint_limit, "w0=1 ok10=1 w4=4 ok11=1 b9=1", 50, G4, COMMERCIAL, -1, false,
         "[3]"},
        {"hint 1, flag 0, grade 4", k_hint_limit, hint1, 50, G4, COMMERCIAL, 0, false, "[3]"},
        {"bonding, grade 4", k_bonding_limit, bonding, 50, G4, COMMERCIAL, -1, true, "[3, 0]"},
        {"bonding, grade 3 commercial", k_bonding_limit, bonding, 50, G3, COMMERCIAL, -1, true, "[3, 0, 1]"},
        {"bonding, grade 3 industrial", k_bonding_limit, bonding, 50, G3, INDUSTRIAL, -1, false, "[3]"},
        {"bonding, grade 3 military", k_bonding_limit, bonding, 50, G3, MILITARY, -1, false, "[3]"},
        {"bonding, grade 2", k_bonding_limit, bonding, 42, G2, COMMERCIAL, -1, false, "[3]"},
        {"bonding, grade 3 commercial (family 7)", k_bonding_limit, bonding, 7, G3, COMMERCIAL, -1, true,
         "[3, 0, 1]"},
        {"bonding, w0 9, grade 4", k_bonding_limit, "w0=9 ok10=1 w4=4 ok11=1 b8=1 b9=1", 50, G4, COMMERCIAL, -1,
         false, "[3]"},
        {"bonding, flag 1, grade 4", k_bonding_limit, bonding, 50, G4, COMMERCIAL, 1, false, "[3]"},
    };
    for (const LIMIT_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Family, speed and temperature must match on one and the same part. The family cannot be
        // left out, since the cases use the same grade codes with several families.
        const DEV_PART_ENUM part = rbctest::find_part([&](const DEV_PART_MANAGER& m, DEV_PART_ENUM p) {
            return static_cast<int32_t>(m.get_family_of(p)) == c.family &&
                   static_cast<int32_t>(m.get_speed_of(p)) == c.speed &&
                   static_cast<int32_t>(m.get_temperature_grade_of(p)) == c.temperature;
        });
        ASSERT_NE(part, DEV_PART_INVALID) << "no sample part of these grades";
        // Built inside the loop, so the device of one case goes out of scope before the next case
        // makes its own.
        const rbctest::FIXTURE device(c.family, part);
        const std::vector<unsigned char> rec = record(16, c.members);
        RBC_RULE_FLAGS flags{};
        if (c.flag >= 0) flags.m_flags[c.flag] = 1;
        CODES v{3};
        EXPECT_EQ(c.getter(0, rec.data(), nullptr, nullptr, &flags, nullptr, &v), c.answer);
        EXPECT_EQ(text(v), c.after);
    }
}

}  // namespace

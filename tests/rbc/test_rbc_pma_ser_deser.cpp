// The Veltor V PMA deserializer and serializer modes and auto-negotiation
// getters bound by name: widths by interface block, the incomplete inputs,
// the three internal errors with text, source and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_harness.h"

using namespace rbctest;

namespace {

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

using UNSIGNED_VECTOR = std::vector<uint32_t, MEM_STL_ALLOCATOR<uint32_t>>;
using BOOL_VECTOR = std::vector<bool, MEM_STL_ALLOCATOR<bool>>;

constexpr int NO = -999;  // a value whose valid byte is clear

// The mode record: d0, d1 bool; d2 to d5 32-bit values.
RECORD mode_record(std::vector<int> v) {
    RECORD r({"bool", "bool", "enum", "enum", "enum", "enum"});
    for (std::size_t k = 0; k < v.size(); ++k) {
        const bool valid = v[k] != NO;
        if (k < 2)
            r.set_byte(k, valid ? static_cast<unsigned char>(v[k]) : 0);
        else
            r.set_int(k, valid ? v[k] : 0);
        r.set_valid(k, valid);
    }
    return r;
}

struct MODE_CASE {
    const char* what;
    std::vector<int> values;  // d0 .. d5
    FLAGS flags;
    std::vector<uint32_t> after;
    bool answer;
    const char* error;  // internal error text, or null
    int line;
};

const char* k_mode = "rbc_get_veltorv_hssi_pma_rx_deser_mode_veltorv_hssi_config_legal_values";

TEST(DeserializerMode, WidthsIncompleteInputsAndErrors) {
    const MODE_CASE cases[] = {
        {"8g width 20", {0, 0, 1, 3, 0, 0}, {}, {20}, true, nullptr, 0},
        {"8g width 8", {0, 0, 1, 0, NO, 0}, {1}, {8}, true, nullptr, 0},
        {"8g d3 invalid", {0, 0, 1, NO, 0, 0}, {}, {0}, false, nullptr, 0},
        {"8g d2 invalid", {0, 0, NO, 1, 0, 0}, {}, {0}, false, nullptr, 0},
        {"10g width 32", {0, 0, 0, 0, 1, 2}, {}, {32}, true, nullptr, 0},
        {"10g width 64", {0, 0, NO, NO, 2, 2}, {}, {64}, true, nullptr, 0},
        {"10g d4 invalid", {0, 0, 0, 0, NO, 2}, {}, {0}, false, nullptr, 0},
        {"block 3", {0, 0, 1, 1, 1, 3}, {}, {0}, false, nullptr, 0},
        {"d5 invalid", {0, 0, 1, 1, 1, NO}, {}, {0}, false, nullptr, 0},
        {"flag 0", {0, 0, 1, 3, 0, 0}, {0}, {}, false, nullptr, 0},
        {"d0 invalid", {NO, 0, 1, 3, 0, 0}, {}, {}, false, nullptr, 0},
        {"d0 set", {1, 0, 1, 3, 0, 0}, {}, {}, false, nullptr, 0},
        {"d1 set", {0, 1, 1, 3, 0, 0}, {}, {}, false, nullptr, 0},
        {"8g width 4", {0, 0, 1, 4, 0, 0}, {}, {}, false, "unsupported rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw", 109},
        {"10g width 3", {0, 0, 1, 1, 3, 2}, {}, {}, false,
         "unsupported rxpcs10g_cga_enum_hd_pcs10g_rx_chnl_gb_rx_idwidth", 136},
        {"block 1", {0, 0, 1, 1, 1, 1}, {}, {}, false, "unsupported rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel",
         148},
        {"block -1", {0, 0, 1, 1, 1, -1}, {}, {}, false,
         "unsupported rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel", 148},
    };
    const GETTER g = library().getter(k_mode);
    ASSERT_NE(g, nullptr);
    for (const MODE_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        RECORD rec = mode_record(c.values);
        UNSIGNED_VECTOR v;
        if (c.error) {
            try {
                g(0, rec.data(), nullptr, nullptr, c.flags.bytes, nullptr, &v);
                ADD_FAILURE() << "no internal error";
            } catch (const ERR_MSG_EXCEPTION& e) {
                EXPECT_EQ(e.text(), c.error);
                EXPECT_EQ(e.module_tag(), "RBC");
                EXPECT_EQ(e.file(), "db/rbc/rbc_veltorv_hssi_pma_rx_deser_param_check");
                EXPECT_EQ(e.line(), c.line);
            }
            EXPECT_TRUE(v.empty());
            continue;
        }
        EXPECT_EQ(g(0, rec.data(), nullptr, nullptr, c.flags.bytes, nullptr, &v), c.answer);
        EXPECT_EQ(std::vector<uint32_t>(v.begin(), v.end()), c.after);
    }
}

TEST(SerializerMode, IsD1ItselfWhenValid) {
    const GETTER g = library().getter("rbc_get_veltorv_hssi_pma_tx_ser_mode_veltorv_hssi_config_legal_values");
    ASSERT_NE(g, nullptr);
    struct {
        int32_t d1;
        bool valid;
        FLAGS flags;
        bool answer;
    } cases[] = {{40, true, {}, true}, {7, true, {1}, true}, {40, false, {}, false}, {40, true, {0}, false}};
    for (const auto& c : cases) {
        RECORD rec({"int", "int"});
        rec.set_int(0, 99);
        rec.set_int(1, c.d1);
        rec.set_valid(1, c.valid);
        UNSIGNED_VECTOR v{5};
        EXPECT_EQ(g(0, rec.data(), nullptr, nullptr, c.flags.bytes, nullptr, &v), c.answer);
        EXPECT_EQ(std::vector<uint32_t>(v.begin(), v.end()),
                  c.answer ? std::vector<uint32_t>({5, static_cast<uint32_t>(c.d1)}) : std::vector<uint32_t>({5}));
    }
}

TEST(AutoNegotiation, ReceiveByD2AndD1TransmitIsD0) {
    struct RX {
        int d0, d1, d2;
        FLAGS flags;
        std::vector<bool> after;
        bool answer;
    } rx[] = {
        {0, 10, 0, {}, {true}, true},   {0, 2, 0, {}, {false}, true},   {0, 1, 0, {}, {true}, true},
        {0, 2, 3, {}, {true}, true},    {0, 1, 5, {}, {false}, true},   {1, 1, 0, {}, {}, false},
        {0, NO, 0, {}, {}, false},      {0, 1, NO, {}, {}, false},      {NO, 1, 0, {}, {}, false},
        {0, 1, 0, {0}, {}, false},      {0, 1, 0, {1}, {true}, true},
    };
    for (const char* name : {"rbc_get_veltorv_hssi_pma_rx_deser_auto_negotiation_veltorv_hssi_config_legal_values",
                             "rbc_get_simbrav_hssi_pma_rx_deser_auto_negotiation_simbrav_hssi_config_legal_values"}) {
        const GETTER g = library().getter(name);
        ASSERT_NE(g, nullptr) << name;
        for (const RX& c : rx) {
            RECORD rec({"bool", "enum", "enum"});
            rec.set_byte(0, c.d0 == NO ? 0 : static_cast<unsigned char>(c.d0));
            rec.set_int(1, c.d1);
            rec.set_int(2, c.d2);
            rec.set_valid(0, c.d0 != NO);
            rec.set_valid(1, c.d1 != NO);
            rec.set_valid(2, c.d2 != NO);
            BOOL_VECTOR v;
            EXPECT_EQ(g(0, rec.data(), nullptr, nullptr, c.flags.bytes, nullptr, &v), c.answer) << name;
            EXPECT_EQ(std::vector<bool>(v.begin(), v.end()), c.after) << name << " d1 " << c.d1 << " d2 " << c.d2;
        }
    }
    for (const char* name : {"rbc_get_veltorv_hssi_pma_tx_ser_auto_negotiation_veltorv_hssi_config_legal_values",
                             "rbc_get_simbrav_hssi_pma_tx_ser_auto_negotiation_simbrav_hssi_config_legal_values"}) {
        const GETTER g = library().getter(name);
        ASSERT_NE(g, nullptr) << name;
        struct {
            unsigned char d0;
            bool valid;
            FLAGS flags;
            std::vector<bool> after;
            bool answer;
        } tx[] = {{1, true, {}, {true}, true}, {0, true, {1}, {false}, true}, {1, false, {}, {}, false},
                  {1, true, {0}, {}, false}};
        for (const auto& c : tx) {
            RECORD rec({"bool"});
            rec.set_byte(0, c.d0);
            rec.set_valid(0, c.valid);
            BOOL_VECTOR v;
            EXPECT_EQ(g(0, rec.data(), nullptr, nullptr, c.flags.bytes, nullptr, &v), c.answer) << name;
            EXPECT_EQ(std::vector<bool>(v.begin(), v.end()), c.after) << name;
        }
    }
}

}  // namespace

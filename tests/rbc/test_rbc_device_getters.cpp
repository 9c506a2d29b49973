// The getters that read the current device or write containers other than
// port records, bound by name: the Simbra V deserializer mode and PMA-direct
// check, the Veltor V DFE settings, the Tornal V -8 restrictions, the LVDS
// input FIFO clocks and the LVDS and DPA settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rbc_bound_getter.h"
#include "rbc_catalogue_device.h"

namespace {

using rbctest::bound_getter;
using rbctest::ENUM_VECTOR;
using rbctest::FIXTURE;
using rbctest::FLAGS;
using rbctest::PORT_VECTOR;
using rbctest::RECORD;
using BOOL_VECTOR = std::vector<bool, MEM_STL_ALLOCATOR<bool>>;
using UNSIGNED_VECTOR = std::vector<uint32_t, MEM_STL_ALLOCATOR<uint32_t>>;
template <class T>
using PAIR_VECTOR = std::vector<std::pair<T, T>, MEM_STL_ALLOCATOR<std::pair<T, T>>>;

// The container's type is deduced and goes into the getter's untyped last argument, so the caller
// must pass the vector type that the getter writes. The flow comes last here with a default of 0,
// though the getter takes it first.
template <class V>
bool call(const std::string& name, const void* record, const FLAGS& flags, V* v, int32_t flow = 0) {
    return bound_getter(name)(flow, record, nullptr, nullptr, flags.bytes, nullptr, v);
}

// The catalogue has to be loaded before the name is looked up. An unknown name shows as
// DEV_PART_GENERIC; that is reported as a failure, but the value is still returned and the test
// runs on.
DEV_PART_ENUM part_named(const char* name) {
    rbctest::load_catalogue();
    const DEV_PART_ENUM p = dstr_get_dev_part_enum_by_string(name);
    EXPECT_NE(p, DEV_PART_GENERIC) << name;
    return p;
}

// Family and variant must both match. When no part does, the failure is reported and
// DEV_PART_INVALID is still returned to the caller.
DEV_PART_ENUM part_of_variant(int32_t family, int32_t variant) {
    const DEV_PART_ENUM p = rbctest::find_part([&](const DEV_PART_MANAGER& m, DEV_PART_ENUM part) {
        return static_cast<int32_t>(m.get_family_of(part)) == family &&
               static_cast<int32_t>(m.get_family_variant_of(part)) == variant;
    });
    EXPECT_NE(p, DEV_PART_INVALID) << "no part of family " << family << " and variant " << variant;
    return p;
}

// ---- Simbra V deserializer mode -------------------------------------------------

const char* const k_deser_mode = "rbc_get_simbrav_hssi_pma_rx_deser_mode_simbrav_hssi_config_legal_values";

// Sets the last three members and leaves d0 and d1 untouched, with all five marked valid. The
// cases then clear the valid bytes they name, so each differs from a complete record in one
// respect.
RECORD deser_record(int32_t d2, int32_t d3, int32_t d4) {
    RECORD r({"bool", "bool", "int", "enum", "enum"});
    r.set_int(2, d2);
    r.set_int(3, d3);
    r.set_int(4, d4);
    for (int k = 0; k < 5; ++k) r.set_valid(k, 1);
    return r;
}

TEST(SimbraVPma, DeserializerModeByBlockSelector) {
    struct CASE {
        const char* name;
        int32_t d3, d4;
        std::vector<int> invalid;
        FLAGS flags;
        // A false answer does not mean an empty container. With an unknown width, an unknown d2 or
        // a block without a known mode the getter appends 0 and answers false; with flag 0 or an
        // unknown d0 it answers false and appends nothing. The expected contents keep the two
        // apart.
        bool answer;
        std::vector<uint32_t> appended;
    } cases[] = {
        {"8G PCS width 20", 3, 0, {}, FLAGS{}, true, {20}},
        {"8G PCS width 8", 0, 0, {}, FLAGS{1}, true, {8}},
        {"8G PCS width unknown", 3, 0, {3}, FLAGS{}, false, {0}},
        {"8G PCS d2 unknown", 3, 0, {2}, FLAGS{}, false, {0}},
        {"block 3", 3, 3, {}, FLAGS{}, false, {0}},
        {"block selector unknown", 3, 2, {4}, FLAGS{}, false, {0}},
        {"flag 0", 3, 0, {}, FLAGS{0}, false, {}},
        {"d0 unknown", 3, 0, {0}, FLAGS{}, false, {}},
    };
    // With d4 at 0 the width comes from d3: 3 gives 20 and 0 gives 8. Flag 1 does not change that.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RECORD r = deser_record(0, c.d3, c.d4);
        for (int k : c.invalid) r.set_valid(k, 0);
        UNSIGNED_VECTOR v;
        EXPECT_EQ(call(k_deser_mode, r.data(), c.flags, &v), c.answer);
        // Copied into a plain vector because the getter's container uses its own allocator and is
        // therefore a different type from the expected one.
        EXPECT_EQ(std::vector<uint32_t>(v.begin(), v.end()), c.appended);
    }
    // The same width and block as the first case, which gave 20, but with d1 set the getter
    // answers false and appends nothing.
    RECORD d1_set = deser_record(0, 3, 0);
    d1_set.set_byte(1, 1);
    UNSIGNED_VECTOR v;
    EXPECT_FALSE(call(k_deser_mode, d1_set.data(), FLAGS{}, &v));
    EXPECT_TRUE(v.empty());
}

TEST(SimbraVPma, DeserializerModeInternalErrorsAtTheirLines) {
    // d4 decides which message comes: at 0 the width in d3 is looked at and 4 is refused, while 1
    // and 2 are refused themselves. d4 = 2 is an error only when marked valid; in the test above,
    // with its valid byte clear, it gave 0 and false.
    struct CASE {
        int32_t d3, d4;
        const char* text;
        int line;
    } cases[] = {{4, 0, "unsupported rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw", 116},
                 {0, 2, "unsupported rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel", 131},
                 {0, 1, "unsupported rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel", 131}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        const RECORD r = deser_record(0, c.d3, c.d4);
        UNSIGNED_VECTOR v;
        try {
            call(k_deser_mode, r.data(), FLAGS{}, &v);
            // Reached only when the call returns normally, so a getter that accepts the value
            // cannot pass unnoticed.
            ADD_FAILURE() << "no internal error";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_EQ(e.module_tag(), "RBC");
            EXPECT_EQ(e.file(), "db/rbc/rbc_simbrav_hssi_pma_rx_deser_param_check");
            // The reported line is compared too, which tells the two checks apart by place as well
            // as by text: 116 for the width, 131 for the block selector.
            EXPECT_EQ(e.line(), c.line);
        }
        // The error has to be raised before the getter appends, unlike the unknown cases, which
        // leave a 0 behind.
        EXPECT_TRUE(v.empty());
    }
}

TEST(SimbraVPma, SerializerModeIsD0) {
    const char* const name = "rbc_get_simbrav_hssi_pma_tx_ser_mode_simbrav_hssi_config_legal_values";
    RECORD r({"int"});
    r.set_int(0, 40);
    // One container serves all three calls, so finding just {40} at the end also proves that the
    // call with d0 not valid and the one with flag 0 appended nothing.
    UNSIGNED_VECTOR v;
    EXPECT_FALSE(call(name, r.data(), FLAGS{}, &v));
    r.set_valid(0, 1);
    EXPECT_FALSE(call(name, r.data(), FLAGS{0}, &v));
    EXPECT_TRUE(call(name, r.data(), FLAGS{1}, &v));
    EXPECT_EQ(std::vector<uint32_t>(v.begin(), v.end()), std::vector<uint32_t>({40}));
}

// ---- PMA-direct device ------------------------------------------------------------

TEST(SimbraVPma, PmaDirectDeviceByVariantFlowAndDevice) {
    const std::string rx = "rbc_get_simbrav_hssi_pma_rx_deser_pma_direct_device_simbrav_hssi_config_legal_values";
    const std::string tx = "rbc_get_simbrav_hssi_pma_tx_ser_pma_direct_device_simbrav_hssi_config_legal_values";
    rbctest::load_catalogue();
    struct CASE {
        const char* name;
        // The variant decides the contents and the flow decides the answer. Variants 13, 14, 16,
        // 17, 27 and 28 append true and false, the others only false. Where true is offered, flow
        // 0 or flag 1 turns the answer to false but leaves both values in place.
        int32_t variant;  // -1: no device
        int32_t flow;
        FLAGS flags;
        bool answer;
        std::vector<bool> appended;
    } cases[] = {
        {"variant 14, flow 0", 14, 0, FLAGS{}, false, {true, false}},
        {"variant 14, flow 2", 14, 2, FLAGS{}, true, {true, false}},
        {"variant 28, flow 3", 28, 3, FLAGS{}, true, {true, false}},
        {"variant 27, flag 1", 27, 3, FLAGS{1}, false, {true, false}},
        {"variant 13", 13, 2, FLAGS{}, true, {true, false}},
        {"variant 16", 16, 2, FLAGS{}, true, {true, false}},
        {"variant 17", 17, 2, FLAGS{}, true, {true, false}},
        {"variant 7", 7, 2, FLAGS{}, true, {false}},
        {"variant 24", 24, 2, FLAGS{}, true, {false}},
        {"no device", -1, 2, FLAGS{}, true, {false}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture supplies the device for one case and is destroyed with it. Variant -1 leaves
        // the pointer empty, so the getters run without a device.
        std::unique_ptr<FIXTURE> f;
        if (c.variant >= 0) f.reset(new FIXTURE(8, part_of_variant(8, c.variant)));
        for (const std::string& name : {rx, tx}) {
            BOOL_VECTOR v;
            // The record is null: these getters decide from the device, the flow and the flags
            // alone. The receive and transmit getters must agree in every case.
            EXPECT_EQ(call(name, nullptr, c.flags, &v, c.flow), c.answer);
            EXPECT_EQ(std::vector<bool>(v.begin(), v.end()), c.appended);
        }
    }
    // Without part information the part is not looked at.
    FIXTURE f(8, part_of_variant(8, 14), false);
    // Variant 14 in flow 2 gave {true, false} above. With the part information withheld, the same
    // part must give only false, as if there were no device.
    BOOL_VECTOR v;
    EXPECT_TRUE(call(rx, nullptr, FLAGS{}, &v, 2));
    EXPECT_EQ(std::vector<bool>(v.begin(), v.end()), std::vector<bool>({false}));
}

TEST(SimbraVPma, PmaDirectDeviceWithoutBasicData) {
    // The device is put together by hand, with part information but nothing else set on the body,
    // so the getters meet a device whose basic data is absent.
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_part_info(new DEV_PART_INFO());
    std::unique_ptr<DEV_DEVICE> device(new DEV_DEVICE(body));
    // The current device is a plain pointer to an object owned by this test, so it has to be set
    // back to null below, before the unique_ptr destroys the device; otherwise later code would
    // find a dangling pointer.
    DMGR_UTILITY::set_current_device(device.get());
    BOOL_VECTOR v;
    EXPECT_TRUE(call("rbc_get_simbrav_hssi_pma_rx_deser_pma_direct_device_simbrav_hssi_config_legal_values", nullptr,
                     FLAGS{}, &v, 3));
    EXPECT_EQ(std::vector<bool>(v.begin(), v.end()), std::vector<bool>({false}));
    // The DFE settings answer false for it and leave the container alone.
    ENUM_VECTOR dfe(1, 3);
    EXPECT_FALSE(call("rbc_get_veltorv_hssi_pma_rx_buf_pcnt1_bsel_veltorv_hssi_config_legal_values", nullptr, FLAGS{},
                      &dfe));
    EXPECT_EQ(std::vector<int32_t>(dfe.begin(), dfe.end()), std::vector<int32_t>({3}));
    DMGR_UTILITY::set_current_device(nullptr);
}

// ---- DFE settings -------------------------------------------------------------------

TEST(VeltorVDfe, ReplaceTheContainerByEngineeringSampleStatus) {
    rbctest::load_catalogue();
    // The flag picks an engineering sample or a production part of family 48; the two get
    // different lists from the same getters.
    const DEV_PART_ENUM es = rbctest::part_of_family(48, true);
    const DEV_PART_ENUM production = rbctest::part_of_family(48, false);
    const DEV_PART_ENUM gz = rbctest::part_of_family(9, false);
    struct CASE {
        const char* name;
        int32_t family;  // 0: no device
        DEV_PART_ENUM part;
        FLAGS flags;
        bool answer;
        // On success with a device the 3 is gone, not kept in front: a sample gives 11 down to 8
        // and a production part 7 down to 0. Without a device the answer is true but the 3 stays,
        // and where the answer is false the 3 stays as well.
        std::vector<int32_t> after;  // the container held 3
    } cases[] = {
        {"no device", 0, DEV_PART_INVALID, FLAGS{}, true, {3}},
        {"no device, flag 0", 0, DEV_PART_INVALID, FLAGS{0}, false, {3}},
        {"family 9", 9, gz, FLAGS{}, false, {3}},
        {"engineering sample", 48, es, FLAGS{}, true, {11, 10, 9, 8}},
        {"production, flag 1 changes nothing", 48, production, FLAGS{1}, true, {7, 6, 5, 4, 3, 2, 1, 0}},
        {"family 48 without a part", 48, DEV_PART_INVALID, FLAGS{}, false, {3}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FIXTURE> f;
        if (c.family) f.reset(new FIXTURE(c.family, c.part));
        // The five getters differ only in the number in their names and must give the same result
        // for every case.
        for (int k = 1; k <= 5; ++k) {
            ENUM_VECTOR v(1, 3);
            const std::string name =
                "rbc_get_veltorv_hssi_pma_rx_buf_pcnt" + std::to_string(k) + "_bsel_veltorv_hssi_config_legal_values";
            EXPECT_EQ(call(name, nullptr, c.flags, &v), c.answer) << name;
            EXPECT_EQ(std::vector<int32_t>(v.begin(), v.end()), c.after) << name;
        }
    }
}

// ---- Tornal V -8 ----------------------------------------------------------------------

TEST(TornalVDash8, ByteSerializerAndDeserializerBySpeedGrade) {
    // Both getters follow one restriction, so each case is run through the two with the same
    // expectation.
    const char* const names[] = {
        "rbc_get_hssi_tx_pcs_byte_serializer_dash8_speed_grade_restriction_rule_tornalv_hssi_config_legal_values",
        "rbc_get_hssi_rx_pcs_byte_deserializer_dash8_speed_grade_restriction_rule_tornalv_hssi_config_legal_values"};
    struct CASE {
        const char* part;  // null: no device
        int32_t d0;
        FLAGS flags;
        bool answer;
        // The normal result is {0, 1}. It shrinks to {0} for d0 = 3 on the C3 part and d0 = 2 on
        // the C4 part, while d0 = 1 on the C4 part keeps both. Flag 1 gives false and nothing;
        // flag 2 has no effect, and without a device there is no restriction.
        std::vector<int32_t> appended;
    } cases[] = {
        {"TORNALVGX10_FBGA1152_C3", 3, FLAGS{}, true, {0}},        // 8_H7
        {"TORNALVGX10_FBGA1152_C4", 2, FLAGS{}, true, {0}},        // 8_H6
        {"TORNALVGX10_FBGA1152_C4", 1, FLAGS{}, true, {0, 1}},
        {"TORNALVGX10_FBGA1152_C2", 2, FLAGS{}, true, {0, 1}},     // 8
        {"TORNALVGX10_FBGA1152_C3", 3, FLAGS{1}, false, {}},
        {nullptr, 2, FLAGS{2}, true, {0, 1}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.part ? c.part : "no device");
        std::unique_ptr<FIXTURE> f;
        if (c.part) f.reset(new FIXTURE(17, part_named(c.part)));
        for (const char* name : names) {
            // The valid byte is not set, and still the cases expect d0 to count: these getters go
            // by the value alone.
            RECORD r({"enum"});
            r.set_int(0, c.d0);
            ENUM_VECTOR v;
            EXPECT_EQ(call(name, r.data(), c.flags, &v), c.answer);
            EXPECT_EQ(std::vector<int32_t>(v.begin(), v.end()), c.appended);
        }
    }
    // The family is not tested: the speed grade alone decides.
    FIXTURE f(48, part_named("TORNALVGX10_FBGA1152_C3"));
    EXPECT_EQ(RBC_DEVICE_UTILITY::get_speed_grade_enum(), 38);
}

// ---- LVDS input FIFO clocks -------------------------------------------------------------

TEST(SimbraVLvds, WriteClockAndLoadEnableByFamily) {
    const std::string writeclock = "rbc_get_simbrav_lvds_ir_fifo_userdes_writeclock_simbrav_lvds_config_legal_values";
    const std::string loaden = "rbc_get_simbrav_lvds_ir_fifo_userdes_loaden_simbrav_lvds_config_legal_values";
    struct CASE {
        const char* name;
        int32_t family;
        int32_t d0;
        bool valid;
        FLAGS flags;
        // "Not valid" answers true with nothing appended for families 17 and 8 but false for
        // family 48, so the family has to be tested before the valid byte. A valid d0 that the
        // family does not accept, 0 for Tornal V or 7 for Simbra V, answers false with nothing
        // appended.
        bool answer;
        std::string writeclock, loaden;
    } cases[] = {
        {"Tornal V, any d0", 17, 7, true, FLAGS{}, true, "[537/4376, 424/4538, 596/4356, 380/22]",
         "[537/4376, 596/4376, 424/4538, 380/22]"},
        {"Tornal V, d0 0", 17, 0, true, FLAGS{}, false, "[]", "[]"},
        {"Tornal V, not valid", 17, 0, false, FLAGS{}, true, "[]", "[]"},
        {"Simbra V, d0 4", 8, 4, true, FLAGS{}, true, "[385/4602]", "[385/4597]"},
        {"Simbra V, d0 3", 8, 3, true, FLAGS{}, true, "[385/4603]", "[385/4598]"},
        {"Simbra V, d0 7", 8, 7, true, FLAGS{}, false, "[]", "[]"},
        {"Simbra V, not valid", 8, 7, false, FLAGS{}, true, "[]", "[]"},
        {"Simbra V, flag 0", 8, 4, true, FLAGS{0}, false, "[]", "[]"},
        {"other family", 48, 4, true, FLAGS{}, false, "[]", "[]"},
        {"other family, not valid", 48, 4, false, FLAGS{}, false, "[]", "[]"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a family is given and no part, which is enough because the choice of ports does not
        // depend on the part.
        FIXTURE f(c.family);
        RECORD r({"enum"});
        r.set_int(0, c.d0);
        r.set_valid(0, c.valid);
        for (const auto& g : {std::make_pair(writeclock, c.writeclock), std::make_pair(loaden, c.loaden)}) {
            PORT_VECTOR v;
            EXPECT_EQ(call(g.first, r.data(), c.flags, &v), c.answer) << g.first;
            // The empty list is made directly; other texts are parsed into port records of the
            // same type as the getter's container.
            const PORT_VECTOR want = g.second == "[]" ? PORT_VECTOR() : rbctest::parse_records(g.second, true);
            // The comparison keeps the order. The two Tornal V lists differ in it: 424/4538 comes
            // second for the write clock and third for the load enable.
            EXPECT_TRUE(v == want) << g.first << " should append " << g.second;
        }
    }
}

// ---- LVDS and DPA settings -----------------------------------------------------------------

TEST(LvdsSettings, RangesAndSwitches) {
    // One container collects the ranges of all the calls that follow, so it checks their order as
    // well. The receive width getter is called twice and {3, 10} must appear twice: values are
    // appended without dropping duplicates. The last call, with flag 1, must add nothing.
    PAIR_VECTOR<int32_t> ranges;
    EXPECT_TRUE(call("rbc_get_veltorv_lvds_rx_data_width_veltorv_lvds_config_legal_values", nullptr, FLAGS{}, &ranges));
    EXPECT_TRUE(call("rbc_get_veltorv_lvds_rx_data_width_veltorv_lvds_config_legal_values", nullptr, FLAGS{}, &ranges));
    EXPECT_TRUE(call("rbc_get_simbrav_lvds_serdes_dpa_rx_input_path_delay_engineering_bits_simbrav_lvds_config_legal_values",
                     nullptr, FLAGS{}, &ranges));
    EXPECT_TRUE(call("rbc_get_simbrav_lvds_serdes_dpa_dpa_initial_phase_value_simbrav_lvds_config_legal_values",
                     nullptr, FLAGS{}, &ranges));
    EXPECT_FALSE(call("rbc_get_veltorv_lvds_tx_data_width_veltorv_lvds_config_legal_values", nullptr, FLAGS{1}, &ranges));
    const PAIR_VECTOR<int32_t> want = {{3, 10}, {3, 10}, {0, 3}, {0, 7}};
    EXPECT_TRUE(ranges == want);
    // The bit slip range is written as unsigned pairs and so needs a container of its own. The
    // second call, with flag 0, must leave the single {1, 11} alone.
    PAIR_VECTOR<uint32_t> bslip;
    EXPECT_TRUE(call("rbc_get_simbrav_lvds_ir_fifo_userdes_a_rb_bslipcfg_simbrav_lvds_config_legal_values", nullptr,
                     FLAGS{}, &bslip));
    EXPECT_FALSE(call("rbc_get_simbrav_lvds_ir_fifo_userdes_a_rb_bslipcfg_simbrav_lvds_config_legal_values", nullptr,
                      FLAGS{0}, &bslip));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_TRUE((bslip == PAIR_VECTOR<uint32_t>{{1u, 11u}}));

    struct CASE {
        const char* name;
        std::string getter;
        std::vector<std::string> kinds;
        std::vector<int32_t> values;
        // Lists the members whose valid byte is set. In the loopback cases that is d0 alone, yet
        // d1 to d4 are still compared. In the bypass cases any one valid byte is enough: with only
        // the fourth set, d1 = 1 still counts and gives {true, false}.
        std::vector<int> valid;
        // For the loopbacks d0 names the kind and each kind compares its own pair: input needs d0
        // = 2 and d1 = d2, feedback d0 = 1 and d1 = d3, post-CDR d0 = 0 and d2 = d4. In {2, 7, 6,
        // 7, 6} the pairs of the other two kinds match but d1 and d2 do not, so only false is
        // allowed.
        std::vector<bool> appended;
    } cases[] = {
        {"soft CDR on", "rbc_get_veltorv_lvds_rx_enable_soft_cdr_veltorv_lvds_config_legal_values", {"bool"}, {1}, {0},
         {false, true}},
        {"soft CDR off", "rbc_get_veltorv_lvds_rx_enable_soft_cdr_veltorv_lvds_config_legal_values", {"bool"}, {0}, {0},
         {false}},
        {"soft CDR not valid", "rbc_get_veltorv_lvds_rx_dpa_debug_veltorv_lvds_config_legal_values", {"bool"}, {1}, {},
         {}},
        {"lose lock on", "rbc_get_simbrav_lvds_serdes_dpa_lose_lock_on_one_change_simbrav_lvds_config_legal_values",
         {"bool"}, {1}, {0}, {false, true}},
        {"enable DPA 2", "rbc_get_simbrav_lvds_serdes_dpa_enable_dpa_simbrav_lvds_config_legal_values", {"enum"}, {2},
         {0}, {true, false}},
        {"enable DPA 0", "rbc_get_simbrav_lvds_serdes_dpa_enable_dpa_simbrav_lvds_config_legal_values", {"enum"}, {0},
         {0}, {false}},
        {"enable DPA 5", "rbc_get_simbrav_lvds_serdes_dpa_enable_dpa_simbrav_lvds_config_legal_values", {"enum"}, {5},
         {0}, {}},
        {"input loopback d0 2, d1 = d2",
         "rbc_get_simbrav_lvds_serdes_dpa_enable_serial_input_loopback_simbrav_lvds_config_legal_values",
         {"int", "int", "int", "int", "int"}, {2, 7, 7, 1, 2}, {0}, {false, true}},
        {"input loopback d0 2, d1 != d2",
         "rbc_get_simbrav_lvds_serdes_dpa_enable_serial_input_loopback_simbrav_lvds_config_legal_values",
         {"int", "int", "int", "int", "int"}, {2, 7, 6, 7, 6}, {0}, {false}},
        {"feedback loopback d0 1, d1 = d3",
         "rbc_get_simbrav_lvds_serdes_dpa_enable_serial_fdbk_loopback_simbrav_lvds_config_legal_values",
         {"int", "int", "int", "int", "int"}, {1, 4, 0, 4, 9}, {0}, {false, true}},
        {"post-CDR loopback d0 0, d2 = d4",
         "rbc_get_simbrav_lvds_serdes_dpa_enable_post_cdr_serial_loopback_simbrav_lvds_config_legal_values",
         {"int", "int", "int", "int", "int"}, {0, 1, 5, 2, 5}, {0}, {false, true}},
        {"loopback d0 3", "rbc_get_simbrav_lvds_serdes_dpa_enable_serial_input_loopback_simbrav_lvds_config_legal_values",
         {"int", "int", "int", "int", "int"}, {3, 1, 1, 1, 1}, {0}, {false}},
        {"loopback not valid",
         "rbc_get_simbrav_lvds_serdes_dpa_enable_serial_input_loopback_simbrav_lvds_config_legal_values",
         {"int", "int", "int", "int", "int"}, {2, 1, 1, 1, 1}, {1, 2, 3, 4}, {}},
        {"bypass: only valid3, d1", "rbc_get_simbrav_lvds_serdes_dpa_bypass_dpa_logic_simbrav_lvds_config_legal_values",
         {"bool", "bool", "bool", "bool"}, {0, 1, 0, 0}, {3}, {true, false}},
        {"bypass: d0", "rbc_get_simbrav_lvds_serdes_dpa_bypass_dpa_logic_simbrav_lvds_config_legal_values",
         {"bool", "bool", "bool", "bool"}, {1, 1, 0, 0}, {0}, {false}},
        {"bypass: none set", "rbc_get_simbrav_lvds_serdes_dpa_bypass_dpa_logic_simbrav_lvds_config_legal_values",
         {"bool", "bool", "bool", "bool"}, {0, 0, 0, 0}, {1}, {true}},
        {"bypass: no valid byte", "rbc_get_simbrav_lvds_serdes_dpa_bypass_dpa_logic_simbrav_lvds_config_legal_values",
         {"bool", "bool", "bool", "bool"}, {0, 1, 1, 1}, {}, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        RECORD r(c.kinds);
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            // A bool member takes one byte and the int and enum members a whole integer, so the
            // setter has to follow the kind given for the member.
            if (c.kinds[k] == "bool")
                r.set_byte(k, static_cast<unsigned char>(c.values[k]));
            else
                r.set_int(k, c.values[k]);
        }
        for (int k : c.valid) r.set_valid(k, 1);
        BOOL_VECTOR v;
        // The answer is true in every case, even where nothing is appended, as for an enable DPA
        // of 5 or a record that is not valid. The contents are what tell the cases apart.
        EXPECT_TRUE(call(c.getter, r.data(), FLAGS{}, &v));
        EXPECT_EQ(std::vector<bool>(v.begin(), v.end()), c.appended);
        BOOL_VECTOR flagged;
        // The same record with flag 1 must answer false and leave a fresh container empty, so here
        // the flag is tested before anything is appended.
        EXPECT_FALSE(call(c.getter, r.data(), FLAGS{1}, &flagged));
        EXPECT_TRUE(flagged.empty());
    }
}

}  // namespace

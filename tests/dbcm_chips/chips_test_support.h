// Helpers of the chip tests: a small device built in memory (block types,
// attributes with their settings-by-bits tables, top-level instances and an
// RPI mux), internal-error texts and output paths inside the build tree.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "devcore/devcore_test_support.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace chipstest {

using devtest::internal_error_of;

// One row of a CUSTOM attribute: the setting and its (bit, value) cells.
struct ROW {
    const char* setting;
    std::vector<std::pair<const char*, const char*>> cells;
};

inline DBCM_ATTRIBUTE* add_custom(DBCM_INTENT* intent, const char* name, const std::vector<ROW>& rows,
                                  const char* default_setting) {
    DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(name), rows.size(), 4);
    for (const ROW& r : rows) {
        a->add_setting(BCM_SYMBOL(r.setting));
        for (const auto& c : r.cells) a->set_bit(BCM_SYMBOL(r.setting), BCM_SYMBOL(c.first), BCM_SYMBOL(c.second));
    }
    a->set_default(BCM_SYMBOL(default_setting));
    EXPECT_TRUE(intent->add_attribute(a)) << name;
    return a;
}

inline DBCM_ATTRIBUTE* add_direct(DBCM_INTENT* intent, const char* name, unsigned size) {
    DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL(name), size);
    EXPECT_TRUE(intent->add_attribute(a)) << name;
    return a;
}

inline IHC_BLOCK* add_block(DBCM_DEVICE& d, const char* name, const std::vector<const char*>& inputs) {
    IHC_BLOCK* b = d.create_block(BCM_SYMBOL(name));
    for (const char* p : inputs) b->add_port(p, IHC_PORT_TYPE_INPUT);
    b->add_port("o", IHC_PORT_TYPE_OUTPUT);
    return b;
}

// The model device: top-level t0 of type "top" (children s and c of type
// "leaf") and l0 of type "lone" (no children, no flattened companion), so a
// dense chip holds four instances and two RPI records. The nested bit s.mode
// of top's cfg drives the child's mode: A gives FAST, B gives SLOW. With
// `companion`, "top~flattened" holds the flattened attributes of a top tree.
// Port clk of t0 is fed through an RPI mux; port en of t0 is not.
inline std::unique_ptr<DBCM_DEVICE> make_model(bool companion = true) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("model"));
    IHC_BLOCK* leaf = add_block(*d, "leaf", {"a", "b"});
    IHC_BLOCK* top = add_block(*d, "top", {"clk", "en"});
    top->add_sub_block(leaf, "s");
    top->add_sub_block(leaf, "c");
    add_block(*d, "lone", {"k"});
    DBCM_INTENT* leaf_i = d->get_or_create_intent(BCM_SYMBOL("leaf"));
    DBCM_INTENT* top_i = d->get_or_create_intent(BCM_SYMBOL("top"));
    DBCM_INTENT* lone_i = d->get_or_create_intent(BCM_SYMBOL("lone"));
    add_custom(leaf_i, "mode",
               {{"FAST", {{"x", "1"}, {"y", "<0>"}}}, {"SLOW", {{"x", "0"}, {"y", "?"}}}, {"ON", {{"x", "1"}, {"y", "1"}}}},
               "SLOW");
    add_direct(leaf_i, "init", 4);
    add_custom(top_i, "cfg", {{"A", {{"b0", "1"}, {"s.mode", "FAST"}}}, {"B", {{"b0", "0"}, {"s.mode", "SLOW"}}}}, "A");
    add_direct(top_i, "d", 4);
    add_custom(lone_i, "m", {{"X", {}}, {"Y", {}}}, "X");
    if (companion) {
        add_block(*d, "top~flattened", {});
        DBCM_INTENT* flat = d->get_or_create_intent(BCM_SYMBOL("top~flattened"));
        add_custom(flat, "cfg", {{"A", {}}, {"B", {}}}, "A");
        add_direct(flat, "d", 4);
        for (const char* child : {"s", "c"}) {
            const std::string up = std::string(child) == "s" ? "S__" : "C__";
            const std::string fast = up + "FAST", slow = up + "SLOW";
            add_custom(flat, (std::string(child) + "__mode").c_str(),
                       {{fast.c_str(), {}}, {slow.c_str(), {}}, {"ON", {}}}, fast.c_str());
            add_direct(flat, (std::string(child) + "__init").c_str(), 4);
        }
    }
    EXPECT_TRUE(d->add_bcm_intent_instance(BCM_SYMBOL("top"), BCM_SYMBOL("t0")));
    EXPECT_TRUE(d->add_bcm_intent_instance(BCM_SYMBOL("lone"), BCM_SYMBOL("l0")));
    d->finalize_block();
    d->add_port_to_rpi_mux_mapping(d->get_port_id(d->get_path("t0"), BCM_SYMBOL("clk")), "MUX_CLK:SIG");
    return d;
}

inline VGL::UID32 port(const DBCM_DEVICE& d, const char* path, const char* name) {
    return d.get_port_id(d.get_path(path), BCM_SYMBOL(name));
}

inline VTL_BOOL_VECTOR bits(const char* text) {
    VTL_BOOL_VECTOR v;
    v = text;
    return v;
}

// A file below the test's working directory (in the build tree), named after
// the running test.
inline std::string out_path(const std::string& name) {
    ::mkdir("chips_out", 0777);
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = t ? std::string(t->test_suite_name()) + "_" + t->name() : "none";
    for (char& c : test)
        if (c == '/') c = '_';
    return "chips_out/" + test + "_" + name;
}

inline std::string data(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/dbcm_chips/" + name; }

}  // namespace chipstest

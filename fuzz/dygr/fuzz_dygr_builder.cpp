// Reads arbitrary bytes as a small die of explicit tables (element types from
// a palette, places, lengths, directions, drivers, edges with driver indices
// and load positions, redundant edges) for a device of a served family, and
// runs the delay builder's setup, connection lookup table, path
// construction and route experiments over it, then a whole build on a new
// body, whose model must write as delay-model text. An internal error is a
// fine outcome (the builder refuses a die it cannot use); a crash, a hang, a
// leak or a sanitizer report is a bug.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "diagpost.h"
#include "familyhelper.h"
#include "dygr/dygr_builder_test_support.h"
#include "dygr/dygr_chain_die.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_fitter_delay_info_parser.h"
#include "dygr_syntax.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"
#include "startupopts.h"

namespace {

struct BYTES {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    int next(int modulo) { return modulo <= 0 ? 0 : (pos < size ? data[pos++] : 0) % modulo; }
};

const int k_families[] = {6, 14, 15, 42, 44, 48, 50, 51, 53};
const DEV_ELEMENT_ENUM k_types[] = {DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4,      DEV_ELEMENT_V4,
                                    DEV_ELEMENT_H24,       DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LOCAL,
                                    DEV_ELEMENT_IO_DATAIN, DEV_ELEMENT_IQTXRX,   DEV_ELEMENT_WIRE_MUX,
                                    DEV_ELEMENT_PLLBUF,    DEV_ELEMENT_CLKBUF_IN, DEV_ELEMENT_H20};
const int k_drivers[] = {DEV_ROUTING_SWITCH_DRIVER_CAP, DEV_ROUTING_SWITCH_LIM, DEV_ROUTING_SWITCH_LIM_SNEAK,
                         DEV_ROUTING_SWITCH_LIM_SNEAK_RIGHT, DEV_ROUTING_SWITCH_FDIM_SEG4H, DEV_ROUTING_SWITCH_SEG4H};

template <typename T, std::size_t N>
const T& pick(BYTES& in, const T (&table)[N]) {
    return table[in.next(static_cast<int>(N))];
}

// One device per family, made once (its catalogue and basic data are the slow
// part) over a die with an element of every palette type, so that every type
// has its descriptor; each input then replaces the die's tables.
dygrtest::PROFILE_DEVICE* device_of(int family) {
    static std::map<int, std::unique_ptr<dygrtest::PROFILE_DEVICE>> devices;
    auto it = devices.find(family);
    if (it != devices.end()) return it->second.get();
    const int base = family == 53 ? 56 : family;
    dygrtest::CHAIN_DIE die(base);
    for (DEV_ELEMENT_ENUM type : k_types) die.add(type, 2, 2);
    std::unique_ptr<dygrtest::PROFILE_DEVICE> device(
        new dygrtest::PROFILE_DEVICE(dygrtest::family_options(family, base == 56 ? 56 : 0), die.t));
    if (!device->ready()) device.reset();
    return (devices[family] = std::move(device)).get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BYTES in{data, size};
    const int family = pick(in, k_families);
    const int base = family == 53 ? 56 : family;
    dygrtest::CHAIN_DIE die(base);
    DYGR_DIE_TABLES& t = die.t;
    const int n = 1 + in.next(24);
    for (int i = 0; i < n; ++i) {
        DYGR_DIE_TABLES::ELEMENT e;
        e.type = pick(in, k_types);
        e.x = in.next(8);
        e.y = in.next(8);
        e.length = in.next(9);
        e.direction = in.next(5);
        e.index = in.next(6);
        e.timing_length = 1 + in.next(200);
        e.r_per_micron = 0.1f * static_cast<float>(1 + in.next(10));
        e.c_per_micron = 0.05f * static_cast<float>(1 + in.next(10));
        for (int d = in.next(4); d > 0; --d) e.drivers.push_back(pick(in, k_drivers));
        t.elements.push_back(e);
    }
    for (int i = 0; i < n; ++i) {
        DYGR_DIE_TABLES::ELEMENT& e = t.elements[static_cast<std::size_t>(i)];
        for (int k = in.next(5); k > 0; --k) {
            DYGR_DIE_TABLES::EDGE edge;
            edge.target = static_cast<unsigned>(in.next(n));
            edge.idriver = in.next(3);
            edge.load_pos = in.next(12);
            e.edges.push_back(edge);
        }
        e.first_redundant = static_cast<unsigned>(in.next(static_cast<int>(e.edges.size()) + 1));
    }

    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    dygrtest::PROFILE_DEVICE* device = device_of(family);
    // Tables that describe no die are refused before any builder sees them.
    if (!device || !device->die()->set_die_tables(t)) return 0;
    DMGR_UTILITY::set_current_device(device->device());
    try {
        auto body = device->new_body();
        const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
        DYGR_FITTER_DELAY_INFO_BUILDER builder(body.get(), &options);
        builder.build_setup();
        // Every element's sampling path, and a fanout path from each valid one.
        const DYGR_ROUTE_INFO* route = device->die()->get_route_info();
        for (const auto& row : builder.get_element_info())
            for (unsigned k = 0; k < route->get_num_element(row.m_re_type); ++k) {
                const unsigned gid = route->get_global_id(row.m_re_type, k);
                std::vector<unsigned> path;
                builder.construct_sampling_path(gid, path, true, true);
                if (!builder.is_element_valid_for_sampling(gid)) continue;
                std::vector<unsigned> fanout;
                std::set<unsigned> excluded(path.begin(), path.end());
                builder.construct_fanout_path(gid, fanout, excluded, DEV_ELEMENT_LAB_LINE);
            }
        // The route experiments search the same die.
        builder.sample_characteristic_switch_delays();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    // The whole build on a new body: a model, which writes as delay-model
    // text, or an internal error.
    try {
        auto body = device->new_body();
        {
            const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
            DYGR_FITTER_DELAY_INFO_BUILDER builder(body.get(), &options);
            builder.build();
        }
        DYGR_FITTER_DELAY_INFO_PARSER writer(body.get());
        DYGR_SYNTAX_PARSER printer(writer.create_syntax_tree());
        if (printer.print_syntax_tree().empty()) std::abort();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    cfg_test_clear_all();
    return 0;
}

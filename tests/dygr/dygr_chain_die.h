// A small die of explicit tables for the connection lookup and sampling
// tests: the blocks of a profile die (its LABs sit at x 1, 2, 3, 5, 6 and
// y 1 to 6 of an 8 by 8 grid), routing elements and edges written by hand,
// and the gid each table element gets (elements are numbered by type, in
// table order within a type).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dygr_builder_test_support.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"

namespace dygrtest {

struct CHAIN_DIE {
    DYGR_DIE_TABLES t;

    explicit CHAIN_DIE(int base_family, int n = 8) {
        const DYGR_DIE_TABLES profile = dygr_profile_die(base_family, n, n);
        t.nx = t.ny = n;
        t.third_dimension = profile.third_dimension;
        t.block_types = profile.block_types;
        t.blocks = profile.blocks;
        t.leim_names = profile.leim_names;
        t.lim_names = profile.lim_names;
        t.lim_connections = profile.lim_connections;
        t.lim_group_nodes = profile.lim_group_nodes;
    }

    // A routing element; its driver 0 is DRIVER_CAP unless given.
    unsigned add(DEV_ELEMENT_ENUM type, int x, int y, int length = 0, int direction = 0, int index = 0,
                 std::vector<int> drivers = {DEV_ROUTING_SWITCH_DRIVER_CAP}) {
        DYGR_DIE_TABLES::ELEMENT e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.length = length;
        e.direction = direction;
        e.index = index;
        e.timing_length = 100 + 10 * length;
        e.r_per_micron = 0.5f;
        e.c_per_micron = 0.1f;
        e.drivers = std::move(drivers);
        t.elements.push_back(e);
        return static_cast<unsigned>(t.elements.size() - 1);
    }

    // A non-redundant edge (before every redundant one of the element).
    void edge(unsigned from, unsigned to, int load_pos = 0, int idriver = 0) {
        DYGR_DIE_TABLES::EDGE e;
        e.target = to;
        e.load_pos = load_pos;
        e.idriver = idriver;
        DYGR_DIE_TABLES::ELEMENT& f = t.elements[from];
        f.edges.insert(f.edges.begin() + f.first_redundant, e);
        ++f.first_redundant;
    }
    void redundant_edge(unsigned from, unsigned to) {
        DYGR_DIE_TABLES::EDGE e;
        e.target = to;
        t.elements[from].edges.push_back(e);
    }

    // The gid of table element i.
    unsigned gid(unsigned i) const {
        unsigned n = 0;
        for (unsigned k = 0; k < t.elements.size(); ++k)
            if (t.elements[k].type < t.elements[i].type || (t.elements[k].type == t.elements[i].type && k < i)) ++n;
        return DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | n;
    }
};

// A builder over a device of a family (and base family, 0: the catalogue's)
// and a die, set up once (element table and connection lookup table).
struct BUILT_DIE {
    BUILT_DIE(int family, const DYGR_DIE_TABLES& tables, int base = 0, int fanout_samples = 3)
        : device(family_options(family, base), tables), body(device.new_body()) {
        options.m_num_fanout_samples = fanout_samples;
        if (!device.ready()) return;
        builder.reset(new DYGR_FITTER_DELAY_INFO_BUILDER(body.get(), &options));
        builder->build_setup();
    }
    PROFILE_DEVICE device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BUILDER> builder;
};

}  // namespace dygrtest

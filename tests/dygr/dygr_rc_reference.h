// The RC model's delays recomputed from its description (platform/rcmodeler/README.md):
// the reference the timing-interface and sampling tests hold delay trees to.
#pragma once

#include <gtest/gtest.h>

#include "dygr_builder_test_support.h"
#include "dygr_delay.h"
#include "routinggraph.h"
#include "spiceengine.h"

namespace dygrtest {

using NODE = s_tim_delay_tree_node;

struct RC_REFERENCE {
    const PROFILE_DEVICE& d;
    int kind;
    double factor(const NODE* n) const {
        (void)n;
        return kind == 1 ? 0.8 : 1.0;
    }
    DEV_ROUTING_SWITCH_ENUM driving_switch(const NODE* n) const {
        const DYGR_ROUTE_TIMING_NODE* tn = d.die()->get_route_timing_info()->get_timing_node(n->gid);
        const NODE* p = n->u.parent;
        if (p && DYGR_DIE_INFO_BODY::is_router_id(p->gid)) {
            const DYGR_ROUTE_ELEMENT* pre = d.die()->get_route_info()->get_route_element(p->gid);
            const DYGR_ROUTE_TIMING_NODE* ptn = d.die()->get_route_timing_info()->get_timing_node(p->gid);
            for (int e = 0; e < pre->get_num_edges(); ++e)
                if (pre->get_fanout_incl_purely_redundant_edges(e) == n->gid) return tn->get_driver_type(ptn->get_load_idriver(e));
        }
        return tn->get_driver_type(0);
    }
    double cin(const NODE* n) const {
        if (!DYGR_DIE_INFO_BODY::is_router_id(n->gid)) return 2e-15;
        return NLSPC_ENGINE::get_nlspc_engine(kind)->get_input_capacitance_for_driver(driving_switch(n), 1, 0);
    }
    double cdown(const NODE* n) const {
        double c = 0;
        if (DYGR_DIE_INFO_BODY::is_router_id(n->gid)) {
            const DYGR_ROUTE_TIMING_NODE* tn = d.die()->get_route_timing_info()->get_timing_node(n->gid);
            c = tn->get_length() * static_cast<double>(tn->get_capacitance_per_micron()) * 1e-15;
        }
        for (uint32_t i = 0; i < n->num_children; ++i) c += cin(n->children[i]) + cdown(n->children[i]);
        return c;
    }
    // The intrinsic delay of a node's driver (its input port for a block).
    double intrinsic(const NODE* n) const {
        const NODE* p = n->u.parent;
        if (!DYGR_DIE_INFO_BODY::is_router_id(n->gid)) return 15e-12 + (n->iport_type % 7) * 1e-12;
        return p && DYGR_DIE_INFO_BODY::is_router_id(p->gid) ? 30e-12 + (driving_switch(n) % 17) * 2e-12
                                                            : 60e-12 + (n->oport_type % 13) * 4e-12;
    }
    // A routing node's stage: its driver and its wire charging everything below it.
    double stage(const NODE* n) const {
        const DYGR_ROUTE_TIMING_NODE* tn = d.die()->get_route_timing_info()->get_timing_node(n->gid);
        const double r = tn->get_length() * static_cast<double>(tn->get_resistance_per_micron());
        return factor(n) * (intrinsic(n) + r * cdown(n));
    }
    // The time the signal reaches the node's driver: the stages of the routing nodes above it
    // (and a block's input port).
    double rise(const NODE* n) const {
        const NODE* p = n->u.parent;
        if (!p) return 0.0;
        const double above = rise(p) + (DYGR_DIE_INFO_BODY::is_router_id(p->gid) ? stage(p) : 0.0);
        return DYGR_DIE_INFO_BODY::is_router_id(n->gid) ? above : above + factor(n) * intrinsic(n);
    }
    // The rise delay through a routing node as the builder reads it: to its
    // first child, less its own when its parent is a routing node.
    double node_rise(const NODE* n) const {
        const double child = rise(n->children[0]);
        return n->u.parent && DYGR_DIE_INFO_BODY::is_router_id(n->u.parent->gid) ? child - rise(n) : child;
    }
    void expect_tree(const NODE* n) const {
        const double want = rise(n);
        EXPECT_NEAR(want, n->rise_delay, 1e-6 * want + 1e-20) << std::hex << n->gid;
        EXPECT_NEAR(1.1 * want, n->fall_delay, 1e-6 * want + 1e-20) << std::hex << n->gid;
        for (uint32_t i = 0; i < n->num_children; ++i) expect_tree(n->children[i]);
    }
};

}  // namespace dygrtest

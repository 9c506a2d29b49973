// A delay model over a synthetic routing graph for the query tests and
// benchmarks: a die with its graph, the facade and its body bound to it, and
// helpers that pick nodes and edges of the graph.
#pragma once

#include <functional>

#include "dygr_fitter_delay_info.h"
#include "dygr_fitter_delay_info_body.h"
#include "routinggraph.h"

namespace dygrtest {

inline DYGR_GRAPH_SHAPE::KIND graph_kind(DEV_ELEMENT_ENUM type, unsigned count, int max_length = 8, unsigned fanout = 2,
                                        unsigned redundant = 1, int driver = -1) {
    DYGR_GRAPH_SHAPE::KIND k;
    k.type = type;
    k.count = count;
    k.max_length = max_length;
    k.fanout = fanout;
    k.redundant = redundant;
    k.driver = driver;
    return k;
}

// The benchmarks' graph of 10^6 routing nodes on a 100 x 100 grid: LAB_LINE,
// LOCAL, LE_BUFFER and WIRE_MUX nodes.
inline DYGR_GRAPH_SHAPE million_node_shape() {
    DYGR_GRAPH_SHAPE s;
    s.nx = 100;
    s.ny = 100;
    s.kinds = {graph_kind(DEV_ELEMENT_LAB_LINE, 400000), graph_kind(DEV_ELEMENT_LOCAL, 300000),
               graph_kind(DEV_ELEMENT_LE_BUFFER, 200000), graph_kind(DEV_ELEMENT_WIRE_MUX, 100000)};
    return s;
}

// The body is bound to the die through the facade, as a loader binds it.
class QUERY_MODEL {
public:
    explicit QUERY_MODEL(const DYGR_GRAPH_SHAPE& shape) {
        die.set_graph_shape(shape);
        die.set_fitter_delay_info(&fdi);
        body().set_die_info(&die);
    }
    QUERY_MODEL(const QUERY_MODEL&) = delete;
    QUERY_MODEL& operator=(const QUERY_MODEL&) = delete;

    DYGR_FITTER_DELAY_INFO_BODY& body() { return *fdi.get_body(); }
    const DYGR_ROUTE_INFO& route() const { return *die.get_route_info(); }
    const DYGR_ROUTE_TIMING_INFO& timing() const { return *die.get_route_timing_info(); }
    // Loads the graph (the queries' data loads it too).
    bool load_graph() {
        return die.get_place_info()->load_data() && die.get_route_info()->load_data() &&
               die.get_route_timing_info()->load_data();
    }
    unsigned gid(DEV_ELEMENT_ENUM type, unsigned index) const { return route().get_global_id(type, index); }
    // The first node of a type that satisfies `pick`; DEV_ILLEGAL_GLOBAL_ID when none does.
    unsigned find_node(DEV_ELEMENT_ENUM type, const std::function<bool(unsigned)>& pick) const {
        for (unsigned i = 0; i < route().get_num_element(type); ++i)
            if (pick(gid(type, i))) return gid(type, i);
        return DEV_ILLEGAL_GLOBAL_ID;
    }

    DYGR_DIE_INFO die;
    DYGR_FITTER_DELAY_INFO fdi;
};

}  // namespace dygrtest

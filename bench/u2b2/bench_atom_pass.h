// The baseline of the whole-mapping-run benchmarks: one pass over every atom
// of a netlist and each of its input and output terms, with a hash insert
// each (the least a run that touches every atom and term does).
#pragma once

#include <cstddef>
#include <unordered_set>

#include "cellnetlist.h"
#include "u2b2_logical_port.h"

namespace vxbench {

struct LOGICAL_PORT_HASH {
    std::size_t operator()(const U2B2_LOGICAL_PORT& p) const { return U2B2_LOGICAL_PORT_OPS::hash(p); }
};
struct LOGICAL_PORT_EQUAL {
    bool operator()(const U2B2_LOGICAL_PORT& a, const U2B2_LOGICAL_PORT& b) const {
        return U2B2_LOGICAL_PORT_OPS::equal(a, b);
    }
};

// The atoms and terms inserted, so that the caller can keep the pass from being optimised away.
inline std::size_t one_pass_hash_insert_each(CDB_ATOM_NETLIST* netlist) {
    std::unordered_set<unsigned> atoms;
    std::unordered_set<U2B2_LOGICAL_PORT, LOGICAL_PORT_HASH, LOGICAL_PORT_EQUAL> terms;
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        atoms.insert((*it)->get_id());
        for (CDB_ATOM_ITERM* t : (*it)->get_iterms())
            if (t) terms.insert(U2B2_LOGICAL_PORT(t));
        for (CDB_ATOM_OTERM* t : (*it)->get_oterms())
            if (t) terms.insert(U2B2_LOGICAL_PORT(t));
    }
    return atoms.size() + terms.size();
}

}  // namespace vxbench

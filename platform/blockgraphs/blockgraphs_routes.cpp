// Routed marks of a block by port names, along listed paths and along the
// shortest path from a source to a sink.
#include <deque>
#include <vector>

#include "blockgraphs.h"

bool CDB_IBR_BLOCK::set_routed(const CDB_IBR_SYMBOL& from, const CDB_IBR_SYMBOL& to, bool routed) {
    const unsigned from_id = m_graph->get_port_id(from);
    const unsigned to_id = m_graph->get_port_id(to);
    if (from_id == CDB_IBR_GRAPH::NO_PORT || to_id == CDB_IBR_GRAPH::NO_PORT) return false;
    const unsigned edge = m_graph->get_edge_number(from_id, to_id);
    if (edge == CDB_IBR_GRAPH::NO_EDGE) return false;
    mark_routed(edge, routed);
    return true;
}

bool CDB_IBR_BLOCK::is_routed(const CDB_IBR_SYMBOL& from, const CDB_IBR_SYMBOL& to) const {
    const unsigned from_id = m_graph->get_port_id(from);
    const unsigned to_id = m_graph->get_port_id(to);
    if (from_id == CDB_IBR_GRAPH::NO_PORT || to_id == CDB_IBR_GRAPH::NO_PORT) return false;
    return is_routed(from_id, to_id);
}

bool CDB_IBR_BLOCK::set_routed(const CDB_IBR_SYMBOL_LIST& path, bool routed) {
    const std::vector<CDB_IBR_SYMBOL>& names = path.names();
    std::vector<unsigned> ids;
    ids.reserve(names.size());
    for (const CDB_IBR_SYMBOL& name : names) {
        const unsigned id = m_graph->get_port_id(name);
        if (id == CDB_IBR_GRAPH::NO_PORT) return false;
        ids.push_back(id);
    }
    // The edges' numbers take the place of the ids (one fewer).
    for (std::size_t i = 1; i < ids.size(); ++i) {
        ids[i - 1] = m_graph->get_edge_number(ids[i - 1], ids[i]);
        if (ids[i - 1] == CDB_IBR_GRAPH::NO_EDGE) return false;
    }
    for (std::size_t i = 1; i < ids.size(); ++i) mark_routed(ids[i - 1], routed);
    return true;
}

bool CDB_IBR_BLOCK::route_fanout(const CDB_IBR_SYMBOL& source, const CDB_IBR_SYMBOL& sink) {
    return route_fanout(m_graph->get_port_id(source), m_graph->get_port_id(sink));
}

bool CDB_IBR_BLOCK::route_fanout(unsigned from, unsigned to) {
    if (from >= m_graph->get_num_ports() || to >= m_graph->get_num_ports()) return false;
    if (from == CDB_IBR_GRAPH::NO_PORT || to == CDB_IBR_GRAPH::NO_PORT || from == to) return false;
    // An edge of its own is the shortest path; no search is needed.
    const unsigned edge = m_graph->get_edge_number(from, to);
    if (edge != CDB_IBR_GRAPH::NO_EDGE) {
        mark_routed(edge, true);
        return true;
    }
    std::vector<unsigned> previous(m_graph->get_num_ports(), CDB_IBR_GRAPH::NO_PORT);
    std::deque<unsigned> queue{from};
    previous[from] = from;
    while (!queue.empty() && previous[to] == CDB_IBR_GRAPH::NO_PORT) {
        const unsigned at = queue.front();
        queue.pop_front();
        for (CDB_IBR_PORT_ID_ITERATOR it = m_graph->begin_fanout(at); it != m_graph->end_fanout(at); ++it) {
            if (previous[*it] != CDB_IBR_GRAPH::NO_PORT) continue;
            previous[*it] = at;
            queue.push_back(*it);
        }
    }
    if (previous[to] == CDB_IBR_GRAPH::NO_PORT) return false;
    for (unsigned at = to; at != from; at = previous[at]) mark_routed(m_graph->get_edge_number(previous[at], at), true);
    return true;
}

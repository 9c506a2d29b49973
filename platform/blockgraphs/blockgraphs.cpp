// Intra-block routing graphs, blocks and their manager.
#include "blockgraphs.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "cdb_ibr_graphs_auto.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

// Shared answer for "no ids": list_of returns its address for an unknown port and
// get_graph_ports_from_logical_port returns it by reference, so callers never have to handle a
// null list.
const std::vector<unsigned> NO_IDS;

// Answer of ibr_node_to_bcm_port for a name the graph lacks. It is built on first use and never
// deleted, so references to it stay valid until the process ends.
const CDB_IBR_BCM_PORT& undefined_bcm_port() {
    static const CDB_IBR_BCM_PORT* port = [] {
        CDB_IBR_BCM_PORT* p = new CDB_IBR_BCM_PORT();
        p->m_port = VSYM("UNDEFINED");
        return p;
    }();
    return *port;
}

// Stream extraction skips runs of blanks and tabs, so no token is ever empty; parse relies on that
// when it looks at tokens[0][0].
std::vector<std::string> split_blanks(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

// Accepts printable ASCII without blanks, quotes or backslashes. write_graph_dot puts port names
// between quotes without escaping, so a quote let through here would break its output. The
// unsigned char makes bytes from 0x80 up compare as large values and be refused.
bool is_name(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (c <= ' ' || c >= 0x7F || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

// Reads the text line by line in one pass, so a port line must come before the edge lines that
// name it. The first error ends the parse and frees the partly built graph. Edge numbers are given
// only after the last line, when each fan-out is complete.
std::unique_ptr<CDB_IBR_GRAPH> CDB_IBR_GRAPH::parse(const char* name, const char* text, std::size_t size,
                                                    std::string* error) {
    std::unique_ptr<CDB_IBR_GRAPH> graph(new CDB_IBR_GRAPH());
    const std::string file = name ? name : "";
    auto fail = [&](unsigned line, const std::string& cause) {
        if (error) *error = file + ":" + std::to_string(line) + ": " + cause;
        return std::unique_ptr<CDB_IBR_GRAPH>();
    };
    if (!text) return fail(0, "no text");
    std::size_t at = 0;
    unsigned line_no = 0;
    bool header = false;
    while (at < size) {
        std::size_t end = at;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + at, end - at);
        // Steps over the newline. For a last line without one this gives size + 1, which ends the
        // loop just the same.
        at = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) return fail(line_no, "a NUL byte");
        const std::vector<std::string> tokens = split_blanks(line);
        // Blank and '#' lines are skipped before the header test, so they may precede the header;
        // they still count in line_no.
        if (tokens.empty() || tokens[0][0] == '#') continue;
        if (!header) {
            if (tokens.size() != 2 || tokens[0] != "vornexa-block-graph" || tokens[1] != "1")
                return fail(line_no, "not a block graph (first line \"vornexa-block-graph 1\")");
            header = true;
            continue;
        }
        if (tokens[0] == "port") {
            if (tokens.size() < 2 || !is_name(tokens[1])) return fail(line_no, "a port needs a name");
            CDB_IBR_PORT port;
            port.m_name = CDB_IBR_SYMBOL(tokens[1]);
            if (graph->m_ids.count(port.m_name.id())) return fail(line_no, "port " + tokens[1] + " is defined twice");
            port.m_bcm.m_port = VSYM("UNDEFINED");
            bool have_bcm = false;
            for (std::size_t i = 2; i < tokens.size(); ++i) {
                const std::string& t = tokens[i];
                if (t == "top_level") {
                    port.m_bcm.m_top_level = true;
                } else if (t == "timing_top") {
                    // The word only sets a flag, so repeating it does no harm, unlike bcm=, whose
                    // second use falls through to the unknown-word error.
                    port.m_timing_top = true;
                } else if (t.compare(0, 4, "bcm=") == 0 && !have_bcm) {
                    const std::string value = t.substr(4);
                    // Splits at the last colon, so the path may hold colons but the port may not:
                    // "a:b:c" gives path "a:b" and port "c". Both sides must be non-empty, which
                    // is why the block itself is written "." and stored as an empty path.
                    const std::size_t colon = value.rfind(':');
                    if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
                        return fail(line_no, "bcm= takes <path>:<port>");
                    const std::string path = value.substr(0, colon);
                    port.m_bcm.m_path = path == "." ? std::string() : path;
                    port.m_bcm.m_port = VSYM(value.substr(colon + 1));
                    have_bcm = true;
                } else {
                    return fail(line_no, "unknown port word " + t);
                }
            }
            // A port's id is its position in m_ports, so the id must be taken before the
            // push_back.
            graph->m_ids.emplace(port.m_name.id(), static_cast<unsigned>(graph->m_ports.size()));
            graph->m_ports.push_back(std::move(port));
        } else if (tokens[0] == "edge") {
            if (tokens.size() != 3) return fail(line_no, "an edge takes two port names");
            const unsigned from = graph->get_port_id(CDB_IBR_SYMBOL(tokens[1]));
            const unsigned to = graph->get_port_id(CDB_IBR_SYMBOL(tokens[2]));
            if (from == NO_PORT) return fail(line_no, "unknown port " + tokens[1]);
            if (to == NO_PORT) return fail(line_no, "unknown port " + tokens[2]);
            // A repeated edge would take up two numbers while get_edge_number finds only the
            // first, so it is refused.
            if (graph->has_edge(from, to)) return fail(line_no, "edge " + tokens[1] + " " + tokens[2] + " is given twice");
            // Each edge is stored at both ends; the fan-in and fan-out lists must stay in step.
            graph->m_ports[from].m_fanout.push_back(to);
            graph->m_ports[to].m_fanin.push_back(from);
        } else {
            return fail(line_no, "unknown line " + tokens[0]);
        }
    }
    if (!header) return fail(0, "empty (first line \"vornexa-block-graph 1\")");
    // Running sum of the fan-out sizes: ports with 2, 0 and 3 outgoing edges get first edges 0, 2
    // and 2, and the graph has 5 edges. Adding an edge after this would make the numbers wrong.
    for (CDB_IBR_PORT& port : graph->m_ports) {
        port.m_first_edge = graph->m_num_edges;
        graph->m_num_edges += static_cast<unsigned>(port.m_fanout.size());
    }
    return graph;
}

// Returns a pointer into a table that is never freed, so blocks can keep it without owning it. A
// block type without a built-in graph gives null, which the block constructor replaces by the
// empty graph.
const CDB_IBR_GRAPH* CDB_IBR_GRAPH::find(const CDB_IBR_SYMBOL& block_type) {
    // Parsed once; the built-in texts were checked when the build generated them.
    static const std::map<unsigned, std::unique_ptr<CDB_IBR_GRAPH>>* graphs = [] {
        auto* out = new std::map<unsigned, std::unique_ptr<CDB_IBR_GRAPH>>();
        for (std::size_t i = 0; i < CDB_IBR_BUILTIN_GRAPH_COUNT; ++i) {
            const CDB_IBR_BUILTIN_GRAPH& g = CDB_IBR_BUILTIN_GRAPHS[i];
            std::string error;
            std::unique_ptr<CDB_IBR_GRAPH> graph = parse(g.block_type, g.text, g.size, &error);
            if (!graph) VX_INTERNAL_ERROR(error.c_str());
            (*out)[CDB_IBR_SYMBOL(g.block_type).id()] = std::move(graph);
        }
        return out;
    }();
    auto it = graphs->find(block_type.id());
    return it == graphs->end() ? nullptr : it->second.get();
}

unsigned CDB_IBR_GRAPH::get_port_id(const CDB_IBR_SYMBOL& name) const {
    auto it = m_ids.find(name.id());
    return it == m_ids.end() ? NO_PORT : it->second;
}

const CDB_IBR_BCM_PORT& CDB_IBR_GRAPH::ibr_node_to_bcm_port(const CDB_IBR_SYMBOL& name) const {
    // For an unknown name get_port_id gives NO_PORT, which get_port turns into null because it
    // lies beyond the last id.
    const CDB_IBR_PORT* port = get_port(get_port_id(name));
    return port ? port->m_bcm : undefined_bcm_port();
}

// Never returns null. For an unknown id the begin and end iterators both come from NO_IDS and
// compare equal, so a loop over them runs zero times.
const std::vector<unsigned>* CDB_IBR_GRAPH::list_of(unsigned id, bool fanin) const {
    const CDB_IBR_PORT* port = get_port(id);
    if (!port) return &NO_IDS;
    return fanin ? &port->m_fanin : &port->m_fanout;
}

CDB_IBR_PORT_ID_ITERATOR CDB_IBR_GRAPH::begin_fanin(unsigned id) const {
    return CDB_IBR_PORT_ID_ITERATOR(list_of(id, true)->data());
}
CDB_IBR_PORT_ID_ITERATOR CDB_IBR_GRAPH::end_fanin(unsigned id) const {
    const std::vector<unsigned>* l = list_of(id, true);
    return CDB_IBR_PORT_ID_ITERATOR(l->data() + l->size());
}
CDB_IBR_PORT_ID_ITERATOR CDB_IBR_GRAPH::begin_fanout(unsigned id) const {
    return CDB_IBR_PORT_ID_ITERATOR(list_of(id, false)->data());
}
CDB_IBR_PORT_ID_ITERATOR CDB_IBR_GRAPH::end_fanout(unsigned id) const {
    const std::vector<unsigned>* l = list_of(id, false);
    return CDB_IBR_PORT_ID_ITERATOR(l->data() + l->size());
}

bool CDB_IBR_GRAPH::has_edge(unsigned from, unsigned to) const {
    for (unsigned t : *list_of(from, false))
        if (t == to) return true;
    return false;
}

// The number is the port's first edge plus the position in its fan-out: with first edge 2 and
// fan-out {7, 4, 9}, the edge to 9 is number 4. The cost grows with the fan-out of `from`.
unsigned CDB_IBR_GRAPH::get_edge_number(unsigned from, unsigned to) const {
    const CDB_IBR_PORT* port = get_port(from);
    if (!port) return NO_EDGE;
    for (std::size_t i = 0; i < port->m_fanout.size(); ++i)
        if (port->m_fanout[i] == to) return port->m_first_edge + static_cast<unsigned>(i);
    return NO_EDGE;
}

namespace {

const CDB_IBR_GRAPH& empty_graph() {
    static const CDB_IBR_GRAPH* graph = [] {
        // The header line alone parses to a graph with no ports. The size leaves out the
        // terminating NUL, which parse would refuse.
        const char text[] = "vornexa-block-graph 1\n";
        return CDB_IBR_GRAPH::parse("empty", text, sizeof text - 1, nullptr).release();
    }();
    return *graph;
}

}  // namespace

// m_graph is never null after this, so the other methods use it unchecked. The binding storage is
// declared before the table that draws on it, so it is made first and destroyed last; keep that
// member order.
CDB_IBR_BLOCK::CDB_IBR_BLOCK(const CDB_IBR_SYMBOL& type, const GEN_COORD& location, const CDB_IBR_GRAPH* graph)
    : m_type(type),
      m_location(location),
      m_graph(graph ? graph : &empty_graph()),
      m_binding_storage(new std::pmr::monotonic_buffer_resource(1024)),
      m_bindings(m_binding_storage.get()) {}

CDB_IBR_SYMBOL CDB_IBR_BLOCK::get_port_name(unsigned id) const {
    const CDB_IBR_PORT* port = m_graph->get_port(id);
    return port ? port->get_name() : CDB_IBR_SYMBOL();
}

bool CDB_IBR_BLOCK::bind_graph_port_to_logical_port(const CDB_IBR_SYMBOL& graph_port,
                                                    const CDB_IBR_LOGICAL_PORT& port) {
    const unsigned id = m_graph->get_port_id(graph_port);
    // Tested before m_bindings is touched, because operator[] would otherwise leave an empty entry
    // behind for a failed binding.
    if (id == CDB_IBR_GRAPH::NO_PORT) return false;
    // A binding made again (a later run's commit into the same block) is recorded once.
    std::vector<unsigned>& ids = m_bindings[port];
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return true;
}

// A returned list that belongs to a binding shows ports bound later, but the shared empty list
// does not; ask again after the first binding of a logical port.
const std::vector<unsigned>& CDB_IBR_BLOCK::get_graph_ports_from_logical_port(const CDB_IBR_LOGICAL_PORT& port) const {
    auto it = m_bindings.find(port);
    return it == m_bindings.end() ? NO_IDS : it->second;
}

bool CDB_IBR_BLOCK::set_routed(unsigned from, unsigned to) {
    const unsigned edge = m_graph->get_edge_number(from, to);
    if (edge == CDB_IBR_GRAPH::NO_EDGE) return false;
    mark_routed(edge, true);
    return true;
}

bool CDB_IBR_BLOCK::is_routed(unsigned from, unsigned to) const {
    // The bit array exists only after the first mark, so without this test the index below would
    // read an empty vector.
    if (m_routed.empty()) return false;
    const unsigned edge = m_graph->get_edge_number(from, to);
    // Edge 70 is bit 6 of word 1. NO_EDGE is tested first, since it would index far outside the
    // array.
    return edge != CDB_IBR_GRAPH::NO_EDGE && (m_routed[edge / 64] >> (edge % 64) & 1) != 0;
}

namespace {
// The graph as Graphviz text, the edges `routed` says bold, written beside
// the target and renamed over it, so no half-written file is left.
template <class ROUTED>
bool write_graph_dot(const char* file_name, const char* title, const CDB_IBR_GRAPH& graph, ROUTED routed) {
    if (!file_name || !*file_name) return false;
    std::string out = "digraph \"" + std::string(title) + "\" {\n";
    // Nodes are called p<id> and carry the port name only as label, so the name's characters
    // cannot clash with the syntax of Graphviz identifiers.
    for (unsigned id = 0; id < graph.get_num_ports(); ++id)
        out += "  p" + std::to_string(id) + " [label=\"" + graph.get_port(id)->get_name().cname() + "\"];\n";
    for (unsigned id = 0; id < graph.get_num_ports(); ++id)
        for (auto it = graph.begin_fanout(id); it != graph.end_fanout(id); ++it) {
            out += "  p" + std::to_string(id) + " -> p" + std::to_string(*it);
            out += routed(id, *it) ? " [style=bold];\n" : ";\n";
        }
    out += "}\n";
    return fio_write_whole_file(file_name, out);
}
}  // namespace

bool CDB_IBR_BLOCK::write_dot_file(const char* file_name) const {
    return write_graph_dot(file_name, m_type.cname(), *m_graph,
                           [this](unsigned from, unsigned to) { return is_routed(from, to); });
}

bool CDB_IBR_GRAPH::write_dot_file(const char* file_name) const {
    return write_graph_dot(file_name, "graph", *this, [](unsigned, unsigned) { return false; });
}

// The family plays no part in the lookup. The manager keeps ownership, and the pointer stays valid
// while other blocks are added, until the block's layer is deleted.
CDB_IBR_BLOCK* CDB_IBR_MANAGER::get_block_at(const GEN_COORD& location, const CDB_IBR_SYMBOL& block_type,
                                             DEV_FAMILY_ENUM /*family*/) {
    if (location.get_i() < 0) return nullptr;
    const KEY key(location.get_i(), location.get_x(), location.get_y(), location.get_z(), block_type.id());
    std::unique_ptr<CDB_IBR_BLOCK>& slot = m_blocks[key];
    // operator[] has just made a null slot for a new key, and it is filled here. The graph is
    // looked up only for a new block.
    if (!slot) slot.reset(new CDB_IBR_BLOCK(block_type, location, CDB_IBR_GRAPH::find(block_type)));
    return slot.get();
}

// Uses find rather than operator[], so a miss adds no slot and get_num_blocks stays true.
CDB_IBR_BLOCK* CDB_IBR_MANAGER::find_block_at(const GEN_COORD& location, const CDB_IBR_SYMBOL& block_type) const {
    auto it = m_blocks.find(KEY(location.get_i(), location.get_x(), location.get_y(), location.get_z(), block_type.id()));
    return it == m_blocks.end() ? nullptr : it->second.get();
}

// Pointers to the deleted blocks become invalid; a later get_block_at makes a fresh block without
// bindings or routed marks.
void CDB_IBR_MANAGER::delete_blocks_for_layer_and_above(unsigned layer) {
    // Layers are stored as int, so nothing can lie this high. Without the test the cast would turn
    // 0xFFFFFFFF into -1 and delete every block.
    if (layer > 0x7FFFFFFFu) return;
    // The smallest possible key of the layer: with blocks on layers 0, 1 and 2, layer 1 erases
    // those on 1 and 2. This works only while the layer is the first part of KEY.
    m_blocks.erase(m_blocks.lower_bound(KEY(static_cast<int>(layer), INT32_MIN, INT32_MIN, INT32_MIN, 0u)),
                   m_blocks.end());
}

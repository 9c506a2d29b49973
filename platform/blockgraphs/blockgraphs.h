// blockgraphs stand-in: intra-block routing graphs. A graph per block type
// (ports by name and id, directed edges, what block-configuration port each
// graph port stands for) is read from its text form; a block is one instance
// of a type at a location and layer, with the logical ports bound to its graph
// ports and the edges routed in it; the manager of a device owns the blocks.
//
// Text form of a graph (one file per block type under h/data/blockgraphs):
//   vornexa-block-graph 1                       first line
//   port <name> [top_level] [timing_top] [bcm=<path>:<port>]
//   edge <from port> <to port>
// '#' starts a comment line; <path> is a relative instance path with '/'
// between its elements ("." for the block itself); a port without bcm= stands
// for no block port ("UNDEFINED").
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "dstr_translator.h"
#include "vgl_types.h"
#include "vsym.h"

class DBCM_DEVICE;

// An atom id, a port-type symbol and an index.
struct CDB_IBR_LOGICAL_PORT {
    unsigned m_atom_id = 0;
    VSYM m_port_type;
    unsigned m_index = 0;
    bool operator<(const CDB_IBR_LOGICAL_PORT& o) const {
        return std::make_tuple(m_atom_id, m_port_type.id(), m_index) <
               std::make_tuple(o.m_atom_id, o.m_port_type.id(), o.m_index);
    }
    bool operator==(const CDB_IBR_LOGICAL_PORT& o) const {
        return m_atom_id == o.m_atom_id && m_port_type == o.m_port_type && m_index == o.m_index;
    }
};

// The block-configuration port a graph port stands for.
struct CDB_IBR_BCM_PORT {
    std::string m_path;     // relative instance path, "/" between elements
    VSYM m_port;            // "UNDEFINED" for none
    bool m_top_level = false;
};

class CDB_IBR_PORT {
public:
    CDB_IBR_SYMBOL get_name() const { return m_name; }
    bool is_using_top_level_port_as_timing_port() const { return m_timing_top; }

private:
    friend class CDB_IBR_GRAPH;
    CDB_IBR_SYMBOL m_name;
    bool m_timing_top = false;
    CDB_IBR_BCM_PORT m_bcm;
    std::vector<unsigned> m_fanin;
    std::vector<unsigned> m_fanout;
    unsigned m_first_edge = 0;  // the number of the first edge of m_fanout
};

// The ids of the graph ports that feed, or are fed by, one port.
class CDB_IBR_PORT_ID_ITERATOR {
public:
    CDB_IBR_PORT_ID_ITERATOR() = default;
    explicit CDB_IBR_PORT_ID_ITERATOR(const unsigned* at) : m_at(at) {}
    unsigned operator*() const { return *m_at; }
    CDB_IBR_PORT_ID_ITERATOR& operator++() {
        ++m_at;
        return *this;
    }
    bool operator==(const CDB_IBR_PORT_ID_ITERATOR& o) const { return m_at == o.m_at; }
    bool operator!=(const CDB_IBR_PORT_ID_ITERATOR& o) const { return m_at != o.m_at; }

private:
    const unsigned* m_at = nullptr;
};

class CDB_IBR_GRAPH {
public:
    static constexpr unsigned NO_PORT = 0xFFFFFFFFu;

    // The graph of a text form; null on bad input, with `error`
    // "<name>:<line>: <cause>".
    static std::unique_ptr<CDB_IBR_GRAPH> parse(const char* name, const char* text, std::size_t size,
                                                std::string* error);
    // The built-in graph of a block type (h/data/blockgraphs), or null.
    static const CDB_IBR_GRAPH* find(const CDB_IBR_SYMBOL& block_type);

    unsigned get_num_ports() const { return static_cast<unsigned>(m_ports.size()); }
    // NO_PORT for an unknown name.
    unsigned get_port_id(const CDB_IBR_SYMBOL& name) const;
    // Null for an unknown id.
    const CDB_IBR_PORT* get_port(unsigned id) const { return id < m_ports.size() ? &m_ports[id] : nullptr; }
    // An unknown name stands for no block port.
    const CDB_IBR_BCM_PORT& ibr_node_to_bcm_port(const CDB_IBR_SYMBOL& name) const;
    // An unknown id has no fan-in and no fan-out.
    CDB_IBR_PORT_ID_ITERATOR begin_fanin(unsigned id) const;
    CDB_IBR_PORT_ID_ITERATOR end_fanin(unsigned id) const;
    CDB_IBR_PORT_ID_ITERATOR begin_fanout(unsigned id) const;
    CDB_IBR_PORT_ID_ITERATOR end_fanout(unsigned id) const;
    bool has_edge(unsigned from, unsigned to) const;
    // The graph's edges are numbered 0 to get_num_edges() - 1, port by port
    // in id order and each port's fan-out in order; NO_EDGE for an edge the
    // graph does not have.
    static constexpr unsigned NO_EDGE = 0xFFFFFFFFu;
    unsigned get_num_edges() const { return m_num_edges; }
    unsigned get_edge_number(unsigned from, unsigned to) const;
    // A Graphviz file of the graph; false when the file cannot be written
    // whole (an old file is then left as it was).
    bool write_dot_file(const char* file_name) const;

private:
    const std::vector<unsigned>* list_of(unsigned id, bool fanin) const;
    std::vector<CDB_IBR_PORT> m_ports;
    std::unordered_map<unsigned, unsigned> m_ids;  // symbol id -> port id
    unsigned m_num_edges = 0;
};

// A path through a graph as a list of port names.
class CDB_IBR_SYMBOL_LIST {
public:
    CDB_IBR_SYMBOL_LIST& reset() {
        m_names.clear();
        return *this;
    }
    CDB_IBR_SYMBOL_LIST& operator<<(const CDB_IBR_SYMBOL& name) {
        m_names.push_back(name);
        return *this;
    }
    const std::vector<CDB_IBR_SYMBOL>& names() const { return m_names; }

private:
    std::vector<CDB_IBR_SYMBOL> m_names;
};

// One block: a block type at a location (x, y, z, layer).
class CDB_IBR_BLOCK {
public:
    // `graph`: null for a block type without graph (an empty one).
    CDB_IBR_BLOCK(const CDB_IBR_SYMBOL& type, const GEN_COORD& location, const CDB_IBR_GRAPH* graph);

    const CDB_IBR_GRAPH* graph() const { return m_graph; }
    const CDB_IBR_SYMBOL& get_type() const { return m_type; }
    const GEN_COORD& get_location() const { return m_location; }

    unsigned get_port_id(const CDB_IBR_SYMBOL& name) const { return m_graph->get_port_id(name); }
    // The null symbol for an unknown id.
    CDB_IBR_SYMBOL get_port_name(unsigned id) const;

    // False (nothing recorded) for a graph port the graph does not have; a
    // binding the block holds already is not recorded again.
    bool bind_graph_port_to_logical_port(const CDB_IBR_SYMBOL& graph_port, const CDB_IBR_LOGICAL_PORT& port);
    // The graph ports bound to the logical port, in binding order (empty when none).
    const std::vector<unsigned>& get_graph_ports_from_logical_port(const CDB_IBR_LOGICAL_PORT& port) const;

    // False (nothing marked) for an edge the graph does not have.
    bool set_routed(unsigned from, unsigned to);
    bool is_routed(unsigned from, unsigned to) const;
    void reset_all_routed() { std::fill(m_routed.begin(), m_routed.end(), 0); }
    // The same by port names; a name or an edge the graph lacks marks
    // nothing, answers false and reads as not routed. `routed` false clears
    // the mark.
    bool set_routed(const CDB_IBR_SYMBOL& from, const CDB_IBR_SYMBOL& to, bool routed);
    bool is_routed(const CDB_IBR_SYMBOL& from, const CDB_IBR_SYMBOL& to) const;
    // Every edge between consecutive names of the path; nothing is marked
    // when one of them is missing.
    bool set_routed(const CDB_IBR_SYMBOL_LIST& path, bool routed);
    // Marks the shortest path of graph edges from the source to the sink;
    // false (nothing marked) when there is none.
    bool route_fanout(const CDB_IBR_SYMBOL& source, const CDB_IBR_SYMBOL& sink);
    // The same by port ids; false for an id the graph does not have.
    bool route_fanout(unsigned from, unsigned to);

    CDB_IBR_PORT_ID_ITERATOR begin_fanin(unsigned id) const { return m_graph->begin_fanin(id); }
    CDB_IBR_PORT_ID_ITERATOR end_fanin(unsigned id) const { return m_graph->end_fanin(id); }
    CDB_IBR_PORT_ID_ITERATOR begin_fanout(unsigned id) const { return m_graph->begin_fanout(id); }
    CDB_IBR_PORT_ID_ITERATOR end_fanout(unsigned id) const { return m_graph->end_fanout(id); }

    // A Graphviz file of the graph (routed edges bold); false when the file
    // cannot be written whole (an old file is then left as it was).
    bool write_dot_file(const char* file_name) const;

private:
    CDB_IBR_SYMBOL m_type;
    GEN_COORD m_location;
    const CDB_IBR_GRAPH* m_graph;
    // Hashed: a block's commit binds and marks hundreds of ports one by one,
    // and nothing reads these in key order.
    struct LOGICAL_PORT_HASH {
        std::size_t operator()(const CDB_IBR_LOGICAL_PORT& p) const {
            return (static_cast<std::size_t>(p.m_atom_id) * 0x9E3779B97F4A7C15ull) ^
                   (static_cast<std::size_t>(p.m_port_type.id()) << 16) ^ p.m_index;
        }
    };
    // Sets or clears the routed mark of a graph edge by its number.
    void mark_routed(unsigned edge, bool routed) {
        if (m_routed.empty()) m_routed.assign((m_graph->get_num_edges() + 63) / 64, 0);
        const uint64_t bit = uint64_t(1) << (edge % 64);
        if (routed)
            m_routed[edge / 64] |= bit;
        else
            m_routed[edge / 64] &= ~bit;
    }
    // The table's entries come from storage of the block's own, taken in
    // growing pieces and given back with the block: a commit binds hundreds
    // of ports one by one, and a binding is never removed.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> m_binding_storage;
    std::pmr::unordered_map<CDB_IBR_LOGICAL_PORT, std::vector<unsigned>, LOGICAL_PORT_HASH> m_bindings;
    // One bit per graph edge (by its number), made at the first mark.
    std::vector<uint64_t> m_routed;
};

// The blocks of one device, made on first request and owned.
class CDB_IBR_MANAGER {
public:
    explicit CDB_IBR_MANAGER(const DBCM_DEVICE* device) : m_device(device) {}
    CDB_IBR_MANAGER(const CDB_IBR_MANAGER&) = delete;
    CDB_IBR_MANAGER& operator=(const CDB_IBR_MANAGER&) = delete;

    const DBCM_DEVICE* get_device() const { return m_device; }
    // The block of the type at the location (its fourth component the
    // layer), made when there is none yet; null for a location without layer (-1).
    CDB_IBR_BLOCK* get_block_at(const GEN_COORD& location, const CDB_IBR_SYMBOL& block_type, DEV_FAMILY_ENUM family);
    // The block when it exists, else null.
    CDB_IBR_BLOCK* find_block_at(const GEN_COORD& location, const CDB_IBR_SYMBOL& block_type) const;
    // Deletes every block of layer `layer` and above.
    void delete_blocks_for_layer_and_above(unsigned layer);
    unsigned get_num_blocks() const { return static_cast<unsigned>(m_blocks.size()); }

private:
    using KEY = std::tuple<int, int, int, int, unsigned>;  // layer first, so a layer's blocks are one range
    const DBCM_DEVICE* m_device;
    std::map<KEY, std::unique_ptr<CDB_IBR_BLOCK>> m_blocks;
};

// ---- control signals and the occupancy of graph ports -----------------------

// The kinds of control signals a block's solver places.
enum CDB_IBR_SIGNAL_TYPE_ENUM {
    CDB_IBR_SIGNAL_CLOCK = 0,
    CDB_IBR_SIGNAL_ENABLE = 1,
    CDB_IBR_SIGNAL_CLOCK_ENABLE = 2,
    CDB_IBR_SIGNAL_ASYNC_CLEAR = 3,
    CDB_IBR_SIGNAL_SYNC_CLEAR = 4,
    CDB_IBR_SIGNAL_SYNC_LOAD = 5,
    CDB_IBR_SIGNAL_SLOAD_OR_SCLR = 6,
    CDB_IBR_SIGNAL_TYPE_COUNT = 7
};
// The name of a type ("UNKNOWN_SIGNAL_TYPE" outside the enumeration).
const char* cdb_ibr_get_debug_string(CDB_IBR_SIGNAL_TYPE_ENUM type);

// One control signal: a kind name, a type, the logical port that drives it,
// up to two operand signals (for the combined types) and flags. The
// collection gives it its identifier.
class CDB_IBR_SIGNAL {
public:
    static constexpr unsigned FLAG_DISCONNECTED = 1;
    static constexpr unsigned FLAG_GLOBAL = 4;
    static constexpr unsigned FLAG_INVERTED = 8;
    static constexpr unsigned NO_ID = 0xFFFFFFFFu;

    CDB_IBR_SIGNAL() = default;
    // `width`: the number of bits the signal carries.
    CDB_IBR_SIGNAL(const CDB_IBR_SYMBOL& name, CDB_IBR_SIGNAL_TYPE_ENUM type, const CDB_IBR_LOGICAL_PORT& driver,
                   unsigned width)
        : m_name(name), m_type(type), m_driver(driver), m_width(width) {}

    // Operand 0 or 1; null for an absent operand or another index.
    CDB_IBR_SIGNAL* at(unsigned i) const { return i < 2 ? m_operands[i] : nullptr; }
    void set_operand(unsigned i, CDB_IBR_SIGNAL* s) {
        if (i < 2) m_operands[i] = s;
    }
    const char* name() const { return m_name.cname(); }
    bool has_flag(unsigned flag) const { return (m_flags & flag) != 0; }
    // "<name>#<id> <type> driver=(<atom>,<port>,<index>) prio=<p> flags=<f>",
    // then the operands' identifiers.
    std::string debug_string() const;
    // One signal for the collection: equal type, driver, flags and operands.
    bool same_signal(const CDB_IBR_SIGNAL& o) const {
        return m_type == o.m_type && m_driver == o.m_driver && m_flags == o.m_flags &&
               m_operands[0] == o.m_operands[0] && m_operands[1] == o.m_operands[1];
    }
    // The order that breaks priority ties: a signal given its identifier
    // later is the lesser, so among equal priorities the older one leads.
    bool operator<(const CDB_IBR_SIGNAL& o) const { return m_id > o.m_id; }

    CDB_IBR_SYMBOL m_name;
    CDB_IBR_SIGNAL_TYPE_ENUM m_type = CDB_IBR_SIGNAL_CLOCK;
    CDB_IBR_LOGICAL_PORT m_driver;
    unsigned m_width = 1;
    unsigned m_id = NO_ID;
    uint32_t m_priority = 0;
    unsigned m_flags = 0;
    CDB_IBR_SIGNAL* m_operands[2] = {nullptr, nullptr};
};

// The signals of one solve, owned, with identifiers in order of addition
// (0, 1, ...) and names given to some of them.
class CDB_IBR_SIGNALS {
public:
    CDB_IBR_SIGNALS() = default;
    ~CDB_IBR_SIGNALS();
    CDB_IBR_SIGNALS(const CDB_IBR_SIGNALS&) = delete;
    CDB_IBR_SIGNALS& operator=(const CDB_IBR_SIGNALS&) = delete;

    // The held signal equal to `owned` (the caller then destroys its own), or
    // `owned` itself, now held with the next identifier. Null gives null.
    CDB_IBR_SIGNAL* add(CDB_IBR_SIGNAL* owned);
    // Null when absent.
    CDB_IBR_SIGNAL* get(const CDB_IBR_SIGNAL& probe) const;
    CDB_IBR_SIGNAL* get(const CDB_IBR_SYMBOL& name) const;
    CDB_IBR_SIGNAL* get(unsigned id) const { return id < m_signals.size() ? m_signals[id] : nullptr; }
    bool exists(const CDB_IBR_SYMBOL& name) const { return get(name) != nullptr; }
    // Whether the signal is one of this collection's (false for null).
    bool exists(const CDB_IBR_SIGNAL* s) const { return s && s->m_id < m_signals.size() && m_signals[s->m_id] == s; }
    bool named_signal_exists(const CDB_IBR_SIGNAL* s) const;
    // Internal error when the name is taken or the signal is not held.
    void add_named_signal(const CDB_IBR_SYMBOL& name, CDB_IBR_SIGNAL* s);
    // The name given to a signal (the null symbol for none).
    CDB_IBR_SYMBOL get_signal_name(const CDB_IBR_SIGNAL* s) const;
    // The identifier of a held signal; internal error otherwise.
    unsigned resolve(const CDB_IBR_SIGNAL* s) const;
    // Writes the signal's debug line, then raises the text as an internal error.
    [[noreturn]] void internal_error(const CDB_IBR_SIGNAL* s, const char* text) const;
    // Every signal and every name, one debug line each.
    void debug() const;
    unsigned size() const { return static_cast<unsigned>(m_signals.size()); }

private:
    std::vector<CDB_IBR_SIGNAL*> m_signals;                   // by identifier
    std::vector<std::pair<CDB_IBR_SYMBOL, unsigned>> m_names;  // name, identifier; in naming order
};

// Which signal occupies each port of one graph: a flat array by graph port
// id, made once; copying one manager into another of the same graph
// allocates nothing.
class CDB_IBR_OCCUPANCY_MANAGER {
public:
    static constexpr unsigned VACANT = 0xFFFFFFFFu;

    explicit CDB_IBR_OCCUPANCY_MANAGER(const CDB_IBR_GRAPH* graph);
    CDB_IBR_OCCUPANCY_MANAGER(const CDB_IBR_OCCUPANCY_MANAGER&) = default;
    // The same graph's array is overwritten in place.
    CDB_IBR_OCCUPANCY_MANAGER& operator=(const CDB_IBR_OCCUPANCY_MANAGER& o);

    const CDB_IBR_GRAPH* graph() const { return m_graph; }
    // Each name must be a port of the graph (internal error "Unknown port %s").
    bool is_vacant(const CDB_IBR_SYMBOL& name) const { return m_occupant[id_of(name)] == VACANT; }
    bool is_occupied_by(const CDB_IBR_SYMBOL& name, const CDB_IBR_SIGNAL* s) const {
        const unsigned o = m_occupant[id_of(name)];
        return o != VACANT && o == s->m_id;
    }
    bool can_occupy(const CDB_IBR_SYMBOL& name, const CDB_IBR_SIGNAL* s) const {
        const unsigned o = m_occupant[id_of(name)];
        return o == VACANT || o == s->m_id;
    }
    unsigned get_occupant(const CDB_IBR_SYMBOL& name) const { return m_occupant[id_of(name)]; }
    // By graph port id (internal error "Unknown port id %u" for another).
    unsigned get_occupant(unsigned port_id) const;
    // Internal error "is_vacant(name)" when the port is taken.
    void occupy(const CDB_IBR_SYMBOL& name, const CDB_IBR_SIGNAL* s);
    bool try_occupy(const CDB_IBR_SYMBOL& name, const CDB_IBR_SIGNAL* s);
    void reset();
    // The occupied ports, one debug line each.
    void debug() const;

private:
    unsigned id_of(const CDB_IBR_SYMBOL& name) const;
    const CDB_IBR_GRAPH* m_graph;
    std::vector<unsigned> m_occupant;  // by graph port id
    // Port ids of names looked up before, by symbol id modulo the size: a
    // search asks for the same few names again and again. Kept by an
    // assignment from a manager of the same graph.
    static constexpr unsigned MEMO_SIZE = 64;
    mutable std::pair<unsigned, unsigned> m_memo[MEMO_SIZE];
};

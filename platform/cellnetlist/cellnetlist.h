// cellnetlist stand-in: the compiler's placed atom netlist. A netlist holds
// its nodes in list order (a null element is allowed); a node holds its input
// and output terms as contiguous pointers (an element may be null), its
// instance name, its placement (element type and place-block global id), its
// LUT masks and its cell parameters. An output term drives a chain of input
// terms (the fanout). Terms may point at their equivalent routing objects of
// the routing-element netlist (not owned).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cdb_atom_types_auto.h"
#include "dbs_port_types_auto.h"
#include "dstr_translator.h"
#include "netlistcore.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CDB_RE_OBJECT;
class HDB_INSTANCE_NAME;

// Names of the atom types ("" outside the tables) and the type of a name
// (CDB_ATOM_INVALID, CDB_ATOM_BASIC_INVALID when unknown).
const char* cdb_get_atom_type_string(CDB_ATOM_TYPE type);
const char* cdb_get_atom_basic_type_string(CDB_ATOM_BASIC_TYPE type);
CDB_ATOM_TYPE cdb_get_atom_type_by_string(const char* name);
CDB_ATOM_BASIC_TYPE cdb_get_atom_basic_type_of(CDB_ATOM_TYPE type);

class CDB_ATOM_ITERM : public CDB_NET_ITERM {
public:
    CDB_ATOM_ITERM(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE type) : m_node(node), m_port_type(type), m_usage(type) {}

    DB_INPUT_PORT_TYPE get_any_usage_as() const { return m_usage; }
    DB_INPUT_PORT_TYPE get_port_type() const { return m_port_type; }
    unsigned short get_literal_index() const { return m_index; }
    CDB_ATOM_NODE* get_my_node() const { return m_node; }
    CDB_ATOM_OTERM* get_source() const;
    CDB_ATOM_ITERM* get_next_fanout() const { return static_cast<CDB_ATOM_ITERM*>(m_net_next_fanout); }
    CDB_RE_OBJECT* get_equivalent_re_iterm() const { return m_re_equivalent; }
    // The primitive port name: the one set, or the port type's name in lower
    // case followed by the index when it is not 0. Built in `scratch`.
    const char* get_wysiwyg_port_name(std::string& scratch) const;
    bool is_global() const { return m_global; }

    // Also tells the term's node, whose lookups by type skip absent types.
    inline void set_port_type(DB_INPUT_PORT_TYPE type);
    void set_usage_as(DB_INPUT_PORT_TYPE type) { m_usage = type; }
    void set_literal_index(unsigned short index) { m_index = index; }
    void set_wysiwyg_port_name(std::string name) { m_port_name = std::move(name); }
    const std::string& get_own_port_name() const { return m_port_name; }
    void set_global(bool global) { m_global = global; }
    void set_equivalent_re_iterm(CDB_RE_OBJECT* object) { m_re_equivalent = object; }

private:
    CDB_ATOM_NODE* m_node;
    DB_INPUT_PORT_TYPE m_port_type;
    DB_INPUT_PORT_TYPE m_usage;
    unsigned short m_index = 0;
    bool m_global = false;
    CDB_RE_OBJECT* m_re_equivalent = nullptr;
    std::string m_port_name;
};

using CDB_ATOM_FANOUT_ITER = CDB_OTERM_DEST_ITER_OF<CDB_ATOM_OTERM, CDB_ATOM_ITERM>;

class CDB_ATOM_OTERM : public CDB_NET_OTERM {
public:
    CDB_ATOM_OTERM(CDB_ATOM_NODE* node, DB_OUTPUT_PORT_TYPE type) : m_node(node), m_port_type(type), m_usage(type) {}
    ~CDB_ATOM_OTERM() override;

    DB_OUTPUT_PORT_TYPE get_any_usage_as() const { return m_usage; }
    DB_OUTPUT_PORT_TYPE get_port_type() const { return m_port_type; }
    unsigned short get_literal_index() const { return m_index; }
    CDB_ATOM_NODE* get_my_node() const { return m_node; }
    CDB_ATOM_FANOUT_ITER begin_iterm_fanout() const { return CDB_ATOM_FANOUT_ITER(get_first_fanout()); }
    CDB_ATOM_FANOUT_ITER end_iterm_fanout() const { return CDB_ATOM_FANOUT_ITER(); }
    CDB_ATOM_ITERM* get_first_fanout() const { return static_cast<CDB_ATOM_ITERM*>(m_net_first_fanout); }
    bool cdb_is_connected() const { return m_net_first_fanout != nullptr; }
    // The term's own name, or null; owned by the term.
    virtual const HDB_INSTANCE_NAME* get_name() const { return m_name; }
    CDB_RE_OBJECT* get_equivalent_re_oterm() const { return m_re_equivalent; }

    // Also tells the term's node, whose lookups by type skip absent types.
    inline void set_port_type(DB_OUTPUT_PORT_TYPE type);
    void set_usage_as(DB_OUTPUT_PORT_TYPE type) { m_usage = type; }
    void set_literal_index(unsigned short index) { m_index = index; }
    // Takes the name (the earlier one is deleted).
    void set_name(HDB_INSTANCE_NAME* name);
    void set_equivalent_re_oterm(CDB_RE_OBJECT* object) { m_re_equivalent = object; }
    // Adds `term` at the end of the fanout; false (nothing changed) when the
    // term already has a driver.
    bool insert_fanout(CDB_ATOM_ITERM* term) { return link_fanout(term); }
    void remove_fanout(CDB_ATOM_ITERM* term) { unlink_fanout(term); }

private:
    const void* owner_key_of(const CDB_NET_ITERM* term) const override {
        return static_cast<const CDB_ATOM_ITERM*>(term)->get_my_node();
    }
    CDB_ATOM_NODE* m_node;
    DB_OUTPUT_PORT_TYPE m_port_type;
    DB_OUTPUT_PORT_TYPE m_usage;
    unsigned short m_index = 0;
    HDB_INSTANCE_NAME* m_name = nullptr;
    CDB_RE_OBJECT* m_re_equivalent = nullptr;
};

inline CDB_ATOM_OTERM* CDB_ATOM_ITERM::get_source() const { return static_cast<CDB_ATOM_OTERM*>(m_net_source); }

// A position in contiguous term pointers (the node's input or output terms).
template <class TERM>
class CDB_TERM_ITER_OF {
public:
    CDB_TERM_ITER_OF() = default;
    explicit CDB_TERM_ITER_OF(TERM* const* at) : m_at(at) {}
    TERM* operator*() const { return *m_at; }
    CDB_TERM_ITER_OF& operator++() {
        ++m_at;
        return *this;
    }
    bool operator==(const CDB_TERM_ITER_OF& o) const { return m_at == o.m_at; }
    bool operator!=(const CDB_TERM_ITER_OF& o) const { return m_at != o.m_at; }

private:
    TERM* const* m_at = nullptr;
};
template <class TERM>
class CDB_ITERM_ITER_OF : public CDB_TERM_ITER_OF<TERM> {
    using CDB_TERM_ITER_OF<TERM>::CDB_TERM_ITER_OF;
};
template <class TERM>
class CDB_OTERM_ITER_OF : public CDB_TERM_ITER_OF<TERM> {
    using CDB_TERM_ITER_OF<TERM>::CDB_TERM_ITER_OF;
};

// The eleven kinds of cell parameters, in the cell-generation interface's order.
enum CDB_PARAM_KIND : int {
    CDB_PARAM_BOOL = 0,
    CDB_PARAM_BITS,
    CDB_PARAM_BITS_AT,
    CDB_PARAM_INT,
    CDB_PARAM_INT_ALT,
    CDB_PARAM_INT_AT,
    CDB_PARAM_BITS_ALT,
    CDB_PARAM_ENUM,
    CDB_PARAM_TIME,
    CDB_PARAM_INT_AT_ALT,
    CDB_PARAM_INT_AT2,
    CDB_PARAM_KIND_COUNT
};
// A parameter's key: its kind, key number and indices (0 where the kind has none).
struct CDB_PARAM_KEY {
    CDB_PARAM_KIND kind;
    int key;
    int index1 = 0;
    int index2 = 0;
    bool operator<(const CDB_PARAM_KEY& o) const {
        if (kind != o.kind) return kind < o.kind;
        if (key != o.key) return key < o.key;
        if (index1 != o.index1) return index1 < o.index1;
        return index2 < o.index2;
    }
    bool operator==(const CDB_PARAM_KEY& o) const {
        return kind == o.kind && key == o.key && index1 == o.index1 && index2 == o.index2;
    }
};
// A value: a number (bool, int, enumeration value, time in picoseconds) or bits.
struct CDB_PARAM_VALUE {
    int64_t number = 0;
    std::vector<bool> bits;
    bool operator==(const CDB_PARAM_VALUE& o) const { return number == o.number && bits == o.bits; }
};
using CDB_PARAMETERS = std::map<CDB_PARAM_KEY, CDB_PARAM_VALUE>;

// A logic cell's combinational view: its LUT mask and its adder LUT mask.
class CDB_LCELL_COMB {
public:
    virtual ~CDB_LCELL_COMB() = default;
    virtual uint64_t get_lutmask() const = 0;
    // `adder`: the adder's mask instead of the LUT's.
    virtual uint64_t get_lutmask(bool adder) const = 0;
};

class CDB_ATOM_NODE : protected CDB_LCELL_COMB {
public:
    static const unsigned NO_ID = 0xFFFFFFFFu;

    explicit CDB_ATOM_NODE(CDB_ATOM_TYPE type);
    // Deletes the terms and the name; links to terms of other nodes are not
    // undone (a netlist deletes its nodes together).
    ~CDB_ATOM_NODE() override;
    CDB_ATOM_NODE(const CDB_ATOM_NODE&) = delete;
    CDB_ATOM_NODE& operator=(const CDB_ATOM_NODE&) = delete;

    unsigned get_id() const { return m_id; }
    void set_id(unsigned id) { m_id = id; }
    virtual CDB_ATOM_TYPE get_atom_type() const { return m_type; }
    virtual CDB_ATOM_BASIC_TYPE get_atom_basic_type() const { return cdb_get_atom_basic_type_of(m_type); }
    // Null when the node has no name.
    virtual const HDB_INSTANCE_NAME* get_instance_name() const { return m_name; }
    // Takes the name (the earlier one is deleted).
    virtual void set_instance_name(HDB_INSTANCE_NAME* name);

    // The place-block global id of the placement; 0xFFFFFFFF when unplaced.
    unsigned get_location_index() const { return m_location_index; }
    virtual DEV_ELEMENT_ENUM get_element_type() const { return m_element; }
    virtual void set_location(DEV_ELEMENT_ENUM element, unsigned location_index);

    CDB_ITERM_ITER_OF<CDB_ATOM_ITERM> begin_iterm() const { return CDB_ITERM_ITER_OF<CDB_ATOM_ITERM>(m_iterms.data()); }
    CDB_ITERM_ITER_OF<CDB_ATOM_ITERM> end_iterm() const {
        return CDB_ITERM_ITER_OF<CDB_ATOM_ITERM>(m_iterms.data() + m_iterms.size());
    }
    CDB_OTERM_ITER_OF<CDB_ATOM_OTERM> begin_oterm() const { return CDB_OTERM_ITER_OF<CDB_ATOM_OTERM>(m_oterms.data()); }
    CDB_OTERM_ITER_OF<CDB_ATOM_OTERM> end_oterm() const {
        return CDB_OTERM_ITER_OF<CDB_ATOM_OTERM>(m_oterms.data() + m_oterms.size());
    }
    const std::vector<CDB_ATOM_ITERM*>& get_iterms() const { return m_iterms; }
    const std::vector<CDB_ATOM_OTERM*>& get_oterms() const { return m_oterms; }
    // The term of a type and bus index, or null.
    CDB_ATOM_ITERM* get_input_term_by_type(DB_INPUT_PORT_TYPE type, unsigned short index) const;
    CDB_ATOM_OTERM* get_output_term_by_type(DB_OUTPUT_PORT_TYPE type, unsigned short index) const;
    virtual bool has_input_port_type(DB_INPUT_PORT_TYPE type) const;
    virtual bool has_output_port_type(DB_OUTPUT_PORT_TYPE type) const;
    // Makes a term of the node (not installed).
    CDB_ATOM_ITERM* make_input_term(DB_INPUT_PORT_TYPE type) { return new CDB_ATOM_ITERM(this, type); }
    CDB_ATOM_OTERM* make_output_term(DB_OUTPUT_PORT_TYPE type) { return new CDB_ATOM_OTERM(this, type); }
    // Installs a term made for this node with the type and index; false (the
    // term is not taken) when the node already has a term of that type and
    // index or the term belongs to another node.
    bool set_input_term_by_type(CDB_ATOM_ITERM* term, DB_INPUT_PORT_TYPE type, unsigned short index);
    bool set_output_term_by_type(CDB_ATOM_OTERM* term, DB_OUTPUT_PORT_TYPE type, unsigned short index);
    // A null slot among the terms (the node's term lists may hold them).
    void add_null_iterm() { m_iterms.push_back(nullptr); }
    void add_null_oterm() { m_oterms.push_back(nullptr); }

    // Per input port type: whether the port passes its signal through the
    // atom unchanged, and whether its value when tied off is VCC.
    virtual bool is_feedthrough_port(DB_INPUT_PORT_TYPE type) const;
    virtual bool is_active_high_port(DB_INPUT_PORT_TYPE type) const;
    void set_feedthrough_port(DB_INPUT_PORT_TYPE type, bool on);
    void set_active_high_port(DB_INPUT_PORT_TYPE type, bool on);
    const std::vector<DB_INPUT_PORT_TYPE>& get_feedthrough_ports() const { return m_feedthrough; }
    const std::vector<DB_INPUT_PORT_TYPE>& get_active_high_ports() const { return m_active_high; }

    // The combinational view of a logic cell (basic type LCELL_COMB), or null.
    virtual const CDB_LCELL_COMB* get_lcell_comb() const;
    // `adder`: the adder's mask.
    void set_lutmask(const CDB_LUTMASK& mask, bool adder);
    const CDB_LUTMASK& get_lutmask_of(bool adder) const { return adder ? m_adder_lutmask : m_lutmask; }

    const CDB_PARAMETERS& get_parameters() const { return m_parameters; }
    const CDB_PARAM_VALUE* find_parameter(const CDB_PARAM_KEY& key) const;
    // Replaces an earlier value of the key.
    void set_parameter(const CDB_PARAM_KEY& key, CDB_PARAM_VALUE value) { m_parameters[key] = std::move(value); }

    // Completes the node once its location and terms are set (nothing to do
    // for the stand-in's types).
    virtual void complete() {}

    // Whether the atom can be a link of a carry chain: the logic cells.
    virtual bool is_carry_chain_candidate() const { return get_atom_basic_type() == CDB_ATOM_BASIC_LCELL_COMB; }
    // The port types whose maps may stand for a term of this atom, in the
    // atom's order (the port-map coverage check tries them).
    virtual unsigned get_num_shareable_input_port_types() const {
        return static_cast<unsigned>(m_shareable_inputs.size());
    }
    virtual const DB_INPUT_PORT_TYPE* get_shareable_input_port_types() const { return m_shareable_inputs.data(); }
    virtual unsigned get_num_shareable_output_port_types() const {
        return static_cast<unsigned>(m_shareable_outputs.size());
    }
    virtual const DB_OUTPUT_PORT_TYPE* get_shareable_output_port_types() const { return m_shareable_outputs.data(); }
    void add_shareable_input_port_type(DB_INPUT_PORT_TYPE type) { m_shareable_inputs.push_back(type); }
    void add_shareable_output_port_type(DB_OUTPUT_PORT_TYPE type) { m_shareable_outputs.push_back(type); }

    // Records that a term of the node has (or may have) the type: the
    // lookups by type answer null at once for a type never recorded.
    void note_input_type(DB_INPUT_PORT_TYPE type) { m_iterm_types |= type_bit(type); }
    void note_output_type(DB_OUTPUT_PORT_TYPE type) { m_oterm_types |= type_bit(type); }

private:
    static uint64_t type_bit(unsigned type) { return uint64_t(1) << (type % 64); }
    uint64_t get_lutmask() const override { return m_lutmask.get_mask(); }
    uint64_t get_lutmask(bool adder) const override { return (adder ? m_adder_lutmask : m_lutmask).get_mask(); }

    unsigned m_id = NO_ID;
    CDB_ATOM_TYPE m_type;
    HDB_INSTANCE_NAME* m_name = nullptr;
    unsigned m_location_index = 0xFFFFFFFFu;
    DEV_ELEMENT_ENUM m_element = DEV_ELEMENT_INVALID;
    std::vector<CDB_ATOM_ITERM*> m_iterms;
    std::vector<CDB_ATOM_OTERM*> m_oterms;
    // One bit per port type modulo 64 of every type the node's terms have
    // had (a superset: a type may share its bit, and a term's earlier type
    // keeps its bit), so that a lookup of a type no term has scans nothing.
    uint64_t m_iterm_types = 0;
    uint64_t m_oterm_types = 0;
    std::vector<DB_INPUT_PORT_TYPE> m_feedthrough;
    std::vector<DB_INPUT_PORT_TYPE> m_active_high;
    CDB_LUTMASK m_lutmask;
    CDB_LUTMASK m_adder_lutmask;
    CDB_PARAMETERS m_parameters;
    std::vector<DB_INPUT_PORT_TYPE> m_shareable_inputs;
    std::vector<DB_OUTPUT_PORT_TYPE> m_shareable_outputs;
};

inline void CDB_ATOM_ITERM::set_port_type(DB_INPUT_PORT_TYPE type) {
    m_port_type = type;
    if (m_node) m_node->note_input_type(type);
}
inline void CDB_ATOM_OTERM::set_port_type(DB_OUTPUT_PORT_TYPE type) {
    m_port_type = type;
    if (m_node) m_node->note_output_type(type);
}

// A position in the netlist's node list.
class CDB_ATOM_NODE_LIST_ITER {
public:
    CDB_ATOM_NODE_LIST_ITER() = default;
    explicit CDB_ATOM_NODE_LIST_ITER(CDB_ATOM_NODE* const* at) : m_at(at) {}
    CDB_ATOM_NODE* operator*() const { return *m_at; }
    CDB_ATOM_NODE_LIST_ITER& operator++() {
        ++m_at;
        return *this;
    }
    bool operator==(const CDB_ATOM_NODE_LIST_ITER& o) const { return m_at == o.m_at; }
    bool operator!=(const CDB_ATOM_NODE_LIST_ITER& o) const { return m_at != o.m_at; }

private:
    CDB_ATOM_NODE* const* m_at = nullptr;
};

class CDB_ATOM_NETLIST {
public:
    CDB_ATOM_NETLIST() = default;
    // Deletes the nodes when it owns them.
    ~CDB_ATOM_NETLIST();
    CDB_ATOM_NETLIST(const CDB_ATOM_NETLIST&) = delete;
    CDB_ATOM_NETLIST& operator=(const CDB_ATOM_NETLIST&) = delete;

    CDB_ATOM_NODE_LIST_ITER begin_node_list() const { return CDB_ATOM_NODE_LIST_ITER(m_nodes.data()); }
    CDB_ATOM_NODE_LIST_ITER end_node_list() const { return CDB_ATOM_NODE_LIST_ITER(m_nodes.data() + m_nodes.size()); }
    unsigned size() const { return static_cast<unsigned>(m_nodes.size()); }
    bool owns_all_nodes() const { return m_own_all_nodes; }
    void set_own_all_nodes(bool own) { m_own_all_nodes = own; }
    // Appends the node (null is kept as a null element); a node without id
    // gets the next free one.
    void add_node(CDB_ATOM_NODE* node);
    void reserve(unsigned count) { m_nodes.reserve(count); }

private:
    std::vector<CDB_ATOM_NODE*> m_nodes;
    unsigned m_next_id = 0;
    bool m_own_all_nodes = false;
};

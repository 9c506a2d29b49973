// routingnetlist stand-in: the compiler's routing-element netlist. Its
// routing nodes are the routing elements the design uses (graph elements of
// the device's routing graph, or instance nodes with an element type and
// instance name of their own); each node has input and output objects, an
// input object is driven by an output object of another node, and an output
// object drives a chain of input objects (its destinations). The netlist
// owns its nodes, a node its objects. The netlist knows the atom netlist it
// belongs to (not owned).
#pragma once

#include <cstdint>
#include <vector>

#include "dbs_port_types_auto.h"
#include "dstr_translator.h"
#include "netlistcore.h"

class CDB_ATOM_NETLIST;
class CDB_RE_NODE;
class CDB_RE_OTERM;
class HDB_INSTANCE_NAME;

// Every object of the routing netlist.
class CDB_RE_OBJECT {
public:
    CDB_RE_OBJECT() = default;
    virtual ~CDB_RE_OBJECT() = default;
    CDB_RE_OBJECT(const CDB_RE_OBJECT&) = delete;
    CDB_RE_OBJECT& operator=(const CDB_RE_OBJECT&) = delete;
    // The routing node the object belongs to (a node: itself).
    virtual CDB_RE_NODE* get_re_node() const = 0;
};

// An input object: its node, its port type and index, its driver.
class CDB_RE_ITERM : public CDB_RE_OBJECT {
public:
    CDB_RE_ITERM(CDB_RE_NODE* node, DB_INPUT_PORT_TYPE type, unsigned short index)
        : m_node(node), m_type(type), m_index(index) {}
    CDB_RE_NODE* get_re_node() const override { return m_node; }
    DB_INPUT_PORT_TYPE get_port_type() const { return m_type; }
    unsigned short get_index() const { return m_index; }
    CDB_RE_OTERM* get_driver() const { return m_driver; }
    CDB_RE_ITERM* get_next_fanout() const { return m_next; }

private:
    friend class CDB_RE_OTERM;
    CDB_RE_NODE* m_node;
    DB_INPUT_PORT_TYPE m_type;
    unsigned short m_index;
    CDB_RE_OTERM* m_driver = nullptr;
    CDB_RE_ITERM* m_next = nullptr;
};

using CDB_RE_DEST_ITER = CDB_OTERM_DEST_ITER_OF<CDB_RE_OTERM, CDB_RE_ITERM>;

// An output object: its node and its destinations.
class CDB_RE_OTERM : public CDB_RE_OBJECT {
public:
    explicit CDB_RE_OTERM(CDB_RE_NODE* node) : m_node(node) {}
    CDB_RE_NODE* get_re_node() const override { return m_node; }
    CDB_RE_DEST_ITER begin_destinations() const { return CDB_RE_DEST_ITER(m_first); }
    CDB_RE_DEST_ITER end_destinations() const { return CDB_RE_DEST_ITER(); }
    // Appends the input object to the destinations; false when it already has a driver.
    bool add_destination(CDB_RE_ITERM* term);

private:
    CDB_RE_NODE* m_node;
    CDB_RE_ITERM* m_first = nullptr;
    CDB_RE_ITERM* m_last = nullptr;
};

// A position among a node's input or output objects: a base pointer, an
// index and whether the base is a single object (index 0 only) rather than
// an array of object pointers.
class CDB_RE_CONST_ITER {
public:
    CDB_RE_CONST_ITER(CDB_RE_OBJECT* const* array, unsigned index) : m_array(array), m_index(index) {}
    CDB_RE_CONST_ITER(CDB_RE_OBJECT* single, unsigned index) : m_single(single), m_index(index), m_is_a_single(true) {}
    // The current object; a null base, or a single object at an index other
    // than 0, is an internal error.
    CDB_RE_OBJECT* get() const;
    CDB_RE_CONST_ITER& operator++() {
        ++m_index;
        return *this;
    }
    const void* get_base() const { return m_is_a_single ? static_cast<const void*>(m_single) : m_array; }
    unsigned get_index() const { return m_index; }
    bool is_a_single() const { return m_is_a_single; }
    // Two positions over one base; comparing positions of different bases
    // is an internal error.
    bool not_equal(const CDB_RE_CONST_ITER& other) const;

private:
    CDB_RE_OBJECT* const* m_array = nullptr;
    CDB_RE_OBJECT* m_single = nullptr;
    unsigned m_index = 0;
    bool m_is_a_single = false;
};

// A routing node. It may also stand as an input object of its own: a routing
// element reached as a whole (a line or buffer with one input) is a
// destination of the output object that drives it, so that the fanout of
// that output names the node itself.
class CDB_RE_NODE : public CDB_RE_ITERM {
public:
    // A graph element of the device's routing graph.
    explicit CDB_RE_NODE(unsigned global_id)
        : CDB_RE_ITERM(this, static_cast<DB_INPUT_PORT_TYPE>(0), 0), m_gid(global_id), m_is_graph_element(true) {}
    // An instance node with its own element type and name (taken, may be null).
    CDB_RE_NODE(unsigned global_id, DEV_ELEMENT_ENUM element, HDB_INSTANCE_NAME* name);
    ~CDB_RE_NODE() override;

    CDB_RE_NODE* get_re_node() const override { return const_cast<CDB_RE_NODE*>(this); }
    unsigned get_global_id() const { return m_gid; }
    bool is_graph_element() const { return m_is_graph_element; }
    bool is_instance_node() const { return !m_is_graph_element; }
    DEV_ELEMENT_ENUM get_element_type() const { return m_element; }
    const HDB_INSTANCE_NAME* get_instance_name() const { return m_name; }

    CDB_RE_ITERM* add_input(DB_INPUT_PORT_TYPE type, unsigned short index = 0);
    CDB_RE_OTERM* add_output();
    // With exactly one input (output) object, the iterators run over that
    // object as a single base; otherwise over the array of objects.
    CDB_RE_CONST_ITER begin_inputs() const { return begin_of(m_inputs); }
    CDB_RE_CONST_ITER end_inputs() const { return end_of(m_inputs); }
    CDB_RE_CONST_ITER begin_outputs() const { return begin_of(m_outputs); }
    CDB_RE_CONST_ITER end_outputs() const { return end_of(m_outputs); }
    // The input object of a type and index, or null.
    CDB_RE_ITERM* get_input_term_by_type(DB_INPUT_PORT_TYPE type, unsigned short index) const;
    // The input object when the node has exactly one, else null.
    CDB_RE_ITERM* get_single_iterm() const;
    unsigned get_num_inputs() const { return static_cast<unsigned>(m_inputs.size()); }
    unsigned get_num_outputs() const { return static_cast<unsigned>(m_outputs.size()); }

private:
    static CDB_RE_CONST_ITER begin_of(const std::vector<CDB_RE_OBJECT*>& v);
    static CDB_RE_CONST_ITER end_of(const std::vector<CDB_RE_OBJECT*>& v);

    unsigned m_gid;
    bool m_is_graph_element;
    DEV_ELEMENT_ENUM m_element = DEV_ELEMENT_INVALID;
    HDB_INSTANCE_NAME* m_name = nullptr;
    std::vector<CDB_RE_OBJECT*> m_inputs;
    std::vector<CDB_RE_OBJECT*> m_outputs;
};

class CDB_RE_NETLIST {
public:
    using NODE_VECTOR = std::vector<CDB_RE_NODE*>;

    CDB_RE_NETLIST() = default;
    ~CDB_RE_NETLIST();
    CDB_RE_NETLIST(const CDB_RE_NETLIST&) = delete;
    CDB_RE_NETLIST& operator=(const CDB_RE_NETLIST&) = delete;

    NODE_VECTOR::const_iterator begin_node() const { return m_nodes.begin(); }
    NODE_VECTOR::const_iterator end_node() const { return m_nodes.end(); }
    bool has_nodes() const { return !m_nodes.empty(); }
    unsigned size() const { return static_cast<unsigned>(m_nodes.size()); }
    // Takes the node.
    CDB_RE_NODE* add_node(CDB_RE_NODE* node);
    // Connects an output object to an input object; false when the input
    // object already has a driver.
    static bool connect(CDB_RE_OTERM* driver, CDB_RE_ITERM* load) { return driver && driver->add_destination(load); }

    CDB_ATOM_NETLIST* get_associated_atom_netlist() const { return m_atom_netlist; }
    void set_associated_atom_netlist(CDB_ATOM_NETLIST* netlist) { m_atom_netlist = netlist; }

private:
    NODE_VECTOR m_nodes;
    CDB_ATOM_NETLIST* m_atom_netlist = nullptr;
};

// Value wrappers over the compiler's atom netlist that allocate nothing and
// make no virtual call of their own: a netlist with its id table, and node,
// input-term and output-term wrappers of one pointer each (null: the null
// wrapper), with the fanout iterator of an output term. The type queries use
// the library's one port-type translator, made at load.
#pragma once

#include "cellgenapi.h"
#include "cellnetlist.h"
#include "portstrings.h"
#include "vsym.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

namespace U2B2_NETLIST {

// The library's port-type translator (made by the init unit).
VX_EXPORT const DBS_TRANSLATOR& u2b2_port_type_translator();

class ATOM_ITERM_ABSTRACTION;
class ATOM_OTERM_ABSTRACTION;

class VX_EXPORT ATOM_NODE_ABSTRACTION {
public:
    explicit ATOM_NODE_ABSTRACTION(CDB_ATOM_NODE* node = nullptr) : m_node(node) {}
    bool is_null() const { return m_node == nullptr; }
    unsigned get_id() const { return m_node->get_id(); }
    VSYM get_basic_type() const;
    VTL_ENUM_BASE get_enum_data(CGA_ENUM_DATA_ENUM key) const;
    ATOM_ITERM_ABSTRACTION get_iterm_by_type(VSYM type, unsigned short index) const;
    ATOM_OTERM_ABSTRACTION get_oterm_by_type(VSYM type, unsigned short index) const;
    CDB_ATOM_NODE* get_cdb_node() const { return m_node; }

private:
    CDB_ATOM_NODE* m_node;
};

class VX_EXPORT ATOM_OTERM_ABSTRACTION {
public:
    class FANOUT_ITER {
    public:
        FANOUT_ITER(const CDB_ATOM_ITERM* current, const CDB_ATOM_ITERM* end) : m_current(current), m_end(end) {}
        void next() { m_current = m_current->get_next_fanout(); }
        bool at_end() const { return m_current == m_end; }
        const CDB_ATOM_ITERM* get() const { return m_current; }

    private:
        const CDB_ATOM_ITERM* m_current;
        const CDB_ATOM_ITERM* m_end;
    };

    explicit ATOM_OTERM_ABSTRACTION(const CDB_ATOM_OTERM* term = nullptr) : m_term(term) {}
    bool is_null() const { return m_term == nullptr; }
    unsigned get_id() const;
    VSYM get_type() const;
    unsigned short get_index() const { return m_term->get_literal_index(); }
    bool has_fanout() const { return m_term->has_fanout(); }
    int get_number_of_fanout() const { return m_term->get_number_of_fanout(); }
    int get_number_of_fanout_nodes() const { return m_term->get_number_of_fanout_nodes(); }
    ATOM_NODE_ABSTRACTION get_my_node() const { return ATOM_NODE_ABSTRACTION(m_term->get_my_node()); }
    FANOUT_ITER fanout() const { return FANOUT_ITER(*m_term->begin_iterm_fanout(), *m_term->end_iterm_fanout()); }
    const CDB_ATOM_OTERM* get_cdb_term() const { return m_term; }

private:
    const CDB_ATOM_OTERM* m_term;
};

class VX_EXPORT ATOM_ITERM_ABSTRACTION {
public:
    explicit ATOM_ITERM_ABSTRACTION(const CDB_ATOM_ITERM* term = nullptr) : m_term(term) {}
    bool is_null() const { return m_term == nullptr; }
    unsigned get_id() const;
    VSYM get_type() const;
    bool is_connected() const { return m_term && m_term->is_connected(); }
    bool is_vcc() const { return m_term && m_term->is_vcc(); }
    bool is_gnd() const { return m_term && m_term->is_gnd(); }
    bool is_inverted() const { return m_term && m_term->is_inverted(); }
    bool is_global() const { return m_term && m_term->is_global(); }
    ATOM_OTERM_ABSTRACTION get_driver_oterm() const { return ATOM_OTERM_ABSTRACTION(m_term->get_source()); }
    ATOM_NODE_ABSTRACTION get_driver_node() const {
        const CDB_ATOM_OTERM* source = m_term->get_source();
        return ATOM_NODE_ABSTRACTION(source ? source->get_my_node() : nullptr);
    }
    const CDB_ATOM_ITERM* get_cdb_term() const { return m_term; }

private:
    const CDB_ATOM_ITERM* m_term;
};

class VX_EXPORT ATOM_NETLIST_ABSTRACTION {
public:
    // The table holds the first node of each id in list order.
    explicit ATOM_NETLIST_ABSTRACTION(CDB_ATOM_NETLIST* netlist);
    ATOM_NETLIST_ABSTRACTION(const ATOM_NETLIST_ABSTRACTION& other) = default;
    ATOM_NETLIST_ABSTRACTION& operator=(const ATOM_NETLIST_ABSTRACTION& other) = default;
    ~ATOM_NETLIST_ABSTRACTION() = default;

    ATOM_NODE_ABSTRACTION get_node(unsigned id) const {
        auto found = m_node_by_id.find(id);
        return ATOM_NODE_ABSTRACTION(found.is_end() ? nullptr : found.get_value());
    }
    CDB_ATOM_NETLIST* get_cdb_netlist() const { return m_netlist; }

private:
    CDB_ATOM_NETLIST* m_netlist;
    VTL_HASH_LITE<unsigned, CDB_ATOM_NODE*, VTL_OPS<unsigned>> m_node_by_id;
};

}  // namespace U2B2_NETLIST

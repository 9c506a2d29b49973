// routingnetlist stand-in: routing nodes, their objects and the netlist.
#include "routingnetlist.h"

#include "diagpost.h"
#include "hdb_instance_name.h"

// Keeps routing nodes in an ownership tree and links them by fanout: the netlist deletes its
// nodes, and a node deletes its inputs, outputs and name. Connecting an output to an input owns
// nothing; it sets the input's driver and appends the input to the output's chain. Walking a
// node's objects takes a begin and end pair over one base.
bool CDB_RE_OTERM::add_destination(CDB_RE_ITERM* term) {
    // An input has a single next link, so appending one that is already driven would cut its
    // current chain.
    if (!term || term->m_driver) return false;
    term->m_driver = this;
    term->m_next = nullptr;
    (m_last ? m_last->m_next : m_first) = term;
    m_last = term;
    return true;
}

CDB_RE_OBJECT* CDB_RE_CONST_ITER::get() const {
    VX_ASSERT_TEXT(get_base() != nullptr, "m_main_base.m_base!=NULL");
    if (m_is_a_single) {
        VX_ASSERT_TEXT(m_index == 0, "m_index==0");
        return m_single;
    }
    // The index is not checked against the array's size, so callers must stop at the end position.
    return m_array[m_index];
}

bool CDB_RE_CONST_ITER::not_equal(const CDB_RE_CONST_ITER& other) const {
    VX_ASSERT_TEXT(other.get_base() == get_base() && other.m_is_a_single == m_is_a_single,
                   "other.m_main_base.m_base== m_main_base.m_base && other.m_is_a_single == m_is_a_single");
    return other.m_index != m_index;
}

CDB_RE_NODE::CDB_RE_NODE(unsigned global_id, DEV_ELEMENT_ENUM element, HDB_INSTANCE_NAME* name)
    : CDB_RE_ITERM(this, static_cast<DB_INPUT_PORT_TYPE>(0), 0),
      m_gid(global_id),
      m_is_graph_element(false),
      m_element(element),
      m_name(name) {}

CDB_RE_NODE::~CDB_RE_NODE() {
    for (CDB_RE_OBJECT* o : m_inputs) delete o;
    for (CDB_RE_OBJECT* o : m_outputs) delete o;
    delete m_name;
}

CDB_RE_ITERM* CDB_RE_NODE::add_input(DB_INPUT_PORT_TYPE type, unsigned short index) {
    CDB_RE_ITERM* term = new CDB_RE_ITERM(this, type, index);
    m_inputs.push_back(term);
    return term;
}

CDB_RE_OTERM* CDB_RE_NODE::add_output() {
    CDB_RE_OTERM* term = new CDB_RE_OTERM(this);
    m_outputs.push_back(term);
    return term;
}

CDB_RE_CONST_ITER CDB_RE_NODE::begin_of(const std::vector<CDB_RE_OBJECT*>& v) {
    // One object is its own base, with positions 0 to 1; three objects use the array, 0 to 3.
    // Adding an object can change the base, so take both ends afterwards.
    if (v.size() == 1) return CDB_RE_CONST_ITER(v[0], 0u);
    return CDB_RE_CONST_ITER(v.data(), 0u);
}

CDB_RE_CONST_ITER CDB_RE_NODE::end_of(const std::vector<CDB_RE_OBJECT*>& v) {
    if (v.size() == 1) return CDB_RE_CONST_ITER(v[0], 1u);
    return CDB_RE_CONST_ITER(v.data(), static_cast<unsigned>(v.size()));
}

CDB_RE_ITERM* CDB_RE_NODE::get_input_term_by_type(DB_INPUT_PORT_TYPE type, unsigned short index) const {
    for (CDB_RE_OBJECT* o : m_inputs) {
        CDB_RE_ITERM* t = static_cast<CDB_RE_ITERM*>(o);
        // add_input accepts duplicates; the earliest added match wins.
        if (t->get_port_type() == type && t->get_index() == index) return t;
    }
    return nullptr;
}

CDB_RE_ITERM* CDB_RE_NODE::get_single_iterm() const {
    return m_inputs.size() == 1 ? static_cast<CDB_RE_ITERM*>(m_inputs[0]) : nullptr;
}

CDB_RE_NETLIST::~CDB_RE_NETLIST() {
    // Node destructors follow no driver or fanout links, so connected nodes can be deleted in list
    // order.
    for (CDB_RE_NODE* n : m_nodes) delete n;
}

CDB_RE_NODE* CDB_RE_NETLIST::add_node(CDB_RE_NODE* node) {
    if (node) m_nodes.push_back(node);
    return node;
}

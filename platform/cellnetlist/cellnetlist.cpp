// cellnetlist stand-in: atom types, nodes, terms and the node list.
#include "cellnetlist.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "hdb_instance_name.h"
#include "portstrings.h"

// ---- atom types ------------------------------------------------------------

namespace {
const CDB_ATOM_TYPE_ROW* type_row(CDB_ATOM_TYPE type) {
    for (const CDB_ATOM_TYPE_ROW& row : CDB_ATOM_TYPE_ROWS)
        if (row.value == type) return &row;
    return nullptr;
}
}  // namespace

const char* cdb_get_atom_type_string(CDB_ATOM_TYPE type) {
    const CDB_ATOM_TYPE_ROW* row = type_row(type);
    return row ? row->name : "";
}

const char* cdb_get_atom_basic_type_string(CDB_ATOM_BASIC_TYPE type) {
    for (const CDB_ATOM_BASIC_TYPE_ROW& row : CDB_ATOM_BASIC_TYPE_ROWS)
        if (row.value == type) return row.name;
    return "";
}

CDB_ATOM_TYPE cdb_get_atom_type_by_string(const char* name) {
    if (!name) return CDB_ATOM_INVALID;
    for (const CDB_ATOM_TYPE_ROW& row : CDB_ATOM_TYPE_ROWS)
        if (std::strcmp(row.name, name) == 0) return row.value;
    return CDB_ATOM_INVALID;
}

CDB_ATOM_BASIC_TYPE cdb_get_atom_basic_type_of(CDB_ATOM_TYPE type) {
    const CDB_ATOM_TYPE_ROW* row = type_row(type);
    return row ? row->basic_type : CDB_ATOM_BASIC_INVALID;
}

// ---- terms -----------------------------------------------------------------

const char* CDB_ATOM_ITERM::get_wysiwyg_port_name(std::string& scratch) const {
    if (!m_port_name.empty()) {
        scratch = m_port_name;
        return scratch.c_str();
    }
    DBS_TRANSLATOR translator;
    scratch = translator.get_input_port_type_string(m_port_type);
    for (char& c : scratch) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (m_index != 0) scratch += std::to_string(m_index);
    return scratch.c_str();
}

CDB_ATOM_OTERM::~CDB_ATOM_OTERM() { delete m_name; }

void CDB_ATOM_OTERM::set_name(HDB_INSTANCE_NAME* name) {
    if (name == m_name) return;
    delete m_name;
    m_name = name;
}

// ---- nodes -----------------------------------------------------------------

CDB_ATOM_NODE::CDB_ATOM_NODE(CDB_ATOM_TYPE type) : m_type(type) {}

CDB_ATOM_NODE::~CDB_ATOM_NODE() {
    for (CDB_ATOM_ITERM* t : m_iterms) delete t;
    for (CDB_ATOM_OTERM* t : m_oterms) delete t;
    delete m_name;
}

void CDB_ATOM_NODE::set_instance_name(HDB_INSTANCE_NAME* name) {
    if (name == m_name) return;
    delete m_name;
    m_name = name;
}

void CDB_ATOM_NODE::set_location(DEV_ELEMENT_ENUM element, unsigned location_index) {
    m_element = element;
    m_location_index = location_index;
}

CDB_ATOM_ITERM* CDB_ATOM_NODE::get_input_term_by_type(DB_INPUT_PORT_TYPE type, unsigned short index) const {
    if (!(m_iterm_types & type_bit(type))) return nullptr;
    for (CDB_ATOM_ITERM* t : m_iterms)
        if (t && t->get_port_type() == type && t->get_literal_index() == index) return t;
    return nullptr;
}

CDB_ATOM_OTERM* CDB_ATOM_NODE::get_output_term_by_type(DB_OUTPUT_PORT_TYPE type, unsigned short index) const {
    if (!(m_oterm_types & type_bit(type))) return nullptr;
    for (CDB_ATOM_OTERM* t : m_oterms)
        if (t && t->get_port_type() == type && t->get_literal_index() == index) return t;
    return nullptr;
}

bool CDB_ATOM_NODE::has_input_port_type(DB_INPUT_PORT_TYPE type) const {
    if (!(m_iterm_types & type_bit(type))) return false;
    for (const CDB_ATOM_ITERM* t : m_iterms)
        if (t && t->get_port_type() == type) return true;
    return false;
}

bool CDB_ATOM_NODE::has_output_port_type(DB_OUTPUT_PORT_TYPE type) const {
    if (!(m_oterm_types & type_bit(type))) return false;
    for (const CDB_ATOM_OTERM* t : m_oterms)
        if (t && t->get_port_type() == type) return true;
    return false;
}

bool CDB_ATOM_NODE::set_input_term_by_type(CDB_ATOM_ITERM* term, DB_INPUT_PORT_TYPE type, unsigned short index) {
    if (!term || term->get_my_node() != this || get_input_term_by_type(type, index)) return false;
    if (std::find(m_iterms.begin(), m_iterms.end(), term) != m_iterms.end()) return false;
    term->set_port_type(type);  // notes the type
    term->set_literal_index(index);
    m_iterms.push_back(term);
    return true;
}

bool CDB_ATOM_NODE::set_output_term_by_type(CDB_ATOM_OTERM* term, DB_OUTPUT_PORT_TYPE type, unsigned short index) {
    if (!term || term->get_my_node() != this || get_output_term_by_type(type, index)) return false;
    if (std::find(m_oterms.begin(), m_oterms.end(), term) != m_oterms.end()) return false;
    term->set_port_type(type);  // notes the type
    term->set_literal_index(index);
    m_oterms.push_back(term);
    return true;
}

namespace {
bool contains(const std::vector<DB_INPUT_PORT_TYPE>& v, DB_INPUT_PORT_TYPE type) {
    return std::find(v.begin(), v.end(), type) != v.end();
}
void set_member(std::vector<DB_INPUT_PORT_TYPE>& v, DB_INPUT_PORT_TYPE type, bool on) {
    auto it = std::find(v.begin(), v.end(), type);
    if (on && it == v.end()) v.push_back(type);
    if (!on && it != v.end()) v.erase(it);
}
}  // namespace

bool CDB_ATOM_NODE::is_feedthrough_port(DB_INPUT_PORT_TYPE type) const { return contains(m_feedthrough, type); }
bool CDB_ATOM_NODE::is_active_high_port(DB_INPUT_PORT_TYPE type) const { return contains(m_active_high, type); }
void CDB_ATOM_NODE::set_feedthrough_port(DB_INPUT_PORT_TYPE type, bool on) { set_member(m_feedthrough, type, on); }
void CDB_ATOM_NODE::set_active_high_port(DB_INPUT_PORT_TYPE type, bool on) { set_member(m_active_high, type, on); }

const CDB_LCELL_COMB* CDB_ATOM_NODE::get_lcell_comb() const {
    return get_atom_basic_type() == CDB_ATOM_BASIC_LCELL_COMB ? this : nullptr;
}

void CDB_ATOM_NODE::set_lutmask(const CDB_LUTMASK& mask, bool adder) { (adder ? m_adder_lutmask : m_lutmask) = mask; }

const CDB_PARAM_VALUE* CDB_ATOM_NODE::find_parameter(const CDB_PARAM_KEY& key) const {
    auto it = m_parameters.find(key);
    return it == m_parameters.end() ? nullptr : &it->second;
}

// ---- netlist ---------------------------------------------------------------

CDB_ATOM_NETLIST::~CDB_ATOM_NETLIST() {
    if (!m_own_all_nodes) return;
    for (CDB_ATOM_NODE* node : m_nodes) delete node;
}

void CDB_ATOM_NETLIST::add_node(CDB_ATOM_NODE* node) {
    m_nodes.push_back(node);
    if (!node) return;
    if (node->get_id() == CDB_ATOM_NODE::NO_ID) node->set_id(m_next_id);
    if (node->get_id() != CDB_ATOM_NODE::NO_ID && node->get_id() >= m_next_id) m_next_id = node->get_id() + 1;
}

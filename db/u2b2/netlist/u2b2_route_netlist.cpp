// The routing netlist view and its routing-node wrapper.
#include "u2b2_route_netlist.h"

#include <cctype>
#include <cstdlib>

#include "cellgenapi.h"
#include "cellnetlist.h"
#include "dbcm_coordinate.h"
#include "dev_basic_info.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "hdb_instance_name.h"
#include "routinggraph.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_cdb_shared.h"
#include "u2b2_proxy_iterator.h"

namespace U2B2_NETLIST {

// The routing side's iterator kinds.
template <>
struct ITERATOR_TRAITS<CDB_RE_CONST_ITER> {
    // Reading through get() and comparing through not_equal() replace the default operators * and
    // !=, so PROXY_ITERATOR can walk this iterator kind with no change of its own.
    static CDB_RE_OBJECT* item(const CDB_RE_CONST_ITER& at) { return at.get(); }
    static void advance(CDB_RE_CONST_ITER& at) { ++at; }
    static bool differ(const CDB_RE_CONST_ITER& a, const CDB_RE_CONST_ITER& b) { return a.not_equal(b); }
};

namespace {

using RE_NODE_ALLOC = ALLOCATOR<RE_NODE, CDB_RE_OBJECT>;

// Ends the queries that this view does not provide. Because it never returns, callers of any
// result type need no return statement, and the line passed in tells which query was asked.
[[noreturn]] void not_here(int line) { not_implemented(line); }

std::string lower(std::string text) {
    // The inner cast is needed because tolower() is undefined for negative values other than EOF,
    // which a plain char can hold for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The block's hierarchy name of a place-block global id.
std::string hierarchy_name(unsigned g) {
    const DYGR_DIE_INFO* die = u2b2_current_route_die();
    const unsigned top = u2b2_current_place_hierarchy()->get_top_level_parent(g);
    // A block that lies inside another one has a valid top-level parent different from itself, and
    // its name is a single string. A block that is its own top level goes on to the two-part form.
    if (top != DEV_ILLEGAL_GLOBAL_ID && top != g) return lower(die->get_element_name(g, 13));
    const std::string a = die->get_element_name(g, 1);
    const std::string b = die->get_element_name(g, 12);
    // The joined form needs both parts: "X1" and "Y2" give "x1.y2". If either is empty the name
    // falls back to the single string below, so no name starts or ends with a stray dot.
    if (!a.empty() && !b.empty()) return lower(a + "." + b);
    return lower(die->get_element_name(g, 0));
}

}  // namespace

template <>
struct ALLOCATOR<RE_NODE, CDB_RE_NODE> {
    // The node is stored as its CDB_RE_OBJECT base; get_re_node() gets the node type back later.
    static RE_NODE* create(CDB_RE_NODE* item) { return new RE_NODE(item); }
};

// ---- ROUTE_NETLIST ---------------------------------------------------------

ROUTE_NETLIST::ROUTE_NETLIST(CDB_RE_NETLIST* re_netlist) : m_re_netlist(re_netlist) {
    // The table is filled once, here, and from the atom side. node_begin() walks the routing
    // netlist itself, so a walk can yield nodes that get_node() does not find.
    VX_ASSERT_TEXT(m_re_netlist != nullptr, "re_netlist != NULL");
    const CDB_ATOM_NETLIST* atom_netlist = m_re_netlist->get_associated_atom_netlist();
    VX_ASSERT_TEXT(atom_netlist != nullptr, "atom_netlist != NULL");
    // Terms lead to a routing term, and the table holds the node that owns it. Several terms of
    // one node therefore insert the same id with the same node.
    auto add = [this](const CDB_RE_OBJECT* equivalent) {
        CDB_RE_NODE* re_node = equivalent->get_re_node();
        VX_ASSERT_TEXT(re_node != nullptr, "re_node != NULL");
        m_gid_table.insert(re_node->get_global_id(), re_node);
    };
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* node = *it;
        if (!node) continue;
        // An input must be connected to count, while an output is taken whenever it has a routing
        // equivalent.
        for (const CDB_ATOM_ITERM* term : node->get_iterms())
            if (term && term->is_connected() && term->get_equivalent_re_iterm()) add(term->get_equivalent_re_iterm());
        for (const CDB_ATOM_OTERM* term : node->get_oterms())
            if (term && term->get_equivalent_re_oterm()) add(term->get_equivalent_re_oterm());
    }
}

ROUTE_NETLIST::~ROUTE_NETLIST() = default;

NODE_ITERATOR_PTR ROUTE_NETLIST::node_begin() const {
    // The range holds only a position; a RE_NODE wrapper is made each time get() is called on it.
    return make_range<NODE_PTR, ALLOCATOR<RE_NODE, CDB_RE_NODE>>(m_re_netlist->begin_node());
}

NODE_ITERATOR_PTR ROUTE_NETLIST::node_end() const {
    return make_range<NODE_PTR, ALLOCATOR<RE_NODE, CDB_RE_NODE>>(m_re_netlist->end_node());
}

NODE_PTR ROUTE_NETLIST::get_node(unsigned id) const {
    auto found = m_gid_table.find(id);
    // The table stores the base type, hence the cast. A miss ends as a wrapper over null and not
    // as a null handle: its get_id() gives DEV_ILLEGAL_GLOBAL_ID and its get_name() an empty
    // string, while methods that go through existing_node() assert.
    CDB_RE_NODE* node = found.is_end() ? nullptr : dynamic_cast<CDB_RE_NODE*>(found.get_value());
    return NODE_PTR(new RE_NODE(node));
}

DBCM_COORDINATE ROUTE_NETLIST::get_location(unsigned id, bool top_level) const {
    // Callers must pass false for top_level; the id is then looked up directly in the current die.
    if (top_level) VX_INTERNAL_ERROR("The routing netlist has no top-level locations");
    DEV_LOCATION location;
    u2b2_current_route_die()->get_location(id, location);
    return DBCM_COORDINATE(location[DEV_LOCATION_X], location[DEV_LOCATION_Y], location[DEV_LOCATION_Z],
                           location[DEV_LOCATION_INDEX]);
}

bool ROUTE_NETLIST::has_location(unsigned) const { not_here(__LINE__); }
VSYM ROUTE_NETLIST::get_element_type(unsigned, bool) const { not_here(__LINE__); }
VSYM ROUTE_NETLIST::get_phys_impl(unsigned) const { not_here(__LINE__); }
uint64_t ROUTE_NETLIST::get_lutmask(unsigned) const { not_here(__LINE__); }
uint64_t ROUTE_NETLIST::get_adder_lutmask(unsigned) const { not_here(__LINE__); }

// ---- RE_NODE ---------------------------------------------------------------

RE_NODE::~RE_NODE() = default;

CDB_RE_NODE* RE_NODE::existing_node() const {
    // For methods that cannot work without a node. The assertion fails for a wrapper over null and
    // also for one over an input or output object, since get_re_node() gives null for both.
    CDB_RE_NODE* node = get_re_node();
    VX_ASSERT_TEXT(node != nullptr, "node != NULL");
    return node;
}

DEV_ELEMENT_ENUM RE_NODE::element_of(const CDB_RE_NODE* node) const {
    // A graph element gets its type from the routing graph, looked up by global id; other nodes
    // carry their type themselves. An id unknown to the graph is an internal error, so callers
    // need not test the result.
    if (node->is_graph_element()) {
        const DYGR_ROUTE_ELEMENT* element = u2b2_current_route_info()->get_route_element(node->get_global_id());
        if (!element) VX_INTERNAL_ERRORF("The routing graph has no element at global id %u", node->get_global_id());
        return element->get_element_enum();
    }
    return node->get_element_type();
}

unsigned RE_NODE::get_id() const {
    // Wrappers over a term or over nothing share the illegal id, so it cannot serve as a key for
    // them.
    const CDB_RE_NODE* node = get_re_node();
    return node ? node->get_global_id() : DEV_ILLEGAL_GLOBAL_ID;
}

bool RE_NODE::atom_query_1(DB_INPUT_PORT_TYPE) const { not_here(__LINE__); }
bool RE_NODE::atom_query_2(DB_INPUT_PORT_TYPE) const { not_here(__LINE__); }

ITERM_ITERATOR_PTR RE_NODE::iterm_begin() const {
    // Begin and end must be made with the same handle and allocator types. Both are part of the
    // PROXY_ITERATOR type, and not_equal() reports an internal error when the two sides differ in
    // type.
    return make_range<ITERM_PTR, RE_NODE_ALLOC>(existing_node()->begin_inputs());
}
ITERM_ITERATOR_PTR RE_NODE::iterm_end() const {
    return make_range<ITERM_PTR, RE_NODE_ALLOC>(existing_node()->end_inputs());
}
OTERM_ITERATOR_PTR RE_NODE::oterm_begin() const {
    return make_range<OTERM_PTR, RE_NODE_ALLOC>(existing_node()->begin_outputs());
}
OTERM_ITERATOR_PTR RE_NODE::oterm_end() const {
    return make_range<OTERM_PTR, RE_NODE_ALLOC>(existing_node()->end_outputs());
}

ITERM_PTR RE_NODE::get_iterm_by_type(VSYM, unsigned short) const { not_here(__LINE__); }
OTERM_PTR RE_NODE::get_oterm_by_type(VSYM, unsigned short) const { not_here(__LINE__); }

std::string RE_NODE::get_name() const {
    const CDB_RE_NODE* node = get_re_node();
    // Wrappers without a node have an empty name, as do nodes that are neither graph elements nor
    // instances.
    if (!node) return std::string();
    if (node->is_graph_element()) {
        const DEV_ELEMENT_ENUM element = element_of(node);
        const DEV_ELEMENT_DESC* element_desc = u2b2_current_basic_info()->get_element_by_enum(element);
        if (!element_desc) VX_INTERNAL_ERRORF("The device has no element %s", dstr_get_debug_string(element));
        VX_ASSERT_TEXT(element_desc->is_valid_string_enum(DEV_ELEMENT_DESC_STRING_LOC_PREFIX),
                       "element_desc->is_valid_string_enum(DEV_ELEMENT_DESC_STRING_LOC_PREFIX)");
        // The name of a graph element is the location prefix of its element type, so elements of
        // one type share it and it does not identify a node. The text is copied by its length and
        // need not end in a null character.
        const auto& prefix = element_desc->get_string_data(DEV_ELEMENT_DESC_STRING_LOC_PREFIX);
        return std::string(prefix.data(), prefix.size());
    }
    if (node->is_instance_node()) {
        const HDB_INSTANCE_NAME* name = node->get_instance_name();
        // A missing instance name is reported as a fixed word, which keeps it apart from the empty
        // name of a wrapper without a node.
        return name ? name->get_short_hpath() : std::string("UNKNOWN");
    }
    return std::string();
}

bool RE_NODE::get_cga_bool(CGA_BOOL_DATA_ENUM) const { not_here(__LINE__); }
VTL_BOOL_VECTOR RE_NODE::get_cga_bits(int) const { not_here(__LINE__); }
VTL_BOOL_VECTOR RE_NODE::get_cga_bits_at(int, int) const { not_here(__LINE__); }
int RE_NODE::get_cga_int(CGA_INT_DATA_ENUM) const { not_here(__LINE__); }
int RE_NODE::get_cga_int_alt(int) const { not_here(__LINE__); }
int RE_NODE::get_cga_int_at(int, int) const { not_here(__LINE__); }
VTL_BOOL_VECTOR RE_NODE::get_cga_bits_alt(int) const { not_here(__LINE__); }
VTL_ENUM_BASE RE_NODE::get_cga_enum(CGA_ENUM_DATA_ENUM) const { not_here(__LINE__); }
BIG_TIME RE_NODE::get_cga_time(CGA_TIME_DATA_ENUM) const { not_here(__LINE__); }
int RE_NODE::get_cga_int_at_alt(int, int) const { not_here(__LINE__); }
int RE_NODE::get_cga_int_at2(int, int, int) const { not_here(__LINE__); }
uint64_t RE_NODE::get_lutmask() const { not_here(__LINE__); }
uint64_t RE_NODE::get_adder_lutmask() const { not_here(__LINE__); }

VSYM RE_NODE::get_type() const {
    const CDB_RE_NODE* node = get_re_node();
    // The same kinds that get_name() leaves unnamed have the null symbol as type, so element_of()
    // is asked only about graph elements and instances.
    if (!node || (!node->is_graph_element() && !node->is_instance_node())) return VSYM::NULL_VALUE;
    return LOCATION_ELEMENT_SYMBOL(dstr_get_debug_string(element_of(node)));
}

VSYM RE_NODE::get_basic_type() const { not_here(__LINE__); }
std::string RE_NODE::get_location_name() const { not_here(__LINE__); }

BLC_PORT_ID RE_NODE::get_blc_port(bool with_location) const {
    // Translates a routing node into the port of the block it belongs to. The routing graph turns
    // the node's element type and location index into a block element, a direction word and a port
    // text with an index in brackets; the rest of the method builds name, index and direction from
    // these.
    const CDB_RE_NODE* node = get_re_node();
    VX_ASSERT_TEXT(node != nullptr, "node != NULL");
    const unsigned re_gid = node->get_global_id();
    VX_ASSERT_TEXT(re_gid != DEV_ILLEGAL_GLOBAL_ID, "re_gid != DEV_ILLEGAL_GLOBAL_ID");
    BLC_PORT_ID port_id;
    const DYGR_DIE_INFO* die = u2b2_current_route_die();
    DEV_LOCATION location;
    die->get_location(re_gid, location);
    const DEV_ELEMENT_DESC* element_desc = die->get_element_desc(re_gid);
    if (!element_desc) VX_INTERNAL_ERRORF("The device has no element at global id %u", re_gid);
    DEV_ELEMENT_ENUM block_element = DEV_ELEMENT_GENERIC;
    std::string direction_text;
    std::string port_text;
    // An element that stands for no block port is not an error: the port id goes back as
    // constructed, with none of its fields filled in here.
    if (!u2b2_current_route_info()->get_blc_identifiers(element_desc->get_element_enum(),
                                                         location[DEV_LOCATION_INDEX], block_element,
                                                         direction_text, port_text) ||
        block_element == DEV_ELEMENT_GENERIC)
        return port_id;
    int direction = -1;
    // Only the first letter counts, and it becomes 0 for I, 1 for O and 2 for R. An empty text
    // ends in the default branch together with unknown letters.
    switch (direction_text.empty() ? '\0' : direction_text[0]) {
        case 'I': direction = 0; break;
        case 'O': direction = 1; break;
        case 'R': direction = 2; break;
        default: VX_INTERNAL_ERROR("Unknown direction");
    }
    const std::size_t left_brace_ofs = port_text.find('[');
    VX_ASSERT_TEXT(left_brace_ofs != std::string::npos, "left_brace_ofs != STL_STRING::npos");
    // The search starts at the left bracket, so a right bracket before it cannot be picked and the
    // length computed for the index cannot go below zero.
    const std::size_t right_brace_ofs = port_text.find(']', left_brace_ofs);
    VX_ASSERT_TEXT(right_brace_ofs != std::string::npos, "right_brace_ofs != STL_STRING::npos");
    // The location is the routing node's own; replacing its element type with the block element
    // gives the id of the block at that place.
    const unsigned block_gid = die->get_global_id(u2b2_current_basic_info()->get_element_by_enum(block_element), location);
    const std::string port = lower(port_text.substr(0, left_brace_ofs));
    // The caller's request for a location wins over the direction. For a port "q" the name is the
    // block's location name plus ".q" when asked for, the hierarchy name plus ".q" for direction
    // 1, and plain "q" otherwise.
    if (with_location)
        port_id.name = u2b2_get_location_name(block_gid) + "." + port;
    else if (direction == 1)
        port_id.name = hierarchy_name(block_gid) + "." + port;
    else
        port_id.name = port;
    // For "DATA[12]" the brackets are at 4 and 7, so two characters are taken from position 5 and
    // the index is 12. The name part above is cut at 4 and gives "data".
    const std::string number = port_text.substr(left_brace_ofs + 1, right_brace_ofs - left_brace_ofs - 1);
    port_id.index = static_cast<uint32_t>(std::atoi(number.c_str()));
    port_id.direction = direction;
    return port_id;
}

NODE_PTR RE_NODE::get_driver_node(DB_INPUT_PORT_TYPE type) const {
    const CDB_RE_NODE* node = existing_node();
    // Goes from the input of this type at index 0 to the output that drives it and on to that
    // output's node. Each link is asserted, so an undriven input stops here and does not come back
    // as a wrapper over null.
    const CDB_RE_ITERM* iterm = node->get_input_term_by_type(type, 0);
    VX_ASSERT_TEXT(iterm != nullptr, "iterm != NULL");
    const CDB_RE_OTERM* oterm = iterm->get_driver();
    VX_ASSERT_TEXT(oterm != nullptr, "oterm != NULL");
    CDB_RE_NODE* driver = oterm->get_re_node();
    VX_ASSERT_TEXT(driver != nullptr, "driver != NULL");
    return NODE_PTR(new RE_NODE(driver));
}

NODE_PTR RE_NODE::get_driver_node() const {
    const CDB_RE_NODE* node = existing_node();
    // The same walk for a node whose input needs no naming; get_single_iterm() chooses it.
    const CDB_RE_ITERM* iterm = node->get_single_iterm();
    VX_ASSERT_TEXT(iterm != nullptr, "iterm != NULL");
    const CDB_RE_OTERM* oterm = iterm->get_driver();
    VX_ASSERT_TEXT(oterm != nullptr, "oterm != NULL");
    CDB_RE_NODE* driver = oterm->get_re_node();
    VX_ASSERT_TEXT(driver != nullptr, "driver != NULL");
    return NODE_PTR(new RE_NODE(driver));
}

// The new wrapper shares the wrapped object. Wrappers do not delete it, so any number of them may
// exist over one object.
NODE_PTR RE_NODE::get_node() const { return NODE_PTR(new RE_NODE(m_object)); }

namespace {
// The destinations of a routing object: those of an output object, or of a
// node's one output object.
const CDB_RE_OTERM* output_of(const CDB_RE_OBJECT* object) {
    // An output object is used as it is. Otherwise the object must be a node, so a wrapper over an
    // input fails the assertion below.
    if (const CDB_RE_OTERM* out = dynamic_cast<const CDB_RE_OTERM*>(object)) return out;
    const CDB_RE_NODE* node = dynamic_cast<const CDB_RE_NODE*>(object);
    VX_ASSERT_TEXT(node != nullptr, "node != NULL");
    // With several outputs the choice would be arbitrary, and with none begin_outputs() would have
    // nothing to give, so exactly one is required before it is read.
    if (node->get_num_outputs() != 1) VX_INTERNAL_ERROR("The routing node has no single output to follow");
    return static_cast<const CDB_RE_OTERM*>(node->begin_outputs().get());
}
}  // namespace

template <>
struct ALLOCATOR<RE_NODE, CDB_RE_ITERM> {
    // Destinations of an output are inputs, and they are wrapped in RE_NODE as well, so a walk can
    // go on from the wrapper it is given.
    static RE_NODE* create(CDB_RE_ITERM* item) { return new RE_NODE(item); }
};

ITERM_ITERATOR_PTR RE_NODE::fanout_begin() const {
    // fanout_begin() and fanout_end() each look up the output again from the same object, so both
    // refer to one destination list.
    return make_range<ITERM_PTR, ALLOCATOR<RE_NODE, CDB_RE_ITERM>>(output_of(m_object)->begin_destinations());
}

ITERM_ITERATOR_PTR RE_NODE::fanout_end() const {
    return make_range<ITERM_PTR, ALLOCATOR<RE_NODE, CDB_RE_ITERM>>(output_of(m_object)->end_destinations());
}

}  // namespace U2B2_NETLIST

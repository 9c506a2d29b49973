// The atom netlist view and its node and term wrappers.
#include "u2b2_atom_netlist.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "cellgenapi.h"
#include "dbcm_bundle.h"
#include "dbcm_device.h"
#include "dev_basic_info.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "hdb_instance_name.h"
#include "portstrings.h"
#include "routinggraph.h"
#include "routingnetlist.h"
#include "u2b2_atom_netlist_local_data.h"
#include "u2b2_cdb_shared.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_proxy_iterator.h"

namespace U2B2_NETLIST {

namespace {

using NODE_LIST_RANGE = ALLOCATOR<ATOM_NODE, CDB_ATOM_NODE>;
using ITERM_ALLOC = ALLOCATOR<ATOM_ITERM, CDB_ATOM_ITERM>;
using OTERM_ALLOC = ALLOCATOR<ATOM_OTERM, CDB_ATOM_OTERM>;

// Queries that do not use local data come through here for locations and global ids, so the
// manager must exist before they are called.
const U2B2_CFG_DB_MANAGER& db_manager() {
    const U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::get_instance();
    VX_ASSERT_TEXT(manager != nullptr, "db_manager != NULL");
    return *manager;
}

const CGA_INTERFACE& cga() {
    const CGA_INTERFACE* iface = cga_current_interface();
    VX_ASSERT_TEXT(iface != nullptr, "iface != NULL");
    return *iface;
}

// Marked noreturn because the get_cga_ methods call it on a failed lookup: their initial 0 or
// false is never handed back as if it were a recorded value.
[[noreturn]] void no_cga_parameter() { VX_INTERNAL_ERROR("Could not retrieve CGA parameter"); }

VTL_BOOL_VECTOR copy_bits(const CGA_BIT_VALUE& value) {
    VTL_BOOL_VECTOR bits;
    bits.resize(value.num_bits);
    // Rounds the bit count up to whole 32-bit words, so 40 bits take (40 + 31) / 32 = 2 words. The
    // minimum keeps the copy from reading past a source that holds fewer words than its bit count
    // implies.
    const std::size_t words = std::min<std::size_t>(value.words.size(), (value.num_bits + 31) / 32);
    if (words) std::memcpy(bits.get_words(), value.words.data(), words * sizeof(uint32_t));
    return bits;
}

// The routing global id of a term's equivalent routing object.
unsigned re_gid_of(const CDB_RE_OBJECT* equivalent) {
    // A term without a routing counterpart is an internal error, not a sentinel id, so get_re_gid
    // may be called only on terms that have one.
    if (!equivalent) VX_INTERNAL_ERROR("The term has no equivalent routing object");
    const CDB_RE_NODE* re_node = equivalent->get_re_node();
    VX_ASSERT_TEXT(re_node != nullptr, "re_node != NULL");
    return re_node->get_global_id();
}

// Shared by all nodes, so get_location_name writes its notice once per process.
bool s_location_notice_written = false;

// The typed symbol of each type number, made on its first use: making a typed
// symbol builds and interns its key every time, and the walks and port maps
// ask for the types of terms and atoms over and over. Symbols are still made
// in the order of first use.
template <class SYMBOL>
class TYPE_SYMBOLS {
public:
    // The name callable runs only when the type has no symbol yet, so callers can put costly
    // translation in it. The symbol is returned by value, so later growth of the vector does not
    // affect it.
    template <class NAME>
    VSYM get(int type, NAME name) {
        if (type >= 0 && type < DENSE) {
            const std::size_t i = static_cast<std::size_t>(type);
            // Grows just far enough: a first request for type 40 makes 41 entries, 40 of them
            // null. A null entry means that the symbol is not made yet.
            if (i >= m_dense.size()) m_dense.resize(i + 1);
            if (m_dense[i].is_null()) m_dense[i] = SYMBOL(name());
            return m_dense[i];
        }
        // Negative types and those from 16384 up land here, since they cannot index the vector or
        // would make it very large.
        auto it = m_sparse.find(type);
        if (it == m_sparse.end()) it = m_sparse.emplace(type, SYMBOL(name())).first;
        return it->second;
    }

private:
    static constexpr int DENSE = 1 << 14;
    std::vector<VSYM> m_dense;
    std::unordered_map<int, VSYM> m_sparse;
};

// The input or output port type of a term-type symbol, by symbol id.
template <class PORT>
class PORT_TYPES {
public:
    template <class LOOKUP>
    PORT get(const VSYM& symbol, LOOKUP lookup) {
        // The lookup runs once per symbol id and its answer is kept whatever it is, so later
        // requests skip the translation from a string.
        auto it = m_by_id.find(symbol.id());
        if (it == m_by_id.end()) it = m_by_id.emplace(symbol.id(), lookup()).first;
        return it->second;
    }

private:
    std::unordered_map<unsigned, PORT> m_by_id;
};

// Each kind of type has its own table because a number has meaning only within its own
// enumeration: input type 3 and output type 3 need different symbols. The tables are built on
// first call and last for the process.
TYPE_SYMBOLS<ITERM_SYMBOL>& iterm_symbols() {
    static TYPE_SYMBOLS<ITERM_SYMBOL> symbols;
    return symbols;
}
TYPE_SYMBOLS<OTERM_SYMBOL>& oterm_symbols() {
    static TYPE_SYMBOLS<OTERM_SYMBOL> symbols;
    return symbols;
}
TYPE_SYMBOLS<BASIC_ATOM_TYPE_SYMBOL>& basic_type_symbols() {
    static TYPE_SYMBOLS<BASIC_ATOM_TYPE_SYMBOL> symbols;
    return symbols;
}
PORT_TYPES<DB_INPUT_PORT_TYPE>& input_types() {
    static PORT_TYPES<DB_INPUT_PORT_TYPE> types;
    return types;
}
PORT_TYPES<DB_OUTPUT_PORT_TYPE>& output_types() {
    static PORT_TYPES<DB_OUTPUT_PORT_TYPE> types;
    return types;
}

}  // namespace

// ---- ATOM_NODE_BY_ID -------------------------------------------------------

void ATOM_NODE_BY_ID::reserve(std::size_t n) {
    // Chooses a power of two at least twice n, so the table stays at most half full: n = 100 gives
    // 256, because 128 is below 200.
    std::size_t slots = 16;
    while (slots < 2 * n) slots *= 2;
    // An existing table is never shrunk; without one, a table is allocated whatever the size.
    if (slots > m_mask + 1 || !m_slots) rehash(slots);
}

void ATOM_NODE_BY_ID::insert(unsigned id, CDB_ATOM_NODE* node) {
    // A null node marks a free slot, so it cannot be stored as an entry.
    if (!node) return;
    // Grows before the table would become more than half full: with 16 slots the ninth entry gives
    // 18 > 16 and doubles it to 32. This has to come before slot_of, because growing changes the
    // mask and shift, and it guarantees the free slot that ends the probe below.
    if (!m_slots || (m_size + 1) * 2 > m_mask + 1) rehash(m_slots ? (m_mask + 1) * 2 : 16);
    std::size_t i = slot_of(id);
    // Linear probing that wraps at the end through the mask. If the id is already present, the
    // first node stays and the size does not change.
    for (; m_slots[i].node; i = (i + 1) & m_mask)
        if (m_slots[i].id == id) return;
    m_slots[i].id = id;
    m_slots[i].node = node;
    ++m_size;
}

// Expects a power of two, because slots - 1 serves as the bit mask for wrapping.
void ATOM_NODE_BY_ID::rehash(std::size_t slots) {
    SLOT* old = m_slots;
    const std::size_t old_count = old ? m_mask + 1 : 0;
    m_slots = new SLOT[slots]();
    m_mask = slots - 1;
    // Ends as 64 minus the base-2 logarithm of the slot count: 16 slots give 60, 256 give 56. Mask
    // and shift must be set before the loop that places the old entries again.
    m_shift = 64;
    for (std::size_t s = slots; s > 1; s >>= 1) --m_shift;
    for (std::size_t k = 0; k < old_count; ++k) {
        if (!old[k].node) continue;
        // No test for equal ids is needed, since insert has kept them distinct. m_size stays as it
        // is, because entries only move.
        std::size_t i = slot_of(old[k].id);
        while (m_slots[i].node) i = (i + 1) & m_mask;
        m_slots[i] = old[k];
    }
    delete[] old;
}

// ---- ATOM_NETLIST ----------------------------------------------------------

ATOM_NETLIST::ATOM_NETLIST(CDB_ATOM_NETLIST* atom_netlist, ATOM_NETLIST_LOCAL_DATA* local_data)
    : m_atom_netlist(atom_netlist), m_has_local_data(local_data != nullptr), m_local_data(local_data) {
    // A null netlist gives an empty view: no id is found, and node_begin and node_end both wrap a
    // default iterator.
    if (!m_atom_netlist) return;
    // Reserving for the whole netlist spares the loop repeated rehashing. The index is filled here
    // once and nothing below refreshes it, so it reflects the nodes present at construction.
    m_node_by_id.reserve(m_atom_netlist->size());
    for (auto it = m_atom_netlist->begin_node_list(); it != m_atom_netlist->end_node_list(); ++it) {
        CDB_ATOM_NODE* node = *it;
        if (node) m_node_by_id.insert(node->get_id(), node);
    }
}

ATOM_NETLIST::~ATOM_NETLIST() = default;

NODE_ITERATOR_PTR ATOM_NETLIST::node_begin() const {
    // With no netlist, both ends are built from the same kind of default-constructed iterator
    // instead of dereferencing null.
    return make_range<NODE_PTR, NODE_LIST_RANGE>(m_atom_netlist ? m_atom_netlist->begin_node_list()
                                                                : CDB_ATOM_NODE_LIST_ITER());
}

NODE_ITERATOR_PTR ATOM_NETLIST::node_end() const {
    return make_range<NODE_PTR, NODE_LIST_RANGE>(m_atom_netlist ? m_atom_netlist->end_node_list()
                                                                : CDB_ATOM_NODE_LIST_ITER());
}

CDB_ATOM_NODE* ATOM_NETLIST::find_cdb_node(unsigned id) const { return m_node_by_id.find(id); }

// For callers that cannot go on without the atom: an unknown id ends in an internal error, where
// find_cdb_node and get_node report it as null.
CDB_ATOM_NODE* ATOM_NETLIST::existing_node(unsigned id) const {
    CDB_ATOM_NODE* node = find_cdb_node(id);
    if (!node) VX_INTERNAL_ERRORF("There is no atom with id %u in the netlist", id);
    return node;
}

NODE_PTR ATOM_NETLIST::get_node(unsigned id) const {
    CDB_ATOM_NODE* node = m_node_by_id.find(id);
    // Each call makes a new wrapper. An unknown id gives a pointer holding null, which the caller
    // must test before use.
    return NODE_PTR(node ? new ATOM_NODE(node) : nullptr);
}

bool ATOM_NETLIST::has_location(unsigned id) const {
    // With local data the answer is true for any id, without checking that the atom exists.
    // Without it, an unknown id is an internal error.
    if (m_has_local_data) return true;
    return existing_node(id)->get_location_index() != DEV_ILLEGAL_GLOBAL_ID;
}

DBCM_COORDINATE ATOM_NETLIST::get_location(unsigned id, bool top_level) const {
    // Local data takes precedence over the manager. Here top_level has no effect, and the fourth
    // coordinate is always -1.
    if (m_has_local_data) {
        VX_ASSERT_TEXT(m_local_data != nullptr, "m_local_data");
        const DEV_LOCATION location = m_local_data->get_location(static_cast<int>(id));
        return DBCM_COORDINATE(location[DEV_LOCATION_X], location[DEV_LOCATION_Y], location[DEV_LOCATION_Z], -1);
    }
    return DBCM_COORDINATE(db_manager().get_location(id, top_level));
}

VSYM ATOM_NETLIST::get_element_type(unsigned id, bool top_level) const {
    // Local data supplies no device element, so the answer is derived from the atom type: the two
    // types named below count as LAB and any other gets the placeholder name.
    if (m_has_local_data) {
        NODE_PTR node = get_node(id);
        if (!node.get()) VX_INTERNAL_ERRORF("There is no atom with id %u in the netlist", id);
        const VSYM type = node->get_type();
        if (type == ATOM_TYPE_SYMBOL("CALDRIX_LCELL_COMB") || type == ATOM_TYPE_SYMBOL("CALDRIX_FF"))
            return LOCATION_ELEMENT_SYMBOL("LAB");
        return LOCATION_ELEMENT_SYMBOL("fake_bogus_element");
    }
    // Otherwise the path runs from atom id to global id to the element at that id on the current
    // route die. A missing element is an internal error, not a null symbol.
    const unsigned gid = db_manager().get_global_id(id, top_level);
    const DEV_ELEMENT_DESC* element = u2b2_current_route_die()->get_element_desc(gid);
    if (!element) VX_INTERNAL_ERRORF("The device has no element at global id %u", gid);
    static TYPE_SYMBOLS<LOCATION_ELEMENT_SYMBOL> symbols;
    const DEV_ELEMENT_ENUM type = element->get_element_enum();
    return symbols.get(static_cast<int>(type), [type] { return dstr_get_debug_string(type); });
}

VSYM ATOM_NETLIST::get_phys_impl(unsigned id) const {
    // There is no local-data branch here, so the manager and the current place info are needed in
    // either mode.
    const unsigned gid = db_manager().get_global_id(id, false);
    const DYGR_PLACE_BLOCK* block = u2b2_current_place_info()->get_place_block(gid);
    if (!block) VX_INTERNAL_ERRORF("The device has no place block at global id %u", gid);
    const DYGR_BLK_PHYSICAL_IMPLEMENTATION* impl = block->get_physical_implementation();
    static TYPE_SYMBOLS<PHYS_IMPL_SYMBOL> symbols;
    const DEV_PHYS_IMPL_ENUM type = impl->get_base_phys_impl_enum();
    return symbols.get(static_cast<int>(type), [type] { return dstr_get_debug_string(type); });
}

uint64_t ATOM_NETLIST::get_lutmask(unsigned id) const {
    if (m_has_local_data) {
        // The call's result is not examined, so the mask starts at 0 to give a defined answer if
        // the local data leaves it untouched.
        uint64_t mask = 0;
        m_local_data->get_lutmask(static_cast<int>(id), mask);
        return mask;
    }
    // Called only for its internal error: get_node would answer an unknown id with a null pointer,
    // which the next line dereferences.
    existing_node(id);
    return get_node(id)->get_lutmask();
}

uint64_t ATOM_NETLIST::get_adder_lutmask(unsigned id) const {
    if (m_has_local_data) {
        uint64_t mask = 0;
        m_local_data->get_lutmask(static_cast<int>(id), mask);
        return mask;
    }
    // As in get_lutmask, this check must precede the unguarded use of get_node.
    existing_node(id);
    return get_node(id)->get_adder_lutmask();
}

// ---- ATOM_NODE -------------------------------------------------------------

unsigned ATOM_NODE::get_id() const { return m_node->get_id(); }
// The names do not tell the two queries apart: this one asks whether the input port is a
// feedthrough, the next whether it is active high.
bool ATOM_NODE::atom_query_1(DB_INPUT_PORT_TYPE type) const { return m_node->is_feedthrough_port(type); }
bool ATOM_NODE::atom_query_2(DB_INPUT_PORT_TYPE type) const { return m_node->is_active_high_port(type); }

ITERM_ITERATOR_PTR ATOM_NODE::iterm_begin() const { return make_range<ITERM_PTR, ITERM_ALLOC>(m_node->begin_iterm()); }
ITERM_ITERATOR_PTR ATOM_NODE::iterm_end() const { return make_range<ITERM_PTR, ITERM_ALLOC>(m_node->end_iterm()); }
OTERM_ITERATOR_PTR ATOM_NODE::oterm_begin() const { return make_range<OTERM_PTR, OTERM_ALLOC>(m_node->begin_oterm()); }
OTERM_ITERATOR_PTR ATOM_NODE::oterm_end() const { return make_range<OTERM_PTR, OTERM_ALLOC>(m_node->end_oterm()); }

ITERM_PTR ATOM_NODE::get_iterm_by_type(VSYM type, unsigned short index) const {
    // The symbol's text is translated to a port type on first use and cached in a table shared by
    // all nodes.
    const DB_INPUT_PORT_TYPE port = input_types().get(type, [&] {
        DBS_TRANSLATOR translator;
        return translator.get_input_port_type_by_string(type.cname());
    });
    // The node is asked for the port type before the term is fetched. A port type it lacks gives a
    // null pointer, as does a null term.
    CDB_ATOM_ITERM* term = m_node->has_input_port_type(port) ? m_node->get_input_term_by_type(port, index) : nullptr;
    return ITERM_PTR(term ? new ATOM_ITERM(term) : nullptr);
}

OTERM_PTR ATOM_NODE::get_oterm_by_type(VSYM type, unsigned short index) const {
    // Mirrors get_iterm_by_type, with the separate output table and output port types.
    const DB_OUTPUT_PORT_TYPE port = output_types().get(type, [&] {
        DBS_TRANSLATOR translator;
        return translator.get_output_port_type_by_string(type.cname());
    });
    CDB_ATOM_OTERM* term = m_node->has_output_port_type(port) ? m_node->get_output_term_by_type(port, index) : nullptr;
    return OTERM_PTR(term ? new ATOM_OTERM(term) : nullptr);
}

// An atom must have an instance name; unlike an output term, it has no substitute text.
std::string ATOM_NODE::get_name() const {
    const HDB_INSTANCE_NAME* iname = m_node->get_instance_name();
    VX_ASSERT_TEXT(iname != nullptr, "iname != NULL");
    return iname->get_short_hpath();
}

// The pattern of all the get_cga_ methods: the current interface fills a local value, and a false
// answer ends in an internal error. A returned false or 0 is therefore one the interface reported.
bool ATOM_NODE::get_cga_bool(CGA_BOOL_DATA_ENUM key) const {
    bool value = false;
    if (!cga().get_bool(m_node, key, value)) no_cga_parameter();
    return value;
}

VTL_BOOL_VECTOR ATOM_NODE::get_cga_bits(int key) const {
    CGA_BIT_VALUE value;
    if (!cga().get_bits(m_node, key, value)) no_cga_parameter();
    // The bits are copied into a vector of the caller's own, since the local value ends with this
    // call.
    return copy_bits(value);
}

VTL_BOOL_VECTOR ATOM_NODE::get_cga_bits_at(int key, int index) const {
    CGA_BIT_VALUE value;
    if (!cga().get_bits_at(m_node, key, index, value)) no_cga_parameter();
    return copy_bits(value);
}

int ATOM_NODE::get_cga_int(CGA_INT_DATA_ENUM key) const {
    int value = 0;
    if (!cga().get_int(m_node, key, value)) no_cga_parameter();
    return value;
}

int ATOM_NODE::get_cga_int_alt(int key) const {
    int value = 0;
    if (!cga().get_int_alt(m_node, key, value)) no_cga_parameter();
    return value;
}

int ATOM_NODE::get_cga_int_at(int key, int index) const {
    int value = 0;
    if (!cga().get_int_at(m_node, key, index, value)) no_cga_parameter();
    return value;
}

VTL_BOOL_VECTOR ATOM_NODE::get_cga_bits_alt(int key) const {
    CGA_BIT_VALUE value;
    if (!cga().get_bits_alt(m_node, key, value)) no_cga_parameter();
    return copy_bits(value);
}

VTL_ENUM_BASE ATOM_NODE::get_cga_enum(CGA_ENUM_DATA_ENUM key) const {
    VTL_ENUM_BASE value;
    if (!cga().get_enum(m_node, key, value)) no_cga_parameter();
    return value;
}

BIG_TIME ATOM_NODE::get_cga_time(CGA_TIME_DATA_ENUM key) const {
    BIG_TIME value;
    if (!cga().get_time(m_node, key, value)) no_cga_parameter();
    return value;
}

int ATOM_NODE::get_cga_int_at_alt(int key, int index) const {
    int value = 0;
    if (!cga().get_int_at_alt(m_node, key, index, value)) no_cga_parameter();
    return value;
}

// Both indexes are passed on in this order and are not range-checked here.
int ATOM_NODE::get_cga_int_at2(int key, int index1, int index2) const {
    int value = 0;
    if (!cga().get_int_at2(m_node, key, index1, index2, value)) no_cga_parameter();
    return value;
}

uint64_t ATOM_NODE::get_lutmask() const {
    const CDB_LCELL_COMB* lcell = m_node->get_lcell_comb();
    // Only atoms with an LCELL COMB record have a mask; for others this is an internal error, so
    // callers must know the atom's type first.
    if (!lcell) VX_INTERNAL_ERROR("unknown LCELL COMB atom");
    return lcell->get_lutmask();
}

uint64_t ATOM_NODE::get_adder_lutmask() const {
    const CDB_LCELL_COMB* lcell = m_node->get_lcell_comb();
    if (!lcell) VX_INTERNAL_ERROR("unknown LCELL COMB atom");
    // The true argument is the only difference from get_lutmask.
    return lcell->get_lutmask(true);
}

VSYM ATOM_NODE::get_type() const { return ATOM_TYPE_SYMBOL(cdb_get_atom_type_string(m_node->get_atom_type())); }

VSYM ATOM_NODE::get_basic_type() const {
    const CDB_ATOM_BASIC_TYPE type = m_node->get_atom_basic_type();
    return basic_type_symbols().get(static_cast<int>(type), [type] { return cdb_get_atom_basic_type_string(type); });
}

std::string ATOM_NODE::get_location_name() const {
    const unsigned gid = m_node->get_location_index();
    // The notice comes with the first call, whether or not that atom is placed. The flag is set
    // before the messages are written.
    if (!s_location_notice_written) {
        s_location_notice_written = true;
        msg_local_debug("U2B2_CDB", MSG_D_LEVEL_2, "****** HACK WARNING ******");
        msg_local_debug("U2B2_CDB", MSG_D_LEVEL_2, "\t%s(%d) contains a hack by %s and is tracked by case %d",
                        __FILE__, __LINE__, "Returning empty str for unplaced atoms", 99037);
        msg_local_debug("U2B2_CDB", MSG_D_LEVEL_2, "\tDescription: %s.",
                        "All atoms of interest must be placed. YULD should filter out by atom type");
        msg_local_debug("U2B2_CDB", MSG_D_LEVEL_2, "**** END HACK WARNING ****");
    }
    // Must stay ahead of the call below, which asserts that the id is legal. An unplaced atom is
    // thus reported as an empty string.
    if (gid == DEV_ILLEGAL_GLOBAL_ID) return std::string();
    return u2b2_get_location_name(gid);
}

// ---- ATOM_ITERM ------------------------------------------------------------

std::string ATOM_ITERM::get_name() const {
    // Working storage for the call. The name is returned by value, so it does not depend on this
    // local string.
    std::string scratch;
    return m_term->get_wysiwyg_port_name(scratch);
}

VSYM ATOM_ITERM::get_type() const {
    const DB_INPUT_PORT_TYPE type = m_term->get_any_usage_as();
    return iterm_symbols().get(static_cast<int>(type), [type] {
        DBS_TRANSLATOR translator;
        return translator.get_debug_string_name(type);
    });
}

unsigned short ATOM_ITERM::get_index() const { return m_term->get_literal_index(); }
unsigned ATOM_ITERM::get_re_gid() const { return re_gid_of(m_term->get_equivalent_re_iterm()); }
// Every call wraps the atom anew, so two results for the same atom are different objects; compare
// their ids, not their addresses.
NODE_PTR ATOM_ITERM::get_node() const { return NODE_PTR(new ATOM_NODE(m_term->get_my_node())); }
bool ATOM_ITERM::is_vcc() const { return m_term->is_vcc(); }
bool ATOM_ITERM::is_gnd() const { return m_term->is_gnd(); }
bool ATOM_ITERM::is_vcc_or_gnd() const { return m_term->is_vcc_or_gnd(); }
bool ATOM_ITERM::is_global() const { return m_term->is_global(); }
bool ATOM_ITERM::is_inverted() const { return m_term->is_inverted(); }
bool ATOM_ITERM::is_connected() const { return m_term->is_connected(); }

OTERM_PTR ATOM_ITERM::get_driver() const {
    // An input without a source gives a null pointer, which callers following a path backwards
    // must test.
    CDB_ATOM_OTERM* source = m_term->get_source();
    return OTERM_PTR(source ? new ATOM_OTERM(source) : nullptr);
}

// ---- ATOM_OTERM ------------------------------------------------------------

std::string ATOM_OTERM::get_name() const {
    const HDB_INSTANCE_NAME* name = m_term->get_name();
    // An unnamed output is given a fixed text, so several outputs can share this name and it does
    // not identify a term.
    return name ? name->get_short_hpath() : std::string("UNDEFINED");
}

VSYM ATOM_OTERM::get_type() const {
    const DB_OUTPUT_PORT_TYPE type = m_term->get_any_usage_as();
    return oterm_symbols().get(static_cast<int>(type), [type] {
        DBS_TRANSLATOR translator;
        return translator.get_debug_string_name(type);
    });
}

unsigned short ATOM_OTERM::get_index() const { return m_term->get_literal_index(); }
NODE_PTR ATOM_OTERM::get_node() const { return NODE_PTR(new ATOM_NODE(m_term->get_my_node())); }
bool ATOM_OTERM::has_fanout() const { return m_term->has_fanout(); }

ITERM_ITERATOR_PTR ATOM_OTERM::fanout_begin() const {
    return make_range<ITERM_PTR, ITERM_ALLOC>(m_term->begin_iterm_fanout());
}

ITERM_ITERATOR_PTR ATOM_OTERM::fanout_end() const {
    return make_range<ITERM_PTR, ITERM_ALLOC>(m_term->end_iterm_fanout());
}

unsigned ATOM_OTERM::get_re_gid() const { return re_gid_of(m_term->get_equivalent_re_oterm()); }

}  // namespace U2B2_NETLIST

// ---- location names --------------------------------------------------------

namespace {
void append_reversed_lower(std::string& accumulator, const std::string& text) {
    // The name is built back to front, from the innermost element outwards, and reversed once at
    // the end. Pieces "LAB" and then "X1" accumulate as "bal.1x", which reverses to "x1.lab".
    if (!accumulator.empty()) accumulator += '.';
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        accumulator += static_cast<char>(std::tolower(static_cast<unsigned char>(*it)));
}
}  // namespace

std::string u2b2_get_location_name(unsigned global_id) {
    VX_ASSERT_TEXT(global_id != DEV_ILLEGAL_GLOBAL_ID, "global_id != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_DIE_INFO* die = u2b2_current_route_die();
    const DYGR_PLACE_HIERARCHY* hierarchy = u2b2_current_place_hierarchy();
    std::string accumulator;
    unsigned g = global_id;
    const unsigned top = hierarchy->get_top_level_parent(g);
    // A block without a top-level parent, or one that is its own top, skips the walk, and its name
    // consists of the instance name alone.
    if (top != DEV_ILLEGAL_GLOBAL_ID && top != g) {
        // The parent chain ends at the top block; bounded against a host's cycle.
        for (int steps = 0; g != top; ++steps) {
            if (steps > 4096) VX_INTERNAL_ERRORF("The place-block hierarchy of global id %u has a cycle", global_id);
            append_reversed_lower(accumulator, die->get_element_name(g, 13));
            const int parent = hierarchy->get_parent(g);
            // Tested before the cast, which would turn -1 into a huge unsigned id. After the
            // break, g is the last block reached and the lookup below uses that one.
            if (parent == -1) break;
            g = static_cast<unsigned>(parent);
        }
    }
    // After a full walk g is the top block, whose own element name was not appended; the device
    // instance at its x, y and z supplies the leading part instead.
    const DYGR_PLACE_BLOCK* block = u2b2_current_place_info()->get_place_block(g);
    if (!block) VX_INTERNAL_ERRORF("The device has no place block at global id %u", g);
    // Naming any location needs the bundle, even when the walk above has already gathered the
    // inner parts.
    const DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    if (!bundle) VX_INTERNAL_ERROR("There is no block-configuration bundle to name locations by");
    const DBCM_INTENT_INSTANCE* instance = bundle->get_device()->get_instance(block->get_x(), block->get_y(), block->get_z());
    // Appended last so that the reversal puts it first.
    append_reversed_lower(accumulator, std::string(instance->get_name().cname()));
    std::reverse(accumulator.begin(), accumulator.end());
    return accumulator;
}

// The DSP port-map tables (their rows generated from h/data/u2b2) and the
// utility that maps one floating-point DSP atom's ports by them: a logical
// port bit goes to a hard-IP bus bit, the bus bit to a routing name and index.
#include "u2b2_xj_dsp_portmap_util.h"

#include <cstdio>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "portstrings.h"
#include "symboltable.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"

#include "u2b2_dsp_table_rows_auto.inc"

namespace {

// The logical port types of the rows of the shipped input and output tables
// as symbols, made once: the lookups over those tables compare a term's type
// with them instead of naming each row's type again per term.
const std::vector<VSYM>& input_row_types() {
    // Entry r names the port type of row r, because the rows are appended in table order. The
    // lookups use one index for both the list and the table, so no row may be skipped or reordered
    // here. The lambda runs once, on the first call.
    static const std::vector<VSYM> types = [] {
        const DBS_TRANSLATOR t;
        std::vector<VSYM> all;
        for (const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP& row : U2B2_XJ_DSP_PORTMAP_UTIL::fpdsp_data_input_map)
            all.push_back(ITERM_SYMBOL(t.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(row.logical_port))));
        return all;
    }();
    return types;
}

// The output numbers are cast to their own enumeration and made into symbols with OTERM_SYMBOL, so
// this list and the input list are not interchangeable even where two rows hold the same number.
const std::vector<VSYM>& output_row_types() {
    static const std::vector<VSYM> types = [] {
        const DBS_TRANSLATOR t;
        std::vector<VSYM> all;
        for (const U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP& row : U2B2_XJ_DSP_PORTMAP_UTIL::dsp_data_output_map)
            all.push_back(OTERM_SYMBOL(t.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(row.logical_port))));
        return all;
    }();
    return types;
}

}  // namespace

// Each count is the generated constant that also sizes the matching static array, so a loop
// bounded by it stays inside the table. The other members keep their null defaults, and a mapping
// call on such a utility ends at the check in node().
U2B2_XJ_DSP_PORTMAP_UTIL::U2B2_XJ_DSP_PORTMAP_UTIL()
    : m_num_op_style_18x19_rows(U2B2_DSP_ROWS_DSP_OP_STYLE_MAP_18X19),
      m_num_op_style_27x27_rows(U2B2_DSP_ROWS_DSP_OP_STYLE_MAP_27X27),
      m_num_fpdsp_data_input_rows(U2B2_DSP_ROWS_FPDSP_DATA_INPUT_MAP),
      m_num_data_output_rows(U2B2_DSP_ROWS_DSP_DATA_OUTPUT_MAP),
      m_num_datain_to_leim_rows(U2B2_DSP_ROWS_DATAIN_TO_LEIM_MAPPING),
      m_num_dataout_to_macout_rows(U2B2_DSP_ROWS_DATAOUT_TO_MACOUT_MAPPING) {}

U2B2_XJ_DSP_PORTMAP_UTIL::U2B2_XJ_DSP_PORTMAP_UTIL(U2B2_NETLIST::NODE_PTR* node) : U2B2_XJ_DSP_PORTMAP_UTIL() {
    // Only the address of the caller's handle is kept. node() reads through it on each call, so a
    // handle that is later pointed at another node changes what this utility maps.
    m_node = node;
}

// A copy gets a translator of its own, so each frees only its own.
U2B2_XJ_DSP_PORTMAP_UTIL::U2B2_XJ_DSP_PORTMAP_UTIL(const U2B2_XJ_DSP_PORTMAP_UTIL& other) { *this = other; }

// The database, chip, path and node handle are shared with the source, since the utility does not
// own them. The translator is the one owned member and is cloned.
U2B2_XJ_DSP_PORTMAP_UTIL& U2B2_XJ_DSP_PORTMAP_UTIL::operator=(const U2B2_XJ_DSP_PORTMAP_UTIL& other) {
    // Self-assignment would do no more than clone the translator and replace it with its own copy.
    if (this == &other) return *this;
    m_num_op_style_18x19_rows = other.m_num_op_style_18x19_rows;
    m_num_op_style_27x27_rows = other.m_num_op_style_27x27_rows;
    m_num_fpdsp_data_input_rows = other.m_num_fpdsp_data_input_rows;
    m_num_data_output_rows = other.m_num_data_output_rows;
    m_num_datain_to_leim_rows = other.m_num_datain_to_leim_rows;
    m_num_dataout_to_macout_rows = other.m_num_dataout_to_macout_rows;
    m_port_map_db = other.m_port_map_db;
    m_chip = other.m_chip;
    m_hpath = other.m_hpath;
    m_node = other.m_node;
    m_map_type = other.m_map_type;
    // A source that was never set up has no translator. The copy then holds null as well, and the
    // symbol helpers use their static fallback.
    m_translator.reset(other.m_translator ? new DBS_TRANSLATOR(*other.m_translator) : nullptr);
    return *this;
}

// Defined here because the header only forward-declares DBS_TRANSLATOR, and unique_ptr needs the
// complete type to delete it.
U2B2_XJ_DSP_PORTMAP_UTIL::~U2B2_XJ_DSP_PORTMAP_UTIL() = default;

void U2B2_XJ_DSP_PORTMAP_UTIL::setup_portmap_variables(U2B2_PORT_MAP_DB* db, const DBCM_CHIP* chip,
                                                       const BCM_HPATH* path, U2B2_PORT_MAP_TYPE_ENUM type) {
    // These pointers are borrowed, so the database, chip and path must stay alive until the last
    // mapping call. The map kind stored here decides which unmap call map_input_ports makes and is
    // passed along with each mapping.
    m_port_map_db = db;
    m_chip = chip;
    m_hpath = path;
    m_map_type = type;
    // A second setup replaces the translator; the utility frees it.
    m_translator.reset(new DBS_TRANSLATOR());
}

const U2B2_NETLIST::NODE* U2B2_XJ_DSP_PORTMAP_UTIL::node() const {
    // Both levels are tested: the pointer to the caller's handle, which is null after default
    // construction, and the node behind it, which is null for an empty handle.
    VX_ASSERT_TEXT(m_node != nullptr && m_node->get() != nullptr, "node != NULL");
    return m_node->get();
}

std::string U2B2_XJ_DSP_PORTMAP_UTIL::get_port_name_string(const std::string& name, int index) {
    // The longest text, "[-2147483648]", takes 13 characters and a terminator, so 32 bytes hold
    // any 32-bit index. With "chainin" and 35 the result is "chainin[35]".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "[%d]", index);
    return name + buffer;
}

VSYM U2B2_XJ_DSP_PORTMAP_UTIL::get_input_port_type_vsym(int type) const {
    // The find methods are public and can be called before setup_portmap_variables, while
    // m_translator is still null; this shared translator serves them then.
    static const DBS_TRANSLATOR fallback;
    const DBS_TRANSLATOR& t = m_translator ? *m_translator : fallback;
    // The tables hold port types as numbers while terms carry symbols. Going from number to debug
    // name to symbol makes the two comparable.
    return ITERM_SYMBOL(t.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(type)));
}

// Must be used for output numbers only: the cast selects the output enumeration, and the symbol is
// made as an output terminal's.
VSYM U2B2_XJ_DSP_PORTMAP_UTIL::get_output_port_type_vsym(int type) const {
    static const DBS_TRANSLATOR fallback;
    const DBS_TRANSLATOR& t = m_translator ? *m_translator : fallback;
    return OTERM_SYMBOL(t.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(type)));
}

// Both ends are inclusive, so a one-bit row has equal first and last, and a row whose first
// exceeds its last matches nothing.
bool U2B2_XJ_DSP_PORTMAP_UTIL::is_port_index_in_range(const VSYM& row_type, const VSYM& type, int first, int last,
                                                      int bit) {
    return row_type == type && first <= bit && bit <= last;
}

// Buses are compared as plain numbers, because they come from the first table's rows or from the
// 10 and 11 set for global signals, not from a term.
bool U2B2_XJ_DSP_PORTMAP_UTIL::is_routing_index_in_range(int row_bus, int bus, int first, int last, int bit) {
    return row_bus == bus && first <= bit && bit <= last;
}

bool U2B2_XJ_DSP_PORTMAP_UTIL::find_input_ip_port_and_index(const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP* table, int count,
                                                            U2B2_NETLIST::ITERM_PTR& term, int* ip_port,
                                                            int* ip_index) const {
    // An empty handle counts as a miss. On a false return the two outputs are left untouched, so
    // callers must test the result before they use them.
    if (!term.get()) return false;
    const VSYM type = term->get_type();
    const int bit = term->get_index();
    // The prebuilt symbols apply only to the shipped table and only if the list covers all the
    // rows asked for; otherwise the index r could run past it. For another table each row's type
    // is converted as it is reached.
    const std::vector<VSYM>* named =
        table == fpdsp_data_input_map && count <= static_cast<int>(input_row_types().size()) ? &input_row_types() : nullptr;
    // The first match wins, so where rows overlap their order in the table decides the result.
    for (int r = 0; r < count; ++r) {
        const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP& row = table[r];
        const VSYM row_type = named ? (*named)[r] : get_input_port_type_vsym(row.logical_port);
        // Several rows may split one logical port by bit range. For a row with low 18, high 35 and
        // ip_low 0, bit 20 gives IP bit 0 + (20 - 18) = 2, while bit 17 moves on to the next row.
        // The row's ip_high is not consulted.
        if (!is_port_index_in_range(row_type, type, row.low, row.high, bit)) continue;
        *ip_port = row.ip_port;
        *ip_index = row.ip_low + (bit - row.low);
        return true;
    }
    return false;
}

bool U2B2_XJ_DSP_PORTMAP_UTIL::find_output_ip_port_and_index(const U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP* table, int count,
                                                             U2B2_NETLIST::OTERM_PTR& term, int* ip_port,
                                                             int* ip_index) const {
    // Same contract as the input lookup: an empty handle is a miss, and a miss writes nothing to
    // the outputs.
    if (!term.get()) return false;
    const VSYM type = term->get_type();
    const int bit = term->get_index();
    // The address test ties the cached list to the table it was built from; any other table takes
    // the row-by-row conversion.
    const std::vector<VSYM>* named =
        table == dsp_data_output_map && count <= static_cast<int>(output_row_types().size()) ? &output_row_types() : nullptr;
    for (int r = 0; r < count; ++r) {
        const U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP& row = table[r];
        const VSYM row_type = named ? (*named)[r] : get_output_port_type_vsym(row.logical_port);
        if (!is_port_index_in_range(row_type, type, row.low, row.high, bit)) continue;
        *ip_port = row.ip_port;
        *ip_index = row.ip_low + (bit - row.low);
        return true;
    }
    return false;
}

bool U2B2_XJ_DSP_PORTMAP_UTIL::find_routing_index(const U2B2_DSP_IP_TO_ROUTING_MAP* table, int count, int ip_port,
                                                  int ip_index, std::string* routing_name, int* routing_index) const {
    // Rows are tried in order, and one bus may be spread over several rows with different routing
    // names.
    for (int r = 0; r < count; ++r) {
        const U2B2_DSP_IP_TO_ROUTING_MAP& row = table[r];
        if (!is_routing_index_in_range(row.ip_port, ip_port, row.low, row.high, ip_index)) continue;
        // The step spaces neighbouring bits apart on the routing resource. With low 0, step 2 and
        // base 10, bit 3 has offset 6 and lands on index 16, or on index 4 when the row is
        // descending.
        const int offset = (ip_index - row.low) * row.step;
        *routing_name = row.routing_name;
        *routing_index = row.descending ? row.base - offset : row.base + offset;
        return true;
    }
    return false;
}

// Joins name and index into one physical port name, resolves it to an id for the stored block path
// and records the pair under the stored kind. It dereferences the chip and the database, so
// setup_portmap_variables must have run.
void U2B2_XJ_DSP_PORTMAP_UTIL::set_port_mapping(const std::string& name, int index, const U2B2_LOGICAL_PORT& port) {
    const BCM_SYMBOL physical(get_port_name_string(name, index).c_str());
    const VGL::UID32 id = m_chip->get_device()->get_port_id(m_hpath, physical);
    m_port_map_db->map(port, id, m_map_type);
}

// Inputs fall into three groups. A driven input is mapped through both tables, an undriven one
// tied to VCC or ground is recorded as unmapped, and any other is left without an entry.
void U2B2_XJ_DSP_PORTMAP_UTIL::map_input_ports(const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP* table, int count,
                                               const U2B2_DSP_IP_TO_ROUTING_MAP* routing, int routing_count) {
    const U2B2_NETLIST::NODE* n = node();
    const unsigned atom = n->get_id();
    // Resolved once before the loop, since both are compared with the type of each mapped term.
    const VSYM clock = get_input_port_type_vsym(7), clear = get_input_port_type_vsym(6);
    U2B2_NETLIST::ITERM_ITERATOR_PTR it = n->iterm_begin();
    U2B2_NETLIST::ITERM_ITERATOR_PTR end = n->iterm_end();
    for (; it->not_equal(*end); it->next()) {
        U2B2_NETLIST::ITERM_PTR term = it->get();
        if (!term.get()) continue;
        const U2B2_LOGICAL_PORT port(atom, term->get_type(), term->get_index());
        if (term->get_driver().get()) {
            int bus = 0, bit = 0;
            // A driven input without a row is passed over quietly, but a row whose IP bit has no
            // routing entry is an internal error below. A new row in the first table therefore
            // needs a matching range in the second.
            if (!find_input_ip_port_and_index(table, count, term, &bus, &bit)) continue;
            // A global clock or clear comes from the LAB clock lines; the two
            // inputs are types 7 and 6, matched by number.
            if (term->is_global() && term->get_type() == clock) bus = 10;
            // Only the bus is replaced and the bit found above is kept: a global clear at IP bit 1
            // is looked up as bus 11, bit 1, so the routing table must hold those bits for bus 11.
            if (term->is_global() && term->get_type() == clear) bus = 11;
            std::string name;
            int index = 0;
            if (!find_routing_index(routing, routing_count, bus, bit, &name, &index))
                VX_INTERNAL_ERROR(
                    "find_routing_index(routing_port_map, routing_table_size, physical_type, physical_index, "
                    "&bus_type, &bus_index)");
            set_port_mapping(name, index, port);
        } else if (term->is_vcc_or_gnd()) {
            // Top-level and timing unmaps are recorded through separate calls, so the kind has to
            // select the matching one.
            if (m_map_type == TOP_LEVEL)
                m_port_map_db->unmap(port);
            else
                m_port_map_db->timing_unmap(port);
        }
    }
}

void U2B2_XJ_DSP_PORTMAP_UTIL::map_output_ports(const U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP* table, int count,
                                                const U2B2_DSP_IP_TO_ROUTING_MAP* routing, int routing_count) {
    const U2B2_NETLIST::NODE* n = node();
    const unsigned atom = n->get_id();
    U2B2_NETLIST::OTERM_ITERATOR_PTR it = n->oterm_begin();
    U2B2_NETLIST::OTERM_ITERATOR_PTR end = n->oterm_end();
    for (; it->not_equal(*end); it->next()) {
        U2B2_NETLIST::OTERM_PTR term = it->get();
        if (!term.get()) continue;
        U2B2_NETLIST::ITERM_ITERATOR_PTR first = term->fanout_begin();
        U2B2_NETLIST::ITERM_ITERATOR_PTR last = term->fanout_end();
        // Equal begin and end iterators mean the output feeds nothing. It gets neither a mapping
        // nor an unmap entry here.
        if (!first->not_equal(*last)) continue;
        int bus = 0, bit = 0;
        // As with inputs, an output the first table does not list is skipped, while a listed one
        // must also be found in the routing table.
        if (!find_output_ip_port_and_index(table, count, term, &bus, &bit)) continue;
        std::string name;
        int index = 0;
        if (!find_routing_index(routing, routing_count, bus, bit, &name, &index))
            VX_INTERNAL_ERROR(
                "find_routing_index(routing_port_map, routing_table_size, physical_type, physical_index, "
                "&bus_type, &bus_index)");
        const U2B2_LOGICAL_PORT port(atom, term->get_type(), term->get_index());
        set_port_mapping(name, index, port);
    }
}

// Chains the two input tables: the first yields a bus and bit, and the second turns these into a
// routing name and index.
void U2B2_XJ_DSP_PORTMAP_UTIL::map_fp_dsp_input_ports() {
    map_input_ports(fpdsp_data_input_map, static_cast<int>(m_num_fpdsp_data_input_rows), datain_to_leim_mapping,
                    static_cast<int>(m_num_datain_to_leim_rows));
}

void U2B2_XJ_DSP_PORTMAP_UTIL::map_data_output_ports() {
    map_output_ports(dsp_data_output_map, static_cast<int>(m_num_data_output_rows), dataout_to_macout_mapping,
                     static_cast<int>(m_num_dataout_to_macout_rows));
}

void U2B2_XJ_DSP_PORTMAP_UTIL::map_timing_registers() {
    const U2B2_NETLIST::NODE* n = node();
    const unsigned atom = n->get_id();
    const VSYM clock = get_input_port_type_vsym(7);
    // Scans for the rows of logical port 7, the number that also stands for the clock in
    // map_input_ports.
    for (unsigned r = 0; r < m_num_fpdsp_data_input_rows; ++r) {
        const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP& row = fpdsp_data_input_map[r];
        if (row.logical_port != 7) continue;
        for (int j = 0; j <= row.high; ++j) {
            U2B2_NETLIST::ITERM_PTR term = n->get_iterm_by_type(clock, static_cast<unsigned short>(j));
            // An atom need not have every clock bit the row allows; absent ones produce no
            // register port.
            if (!term.get()) continue;
            char name[32];
            std::snprintf(name, sizeof name, "register_clock%d", j);
            // The key is a made-up port in the REGISTER namespace, not the clock term itself.
            // Clock bit 1 becomes "register_clock1" with index 0, so its entry stands beside the
            // one map_input_ports writes for the clock.
            U2B2_LOGICAL_PORT port(atom, VSYM::use(VSYM::use_namespace("REGISTER"), name), 0);
            int bus = row.ip_port;
            if (term->get_driver().get()) {
                // An existing clock bit gets an entry either way, and the driver decides how it is
                // marked. Only a driven global clock is moved to bus 10; an undriven one keeps the
                // row's own bus.
                port.set_register_port();
                if (term->is_global()) bus = 10;
            } else {
                port.set_unregister_port();
            }
            std::string routing_name;
            int index = 0;
            if (!find_routing_index(datain_to_leim_mapping, static_cast<int>(m_num_datain_to_leim_rows), bus, j,
                                    &routing_name, &index))
                VX_INTERNAL_ERROR(
                    "find_routing_index( &datain_to_leim_mapping[0], DATAIN_ROUTING_SIZE, physical_type, "
                    "physical_index, &bus_type, &bus_index)");
            set_port_mapping(routing_name, index, port);
        }
    }
}

// Here bit selects the atom's terminal and index the position on the named resource. An absent
// terminal is skipped, but an existing one is mapped without a test for a driver.
void U2B2_XJ_DSP_PORTMAP_UTIL::map_single_iterm(const VSYM& type, const char* name, unsigned short bit,
                                                unsigned short index) {
    U2B2_NETLIST::ITERM_PTR term = node()->get_iterm_by_type(type, bit);
    if (!term.get()) return;
    set_port_mapping(name, index, U2B2_LOGICAL_PORT(node()->get_id(), term->get_type(), bit));
}

// Unlike map_output_ports, this maps an existing output even when it has no fanout.
void U2B2_XJ_DSP_PORTMAP_UTIL::map_single_oterm(const VSYM& type, const char* name, unsigned short bit,
                                                unsigned short index) {
    U2B2_NETLIST::OTERM_PTR term = node()->get_oterm_by_type(type, bit);
    if (!term.get()) return;
    set_port_mapping(name, index, U2B2_LOGICAL_PORT(node()->get_id(), term->get_type(), bit));
}

void U2B2_XJ_DSP_PORTMAP_UTIL::map_dsp_inter_block_ports() {
    // The four types are resolved ahead of the loops, so the conversion is not repeated for each
    // bit.
    const VSYM cascade_in = get_input_port_type_vsym(242), cascade_out = get_output_port_type_vsym(223);
    const VSYM chain_in = get_input_port_type_vsym(541), chain_out = get_output_port_type_vsym(800);
    for (unsigned short i = 0; i <= 26; ++i) {
        map_single_iterm(cascade_in, "cascadein", i, i);
        map_single_oterm(cascade_out, "cascadeout", i, i);
    }
    for (unsigned short i = 0; i <= 63; ++i) {
        map_single_iterm(chain_in, "chainin", i, i);
        map_single_oterm(chain_out, "chainout", i, i);
    }
    // Entry k belongs to bit 35 - k: k = 0 pairs input 3606 and output 4765 with bit 35, and k = 3
    // pairs 3603 and 4766 with bit 32. The outputs are not in numeric order, so sorting either
    // array would cross the links. These terminals go to the same "chainin" and "chainout" names
    // as the loop above.
    const int inputs[4] = {3606, 3605, 3604, 3603}, outputs[4] = {4765, 4768, 4767, 4766};
    for (int k = 0; k < 4; ++k) {
        const unsigned short bit = static_cast<unsigned short>(35 - k);
        map_single_iterm(get_input_port_type_vsym(inputs[k]), "chainin", bit, bit);
    }
    for (int k = 0; k < 4; ++k) {
        const unsigned short bit = static_cast<unsigned short>(35 - k);
        map_single_oterm(get_output_port_type_vsym(outputs[k]), "chainout", bit, bit);
    }
}

// The memory-mode record properties: key builders, setters and getters, and
// the population of one memory atom's slice, data-output and control paths.
#include "u2b2_lutram_config_helper.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "blockgraphs.h"
#include "dbcm_coordinate.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"

// Keeps facts about memory atoms as properties of a U2B2_CONFIG under text keys; the record is the
// shared state, and the helper methods here keep no state of their own. The populate and default
// methods derive a value from the atom's placement or from graph-port names and write it through
// the setters, and the getters rebuild the same key to read it back. The slice port class is a
// separate in-memory holder whose enums supply the stored path values. This array sets the order
// in which set_lcb_input_port_info records the inputs, and it matches the entry numbers in
// input_entry.
const DB_INPUT_PORT_TYPE U2B2_LUTRAM_CONFIG_HELPER::control_inputs[NUM_CONTROL_INPUTS] = {
    static_cast<DB_INPUT_PORT_TYPE>(33), static_cast<DB_INPUT_PORT_TYPE>(34), static_cast<DB_INPUT_PORT_TYPE>(39),
    static_cast<DB_INPUT_PORT_TYPE>(40), static_cast<DB_INPUT_PORT_TYPE>(41), static_cast<DB_INPUT_PORT_TYPE>(6)};

namespace {

// Shared tail of the path keys. The four port path methods must agree on it, or a getter would
// look under a key that no setter writes.
const char* const PHYSICAL_PATH = "PHYSICAL_PATH";

// The dynamic_cast yields null both for a missing bridge and for one of another kind, so callers
// have to test the result. The config itself is dereferenced here and must not be null.
const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* bridge_of(const U2B2_CONFIG* config) {
    return dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
}

// Called for its assertions alone: the netlist is dropped, and the callers go on to read the
// routing block instead.
void require_atom_netlist(const U2B2_CONFIG* config) { (void)u2b2_record_atom_netlist(config); }

// The attribute lets GCC and Clang check the arguments against the format. It sits on a separate
// declaration because GCC does not accept it in this position on a definition.
std::string format_key(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string format_key(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = msg_vformat(format, args);
    // Must run in the function that called va_start, and before the return, which is why the text
    // is held in a local first.
    va_end(args);
    return text;
}

// The ten control-block node names in the order of their values.
struct LCB_NODE_SYMBOLS {
    // The position in this array is the stored value: set_lcb_type casts the index to
    // LCB_PORT_TYPE. For example "labclka" at index 6 becomes LCB_LABCLKA. Reordering either the
    // names or the enum alone would record wrong nodes.
    CDB_IBR_SYMBOL names[10] = {CDB_IBR_SYMBOL("lsima"),   CDB_IBR_SYMBOL("lsimb"),   CDB_IBR_SYMBOL("lsimc"),
                                CDB_IBR_SYMBOL("lsimd"),   CDB_IBR_SYMBOL("lsime"),   CDB_IBR_SYMBOL("lsimf"),
                                CDB_IBR_SYMBOL("labclka"), CDB_IBR_SYMBOL("labclkb"), CDB_IBR_SYMBOL("labclkc"),
                                CDB_IBR_SYMBOL("labclkd")};
};

}  // namespace

const U2B2_NETLIST::NETLIST* u2b2_record_atom_netlist(const U2B2_CONFIG* config) {
    const auto* bridge = bridge_of(config);
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    VX_ASSERT_TEXT(bridge->m_atom_netlist != nullptr, "atom_netlist != NULL");
    return bridge->m_atom_netlist;
}

// ---- U2B2_LUTRAM_SLICE_PORT_INFO ------------------------------------------------------------

void U2B2_LUTRAM_SLICE_PORT_INFO::reset() {
    // The arrays have no initialisers of their own, so the constructor relies on this to give them
    // values. Inputs start as LCB_INVALID, not LCB_UNBOUND, so an entry nobody set differs from
    // one recorded as having no connection.
    for (int32_t& v : m_data_outputs) v = LE_OUTPUT_INVALID;
    for (int32_t& v : m_inputs) v = LCB_INVALID;
}

// Index 0 or 1 is accepted. An entry that was not set since the last reset reads as
// LE_OUTPUT_INVALID.
U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_TYPE U2B2_LUTRAM_SLICE_PORT_INFO::get_data_output_port(int index) const {
    VX_ASSERT_TEXT(index >= 0 && index < U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS,
                   "data_output_index < U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS");
    return static_cast<LE_OUTPUT_TYPE>(m_data_outputs[index]);
}

void U2B2_LUTRAM_SLICE_PORT_INFO::set_data_output_port(LE_OUTPUT_TYPE type, int index) {
    VX_ASSERT_TEXT(index >= 0 && index < U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS,
                   "data_output_index < U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS");
    m_data_outputs[index] = type;
}

// Turns a port kind into its position in m_inputs. The kinds are not contiguous, and 6 comes last
// although it is the smallest, so arithmetic on the value would not do. A kind outside the six
// raises an internal error, which keeps the getter and setter from indexing out of range.
int U2B2_LUTRAM_SLICE_PORT_INFO::input_entry(DB_INPUT_PORT_TYPE kind) {
    switch (static_cast<int>(kind)) {
        case 33: return 0;
        case 34: return 1;
        case 39: return 2;
        case 40: return 3;
        case 41: return 4;
        case 6: return 5;
        default: VX_INTERNAL_ERROR("unexpected clk port type");
    }
}

U2B2_LUTRAM_SLICE_PORT_INFO::LCB_PORT_TYPE U2B2_LUTRAM_SLICE_PORT_INFO::get_input_port(DB_INPUT_PORT_TYPE kind) const {
    return static_cast<LCB_PORT_TYPE>(m_inputs[input_entry(kind)]);
}

void U2B2_LUTRAM_SLICE_PORT_INFO::set_input_port(DB_INPUT_PORT_TYPE kind, LCB_PORT_TYPE type) {
    m_inputs[input_entry(kind)] = type;
}

// ---- keys ------------------------------------------------------------------------------------

BCM_SYMBOL U2B2_LUTRAM_CONFIG_HELPER::get_slice_symbol(unsigned slice, const std::string& name) {
    // The cast matches the unsigned number to %d. Slice 3 with the name ATOM_ID gives
    // "SLICE_3__ATOM_ID".
    return BCM_SYMBOL(format_key("SLICE_%d__%s", static_cast<int>(slice), name.c_str()));
}

BCM_SYMBOL U2B2_LUTRAM_CONFIG_HELPER::get_atom_property_symbol(unsigned atom, const std::string& name) {
    return BCM_SYMBOL(format_key("ATOM_%d__%s", static_cast<int>(atom), name.c_str()));
}

BCM_SYMBOL U2B2_LUTRAM_CONFIG_HELPER::get_atom_port_symbol(unsigned atom, const std::string& port, unsigned index,
                                                           const std::string& name) {
    // The index is printed with %u, unlike the atom. Atom 7, port P, index 1 and name
    // PHYSICAL_PATH give "ATOM_7_PORT_P[1]__PHYSICAL_PATH", so two indices of one port have
    // separate entries.
    return BCM_SYMBOL(
        format_key("ATOM_%d_PORT_%s[%u]__%s", static_cast<int>(atom), port.c_str(), index, name.c_str()));
}

// ---- setters and getters -----------------------------------------------------------------------

void U2B2_LUTRAM_CONFIG_HELPER::set_slice_property(U2B2_CONFIG* config, unsigned slice, const std::string& name,
                                                   int value, bool overwrite) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const BCM_SYMBOL key = get_slice_symbol(slice, name);
    int32_t old = 0;
    // With overwrite false an existing key is an internal error even if the stored value equals
    // the new one. With overwrite true the lookup is skipped by the short circuit and the value is
    // simply set.
    if (!overwrite && config->properties().find_int32(key, old))
        VX_INTERNAL_ERRORF("Trying to set slice property \"%s\" that already exists", key.cname());
    config->properties().set_int32(key, value);
}

void U2B2_LUTRAM_CONFIG_HELPER::set_atom_property(U2B2_CONFIG* config, unsigned atom, const std::string& name,
                                                  int value, bool overwrite) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const BCM_SYMBOL key = get_atom_property_symbol(atom, name);
    int32_t old = 0;
    // Same rule as for slices: the old value is fetched just to learn whether the key exists, and
    // is not compared with the new one.
    if (!overwrite && config->properties().find_int32(key, old))
        VX_INTERNAL_ERRORF("Trying to set atom property \"%s\" that already exists", key.cname());
    config->properties().set_int32(key, value);
}

int U2B2_LUTRAM_CONFIG_HELPER::get_slice_int_property(const U2B2_CONFIG* config, unsigned slice,
                                                      const std::string& name) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    int32_t value = -1;
    // Since -1 stands for an absent key, a stored -1 could not be told apart from it; a property
    // read through this getter should use other values.
    return config->properties().find_int32(get_slice_symbol(slice, name), value) ? value : -1;
}

int U2B2_LUTRAM_CONFIG_HELPER::get_atom_int_property(const U2B2_CONFIG* config, unsigned atom,
                                                     const std::string& name) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    int32_t value = -1;
    return config->properties().find_int32(get_atom_property_symbol(atom, name), value) ? value : -1;
}

void U2B2_LUTRAM_CONFIG_HELPER::set_custom_symbol_property(U2B2_CONFIG* config, const std::string& name,
                                                           const std::string& value, bool check) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const BCM_SYMBOL key(name);
    VSYM old;
    // With check set, writing the same value again is accepted and changes nothing, while a
    // different value is an internal error. This is looser than the integer setters, which reject
    // any second write unless overwrite is given. Without check the new value is set straight
    // away.
    if (check && config->properties().find_symbol(key, old)) {
        if (old == value.c_str()) return;
        VX_INTERNAL_ERRORF("Trying to set property \"%s\" with different value \"%s\". Previous value was \"%s\"",
                           name.c_str(), value.c_str(), old.cname());
    }
    config->properties().set_symbol(key, BCM_SYMBOL(value));
}

BCM_SYMBOL U2B2_LUTRAM_CONFIG_HELPER::get_custom_symbol_property(const U2B2_CONFIG* config,
                                                                 const std::string& name) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    VSYM value;
    if (config->properties().find_symbol(BCM_SYMBOL(name), value)) return BCM_SYMBOL(value);
    return BCM_SYMBOL("");
}

// Writes without looking for an earlier entry, so a default can be replaced later by a path found
// in the routing block, or the other way round: the last call decides. The port's debug name goes
// into the key, so the getter must be given the same port type and index.
void U2B2_LUTRAM_CONFIG_HELPER::set_port_path_info(U2B2_CONFIG* config, unsigned atom, DB_OUTPUT_PORT_TYPE port,
                                                   unsigned index, LE_OUTPUT_TYPE type) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const char* name = U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(port);
    config->properties().set_int32(get_atom_port_symbol(atom, name, index, PHYSICAL_PATH), type);
}

U2B2_LUTRAM_CONFIG_HELPER::LE_OUTPUT_TYPE U2B2_LUTRAM_CONFIG_HELPER::get_port_path_info(
    const U2B2_CONFIG* config, unsigned atom, DB_OUTPUT_PORT_TYPE port, unsigned index) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const char* name = U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(port);
    int32_t value = U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_INVALID;
    // The result of the lookup is not used: value is preset to LE_OUTPUT_INVALID, and that preset
    // is what comes back for a key that was not found.
    config->properties().find_int32(get_atom_port_symbol(atom, name, index, PHYSICAL_PATH), value);
    return static_cast<LE_OUTPUT_TYPE>(value);
}

// The input overload builds its key in the same form as the output overload. The port-type name is
// what separates the two, and the stored number is to be read as LCB_PORT_TYPE here and as
// LE_OUTPUT_TYPE there: 3 means LCB_LSIMD in one and LE_OUTPUT_2 in the other.
void U2B2_LUTRAM_CONFIG_HELPER::set_port_path_info(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE port,
                                                   unsigned index, LCB_PORT_TYPE type) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const char* name = U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(port);
    config->properties().set_int32(get_atom_port_symbol(atom, name, index, PHYSICAL_PATH), type);
}

U2B2_LUTRAM_CONFIG_HELPER::LCB_PORT_TYPE U2B2_LUTRAM_CONFIG_HELPER::get_port_path_info(const U2B2_CONFIG* config,
                                                                                     unsigned atom,
                                                                                     DB_INPUT_PORT_TYPE port,
                                                                                     unsigned index) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const char* name = U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(port);
    int32_t value = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_INVALID;
    config->properties().find_int32(get_atom_port_symbol(atom, name, index, PHYSICAL_PATH), value);
    return static_cast<LCB_PORT_TYPE>(value);
}

// ---- population --------------------------------------------------------------------------------

void U2B2_LUTRAM_CONFIG_HELPER::populate_atom_slice_index(U2B2_CONFIG* config, unsigned atom) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const GEN_COORD at = config->get_location(atom, false);
    const int z = at.get_z();
    VX_ASSERT_TEXT(z >= 0, "slice_z_location >= 0");
    VX_ASSERT_TEXT(z < U2B2_LUTRAM_CONFIG_HELPER_MAX_SLICES * U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX,
                   "slice_z_location < U2B2_LUTRAM_CONFIG_HELPER_MAX_SLICES * "
                   "U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX");
    // Restricts z to multiples of 3, so the division below is exact and two different accepted z
    // values cannot share a slice. A z of 10 would otherwise also land in slice 3.
    VX_ASSERT_TEXT(z % U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM == U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX ||
                       z % U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM == 0,
                   "slice_z_location % U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM == "
                   "U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX || slice_z_location % "
                   "U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM == 0");
    const int slice = z / U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX;
    // Written first and without overwrite: a second atom claiming the same slice stops here,
    // before any of its own properties are set. For the same reason the method can run once per
    // atom on a record, as a repeat meets the existing key.
    set_slice_property(config, static_cast<unsigned>(slice), "ATOM_ID", static_cast<int>(atom), false);
    set_atom_property(config, atom, "ALE", slice / 2, false);
    set_atom_property(config, atom, "BLE", slice % 2, false);
    set_atom_property(config, atom, "X", at.get_x(), false);
    set_atom_property(config, atom, "Y", at.get_y(), false);
    set_atom_property(config, atom, "Z", z, false);
}

// Asks the routing block which graph ports the data output is bound to and records one path per
// port, with the position in the returned list as the port index. At least one port and at most
// two are expected, so an unconnected data output is not accepted here; set_default_output_port
// covers the case without a lookup.
void U2B2_LUTRAM_CONFIG_HELPER::populate_leout_port_type(U2B2_CONFIG* config, unsigned atom) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const DB_OUTPUT_PORT_TYPE type = static_cast<DB_OUTPUT_PORT_TYPE>(DATA_OUTPUT_TYPE);
    const OTERM_SYMBOL port(U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(type));
    require_atom_netlist(config);
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const std::vector<unsigned>& ids = block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, port, 0});
    VX_ASSERT_TEXT(0 < ids.size() && ids.size() <= U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS,
                   "0 < ibr_port_ids.size() && ibr_port_ids.size() <= U2B2_LUTRAM_CONFIG_HELPER_NUM_SLICE_DATA_OUTPUTS");
    // The enum skips the value 2, so the digit cannot be cast directly: digit 2 is stored as 3
    // (LE_OUTPUT_2) and digit 3 as 4 (LE_OUTPUT_3).
    static const LE_OUTPUT_TYPE kOutputs[4] = {U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_0,
                                               U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_1,
                                               U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_2,
                                               U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_3};
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const CDB_IBR_SYMBOL name = block->get_port_name(ids[k]);
        const std::string str = name.is_null() ? std::string() : std::string(name.cname());
        // A name shorter than nine characters has no digit at position 8.
        const char c = str.size() > static_cast<std::size_t>(leout_number_index) ? str[leout_number_index] : '\0';
        VX_ASSERT_TEXT(c >= '0' && c <= '9', "str[leout_number_index] >= '0' && str[leout_number_index] <= '9'");
        const int d = c - '0';
        // Digits 4 to 9 pass the assertion above, so this test is what keeps the index inside the
        // four-entry table.
        if (d > 3) VX_INTERNAL_ERROR("Unsupported leout index for lutram");
        set_port_path_info(config, atom, type, static_cast<unsigned>(k), kOutputs[d]);
    }
}

void U2B2_LUTRAM_CONFIG_HELPER::set_lcb_input_port_info(U2B2_CONFIG* config, unsigned atom) const {
    for (const DB_INPUT_PORT_TYPE kind : control_inputs) set_lcb_type(config, atom, kind);
}

// Records one of three kinds of result at index 0. No graph port gives LCB_UNBOUND (10), a port
// named like one of the ten nodes gives that node's value (0 to 9), and a port with any other name
// gives LCB_INVALID (13). The last equals what get_port_path_info returns for a missing entry, so
// a reader cannot separate those two.
void U2B2_LUTRAM_CONFIG_HELPER::set_lcb_type(U2B2_CONFIG* config, unsigned atom, DB_INPUT_PORT_TYPE kind) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    require_atom_netlist(config);
    // Built on the first call and reused, which avoids creating the ten symbols for each input of
    // each atom.
    static const LCB_NODE_SYMBOLS nodes;
    LCB_PORT_TYPE result = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_UNBOUND;
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const ITERM_SYMBOL port(U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(kind));
    const std::vector<unsigned>& ids = block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, port, 0});
    VX_ASSERT_TEXT(ids.size() <= 1, "ibr_port_ids.size() <= 1");
    if (ids.size() == 1) {
        const CDB_IBR_SYMBOL name = block->get_port_name(ids[0]);
        result = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_INVALID;
        for (int v = 0; v < 10; ++v)
            if (name == nodes.names[v]) {
                result = static_cast<LCB_PORT_TYPE>(v);
                break;
            }
    }
    set_port_path_info(config, atom, kind, 0, result);
}

void U2B2_LUTRAM_CONFIG_HELPER::set_default_output_port(U2B2_CONFIG* config, unsigned atom) const {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    const int z = config->get_location(atom, false).get_z();
    // Reduces z to the half of its group of six: z = 6 gives 0 / 3 = 0 and LE_OUTPUT_0, z = 9
    // gives 3 / 3 = 1 and LE_OUTPUT_3. For the z values populate_atom_slice_index accepts, this
    // equals the BLE it records.
    const int ble = (z % U2B2_LUTRAM_CONFIG_HELPER_ATOMS_PER_ALM) / U2B2_LUTRAM_CONFIG_HELPER_SLICE_LOCATION_INDEX;
    VX_ASSERT_TEXT(ble == 0 || ble == 1, "BLE == 0 || BLE == 1");
    set_port_path_info(config, atom, static_cast<DB_OUTPUT_PORT_TYPE>(DATA_OUTPUT_TYPE), 0,
                       ble == 0 ? U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_0 : U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_3);
}

void U2B2_LUTRAM_CONFIG_HELPER::set_default_input_port(U2B2_CONFIG* config, unsigned atom,
                                                       DB_INPUT_PORT_TYPE kind) const {
    LCB_PORT_TYPE type = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_INVALID;
    switch (static_cast<int>(kind)) {
        case 6: type = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_LSIMB; break;
        case 33: type = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_LABCLKA; break;
        case 34: type = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_LABCLKB; break;
        case 39: type = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_LSIMA; break;
        case 40: type = U2B2_LUTRAM_SLICE_PORT_INFO::LCB_LSIMC; break;
        // Kind 41, though one of the control inputs, has no default node and is recorded as
        // LCB_INVALID, as is any kind not listed. Unlike input_entry, this switch raises no error
        // for an unknown kind.
        default: break;
    }
    set_port_path_info(config, atom, kind, 0, type);
}

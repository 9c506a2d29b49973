// The per-slice questions of the UIB attribute translation.
#include "u2b2_uib_attribute_translator_util.h"

#include "blockenumtext.h"
#include "cellgenapi.h"
#include "diagpost.h"
#include "u2b2_config.h"
#include "u2b2_netlist.h"
#include "u2b2_uib_config_helper.h"

namespace {

// The cell-parameter keys of the slice atoms' enumerated and Boolean parameters.
constexpr int WRITE_MODE = 188, READ_MODE = 189, EXTERNAL_CLOCK_SOURCE = 191, DATAOUT_STRENGTH = 194,
              CLOCK_ENABLE = 195, LOOPBACK = 546;

// Follows the record's bridge to its atom netlist and checks each link before using it. The caller
// gets the bridge's own pointer, not a copy, so it must not free it.
const U2B2_NETLIST::NETLIST* atom_netlist_of(const U2B2_CONFIG* config) {
    VX_ASSERT_TEXT(config != nullptr, "config != NULL");
    // The cast gives null for a missing bridge and for a bridge of another class, so the one
    // assertion below covers both cases.
    const auto* bridge =
        dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    VX_ASSERT_TEXT(bridge->m_atom_netlist != nullptr, "atom_netlist != NULL");
    return bridge->m_atom_netlist;
}

// A bare number has no name until its enumeration is known, so the key picks the type for the
// cast. The default branch serves CLOCK_ENABLE and would also take any key without a case, so a
// new key needs its own case here.
std::string debug_name(int key, int value) {
    switch (key) {
    case WRITE_MODE: return astr_get_debug_string(static_cast<CDB_UIB_WRITE_MODE_ENUM>(value));
    case READ_MODE: return astr_get_debug_string(static_cast<CDB_UIB_READ_MODE_ENUM>(value));
    case EXTERNAL_CLOCK_SOURCE:
        return astr_get_debug_string(static_cast<CDB_UIB_EXTERNAL_CLOCK_SOURCE_ENUM>(value));
    case DATAOUT_STRENGTH:
        return astr_get_debug_string(static_cast<CDB_UIB_WDRC_EXTERNAL_DATAOUT_STRENGTH_ENUM>(value));
    default: return astr_get_debug_string(static_cast<CDB_UIB_CLOCK_ENABLE_ENUM>(value));
    }
}

}  // namespace

int U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::slice_atom(unsigned slice_index) const {
    return U2B2_UIB_CONFIG_HELPER().get_slice_int_property(m_config, slice_index, "ATOM_ID");
}

bool U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::slice_has_atom(unsigned slice_index) const {
    return slice_atom(slice_index) != -1;
}

// Shared path of the text questions. The fallback is returned for an empty record and for a slice
// without an atom; otherwise the atom's parameter is read from the netlist and turned into its
// debug name.
std::string U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::enum_text(unsigned slice_index, bool empty, int key,
                                                          const char* fallback) const {
    // Answered before the record is touched, so an empty record needs no ATOM_ID and no netlist
    // bridge.
    if (empty) return fallback;
    const int atom = slice_atom(slice_index);
    if (atom == -1) return fallback;
    // The cast is sound only after -1 has been ruled out: as a 32-bit unsigned it would become
    // node number 4294967295.
    U2B2_NETLIST::NODE_PTR node = atom_netlist_of(m_config)->get_node(static_cast<unsigned>(atom));
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    const VTL_ENUM_BASE value = node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(key));
    return debug_name(key, value.get_value());
}

std::string U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::get_write_mode(unsigned slice_index, bool empty) const {
    // The parity check runs before the empty test, so slice 3 trips it even when the record is
    // empty.
    VX_ASSERT_TEXT(slice_index % 2 == 0, "slice_index % 2 == 0");
    return enum_text(slice_index, empty, WRITE_MODE, "QDR");
}

std::string U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::get_read_mode(unsigned slice_index, bool empty) const {
    // The mirror of the write-mode check: slice 3 passes, slice 2 does not.
    VX_ASSERT_TEXT(slice_index % 2 != 0, "slice_index % 2 != 0");
    return enum_text(slice_index, empty, READ_MODE, "QDR_RF");
}

std::string U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::get_clock_enable(unsigned slice_index, bool empty) const {
    return enum_text(slice_index, empty, CLOCK_ENABLE, "ENA0");
}

std::string U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::get_external_clock_source(unsigned slice_index, bool empty) const {
    return enum_text(slice_index, empty, EXTERNAL_CLOCK_SOURCE, "EXT_CLK");
}

std::string U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::get_external_dataout_strength(unsigned slice_index,
                                                                              bool empty) const {
    VX_ASSERT_TEXT(slice_index % 2 == 0, "slice_index % 2 == 0");
    return enum_text(slice_index, empty, DATAOUT_STRENGTH, "LOW_STRENGTH");
}

// Returns an int because there are three answers. A caller must compare with 1, since -1 for "no
// atom" also counts as true in a plain condition.
int U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL::get_loopback(unsigned slice_index, bool empty) const {
    if (empty) return -1;
    const int atom = slice_atom(slice_index);
    if (atom == -1) return -1;
    U2B2_NETLIST::NODE_PTR node = atom_netlist_of(m_config)->get_node(static_cast<unsigned>(atom));
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    return node->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(LOOPBACK)) ? 1 : 0;
}

// The configuration creator of the Caldrix DSP block: records, the defaults
// of an empty block and the population steps over the block's lowest DSP atom.
#include "u2b2_xj_dsp_config_creator_module.h"

#include <vector>

#include "astr_functions_auto.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_xj_dsp_portmap_util.h"
#include "vtl_bool_vector_sys.h"

namespace {

// Every bank has its row; the coefficient fields fill the 144-bit vectors.
static_assert(U2B2_DSP_ROWS_DSP_REGISTER_BANKS >= IP_REGISTER_BYPASS_INVALID, "a row per register bank");
static_assert(U2B2_DSP_ROWS_DSP_COEFFICIENT_PARAMETERS == 8, "eight 18-bit coefficient fields");

struct XJ_DSP_SYMBOLS {
    BCM_SYMBOL uid{"UID"};
    BCM_SYMBOL module{"dsp"};
    BCM_SYMBOL ds_dsp{"ds_dsp"};
    BCM_SYMBOL dflt{"DEFAULT"};
    BCM_SYMBOL mode{"DSP_MODE"}, mode_int{"DSP_MODE_INT"}, sub_location{"DSP_SUB_LOCATION"};
    BCM_SYMBOL preadder_en{"DSP_PREADDER_EN"}, en_coef{"DSP_EN_COEF"};
    BCM_SYMBOL coef_l{"DSP_COEF_L"}, coef_h{"DSP_COEF_H"}, preload{"DSP_PRELOAD"}, proginv{"DSP_PROGINV"};
    BCM_SYMBOL preadder_disabled{"PREADDER_EN_PREADDER_DISABLED"}, preadder_add{"PREADDER_EN_PREADDER_ADD_MODE"};
    BCM_SYMBOL preadder_sub{"PREADDER_EN_PREADDER_SUB_MODE"};
    BCM_SYMBOL systolic{"DSP_SYSTOLIC_REG_EN"}, double_acc{"DSP_DOUBLE_ACC_EN"}, chain{"DSP_CHAIN"};
    BCM_SYMBOL enabled{"ENABLED"}, disabled{"DISABLED"}, chain_value{"CHAIN"}, regular{"REGULAR"};
    BCM_SYMBOL cascade{"CASCADE"};
    BCM_SYMBOL inverted{"INVERTED"}, uninverted{"UNINVERTED"};
    BCM_SYMBOL bypassed{"BYPASSED"}, registered{"REGISTERED"};
    BCM_SYMBOL labclk{"LABCLK"}, lsim{"LSIM"}, premanment{"PREMANMENTLT"};
    VSYM mac = BASIC_ATOM_TYPE_SYMBOL("MAC");
    VSYM chain_out, chain_in;
    // These vectors run parallel to the rows of DSP_SIGN_KEYS and DSP_CASCADE_KEYS: entry k
    // belongs to row k. The population steps index table and vector with the same k, so neither
    // may be sorted or filtered alone.
    std::vector<BCM_SYMBOL> sign_signed, sign_unsigned, sign_keys, cascade_keys;

    XJ_DSP_SYMBOLS() {
        // The chain ports are known by port-type number, while the netlist is asked by symbol. The
        // translator's debug name links the two, so a change of those names changes which terms
        // are found.
        const DBS_TRANSLATOR& tr = U2B2_NETLIST::u2b2_port_type_translator();
        chain_out = OTERM_SYMBOL(tr.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(800)));
        chain_in = ITERM_SYMBOL(tr.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(541)));
        for (const U2B2_DSP_SIGN_KEYS_ROW& row : DSP_SIGN_KEYS) {
            // "DSP_SIGN_AX" takes "SIGNED_VALUE_ON_AX" or "UNSIGNED_VALUE_ON_AX".
            const std::string input = std::string(row.key).substr(sizeof("DSP_SIGN_") - 1);
            sign_keys.emplace_back(row.key);
            sign_signed.emplace_back(("SIGNED_VALUE_ON_" + input).c_str());
            sign_unsigned.emplace_back(("UNSIGNED_VALUE_ON_" + input).c_str());
        }
        for (const U2B2_DSP_CASCADE_KEYS_ROW& row : DSP_CASCADE_KEYS) cascade_keys.emplace_back(row.key);
    }
};

// Built on first use (symbols made at load would renumber every later symbol).
const XJ_DSP_SYMBOLS& symbols() {
    static const XJ_DSP_SYMBOLS s;
    return s;
}

// The downcast is unchecked and a null bridge passes through it; populate_config tests the result
// before it is used.
const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* bridge_of(const U2B2_CONFIG* config) {
    return static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
}

// These three wrappers take plain integers because the parameter keys also come from generated
// tables, whose columns are not typed by the key enums.
bool cga_bool(const U2B2_NETLIST::NODE* node, int key) { return node->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(key)); }
int cga_int(const U2B2_NETLIST::NODE* node, int key) { return node->get_cga_int(static_cast<CGA_INT_DATA_ENUM>(key)); }
int cga_enum(const U2B2_NETLIST::NODE* node, int key) {
    return node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(key)).get_value();
}

// The input term symbol of a port-type number (matched by its debug name).
VSYM iterm_symbol(int type) {
    return ITERM_SYMBOL(U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(type)));
}

// The preadder and coefficient conditions of the operation-style rows.
void conditions(const VSYM_PROPERTY_TABLE& properties, int* preadder, int* coefficient) {
    // Both properties must already be set, which populate_config_preadder_coef does, so the clock
    // step has to run after it. The preadder condition is 1 for adding as well as for subtracting;
    // only the disabled value gives 0.
    const XJ_DSP_SYMBOLS& s = symbols();
    if (!properties.has_symbol(s.preadder_en)) VX_INTERNAL_ERROR("schema->has_symbol(BCM_SYMBOL(\"DSP_PREADDER_EN\"))");
    if (!properties.has_bool(s.en_coef)) VX_INTERNAL_ERROR("schema->has_bool(BCM_SYMBOL(\"DSP_EN_COEF\"))");
    *preadder = properties.get_symbol(s.preadder_en) != s.preadder_disabled ? 1 : 0;
    *coefficient = properties.get_bool(s.en_coef) ? 1 : 0;
}

// The clock number is used directly as a position in the name table, without a range check.
// Callers pass the constant 0 or a value already tested to lie between 0 and 3.
const BCM_SYMBOL& clock_name(int clock) { 
    static const std::vector<BCM_SYMBOL> names = [] {
        std::vector<BCM_SYMBOL> v;
        for (const U2B2_DSP_NAME_ROW& row : IP_CLOCK_SOURCE_TO_STRING_TABLE) v.emplace_back(row.string_name);
        return v;
    }();
    return names[static_cast<std::size_t>(clock)];
}

}  // namespace

// ---- records ---------------------------------------------------------------------------------

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const XJ_DSP_SYMBOLS& s = symbols();
    if (instance->get_type() != s.ds_dsp) return;
    const BCM_SYMBOL key = instance->get_path()->get_symbol();
    // A second instance with the same path leaves the existing record and all its properties
    // untouched.
    if (db->config_exists(key)) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.module, s.ds_dsp);
    config->properties().set_symbol(s.uid, instance->get_name());
    config->set_hpath(instance->get_path());
    db->add_config(key, config);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                        const DBCM_DEVICE*) {
    VSYM_PROPERTY_TABLE& properties = config->properties();
    // A block without atoms has no node to read, so it gets the fixed defaults and none of the
    // later steps run.
    if (config->is_empty()) {
        populate_default(properties);
        return;
    }
    const XJ_DSP_SYMBOLS& s = symbols();
    const auto* bridge = bridge_of(config);
    VX_ASSERT_TEXT(bridge != nullptr && bridge->m_atom_netlist != nullptr, "bridge != NULL");
    // Only the first atom of the record is read, and it decides the settings of the whole block.
    // The handle must stay in scope while the raw node pointer taken from it is in use.
    U2B2_NETLIST::NODE_PTR handle = bridge->m_atom_netlist->get_node(*config->begin());
    const U2B2_NETLIST::NODE* node = handle.get();
    VX_ASSERT_TEXT(node != nullptr, "node != NULL");
    // The mode is stored before any other step because the steps read it back from the properties:
    // it selects the coefficient layout, the sign and cascade columns, the systolic setting and
    // the register rows.
    const int mode = cga_enum(node, 131);
    properties.set_symbol(s.mode, BCM_SYMBOL(astr_get_debug_string(static_cast<CDB_MAC_MODE_ENUM>(mode))));
    properties.set_int32(s.mode_int, mode);
    properties.set_int32(s.sub_location, cga_int(node, 324));
    // This has to come before populate_clock, whose register rows depend on the preadder and
    // coefficient settings made here.
    populate_config_preadder_coef(node, properties);
    populate_config_signed(node, properties);
    populate_config_inverter(config, node, properties, entry);
    populate_systolic_register(node, properties);
    populate_accumulate(node, properties);
    populate_chining(node, properties, entry);
    populate_cascade_delay(node, properties);
    populate_clock(node, properties);
}

U2B2_XJ_DSP_MODE_STYLE U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::operation_mode_style(const VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    // A missing mode is read as 22, which belongs to no style, so a call before the mode is set
    // ends in the internal error below, like any other mode that is not listed.
    const int mode = properties.has_int32(s.mode_int) ? properties.get_int32(s.mode_int) : 22;
    if (mode == 2 || mode == 4 || mode == 5 || mode == 7) return U2B2_XJ_DSP_MODE_18X19;
    if (mode == 9) return U2B2_XJ_DSP_MODE_27X27;
    VX_INTERNAL_ERROR("Invalid operation mode");
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_default(VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    // The default vectors are stored exactly as written here, whereas the steps for a used block
    // store the complement of what they collect.
    VTL_BOOL_VECTOR preload;
    preload = "000001";
    properties.set_bitvec(s.preload, preload);
    properties.set_int32(s.sub_location, 0);
    properties.set_bool(s.en_coef, false);
    VTL_BOOL_VECTOR coef(144);
    // Each of the eight 18-bit fields gets the value 1, so only its lowest bit is set: field 3
    // starts at bit 54, and field 7 ends at bit 143, the last one.
    for (uint32_t k = 0; k < 8; ++k) coef.set_bits_from_value(1, 18, 18 * k);
    properties.set_bitvec(s.coef_l, coef);
    properties.set_bitvec(s.coef_h, coef);
    VTL_BOOL_VECTOR proginv(108);
    // Four fields of 27 bits fill the 108-bit vector, each with only its lowest bit set, at bits
    // 0, 27, 54 and 81.
    for (uint32_t k = 0; k < 4; ++k) proginv.set_bits_from_value(1, 27, 27 * k);
    properties.set_bitvec(s.proginv, proginv);
    for (const U2B2_DSP_DEFAULT_KEYS_ROW& row : DSP_DEFAULT_KEYS) properties.set_symbol(BCM_SYMBOL(row.key), s.dflt);
}

// ---- operands, coefficients, accumulator, chain ------------------------------------------------

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_config_preadder_coef(const U2B2_NETLIST::NODE* node,
                                                                     VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    const int op_src_max = cga_enum(node, 161), op_src_may = cga_enum(node, 150);
    const int op_src_mbx = cga_enum(node, 162), op_src_mby = cga_enum(node, 155);
    const bool preadder_subtract_a = cga_bool(node, 476), preadder_subtract_b = cga_bool(node, 477);
    constexpr int CDB_MAC_OP_SRC_MAX = 3;
    // The value 3 is the end mark of the source enum and no real source, so it is refused for all
    // four operands before any of them is used.
    if (op_src_max == CDB_MAC_OP_SRC_MAX) VX_INTERNAL_ERROR("op_src_max != CDB_MAC_OP_SRC_MAX");
    if (op_src_may == CDB_MAC_OP_SRC_MAX) VX_INTERNAL_ERROR("op_src_may != CDB_MAC_OP_SRC_MAX");
    if (op_src_mbx == CDB_MAC_OP_SRC_MAX) VX_INTERNAL_ERROR("op_src_mbx != CDB_MAC_OP_SRC_MAX");
    if (op_src_mby == CDB_MAC_OP_SRC_MAX) VX_INTERNAL_ERROR("op_src_mby != CDB_MAC_OP_SRC_MAX");
    // When either operand of the second multiplier comes from the preadder, the block has one add
    // or subtract setting for both halves, so the two flags must agree.
    if ((op_src_mbx == 2 || op_src_mby == 2) && preadder_subtract_a != preadder_subtract_b)
        VX_INTERNAL_ERROR("preadder_subtract_b == preadder_subtract_a");
    // The preadder setting follows this operand alone, and its direction is taken from the first
    // subtract flag.
    if (op_src_may == 2)
        properties.set_symbol(s.preadder_en, preadder_subtract_a ? s.preadder_sub : s.preadder_add);
    else
        properties.set_symbol(s.preadder_en, s.preadder_disabled);
    // Both vectors start at zero, so bits that no row writes become ones in the complement at the
    // end.
    VTL_BOOL_VECTOR low(144), high(144);
    for (const U2B2_DSP_COEFFICIENT_PARAMETERS_ROW& row : DSP_COEFFICIENT_PARAMETERS) {
        const uint32_t field = static_cast<uint32_t>(row.field) * 18;
        const uint32_t a = static_cast<uint32_t>(cga_int(node, row.first_set));
        // The mask keeps the low 18 bits, so a negative coefficient is stored as its 18-bit two's
        // complement pattern.
        low.set_bits_from_value(a & 0x3FFFFu, 18, field);
        const uint32_t b = static_cast<uint32_t>(cga_int(node, row.second_set));
        // In the 18x19 style the high vector holds a second, separate coefficient. In the 27x27
        // style it holds the upper nine bits of the first one: for a = 0x40005 the low field gets
        // 5 and the high field gets 1. The other nine bits of that high field keep their zeros.
        if (operation_mode_style(properties) == U2B2_XJ_DSP_MODE_18X19)
            high.set_bits_from_value(b & 0x3FFFFu, 18, field);
        else
            high.set_bits_from_value((a >> 18) & 0x1FFu, 9, field);
    }
    // The stored vectors are complemented: a coefficient of 5 in an 18-bit field is written as
    // 0x3FFFA, and a coefficient of 0 as all ones.
    properties.set_bitvec(s.coef_l, ~low);
    properties.set_bitvec(s.coef_h, ~high);
    // Coefficients count as enabled when the first operand source is 0. The register rows read
    // this value back through conditions.
    properties.set_bool(s.en_coef, op_src_max == 0);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_config_signed(const U2B2_NETLIST::NODE* node,
                                                              VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    const bool flag483 = cga_bool(node, 483), flag482 = cga_bool(node, 482);
    const bool flag480 = cga_bool(node, 480), flag481 = cga_bool(node, 481);
    // The lambda answers from the four flags read above when a row names one of their keys, and
    // asks the node for any other key, so a new table row needs no change here.
    auto flag = [&](int key) {
        return key == 483 ? flag483 : key == 482 ? flag482 : key == 480 ? flag480 : key == 481 ? flag481 : cga_bool(node, key);
    };
    for (std::size_t k = 0; k < s.sign_keys.size(); ++k) {
        const U2B2_DSP_SIGN_KEYS_ROW& row = DSP_SIGN_KEYS[k];
        // Each table row has two flag columns: the 27x27 style takes group1 and the 18x19 style
        // group0, so one input can follow different flags in different modes.
        const bool group1 = operation_mode_style(properties) == U2B2_XJ_DSP_MODE_27X27;
        const bool is_signed = flag(group1 ? row.group1 : row.group0);
        properties.set_symbol(s.sign_keys[k], is_signed ? s.sign_signed[k] : s.sign_unsigned[k]);
    }
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_systolic_register(const U2B2_NETLIST::NODE*,
                                                                  VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    // Only mode 5 enables the systolic registers. The mode is read without a test for its
    // presence, so it must have been stored before.
    properties.set_symbol(s.systolic, properties.get_int32(s.mode_int) == 5 ? s.enabled : s.disabled);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_accumulate(const U2B2_NETLIST::NODE* node,
                                                           VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    // The conversion to unsigned turns a negative value into a very large one, so the single
    // comparison with 63 refuses both ends of the range.
    const unsigned load_const_value = static_cast<unsigned>(cga_int(node, 323));
    if (load_const_value > 63) VX_INTERNAL_ERROR("load_const_value <= 63");
    VTL_BOOL_VECTOR preload(6);
    preload.set_bits_from_value(load_const_value, 6, 0);
    // The six bits are stored complemented: a load constant of 5, binary 000101, becomes 111010.
    properties.set_bitvec(s.preload, ~preload);
    properties.set_symbol(s.double_acc, cga_bool(node, 523) ? s.enabled : s.disabled);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_chining(const U2B2_NETLIST::NODE* node,
                                                        VSYM_PROPERTY_TABLE& properties, CDB_CHIP_DB_ENTRY*) {
    const XJ_DSP_SYMBOLS& s = symbols();
    // Bit 0 stands for the whole chain output bus: if that term is missing, the atom is taken to
    // drive no chain.
    U2B2_NETLIST::OTERM_PTR chain_out = node->get_oterm_by_type(s.chain_out, 0);
    if (!chain_out.get()) {
        // The last atom of a chain drives no chain: its own chain input is
        // checked all the same.
        populate_chining_legality(node, properties);
        properties.set_symbol(s.chain, s.regular);
        return;
    }
    int fanout_counter = 0;
    bool chain = false;
    U2B2_NETLIST::ITERM_ITERATOR_PTR it = chain_out->fanout_begin();
    U2B2_NETLIST::ITERM_ITERATOR_PTR end = chain_out->fanout_end();
    for (; it->not_equal(*end); it->next()) {
        U2B2_NETLIST::ITERM_PTR term = it->get();
        // A chain output may feed one destination at most, so a second fanout is an error even if
        // it leads to another MAC.
        if (++fanout_counter > 1) VX_INTERNAL_ERROR("fanout_counter <= 1");
        U2B2_NETLIST::NODE_PTR dest_mac_atom = term.get() ? term->get_node() : U2B2_NETLIST::NODE_PTR();
        if (!dest_mac_atom.get()) VX_INTERNAL_ERROR("dest_mac_atom != NULL");
        if (dest_mac_atom->get_basic_type() != s.mac) VX_INTERNAL_ERROR("dest_mac_atom->get_basic_type() == mac");
        // The setting follows the destination's flag, not this atom's own: the output is a chain
        // only if the receiving MAC uses its chain adder. The legality check on the next line
        // looks at this atom's chain input instead.
        chain = cga_bool(dest_mac_atom.get(), 465);
        populate_chining_legality(node, properties);
    }
    // A chain output without fanout skips the loop, so the check is made here; each way through
    // the function thus checks the atom's own chain input once. The setting then stays REGULAR.
    if (fanout_counter == 0) populate_chining_legality(node, properties);
    properties.set_symbol(s.chain, chain ? s.chain_value : s.regular);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_chining_legality(const U2B2_NETLIST::NODE* node,
                                                                 VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    const int mode = properties.get_int32(s.mode_int);
    // An atom that does not use its chain adder has no chain input to check, so its mode and terms
    // are not looked at.
    if (!cga_bool(node, 465)) return;
    if (mode != 4 && mode != 5 && mode != 7 && mode != 9 && mode != 13)
        VX_INTERNAL_ERROR("invalid DSP mode for \"use_chainadder = true\"");
    // The reference starts unset (not 0): a chain driven by atom 0 is checked too.
    bool have_reference = false;
    unsigned driving_mac_id = 0;
    // All 64 chain bits must exist, must not be tied to a constant and must come from one MAC
    // atom. Bit 0 sets the reference: if atom 12 drives it, a later bit driven by atom 13 is an
    // error.
    for (unsigned short i = 0; i < 64; ++i) {
        U2B2_NETLIST::ITERM_PTR iterm = node->get_iterm_by_type(s.chain_in, i);
        if (!iterm.get()) VX_INTERNAL_ERROR("iterm != NULL");
        if (iterm->is_vcc_or_gnd()) VX_INTERNAL_ERROR("!iterm->is_vcc_or_gnd()");
        U2B2_NETLIST::OTERM_PTR oterm = iterm->get_driver();
        if (!oterm.get()) VX_INTERNAL_ERROR("oterm != NULL");
        U2B2_NETLIST::NODE_PTR tmp_atom = oterm->get_node();
        if (!tmp_atom.get()) VX_INTERNAL_ERROR("tmp_atom != NULL");
        const VSYM type = tmp_atom->get_basic_type();
        if (type != s.mac) VX_INTERNAL_ERRORF("Chain in driver was %s; expecting %s", type.cname(), s.mac.cname());
        if (!have_reference) {
            have_reference = true;
            driving_mac_id = tmp_atom->get_id();
        } else if (driving_mac_id != tmp_atom->get_id()) {
            VX_INTERNAL_ERROR("driving_mac_id == tmp_atom->get_id()");
        }
    }
}

// ---- inversion, cascade, registers and clocks -----------------------------------------------------

bool U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_is_iterm_inverted(const CDB_ATOM_NODE* node,
                                                                  const CDB_ATOM_ITERM* iterm,
                                                                  DB_INPUT_PORT_TYPE type) {
    if (!iterm || !iterm->is_connected()) return false;
    // A constant counts as inverted when it differs from the port's active level. An active-high
    // port tied to ground gives true and one tied to the supply gives false; for an active-low
    // port it is the other way round.
    if (iterm->is_vcc_or_gnd()) return node->is_active_high_port(type) != iterm->is_vcc();
    return iterm->is_inverted();
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_config_inverter(const U2B2_CONFIG* config,
                                                                const U2B2_NETLIST::NODE* node,
                                                                VSYM_PROPERTY_TABLE& properties,
                                                                CDB_CHIP_DB_ENTRY* entry) {
    // The inversion is read from the chip entry's own netlist, not from the bridge used by the
    // other steps, so the entry must be present for a block that holds atoms.
    VX_ASSERT_TEXT(entry != nullptr && entry->get_atom_netlist() != nullptr, "entry != NULL");
    const CDB_ATOM_NETLIST* netlist = entry->get_atom_netlist();
    const unsigned id = node->get_id();
    // The record's netlist abstraction keeps an id table of the same netlist:
    // one lookup instead of a walk of the node list per record.
    const CDB_ATOM_NODE* chip_node = nullptr;
    const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* abstraction = config->get_netlist_abstraction();
    // The id table may be used only if it belongs to the same netlist, since an id from another
    // netlist could name a different node. Otherwise the list is searched for the id.
    if (abstraction && abstraction->get_cdb_netlist() == netlist) {
        chip_node = abstraction->get_node(id).get_cdb_node();
    } else {
        for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it)
            if (*it && (*it)->get_id() == id) {
                chip_node = *it;
                break;
            }
    }
    if (!chip_node) VX_INTERNAL_ERROR("chip_node != NULL");
    // Each of the six data buses takes 18 bits of the 108-bit vector, with bus 0 at the top. Bus 1
    // bit 3 lands at 72 + 3 = 75, and bus 0 bit 17 at 107, the highest position.
    static const unsigned offsets[6] = {90, 72, 54, 36, 18, 0};
    VTL_BOOL_VECTOR value, seen(108);
    // Positions start as true, so those without a term become 0 in the complement below. A term
    // that is not inverted writes false and ends as 1; an inverted term ends as 0, the same as an
    // unused position.
    value.resize(108, true);
    for (const U2B2_DSP_INVERSION_DATA_INPUTS_ROW& row : DSP_INVERSION_DATA_INPUTS) {
        const VSYM logical_type = iterm_symbol(row.port_type);
        const DB_INPUT_PORT_TYPE type = static_cast<DB_INPUT_PORT_TYPE>(row.port_type);
        for (int b = 0; b < row.bits; ++b) {
            const CDB_ATOM_ITERM* term = chip_node->get_input_term_by_type(type, static_cast<unsigned short>(b));
            // A logical bit without a term is skipped, but one that has a term must have a
            // physical position: a failed look-up is an error and not a reason to skip it.
            if (!term) continue;
            int ip = IP_INPUT_PORT_NONE, ip_bit = 0;
            if (!find_input_ip_from_logical(properties, logical_type, b, &ip, &ip_bit))
                VX_INTERNAL_ERROR(
                    "find_input_ip_from_logical(properties, logical_type, logic_index, &physical_type, &physical_index)");
            // The test guards the array index and keeps each bit inside its bus; a bit of 18 would
            // otherwise fall into the range of the neighbouring bus.
            if (ip < 0 || ip > 5 || ip_bit < 0 || ip_bit > 17)
                VX_INTERNAL_ERRORF("IP bus %d bit %d is no data-input position", ip, ip_bit);
            const uint32_t pos = offsets[ip] + static_cast<uint32_t>(ip_bit);
            const bool inv = populate_is_iterm_inverted(chip_node, term, type);
            // Every term takes its position: a second term there is an error
            // whatever the inversion of either.
            if (seen.test(pos)) VX_INTERNAL_ERROR("!dsp_proginv_set[prog_inv_index]");
            seen.set(pos);
            value.set_value(pos, inv);
        }
    }
    const XJ_DSP_SYMBOLS& s = symbols();
    properties.set_bitvec(s.proginv, ~value);
    for (const U2B2_DSP_INVERSION_CONTROL_INPUTS_ROW& row : DSP_INVERSION_CONTROL_INPUTS) {
        const DB_INPUT_PORT_TYPE type = static_cast<DB_INPUT_PORT_TYPE>(row.port_type);
        const CDB_ATOM_ITERM* term = chip_node->get_input_term_by_type(type, static_cast<unsigned short>(row.bit));
        // Control inputs have three outcomes: an absent term gives DEFAULT, while a term that
        // exists but is not connected gives UNINVERTED.
        const BCM_SYMBOL& value_symbol =
            !term ? s.dflt : populate_is_iterm_inverted(chip_node, term, type) ? s.inverted : s.uninverted;
        properties.set_symbol(BCM_SYMBOL(row.key), value_symbol);
    }
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_cascade_delay(const U2B2_NETLIST::NODE* node,
                                                              VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    // The style is the same for all rows, so it is found once; it selects which of the two flag
    // columns of each cascade row is read.
    const bool group1 = operation_mode_style(properties) == U2B2_XJ_DSP_MODE_27X27;
    for (std::size_t k = 0; k < s.cascade_keys.size(); ++k) {
        const U2B2_DSP_CASCADE_KEYS_ROW& row = DSP_CASCADE_KEYS[k];
        properties.set_symbol(s.cascade_keys[k], cga_bool(node, group1 ? row.group1 : row.group0) ? s.cascade : s.regular);
    }
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_clock(const U2B2_NETLIST::NODE* node,
                                                      VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_SYMBOLS& s = symbols();
    for (int bank = 0; bank < IP_REGISTER_BYPASS_INVALID; ++bank) populate_register_clock(node, properties, bank);
    // These five controls do not depend on the atom: each gets the name of clock 0.
    for (const char* key : {"DSP_CLK_CTRL_FPADDIPREG", "DSP_CLK_CTRL_FPOPREG", "DSP_CLK_CTRL_FPPLREG",
                            "DSP_CLK_CTRL_SYSPLREG", "DSP_CLK_CTRL_PLSYSREG"})
        properties.set_symbol(BCM_SYMBOL(key), clock_name(0));
    for (const U2B2_DSP_CLOCK_INPUT_SOURCES_ROW& row : DSP_CLOCK_INPUT_SOURCES) {
        U2B2_NETLIST::ITERM_PTR term = node->get_iterm_by_type(iterm_symbol(row.port_type), static_cast<unsigned short>(row.bit));
        // LABCLK needs all three conditions: a term, a driver and a global signal. A missing or
        // undriven clock input therefore falls to LSIM, as does a clock on ordinary routing.
        const bool labclk = term.get() && term->get_driver().get() && term->is_global();
        properties.set_symbol(BCM_SYMBOL(row.key), labclk ? s.labclk : s.lsim);
    }
    for (const char* key : {"DSP_CLK_SMUX0_CE_CTRL", "DSP_CLK_SMUX1_CE_CTRL", "DSP_CLK_SMUX2_CE_CTRL"})
        properties.set_symbol(BCM_SYMBOL(key), s.premanment);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::populate_register_clock(const U2B2_NETLIST::NODE* node,
                                                               VSYM_PROPERTY_TABLE& properties, int bank) {
    const int g = operation_mode_style(properties) == U2B2_XJ_DSP_MODE_27X27 ? 1 : 0;
    int preadder = 0, coefficient = 0;
    conditions(properties, &preadder, &coefficient);
    bool found = false;
    // Rows of this first table apply without any condition, and several rows for one bank are all
    // handled. register_bank_handle then checks that their results agree.
    for (const U2B2_DSP_REGISTER_CLOCK_TABLE_ROW& row : DSP_REGISTER_CLOCK_TABLE)
        if (row.bank == bank) {
            found = true;
            register_bank_handle(node, properties, row.parameter, bank);
        }
    // The conditional table is consulted only for banks that have no row in the first one.
    if (found) return;
    for (const U2B2_DSP_INPUT_REGISTER_CLOCK_TABLE_ROW& row : DSP_INPUT_REGISTER_CLOCK_TABLE) {
        if (row.bank != bank) continue;
        found = true;  // the bank has rows; only those whose condition holds apply
        if (row.group != g) continue;
        // Condition 1 compares with the preadder state and any other condition with the
        // coefficient state. A row with condition 1 and value 1, for instance, applies only while
        // the preadder adds or subtracts.
        if (row.value != (row.condition == 1 ? preadder : coefficient)) continue;
        register_bank_handle(node, properties, row.parameter, bank);
    }
    // The error is for a bank found in neither table. A bank whose rows all fail their group or
    // condition passes quietly and gets no bypass setting from this call.
    if (!found) VX_INTERNAL_ERROR("REGISTER CGA NOT FOUND");
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::register_bank_handle(const U2B2_NETLIST::NODE* node,
                                                            VSYM_PROPERTY_TABLE& properties, int clock_parameter,
                                                            int bank) {
    const XJ_DSP_SYMBOLS& s = symbols();
    const int clock = cga_enum(node, clock_parameter);
    // Clock 0 means that the register is bypassed; 1 to 3 name the clock that drives it.
    if (clock < 0 || clock > 3) VX_INTERNAL_ERROR("Unrecognizable clock type");
    // The name table is indexed by bank, so the row's own number must equal its position; a table
    // in another order would write the setting under another bank's key.
    if (bank < 0 || bank >= static_cast<int>(U2B2_DSP_ROWS_IP_REGISTER_BYPASS_TO_STRING_TABLE) ||
        IP_REGISTER_BYPASS_TO_STRING_TABLE[bank].enum_name != bank)
        VX_INTERNAL_ERROR("phy_register_bypass == IP_REGISTER_BYPASS_TO_STRING_TABLE[phy_register_bypass].enum_name");
    const BCM_SYMBOL bypass_key(IP_REGISTER_BYPASS_TO_STRING_TABLE[bank].string_name);
    const BCM_SYMBOL& result = clock == 0 ? s.bypassed : s.registered;
    // A bank can be handled more than once, and the results must then agree. Clocks 1 and 2 both
    // give REGISTERED and pass this test; whether the clocks themselves may differ is settled
    // below.
    if (properties.has_symbol(bypass_key)) {
        if (properties.get_symbol(bypass_key) != result)
            VX_INTERNAL_ERROR("register_bypass_result == properties.get_symbol(phy_register_bypass_symbol)");
    } else {
        properties.set_symbol(bypass_key, result);
    }
    const BCM_SYMBOL& name = clock_name(clock);
    const U2B2_DSP_REGISTER_BANKS_ROW& row = DSP_REGISTER_BANKS[bank];
    VX_ASSERT_TEXT(row.clock_control < static_cast<int>(U2B2_DSP_ROWS_IP_CLOCK_CONTROL_TO_STRING_TABLE),
                   "clock control of the bank in IP_CLOCK_CONTROL_TO_STRING_TABLE");
    const BCM_SYMBOL control(IP_CLOCK_CONTROL_TO_STRING_TABLE[row.clock_control].string_name);
    // The first bank to reach a clock control sets it, even with clock 0. The boolean stored under
    // the clock's name records that this clock is in use.
    if (!properties.has_symbol(control)) {
        properties.set_bool(name, true);
        properties.set_symbol(control, name);
    } else if (row.shared) {
        // On a shared control a bypassed bank makes no demand and leaves the current clock, while
        // a registered bank replaces it. With clocks 0, 2 and 0 in turn, the control goes to the
        // name of clock 0, then to that of clock 2, and stays there.
        if (clock == 0) return;
        properties.set_bool(name, true);
        properties.set_symbol(control, name);
    } else if (properties.get_symbol(control) != name) {
        // A control that is not shared must get the same clock from every bank that reaches it,
        // and here clock 0 counts as a clock too: a bypassed and a registered bank on one such
        // control conflict.
        VX_INTERNAL_ERROR("register_bypass_result == properties.get_symbol(phy_register_bypass_symbol)");
    }
}

// The Caldrix DSP-block module: registrar, grouping and the thirteen steps
// that write a block's settings from its record, each setting through the
// value rows of h/data/u2b2_core/dsp_block_settings.tsv.
#include "u2b2_xj_dsp_translator_module.h"
#include "u2b2_attribute_write.h"

#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_dsp_block_settings_auto.h"
#include "u2b2_xj_dsp_config_creator_module.h"

namespace {

// Symbols shared by the whole module, built once so that grouping and translation do not have to
// look up names again.
struct XJ_DSP_TRANSLATOR_SYMBOLS {
    LOCATION_ELEMENT_SYMBOL mp_mac{"MP_MAC"};
    VSYM mac = BASIC_ATOM_TYPE_SYMBOL("MAC");
    VSYM fp_mac = BASIC_ATOM_TYPE_SYMBOL("FP_MAC");
    BCM_SYMBOL dsp{"dsp"}, fp_dsp{"fp_dsp"};
    // Two separate markers that differ in more than case: "INVALID" fills the names of a setting
    // not yet set up, while "Invalid" means that no value row matched. A value row must therefore
    // not use "Invalid" as its setting value.
    BCM_SYMBOL invalid{"INVALID"}, invalid_result{"Invalid"};
    BCM_SYMBOL no_clock{"NO_CLOCK"};
    BCM_SYMBOL muxes[3] = {BCM_SYMBOL("SMUX0"), BCM_SYMBOL("SMUX1"), BCM_SYMBOL("SMUX2")};
    BCM_SYMBOL sub_location{"DSP_SUB_LOCATION"};
    // The names of every setting and its property, in table order.
    std::vector<BCM_SYMBOL> attributes, properties;

    XJ_DSP_TRANSLATOR_SYMBOLS() {
        for (const U2B2_DSP_BLOCK_SETTING_ROW& row : U2B2_DSP_BLOCK_SETTINGS) {
            attributes.emplace_back(row.setting);
            properties.emplace_back(row.property);
        }
    }
};

// Built on the first call rather than at program start, so it does not depend on the order in
// which static objects of other sources are initialised.
const XJ_DSP_TRANSLATOR_SYMBOLS& symbols() {
    static const XJ_DSP_TRANSLATOR_SYMBOLS s;
    return s;
}

std::string bit_string(const VTL_BOOL_VECTOR& v) { return v.to_string(); }

// Sizes are compared first, so vectors of 8 and 9 bits differ at once, and the word loop can use
// one count for both.
bool same_bits(const VTL_BOOL_VECTOR& a, const VTL_BOOL_VECTOR& b) {
    if (a.size() != b.size()) return false;
    for (uint32_t w = 0; w < a.get_word_count(); ++w)
        if (a.get_words()[w] != b.get_words()[w]) return false;
    return true;
}

}  // namespace

// ---- registrar ---------------------------------------------------------------------------------

U2B2_MODULE* U2B2_XJ_DSP_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (static_cast<int>(family) != 41 && static_cast<int>(family) != 10) return nullptr;
    U2B2_TRANSLATOR_MODULE* translator = new U2B2_XJ_DSP_TRANSLATOR_MODULE();
    U2B2_CONFIG_CREATOR_MODULE* creator = new U2B2_XJ_DSP_CONFIG_CREATOR_MODULE();
    return U2B2_MODULE::create(symbols().dsp, creator, translator);
}

// ---- one setting ---------------------------------------------------------------------------------

U2B2_XJ_DSP_BCM_ALIGMENT::U2B2_XJ_DSP_BCM_ALIGMENT()
    : m_dsp_attribute(symbols().invalid),
      m_atom_setting(symbols().invalid),
      m_data_type(3),
      m_representation_table_symbol(nullptr),
      m_representation_table_bool(nullptr),
      m_table_size(0),
      m_bitvec_size(0) {}

// Chooses the reader by data type. A setting whose type was never filled in still holds 3 and ends
// in the error branch.
void U2B2_XJ_DSP_BCM_ALIGMENT::apply(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) const {
    switch (m_data_type) {
        case 0: apply_bool(instance, properties); break;
        case 1: apply_symbol(instance, properties); break;
        case 2: apply_bitvec(instance, properties); break;
        default: VX_INTERNAL_ERROR("Invalid data type");
    }
}

// Translates a symbol property through the value rows. A missing property, a missing table and a
// value without a row are each internal errors, so no setting is silently left out.
void U2B2_XJ_DSP_BCM_ALIGMENT::apply_symbol(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) const {
    if (!properties.has_symbol(m_atom_setting))
        VX_INTERNAL_ERRORF("Atom setting not found in properties table for %s", m_atom_setting.cname());
    const VSYM value = properties.get_symbol(m_atom_setting);
    if (!m_representation_table_symbol) VX_INTERNAL_ERROR("m_representation_table_symbol != NULL");
    BCM_SYMBOL result = symbols().invalid_result;
    const std::string text = value.cname();
    // The first matching row wins. The comparison is by content, because text is a std::string and
    // not a bare pointer.
    for (uint64_t r = 0; r < m_table_size; ++r)
        if (text == m_representation_table_symbol[r].property_value) {
            result = BCM_SYMBOL(m_representation_table_symbol[r].setting_value);
            break;
        }
    // Still holding the marker means the loop ran out of rows, which includes an empty table.
    if (result == symbols().invalid_result)
        VX_INTERNAL_ERRORF("Atom setting not found in translator table for %s, settings %s", m_atom_setting.cname(),
                           value.cname());
    set_symbol(instance, m_dsp_attribute, result);
}

// Works as apply_symbol does, but matches the rows on true or false. If the table has a row for
// true only, a false property is an error and does not fall back to a default.
void U2B2_XJ_DSP_BCM_ALIGMENT::apply_bool(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) const {
    if (!properties.has_bool(m_atom_setting))
        VX_INTERNAL_ERRORF("Atom setting not found in properties table for %s", m_atom_setting.cname());
    const bool value = properties.get_bool(m_atom_setting);
    if (!m_representation_table_bool) VX_INTERNAL_ERROR("m_representation_table_bool != NULL");
    BCM_SYMBOL result = symbols().invalid_result;
    for (uint64_t r = 0; r < m_table_size; ++r)
        if (m_representation_table_bool[r].property_value == value) {
            result = BCM_SYMBOL(m_representation_table_bool[r].setting_value);
            break;
        }
    if (result == symbols().invalid_result)
        VX_INTERNAL_ERRORF("Atom setting not found in translator table for %s, settings %s", m_atom_setting.cname(),
                           value ? "true" : "false");
    set_symbol(instance, m_dsp_attribute, result);
}

// Bits are copied as they are, with no value rows. The width must match exactly: a setting of
// width 27 refuses a property of 26 bits rather than padding it.
void U2B2_XJ_DSP_BCM_ALIGMENT::apply_bitvec(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) const {
    VTL_BOOL_VECTOR value;
    // One call both tests for the property and fills value, so value is meaningful only when it
    // succeeds.
    if (!properties.find_bitvec(m_atom_setting, value))
        VX_INTERNAL_ERRORF("Atom setting not found in properties table for %s", m_atom_setting.cname());
    if (value.size() != m_bitvec_size)
        VX_INTERNAL_ERRORF("Atom setting size invalid for %s, expect %d but get %d", m_atom_setting.cname(),
                           static_cast<int>(m_bitvec_size), static_cast<int>(value.size()));
    // The cast lets the vector be moved into the parameter, so value must not be read after this
    // line.
    set_bitvec(instance, m_dsp_attribute, static_cast<VTL_BOOL_VECTOR&&>(value));
}

// Static so that constant settings, which have no property to read, can use the same guarded write
// without building a setting object.
void U2B2_XJ_DSP_BCM_ALIGMENT::set_symbol(DBCM_INSTANCE& instance, BCM_SYMBOL attribute, BCM_SYMBOL value) {
    u2b2_set_symbol_once(instance, attribute, value, "DSP", true);
}

// A write-once rule: two steps may write the same attribute only if they agree. Without it the
// later step would silently win and the result would depend on step order.
void U2B2_XJ_DSP_BCM_ALIGMENT::set_bitvec(DBCM_INSTANCE& instance, BCM_SYMBOL attribute, VTL_BOOL_VECTOR value) {
    // Takes the contents over from the parameter, so the rest of the method works on taken and no
    // longer on value.
    VTL_BOOL_VECTOR taken(static_cast<VTL_BOOL_VECTOR&&>(value));
    if (!instance.bitvec_exists(attribute)) {
        instance.set_bitvec(attribute, taken);
        return;
    }
    const VTL_BOOL_VECTOR old = instance.get_bitvec(attribute);
    // Equal bits need no second write. For example 0101 after 0101 returns here, while 0111 after
    // 0101 goes on to the error.
    if (same_bits(old, taken)) return;
    // The path and both bit texts are built only once a conflict is certain, as they serve the
    // message alone.
    const std::string path = instance.get_path()->get_path("/", true);
    const std::string was = bit_string(old), now = bit_string(taken);
    VX_INTERNAL_ERRORF("DSP attribute %s on %s was set to two different values:\n  Was: %s\n  Now: %s",
                       attribute.cname(), path.c_str(), was.c_str(), now.c_str());
}

// ---- grouping ------------------------------------------------------------------------------------

void U2B2_XJ_DSP_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    const XJ_DSP_TRANSLATOR_SYMBOLS& s = symbols();
    for (unsigned atom : *atoms) {
        // The location is tested first, so nodes are fetched only for atoms placed in a DSP
        // element.
        if (netlist->get_element_type(atom, true) != s.mp_mac) continue;
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        if (!node.get()) continue;
        const VSYM type = node->get_basic_type();
        // Other atom types can sit in the same element; only these two belong to a block's record.
        if (type != s.mac && type != s.fp_mac) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        VX_ASSERT_TEXT(instance != nullptr, "instance != NULL");
        const BCM_SYMBOL uid = instance->get_path()->get_symbol();
        // Grouping does not create records. The block's record has to be in the database before
        // this runs.
        VX_ASSERT_TEXT(db->config_exists(uid), "db->config_exists(uid)");
        U2B2_CONFIG* config = db->get_config(uid);
        // A record an earlier floating-point atom moved to "fp_dsp" takes the
        // block's later DSP atoms too.
        VX_ASSERT_TEXT(config->get_module() == s.dsp || config->get_module() == s.fp_dsp,
                       "config->get_module() == dsp");
        // The move goes one way, as nothing here sets the module back to "dsp". The order of atoms
        // therefore does not matter: MAC then FP_MAC, or FP_MAC then MAC, both leave the record
        // with "fp_dsp".
        if (type == s.fp_mac) config->set_module(s.fp_dsp);
        config->add_atom(atom);
    }
}

// ---- translation ---------------------------------------------------------------------------------

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    // Record paths are nodes of the device's instance tree.
    const BCM_HPATH* path = static_cast<const BCM_HPATH*>(config->get_hpath());
    // A record without a path has no instance to write to, so it is left alone without an error.
    if (!path) return;
    DBCM_INSTANCE& instance = chip->get_instance(path);
    // A reference, not a copy: the register-clock step changes properties in the record itself,
    // and the steps after it read the changed values.
    VSYM_PROPERTY_TABLE& properties = config->properties();
    translate_dsp_mode(instance, properties);
    translate_preadder(instance, properties);
    translate_sign(instance, properties);
    translate_inversion(instance, properties);
    translate_systolic(instance, properties);
    translate_register_bypass(instance, properties);
    translate_register_clocks(instance, properties);
    translate_clock_sources(instance, properties);
    translate_clock_enables(instance, properties);
    translate_accumulator(instance, properties);
    translate_chain(instance, properties);
    translate_cascade(instance, properties);
    translate_fixed_settings(instance, properties);
}

// Walks the whole settings table and handles the rows of one step. A row with a step number that
// no caller passes would never be written, so a new step needs both its rows and a call in
// translate.
void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_step(int step, DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties,
                                                   BCM_SYMBOL free_mux) {
    const XJ_DSP_TRANSLATOR_SYMBOLS& s = symbols();
    for (unsigned k = 0; k < U2B2_DSP_NUM_BLOCK_SETTINGS; ++k) {
        const U2B2_DSP_BLOCK_SETTING_ROW& row = U2B2_DSP_BLOCK_SETTINGS[k];
        if (row.step != step) continue;
        // Kind 3 is a constant: it writes the setting value of its first value row and reads no
        // property. It leaves before apply, where 3 would mean an unset data type.
        if (row.kind == 3) {
            U2B2_XJ_DSP_BCM_ALIGMENT::set_symbol(instance, s.attributes[k],
                                                 BCM_SYMBOL(U2B2_DSP_BLOCK_VALUES[row.first].setting_value));
            continue;
        }
        // A clock select holding "NO_CLOCK" takes the free mux just before it is read.
        if (!free_mux.is_null()) replace_no_clock(properties, s.properties[k], free_mux);
        // The record and its value table live on the stack for this setting.
        U2B2_XJ_DSP_BCM_ALIGMENT alignment;
        alignment.m_dsp_attribute = s.attributes[k];
        alignment.m_atom_setting = s.properties[k];
        // Kinds 0, 1 and 2 carry over unchanged as Boolean, symbol and bit vector, so the table's
        // numbering and the switch in apply must stay in step.
        alignment.m_data_type = row.kind;
        U2B2_XJ_DSP_BCM_ALIGMENT::SYMBOL_ROW symbol_rows[8];
        U2B2_XJ_DSP_BCM_ALIGMENT::BOOL_ROW bool_rows[2];
        // Must come before the loop, which fills one of the eight symbol rows for each value row.
        VX_ASSERT_TEXT(row.count <= 8, "row.count <= 8");
        for (unsigned r = 0; r < row.count; ++r) {
            const U2B2_DSP_BLOCK_VALUE_ROW& value = U2B2_DSP_BLOCK_VALUES[row.first + r];
            symbol_rows[r] = {value.property_value, value.setting_value};
            // Only the first letter decides: "true" becomes true, and a text starting with
            // anything but a small t becomes false.
            if (r < 2) bool_rows[r] = {value.property_value[0] == 't', value.setting_value};
        }
        // Only the table that fits the kind is attached; for a bit vector both pointers stay null.
        // They point at this iteration's arrays, so the setting object must not outlive it.
        if (row.kind == 0) alignment.m_representation_table_bool = bool_rows;
        if (row.kind == 1) alignment.m_representation_table_symbol = symbol_rows;
        alignment.m_table_size = row.count;
        // The width matters to apply_bitvec only; the other two readers do not look at it.
        alignment.m_bitvec_size = row.width;
        alignment.apply(instance, properties);
    }
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_dsp_mode(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_DSP_MODE, instance, properties);
    // Checked after the mode settings are written. Any sub-location but 0 is an internal error, so
    // the remaining steps can treat the record as describing the whole block.
    const int atom_mode_sub_location = properties.get_int32(symbols().sub_location);
    if (atom_mode_sub_location != 0) VX_INTERNAL_ERROR("atom_mode_sub_location == 0");
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_preadder(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_PREADDER, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_sign(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_SIGN, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_inversion(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_INVERSION, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_systolic(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_SYSTOLIC, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_register_bypass(DBCM_INSTANCE& instance,
                                                              VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_REGISTER_BYPASS, instance, properties);
}

// Presence is what counts, not the value: a mux property stored as false still marks the mux as
// taken. With "NO_CLOCK" and "SMUX0" present and "SMUX1" absent the answer is "SMUX1". If all
// three are present, the loop finds nothing and "SMUX0" is returned.
BCM_SYMBOL U2B2_XJ_DSP_TRANSLATOR_MODULE::find_free_clock_mux(const VSYM_PROPERTY_TABLE& properties) {
    const XJ_DSP_TRANSLATOR_SYMBOLS& s = symbols();
    if (properties.has_bool(s.no_clock))
        for (const BCM_SYMBOL& mux : s.muxes)
            if (!properties.has_bool(mux)) return mux;
    return s.muxes[0];
}

// Changes the record, not just the value about to be read. A property holding "SMUX2" stays as it
// is; one holding "NO_CLOCK" becomes the given mux.
void U2B2_XJ_DSP_TRANSLATOR_MODULE::replace_no_clock(VSYM_PROPERTY_TABLE& properties, BCM_SYMBOL property,
                                                     BCM_SYMBOL mux) {
    // A clock select has to exist even when its register has no clock, so an absent one is an
    // error and is not treated as "NO_CLOCK".
    if (!properties.has_symbol(property)) VX_INTERNAL_ERRORF("%s", property.cname());
    if (properties.get_symbol(property) == symbols().no_clock) properties.set_symbol(property, mux);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_register_clocks(DBCM_INSTANCE& instance,
                                                              VSYM_PROPERTY_TABLE& properties) {
    // The mux is chosen once, before any row is handled, so all registers without a clock in this
    // step share it. This is the only step that passes one; in the others the null default leaves
    // "NO_CLOCK" untouched.
    translate_step(U2B2_DSP_STEP_REGISTER_CLOCKS, instance, properties, find_free_clock_mux(properties));
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_clock_sources(DBCM_INSTANCE& instance,
                                                            VSYM_PROPERTY_TABLE& properties) {
    // Without a free mux, a symbol property is looked up by the text it holds, so "NO_CLOCK" would
    // need a value row of its own here.
    translate_step(U2B2_DSP_STEP_CLOCK_SOURCES, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_clock_enables(DBCM_INSTANCE& instance,
                                                            VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_CLOCK_ENABLES, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_accumulator(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_ACCUMULATOR, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_chain(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_CHAIN, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_cascade(DBCM_INSTANCE& instance, VSYM_PROPERTY_TABLE& properties) {
    translate_step(U2B2_DSP_STEP_CASCADE, instance, properties);
}

void U2B2_XJ_DSP_TRANSLATOR_MODULE::translate_fixed_settings(DBCM_INSTANCE& instance,
                                                             VSYM_PROPERTY_TABLE& properties) {
    // Whether a setting is constant is decided by its row's kind, not by this step: a row of
    // another kind placed here would still read its property.
    translate_step(U2B2_DSP_STEP_FIXED_SETTINGS, instance, properties);
}

#include "dbcm_instance.h"

#include "diagpost.h"

DBCM_INSTANCE::DBCM_INSTANCE(const DBCM_INTENT_INSTANCE* intent_instance)
    : m_intent_instance(intent_instance),
      m_custom_map(intent_instance ? intent_instance->get_number_of_custom_attributes() : 0),
      m_direct_map(intent_instance ? intent_instance->get_number_of_direct_attributes() : 0),
      m_direct_settings(intent_instance ? intent_instance->get_number_of_direct_attributes() : 0) {}

DBCM_INSTANCE& DBCM_INSTANCE::operator=(const DBCM_INSTANCE& other) {
    if (this == &other) return *this;
    m_intent_instance = other.m_intent_instance;
    m_custom_map = other.m_custom_map;
    m_direct_map.resize(other.m_direct_map.size());
    for (std::size_t i = 0; i < other.m_direct_map.size(); ++i) m_direct_map[i] = other.m_direct_map[i];
    m_direct_settings = other.m_direct_settings;
    return *this;
}

void DBCM_INSTANCE::report_no_intent_instance() { VX_INTERNAL_ERROR("m_intent_instance"); }

const DBCM_INTENT& DBCM_INSTANCE::get_intent() const {
    const DBCM_INTENT* intent = get_intent_instance()->get_intent();
    VX_ASSERT(intent != NULL);
    return *intent;
}

std::string DBCM_INSTANCE::block_type() const { return get_intent().get_cname(); }

unsigned short DBCM_INSTANCE::get_attribute_id(VSYM attribute) const {
    VX_ASSERT(m_intent_instance != NULL);
    return m_intent_instance->get_attribute_id(attribute);
}

// The id tables hold exactly the intent's CUSTOM and DIRECT attributes: a name
// found there needs no further check; any other gets the checks' own texts.
unsigned short DBCM_INSTANCE::custom_id(VSYM attribute) const {
    VX_ASSERT(m_intent_instance != NULL);
    unsigned short id;
    if (get_intent().find_custom_attribute_id(attribute, id) && id < m_custom_map.size()) return id;
    id = get_attribute_id(attribute);
    if (!get_intent().is_custom_attribute(attribute))
        VX_INTERNAL_ERRORF("Attribute %s on %s is not CUSTOM", attribute.cname(), block_type().c_str());
    VX_ASSERT(id < m_custom_map.size());
    return id;
}

unsigned short DBCM_INSTANCE::direct_id(VSYM attribute) const {
    VX_ASSERT(m_intent_instance != NULL);
    unsigned short id;
    if (get_intent().find_direct_attribute_id(attribute, id) && id < m_direct_map.size() &&
        id < m_direct_settings.size())
        return id;
    id = get_attribute_id(attribute);
    VX_ASSERT_TEXT(get_intent().is_direct_attribute(attribute), "attrib->is_direct()");
    VX_ASSERT(id < m_direct_map.size() && id < m_direct_settings.size());
    return id;
}

// ---- checks ----------------------------------------------------------------

bool DBCM_INSTANCE::validate_symbol(VSYM attribute) const {
    VX_ASSERT(m_intent_instance != NULL);
    const DBCM_INTENT& intent = get_intent();
    if (!intent.is_valid_attribute(attribute))
        VX_INTERNAL_ERRORF("%s is not a valid attribute for %s", attribute.cname(), block_type().c_str());
    if (!intent.get_attribute(attribute)->is_custom())
        VX_INTERNAL_ERRORF("Attribute %s on %s is not CUSTOM", attribute.cname(), block_type().c_str());
    return true;
}

bool DBCM_INSTANCE::validate_symbol(VSYM attribute, VSYM setting) const {
    validate_symbol(attribute);
    const DBCM_ATTRIBUTE* attrib = get_intent().get_attribute(attribute);
    if (!attrib->setting_exists(setting)) {
        attrib->debug_dump();
        VX_INTERNAL_ERRORF("Setting %s is not valid for attribute %s on %s", setting.cname(), attribute.cname(),
                           block_type().c_str());
    }
    return true;
}

bool DBCM_INSTANCE::validate_bitvec(VSYM attribute) const {
    VX_ASSERT(m_intent_instance != NULL);
    const DBCM_INTENT& intent = get_intent();
    VX_ASSERT_TEXT(intent.is_valid_attribute(attribute), "intent.is_valid_attribute(attribute)");
    VX_ASSERT_TEXT(intent.get_attribute(attribute)->is_direct(), "attrib->is_direct()");
    return true;
}

bool DBCM_INSTANCE::validate_bitvec(VSYM attribute, const VTL_BOOL_VECTOR& bits) const {
    validate_bitvec(attribute);
    const DBCM_ATTRIBUTE* attrib = get_intent().get_attribute(attribute);
    if (bits.size() > attrib->get_size())
        VX_INTERNAL_ERRORF("Setting is too wide for attribute %s on %s (Max %u, got %u)", attribute.cname(),
                           block_type().c_str(), attrib->get_size(), bits.size());
    return true;
}

// ---- CUSTOM ----------------------------------------------------------------

void DBCM_INSTANCE::set_symbol(BCM_SYMBOL attribute, BCM_SYMBOL setting) {
    validate_symbol(attribute, setting);
    m_custom_map[custom_id(attribute)] = setting;
}

void DBCM_INSTANCE::unset_symbol(BCM_SYMBOL attribute) { m_custom_map[custom_id(attribute)] = BCM_SYMBOL(); }

const BCM_SYMBOL& DBCM_INSTANCE::get_symbol(BCM_SYMBOL attribute) const { return m_custom_map[custom_id(attribute)]; }

bool DBCM_INSTANCE::symbol_exists(BCM_SYMBOL attribute) const { return !get_symbol(attribute).is_null(); }

// ---- DIRECT ----------------------------------------------------------------

void DBCM_INSTANCE::set_bitvec(BCM_SYMBOL attribute, const VTL_BOOL_VECTOR& bits) {
    validate_bitvec(attribute, bits);
    const unsigned short id = direct_id(attribute);
    m_direct_map[id] = bits;
    m_direct_settings.set(id);
}

const VTL_BOOL_VECTOR& DBCM_INSTANCE::get_bitvec(BCM_SYMBOL attribute) const {
    const unsigned short attribute_id = direct_id(attribute);
    VX_ASSERT(m_direct_settings.test(attribute_id));
    return m_direct_map[attribute_id];
}

bool DBCM_INSTANCE::bitvec_exists(BCM_SYMBOL attribute) const { return m_direct_settings.test(direct_id(attribute)); }

// ---- whole instance --------------------------------------------------------

void DBCM_INSTANCE::reset() {
    for (BCM_SYMBOL& s : m_custom_map) s = BCM_SYMBOL();
    for (VTL_BOOL_VECTOR& v : m_direct_map) v.clear_all();
    m_direct_settings.clear_all();
}

void DBCM_INSTANCE::populate_with_default_values(bool overwrite) {
    const DBCM_INTENT& intent = get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const DBCM_ATTRIBUTE* attrib = it.get_value();
        const BCM_SYMBOL name(it.get_key());
        if (attrib->is_custom()) {
            if (overwrite || !symbol_exists(name)) set_symbol(name, attrib->get_default());
        } else if (attrib->is_direct()) {
            if (overwrite || !bitvec_exists(name)) set_bitvec(name, VTL_BOOL_VECTOR(attrib->get_size()));
        } else {
            VX_INTERNAL_ERROR("Unknown attribute type");
        }
    }
}

bool DBCM_INSTANCE::validate(std::vector<std::string>& messages) const {
    bool ok = true;
    const DBCM_INTENT& intent = get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const DBCM_ATTRIBUTE* attrib = it.get_value();
        const BCM_SYMBOL name(it.get_key());
        const char* kind = nullptr;
        if (attrib->is_custom() && !symbol_exists(name)) kind = "Custom";
        if (attrib->is_direct() && !bitvec_exists(name)) kind = "Direct";
        if (!kind) continue;
        messages.push_back(std::string(kind) + " attribute " + name.cname() + " on " + get_path()->get_path("/", true) +
                           " was not set");
        ok = false;
    }
    return ok;
}

std::string DBCM_INSTANCE::check_read() const {
    if (!m_intent_instance || !m_intent_instance->get_intent() || !m_intent_instance->get_path())
        return "an instance has no intent instance";
    const DBCM_INTENT& intent = *m_intent_instance->get_intent();
    if (m_custom_map.size() != intent.get_number_of_custom_attributes() ||
        m_direct_map.size() != intent.get_number_of_direct_attributes() ||
        m_direct_settings.size() != intent.get_number_of_direct_attributes())
        return "an instance does not fit the attributes of its intent";
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const DBCM_ATTRIBUTE* attrib = it.get_value();
        unsigned short id = 0;
        if (attrib->is_custom()) {
            if (!intent.find_custom_attribute_id(it.get_key(), id) || id >= m_custom_map.size())
                return "an attribute id lies outside its instance";
            const BCM_SYMBOL& s = m_custom_map[id];
            if (!s.is_null() && !attrib->setting_exists(s)) return "an instance holds a setting its attribute lacks";
        } else if (attrib->is_direct()) {
            if (!intent.find_direct_attribute_id(it.get_key(), id) || id >= m_direct_map.size())
                return "an attribute id lies outside its instance";
            if (m_direct_settings.test(id) && m_direct_map[id].size() > attrib->get_size())
                return "an instance holds a vector wider than its attribute";
        }
    }
    return "";
}

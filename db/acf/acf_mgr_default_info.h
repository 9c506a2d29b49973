// One default of a revision: a variable's default value as the catalogue
// gives it and as the default-settings files change it, with the flags and
// family that say which assignments it belongs to.
#pragma once

#include <memory>

#include "acf_table_auto_sys.h"
#include "vx_export.h"

class VX_EXPORT ACF_MGR_DEFAULT_INFO {
public:
    ACF_VARIABLE_TYPE_ENUM variable = static_cast<ACF_VARIABLE_TYPE_ENUM>(0);
    DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(58);
    bool takes_entity = false;
    bool takes_section = false;

    const char* keyword() const { return m_keyword.get(); }
    const char* value() const { return m_value.get(); }
    const char* section_identifier() const { return m_section_identifier.get(); }
    // Each setter keeps its own copy of the text (none for null); the text
    // already held is kept as it is.
    void set_keyword(const char* text) { assign(m_keyword, text); }
    void set_value(const char* text) { assign(m_value, text); }
    void set_section_identifier(const char* text) { assign(m_section_identifier, text); }

private:
    static void assign(std::unique_ptr<char[]>& slot, const char* text);
    std::unique_ptr<char[]> m_keyword;
    std::unique_ptr<char[]> m_value;
    std::unique_ptr<char[]> m_section_identifier;
};

// The DSP setting translation tables (generated from
// h/data/u2b2_core/dsp_setting_tables.tsv) and U2B2_DSP_TRANSLATOR_UTIL.
#include "u2b2_dsp_translator_util.h"
#include "u2b2_attribute_write.h"

#include <cstring>
#include <string>
#include <vector>

#include "astr_functions_auto.h"
#include "cellgenapi.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_dsp_setting_tables_auto.h"

// The row tables and the table of tables are constant-initialised from
// literals, so they are complete before any static object runs.
#include "u2b2_dsp_setting_tables_auto.inc"

const uint32_t U2B2_XJ_DSP_SETTING_TABLE_COUNT = U2B2_XJ_DSP_NUM_SETTING_TABLES;

namespace {

// One character per bit, the highest bit first.
std::string bit_string(const VTL_BOOL_VECTOR& v) { return v.to_string(); }

// The shipped table of tables with its texts as symbols: one setting
// symbol per entry, a key and a value symbol per row. Built once, the first
// time the shipped tables are walked; a walk over them then compares symbols
// (equal texts are equal symbols) and hands back the row's value without
// interning it again. The value of the first "DEFAULT" row (null when the
// table has none) is what a walk for (setting, "DEFAULT") answers.
struct TABLE_SYMBOLS {
    BCM_SYMBOL setting;
    std::vector<BCM_SYMBOL> keys, values;
    BCM_SYMBOL default_value;
};

// The entries' setting symbols also lie side by side, in entry order, so
// that the walk over the names reads one short array.
struct SHIPPED_SYMBOLS {
    std::vector<BCM_SYMBOL> settings;
    std::vector<TABLE_SYMBOLS> tables;
};

const SHIPPED_SYMBOLS* shipped_symbols(const U2B2_DSP_SETTING_TABLE* tables, uint32_t count) {
    if (tables != U2B2_XJ_DSP_SETTING_TABLES || count != U2B2_XJ_DSP_SETTING_TABLE_COUNT) return nullptr;
    static const SHIPPED_SYMBOLS symbols = [] {
        const BCM_SYMBOL default_word("DEFAULT");
        SHIPPED_SYMBOLS shipped;
        std::vector<TABLE_SYMBOLS>& all = shipped.tables;
        all.resize(U2B2_XJ_DSP_SETTING_TABLE_COUNT);
        for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
            const U2B2_DSP_SETTING_TABLE& table = U2B2_XJ_DSP_SETTING_TABLES[t];
            all[t].setting = BCM_SYMBOL(table.setting);
            shipped.settings.push_back(all[t].setting);
            for (uint64_t r = 0; r < table.size / sizeof(U2B2_DSP_SETTING_ROW); ++r) {
                all[t].keys.emplace_back(table.rows[r].key);
                all[t].values.emplace_back(table.rows[r].value);
                if (all[t].keys.back() == default_word && all[t].default_value.is_null())
                    all[t].default_value = all[t].values.back();
            }
        }
        return shipped;
    }();
    return &symbols;
}

bool same_bits(const VTL_BOOL_VECTOR& a, const VTL_BOOL_VECTOR& b) {
    if (a.size() != b.size()) return false;
    for (uint32_t w = 0; w < a.get_word_count(); ++w)
        if (a.get_words()[w] != b.get_words()[w]) return false;
    return true;
}

}  // namespace

U2B2_DSP_TRANSLATOR_UTIL::U2B2_DSP_TRANSLATOR_UTIL(const U2B2_DSP_SETTING_TABLE* tables, uint32_t table_count,
                                                   DBCM_INSTANCE* instance, U2B2_NETLIST::NODE_PTR* atom)
    : m_tables(tables), m_table_count(table_count), m_instance(instance), m_atom(atom) {}

U2B2_DSP_TRANSLATOR_UTIL::~U2B2_DSP_TRANSLATOR_UTIL() = default;

BCM_SYMBOL U2B2_DSP_TRANSLATOR_UTIL::translate(BCM_SYMBOL setting, BCM_SYMBOL word) const {
    static const BCM_SYMBOL invalid("Invalid");
    BCM_SYMBOL result = invalid;
    if (const SHIPPED_SYMBOLS* symbols = shipped_symbols(m_tables, m_table_count)) {
        // The same linear walk over the shipped tables' symbols.
        // The shipped setting names are distinct (the generator refuses a
        // repeated one): the walk ends at the one entry that matches.
        const std::size_t count = symbols->settings.size();
        for (std::size_t t = 0; t < count; ++t) {
            if (symbols->settings[t] != setting) continue;
            const TABLE_SYMBOLS& table = symbols->tables[t];
            for (std::size_t r = 0; r < table.keys.size(); ++r) {
                if (table.keys[r] == word) {
                    result = table.values[r];
                    break;
                }
            }
            break;
        }
        return result;
    }
    // The texts are fetched once: each comparison below is then a bare strcmp.
    const char* setting_text = setting.cname();
    const char* word_text = word.cname();
    // A linear walk over every entry: setting names are distinct, so going on
    // after a match changes nothing.
    for (uint32_t t = 0; t < m_table_count; ++t) {
        const U2B2_DSP_SETTING_TABLE& table = m_tables[t];
        if (std::strcmp(setting_text, table.setting) != 0) continue;
        const uint64_t rows = table.size / sizeof(U2B2_DSP_SETTING_ROW);
        for (uint64_t r = 0; r < rows; ++r) {
            if (std::strcmp(word_text, table.rows[r].key) == 0) {
                result = BCM_SYMBOL(table.rows[r].value);
                break;
            }
        }
    }
    return result;
}

void U2B2_DSP_TRANSLATOR_UTIL::translate_and_set(BCM_SYMBOL setting, BCM_SYMBOL word) {
    static const BCM_SYMBOL invalid("Invalid");
    const BCM_SYMBOL value = translate(setting, word);
    if (value == invalid) report_not_found(setting, word);
    set_symbol(setting, value, true);
}

void U2B2_DSP_TRANSLATOR_UTIL::report_not_found(BCM_SYMBOL setting, BCM_SYMBOL word) {
    VX_INTERNAL_ERRORF("Atom setting not found in translator table for %s, settings %s", setting.cname(),
                       word.cname());
}

void U2B2_DSP_TRANSLATOR_UTIL::set_symbol(BCM_SYMBOL setting, BCM_SYMBOL value, bool check) {
    u2b2_set_symbol_once(*m_instance, setting, value, "DSP", true, check);
}

void U2B2_DSP_TRANSLATOR_UTIL::set_bitvec(BCM_SYMBOL attribute, VTL_BOOL_VECTOR value, bool check) {
    // Taking the vector leaves the caller's argument empty on every path.
    VTL_BOOL_VECTOR taken(static_cast<VTL_BOOL_VECTOR&&>(value));
    if (!m_instance->bitvec_exists(attribute)) {
        m_instance->set_bitvec(attribute, taken);
        return;
    }
    const VTL_BOOL_VECTOR old = m_instance->get_bitvec(attribute);
    if (!check || same_bits(old, taken)) return;
    const std::string text = std::string("DSP attribute ") + m_instance->get_path()->get_path("__", true) + "__" +
                             attribute.cname() + " was set to two different values:\n" + bit_string(old) +
                             "\nthen\n" + bit_string(taken);
    VX_INTERNAL_ERRORF("%s", text.c_str());
}

void U2B2_DSP_TRANSLATOR_UTIL::set_bitvec_of_width(BCM_SYMBOL attribute, VTL_BOOL_VECTOR value, unsigned width) {
    VTL_BOOL_VECTOR taken(static_cast<VTL_BOOL_VECTOR&&>(value));
    if (taken.size() != width)
        VX_INTERNAL_ERRORF("Atom setting size invalid for %s, expect %d but get %d", attribute.cname(),
                           static_cast<int>(width), static_cast<int>(taken.size()));
    set_bitvec(attribute, static_cast<VTL_BOOL_VECTOR&&>(taken), true);
}

void U2B2_DSP_TRANSLATOR_UTIL::set_defaults(const U2B2_DSP_BITVEC_DEFAULT* defaults, int32_t count) {
    static const BCM_SYMBOL default_word("DEFAULT");
    const SHIPPED_SYMBOLS* symbols = shipped_symbols(m_tables, m_table_count);
    for (uint32_t t = 0; t < m_table_count; ++t) {
        if (!symbols) {
            const BCM_SYMBOL setting(m_tables[t].setting);
            if (!m_instance->symbol_exists(setting)) translate_and_set(setting, default_word);
            continue;
        }
        // The shipped setting names are distinct, so the walk for this
        // entry's setting ends at this entry: its "DEFAULT" row is the
        // answer, and the setting, just found unset, is written as it is.
        const TABLE_SYMBOLS& table = symbols->tables[t];
        if (m_instance->symbol_exists(table.setting)) continue;
        if (table.default_value.is_null()) report_not_found(table.setting, default_word);
        m_instance->set_symbol(table.setting, table.default_value);
    }
    // An unset vector is stored as a copy of the listed one.
    for (int32_t i = 0; i < count; ++i) {
        if (!m_instance->bitvec_exists(defaults[i].attribute))
            m_instance->set_bitvec(defaults[i].attribute, defaults[i].value);
    }
}

void U2B2_DSP_TRANSLATOR_UTIL::set_register_and_clock(BCM_SYMBOL register_setting, BCM_SYMBOL clock_setting,
                                                      BCM_SYMBOL clock) {
    static const BCM_SYMBOL no_clock("NO_CLK"), bypassed("BYPASSED"), registered("REGISTERED"),
        default_word("DEFAULT");
    if (clock == no_clock) {
        translate_and_set(register_setting, bypassed);
        translate_and_set(clock_setting, default_word);
    } else {
        translate_and_set(register_setting, registered);
        translate_and_set(clock_setting, clock);
    }
}

void U2B2_DSP_TRANSLATOR_UTIL::set_bool(BCM_SYMBOL setting, bool value) {
    static const BCM_SYMBOL true_word("TRUE"), false_word("FALSE");
    translate_and_set(setting, value ? true_word : false_word);
}

BCM_SYMBOL U2B2_DSP_TRANSLATOR_UTIL::get_clock_setting(CGA_ENUM_DATA_ENUM key) const {
    VX_ASSERT_TEXT(m_atom != nullptr && m_atom->get() != nullptr, "atom != NULL");
    const int value = (*m_atom)->get_cga_enum(key).get_value();
    // The four clock words as symbols, made once.
    static const BCM_SYMBOL words[4] = {BCM_SYMBOL(astr_get_debug_string(static_cast<CDB_MAC_CLK_ENUM>(0))),
                                        BCM_SYMBOL(astr_get_debug_string(static_cast<CDB_MAC_CLK_ENUM>(1))),
                                        BCM_SYMBOL(astr_get_debug_string(static_cast<CDB_MAC_CLK_ENUM>(2))),
                                        BCM_SYMBOL(astr_get_debug_string(static_cast<CDB_MAC_CLK_ENUM>(3)))};
    if (value >= 0 && value < 4) return words[value];
    return BCM_SYMBOL(astr_get_debug_string(static_cast<CDB_MAC_CLK_ENUM>(value)));
}

BCM_SYMBOL U2B2_DSP_TRANSLATOR_UTIL::get_mac_mode() const {
    VX_ASSERT_TEXT(m_atom != nullptr && m_atom->get() != nullptr, "atom != NULL");
    const int value = (*m_atom)->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(131)).get_value();
    // The modes' words as symbols, made once.
    static const std::vector<BCM_SYMBOL> words = [] {
        std::vector<BCM_SYMBOL> all;
        for (int m = CDB_MAC_MODE_BEGIN; m < CDB_MAC_MODE_END; ++m)
            all.emplace_back(astr_get_debug_string(static_cast<CDB_MAC_MODE_ENUM>(m)));
        return all;
    }();
    if (value >= CDB_MAC_MODE_BEGIN && value < CDB_MAC_MODE_END) return words[static_cast<std::size_t>(value)];
    return BCM_SYMBOL(astr_get_debug_string(static_cast<CDB_MAC_MODE_ENUM>(value)));
}

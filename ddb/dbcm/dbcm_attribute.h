// An attribute of an intent: CUSTOM (named settings and a settings-by-bits
// table) or DIRECT (a raw bit vector of its size, no table).
#pragma once

#include <cstddef>

#include "pdb_stl_sys.h"
#include "symboltable.h"
#include "vx_export.h"

class VX_EXPORT DBCM_ATTRIBUTE : public PDB_OBJECT<DBCM_ATTRIBUTE> {
    PDB_PERSISTENT_CLASS(DBCM_ATTRIBUTE, PDB_DDB_SEG_BASE)
public:
    static const BCM_SYMBOL CUSTOM;
    static const BCM_SYMBOL DIRECT;
    static const BCM_SYMBOL SIMPLE_DIRECT;
    static const BCM_SYMBOL ZERO;
    static const BCM_SYMBOL ONE;
    static const BCM_SYMBOL DONT_CARE_ZERO;
    static const BCM_SYMBOL DONT_CARE_ONE;
    static const BCM_SYMBOL DONT_CARE;

    static DBCM_ATTRIBUTE* create_custom_attribute(const BCM_SYMBOL& name, std::size_t settings, std::size_t bits);
    static DBCM_ATTRIBUTE* create_direct_attribute(const BCM_SYMBOL& name, std::size_t size);

    // For archive reading: null names, size 0, no table.
    DBCM_ATTRIBUTE() = default;
    // A deep copy of name, type, size and table; the default stays null.
    explicit DBCM_ATTRIBUTE(const DBCM_ATTRIBUTE* other);
    ~DBCM_ATTRIBUTE();
    DBCM_ATTRIBUTE(const DBCM_ATTRIBUTE&) = delete;
    DBCM_ATTRIBUTE& operator=(const DBCM_ATTRIBUTE&) = delete;

    const BCM_SYMBOL& get_name() const { return m_name; }
    void set_name(const BCM_SYMBOL& name) { m_name = name; }
    const BCM_SYMBOL& get_type() const { return m_type; }
    void set_type(const BCM_SYMBOL& type) { m_type = type; }
    unsigned get_size() const { return m_size; }
    void set_size(unsigned size) { m_size = size; }
    const BCM_SYMBOL& get_default() const { return m_default_value; }
    void set_default(const BCM_SYMBOL& value) { m_default_value = value; }
    bool is_custom() const { return m_type == CUSTOM; }
    bool is_direct() const { return m_type == DIRECT; }
    const VSYM_TABLE* get_bit_table() const { return m_bit_table; }

    // The table operations; on an attribute without table (DIRECT) they
    // change nothing and answer false, null or 0.
    bool add_setting(const BCM_SYMBOL& setting);
    bool setting_exists(const BCM_SYMBOL& setting) const;
    bool set_bit(const BCM_SYMBOL& setting, const BCM_SYMBOL& bit, const BCM_SYMBOL& value);
    bool add_bit_setting(const BCM_SYMBOL& setting, const BCM_SYMBOL& bit, const BCM_SYMBOL& value) {
        return set_bit(setting, bit, value);
    }
    BCM_SYMBOL get_data(const BCM_SYMBOL& setting, const BCM_SYMBOL& bit) const;
    std::size_t num_settings() const;
    std::size_t num_bits() const;
    // The bit at a column position (the bit iterator's order); null past the end.
    VSYM get_bit(std::size_t position) const;
    // New iterators over the settings (rows) and the bits (columns); the
    // caller deletes them. Without table they are done at once.
    VTL::ABSTRACT_ITERATOR<VSYM>* get_setting_iterator() const;
    VTL::ABSTRACT_ITERATOR<VSYM>* get_bit_iterator() const;
    // Writes the attribute, its settings, bits and table to the debug channel.
    void debug_dump() const;

protected:
    DBCM_ATTRIBUTE(const BCM_SYMBOL& name, const BCM_SYMBOL& type, std::size_t rows, std::size_t columns);
    DBCM_ATTRIBUTE(const BCM_SYMBOL& name, const BCM_SYMBOL& type, std::size_t size);

private:
    BCM_SYMBOL m_name;
    BCM_SYMBOL m_type;
    BCM_SYMBOL m_default_value;
    unsigned m_size = 0;
    VSYM_TABLE* m_bit_table = nullptr;
};

// The configuration of one placed block on one chip: the chosen setting of
// every CUSTOM attribute and the bit vector of every DIRECT attribute of its
// intent, each write checked against the attribute's definition.
#pragma once

#include <string>
#include <vector>

#include "dbcm_device.h"
#include "dbcm_instance_sys.h"
#include "pdb_vtl_sys.h"
#include "symboltable.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"

class VX_EXPORT DBCM_INSTANCE : public PDB_OBJECT<DBCM_INSTANCE> {
    PDB_PERSISTENT_CLASS(DBCM_INSTANCE, PDB_DDB_SEG_BASE)
public:
    explicit DBCM_INSTANCE(const DBCM_INTENT_INSTANCE* intent_instance);
    // For archive reading: no intent instance, empty containers.
    DBCM_INSTANCE() = default;
    DBCM_INSTANCE(const DBCM_INSTANCE&) = delete;
    DBCM_INSTANCE& operator=(const DBCM_INSTANCE& other);

    const DBCM_INTENT_INSTANCE* get_intent_instance() const {
        if (!m_intent_instance) report_no_intent_instance();
        return m_intent_instance;
    }
    const DBCM_INTENT& get_intent() const;
    const BCM_HPATH* get_path() const { return get_intent_instance()->get_path(); }
    BCM_SYMBOL get_type() const { return get_intent_instance()->get_type(); }

    // CUSTOM attributes.
    void set_symbol(BCM_SYMBOL attribute, BCM_SYMBOL setting);
    void unset_symbol(BCM_SYMBOL attribute);
    const BCM_SYMBOL& get_symbol(BCM_SYMBOL attribute) const;
    bool symbol_exists(BCM_SYMBOL attribute) const;

    // DIRECT attributes: the stored vector keeps the width it was given.
    void set_bitvec(BCM_SYMBOL attribute, const VTL_BOOL_VECTOR& bits);
    const VTL_BOOL_VECTOR& get_bitvec(BCM_SYMBOL attribute) const;
    bool bitvec_exists(BCM_SYMBOL attribute) const;

    void reset();
    void populate_with_default_values(bool overwrite);
    // True when every attribute is set; appends one message per unset one.
    bool validate(std::vector<std::string>& messages) const;

    // Why a read instance does not fit its intent instance ("" when it does):
    // container sizes, settings the tables lack, vectors wider than allowed.
    std::string check_read() const;

private:
    // The internal error of an instance without an intent instance (out of
    // line: it is reported as this library's).
    [[noreturn]] static void report_no_intent_instance();
    std::string block_type() const;
    unsigned short get_attribute_id(VSYM attribute) const;
    // The id of an attribute of the kind asked for; the other kind is an
    // internal error, since the ids of the two kinds count separately.
    unsigned short custom_id(VSYM attribute) const;
    unsigned short direct_id(VSYM attribute) const;
    bool validate_symbol(VSYM attribute) const;
    bool validate_symbol(VSYM attribute, VSYM setting) const;
    bool validate_bitvec(VSYM attribute) const;
    bool validate_bitvec(VSYM attribute, const VTL_BOOL_VECTOR& bits) const;

    const DBCM_INTENT_INSTANCE* m_intent_instance = nullptr;
    std::vector<BCM_SYMBOL> m_custom_map;
    std::vector<VTL_BOOL_VECTOR> m_direct_map;
    VTL_BOOL_VECTOR m_direct_settings;
    friend struct DBCM_NODE_ORDER_VALUE<DBCM_INSTANCE*>;
};

// An instance's transfer names its intent instance first, then moves its
// settings, which lie in two arrays of their own.
template <>
struct DBCM_NODE_ORDER_VALUE<DBCM_INSTANCE*> {
    static const void* referent(const DBCM_INSTANCE* i) { return i ? i->m_intent_instance : nullptr; }
    static void prefetch_parts(const DBCM_INSTANCE* i) {
        if (!i) return;
        __builtin_prefetch(i->m_custom_map.data());
        __builtin_prefetch(i->m_direct_map.data());
    }
};

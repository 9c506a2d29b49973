// The translator of the family-8 IO register and strobe blocks ("ioregdqs"):
// files the IO and strobe-logic atoms in their blocks' records and, walking
// each block record's tree, writes the data-out select of every output
// register ("ir_oreg") and the strobe control select of every strobe-select
// instance ("ir_dqs_sel").
#pragma once

#include "u2b2_module.h"
#include "u2b2_netlist.h"

class DBCM_INSTANCE;

class VX_EXPORT U2B2_QM_IOREGDQS_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "ioregdqs" for family 8; null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_QM_IOREGDQS_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    U2B2_QM_IOREGDQS_TRANSLATOR_MODULE() = default;
    ~U2B2_QM_IOREGDQS_TRANSLATOR_MODULE() override = default;

    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    // The record's tree, depth first (parent before children, children in
    // the order of the record's path).
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    // The one atom of the record of that basic type, element (at its own
    // location) and same-type index, and of that physical implementation
    // when one is asked for (a null symbol asks for none); null when none.
    U2B2_NETLIST::NODE_PTR get_atom(const U2B2_CONFIG* config, const BASIC_ATOM_TYPE_SYMBOL& type,
                                    const LOCATION_ELEMENT_SYMBOL& element, const PHYS_IMPL_SYMBOL& phys_impl,
                                    int index) const;
    // The same with the enumeration values (physical implementation 1,
    // DEFAULT, asks for none).
    U2B2_NETLIST::NODE_PTR get_atom(const U2B2_CONFIG* config, int basic_type, int element, int phys_impl,
                                    int index) const;
    // The record's "SAME_TYPE_INDEX_<atom>" (-1 when absent).
    int get_same_type_index(unsigned atom, const U2B2_CONFIG* config) const;
    // The closest strict ancestor whose intent instance has that block type.
    const U2B2_CONFIG* find_parent_config_of_type(const U2B2_CONFIG* config, const BCM_SYMBOL& type,
                                                  const DBCM_DEVICE* device) const;
    void set_attribute(DBCM_INSTANCE& instance, const BCM_SYMBOL& attribute, const BCM_SYMBOL& value) const;

private:
    void translate_config_hier(U2B2_CONFIG* config, DBCM_CHIP* chip) const;
    void translate_config_level(U2B2_CONFIG* config, DBCM_CHIP* chip) const;
    void translate_ir_oreg(U2B2_CONFIG* config, DBCM_CHIP* chip) const;
    void translate_ir_dqs_sel(U2B2_CONFIG* config, DBCM_CHIP* chip) const;
};

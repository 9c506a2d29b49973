// The UIB attribute translation of one record: the four checks of the
// record's slice and atom properties against the atom netlist, and the
// writers of the block's settings (the twenty slice modes, the control
// block's test, reset, clock and clock-enable sources, the IO rows' and the
// clock IO's output sources) onto the chip.
#pragma once

#include <memory>
#include <string>

#include "symboltable.h"
#include "u2b2_uib_attribute_translator_util.h"
#include "vx_export.h"

class DBCM_CHIP;
class DBCM_INSTANCE;
class U2B2_CONFIG;
class VSYM_HPATH;

class VX_EXPORT U2B2_UIB_ATTRIBUTE_TRANSLATOR {
public:
    U2B2_UIB_ATTRIBUTE_TRANSLATOR(U2B2_CONFIG* config, DBCM_CHIP* chip);
    virtual ~U2B2_UIB_ATTRIBUTE_TRANSLATOR();
    U2B2_UIB_ATTRIBUTE_TRANSLATOR(const U2B2_UIB_ATTRIBUTE_TRANSLATOR&) = delete;
    U2B2_UIB_ATTRIBUTE_TRANSLATOR& operator=(const U2B2_UIB_ATTRIBUTE_TRANSLATOR&) = delete;

    // Checks, in the order the module runs them.
    void check_atom_types(const BASIC_ATOM_TYPE_SYMBOL& type_wdrc, const BASIC_ATOM_TYPE_SYMBOL& type_rdrc) const;
    void check_slice_locations() const;
    void check_slice_array() const;
    void check_drc_pairs() const;

    // Writers, in the order the module runs them.
    void set_wdrc_modes(const VSYM_HPATH* path, bool empty) const;
    void set_rdrc_modes(const VSYM_HPATH* path, bool empty) const;
    void set_sigctrl(const VSYM_HPATH* path) const;
    void set_clrctrl(const VSYM_HPATH* path, bool empty) const;
    void set_clock_locations(const VSYM_HPATH* path, bool empty) const;
    void set_clock_enables(const VSYM_HPATH* path, bool empty) const;
    void set_io_outputs(const VSYM_HPATH* path, bool empty) const;
    void set_clkio_output(const VSYM_HPATH* path) const;

    // Inner steps.
    void set_clock_location0(DBCM_INSTANCE& control, unsigned slice_index) const;
    void set_clock_location1(DBCM_INSTANCE& control, unsigned slice_index) const;
    void set_clock_location2(DBCM_INSTANCE& control, unsigned slice_index) const;
    void set_wdrc_clock_enable(DBCM_INSTANCE& control, unsigned slice_index, bool empty) const;
    void set_rdrc_clock_enable(DBCM_INSTANCE& control, unsigned slice_index, bool empty) const;
    // Stores the value; the same value again is nothing, another an internal error.
    void set_attribute(DBCM_INSTANCE& instance, const BCM_SYMBOL& attribute, const BCM_SYMBOL& value) const;

    DBCM_INSTANCE& get_drc_instance(const VSYM_HPATH* path, unsigned slice_index) const;
    DBCM_INSTANCE& get_ucb_instance(const VSYM_HPATH* path, const char* name) const;
    DBCM_INSTANCE& get_io_instance(const VSYM_HPATH* path, unsigned slice_index) const;
    DBCM_INSTANCE& get_clkio_instance(const VSYM_HPATH* path) const;

    const U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL& util() const { return *m_util; }

private:
    U2B2_CONFIG* m_config;
    DBCM_CHIP* m_chip;
    std::unique_ptr<U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL> m_util;
};

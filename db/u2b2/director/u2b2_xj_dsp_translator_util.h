// Writes the settings of one Caldrix DSP block straight from the DSP atom in
// it: clock-mux controls, the programmable inversion of every input, and for
// a floating-point atom the mode, subtract enable and register/clock pairs;
// then every setting still unset gets its default. The words go through the
// DSP setting translation tables (U2B2_DSP_TRANSLATOR_UTIL).
#pragma once

#include "u2b2_netlist.h"
#include "vx_export.h"

class DBCM_INSTANCE;
class U2B2_DSP_TRANSLATOR_UTIL;

class VX_EXPORT U2B2_XJ_DSP_TRANSLATOR_UTIL {
public:
    // Over the block's instance and the caller's node handle (which must
    // outlive the utility; an empty handle makes a utility for defaults).
    U2B2_XJ_DSP_TRANSLATOR_UTIL(DBCM_INSTANCE* instance, U2B2_NETLIST::NODE_PTR* node);
    virtual ~U2B2_XJ_DSP_TRANSLATOR_UTIL();
    U2B2_XJ_DSP_TRANSLATOR_UTIL(const U2B2_XJ_DSP_TRANSLATOR_UTIL&) = delete;
    U2B2_XJ_DSP_TRANSLATOR_UTIL& operator=(const U2B2_XJ_DSP_TRANSLATOR_UTIL&) = delete;

    void translate();
    // The "DEFAULT" rows and the all-ones vectors of everything still unset.
    void write_defaults();

    bool is_fp() const { return m_is_fp; }

private:
    void translate_clock_controls();
    void translate_input_inversion();
    void translate_dsp_mode();
    void translate_registers();
    bool is_inverted(const U2B2_NETLIST::ITERM_PTR& term, int type) const;
    const U2B2_NETLIST::NODE* node() const { return m_node->get(); }

    U2B2_DSP_TRANSLATOR_UTIL* m_table_util;
    U2B2_NETLIST::NODE_PTR* m_node;
    bool m_is_fp;
};

// The per-slice questions of the UIB attribute translation: whether a slice
// of a UIB record holds an atom, and the slice atom's write mode, read mode,
// clock enable, external clock source, external data-out strength (as the
// debug names of their enumerations) and loopback. A record without atoms,
// or a slice without an atom, answers each text question with its default.
// Nothing is cached: every question reads the record and the netlist anew.
#pragma once

#include <string>

#include "vx_export.h"

class U2B2_CONFIG;

class VX_EXPORT U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL {
public:
    explicit U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL(U2B2_CONFIG* config) : m_config(config) {}
    virtual ~U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL() = default;

    // Even slices only ("slice_index % 2 == 0"); default "QDR".
    std::string get_write_mode(unsigned slice_index, bool empty) const;
    // Odd slices only ("slice_index % 2 != 0"); default "QDR_RF".
    std::string get_read_mode(unsigned slice_index, bool empty) const;
    // Default "ENA0".
    std::string get_clock_enable(unsigned slice_index, bool empty) const;
    // Default "EXT_CLK".
    std::string get_external_clock_source(unsigned slice_index, bool empty) const;
    // Even slices only; default "LOW_STRENGTH".
    std::string get_external_dataout_strength(unsigned slice_index, bool empty) const;
    // 1 or 0; -1 for an empty record or a slice without atom.
    int get_loopback(unsigned slice_index, bool empty) const;
    bool slice_has_atom(unsigned slice_index) const;

    // The slice's ATOM_ID property (-1 also when absent).
    int slice_atom(unsigned slice_index) const;

private:
    std::string enum_text(unsigned slice_index, bool empty, int key, const char* fallback) const;

    U2B2_CONFIG* m_config;
};

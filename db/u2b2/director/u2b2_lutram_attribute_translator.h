// The memory-mode attribute translation: writes a memory-mode record's block
// settings into the chip. Per ALE the LUT mode and mask, per slice the
// output and register selections, then the block-wide clock, clear and
// power settings; the values come from U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL.
// A setting keeps its first value: writing it again with the same value is
// harmless, with another value an internal error.
//
// ALE a lies under "xtophalf" as "xale<a>" for a <= 4 and under "xbothalf"
// as "xale<9 - a>" for a >= 5 (the bottom half counts backwards here).
#pragma once

#include <memory>
#include <string>

#include "symboltable.h"
#include "u2b2_lutram_attribute_translator_util.h"
#include "vx_export.h"

class DBCM_CHIP;
class DBCM_INSTANCE;
class U2B2_CONFIG;

class VX_EXPORT U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR {
public:
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR(U2B2_CONFIG* config, DBCM_CHIP* chip);
    virtual ~U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR();
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR(const U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR&) = delete;
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR& operator=(const U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR&) = delete;

    void check_atom_types(const BASIC_ATOM_TYPE_SYMBOL& type) const;
    void check_slice_locations() const;
    void check_slice_array() const;

    DBCM_INSTANCE* get_slice_instance(const BCM_HPATH* block, const std::string& element, unsigned slice) const;
    void set_lutram_attribute(DBCM_INSTANCE* instance, const BCM_SYMBOL& attribute, const BCM_SYMBOL& value,
                              bool check) const;

    void translate_xlut(const BCM_HPATH* block) const;
    void translate_xleout(const BCM_HPATH* block) const;
    void translate_xreg(const BCM_HPATH* block) const;
    void translate_xsecmux__xlutram(const BCM_HPATH* block) const;
    void translate_xsecmux__xlabclk__xleim(const BCM_HPATH* block) const;
    void translate_xsecmux__xlabclk(const BCM_HPATH* block) const;
    void translate_xsecmux__xatsc(const BCM_HPATH* block) const;
    void translate_xsecmux__xbbias_inv(const BCM_HPATH* block) const;
    void translate_xsecmux__xlabclk__xclkgenX(const BCM_HPATH* block) const;
    void translate_xsecmux__xclear_pkreg(const BCM_HPATH* block) const;
    void translate_xsecmux__xlabclk__xbuffers(const BCM_HPATH* block) const;
    void translate_xsecmux__xlabclk__xtdf(const BCM_HPATH* block) const;
    void translate_xpwrmgmt(const BCM_HPATH* block) const;

    const U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL& util() const { return *m_util; }

private:
    // The chip instance of the element path below the block, element by element.
    DBCM_INSTANCE* element_instance(const BCM_HPATH* block, std::initializer_list<const char*> elements) const;
    // The settings of one writer, in order, on one instance.
    void write_all(DBCM_INSTANCE* instance, std::initializer_list<std::pair<const char*, std::string>> rows) const;

    U2B2_CONFIG* m_config;
    DBCM_CHIP* m_chip;
    std::unique_ptr<U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL> m_util;
};

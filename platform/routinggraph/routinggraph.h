// routinggraph stand-in: the die of a device's routing graph. The die keeps a
// back reference to the device's delay-model facade (not owned), which the
// delay model checks when its body is bound to the die.
#pragma once

#include "dev_die_info.h"

class DYGR_FITTER_DELAY_INFO;

class DYGR_DIE_INFO_BODY : public DEV_DIE_INFO_BODY {
public:
    // The bits of a global id above the element index.
    static const unsigned DYGR_ROUTE_INFO_ELEMENT_MASK;
};

class DYGR_DIE_INFO : public DEV_DIE_INFO {
public:
    DYGR_DIE_INFO();
    ~DYGR_DIE_INFO() override;

    DYGR_DIE_INFO* cast_to_wrz_die_info() override { return this; }
    const DYGR_DIE_INFO* cast_to_wrz_die_info() const override { return this; }

    DYGR_FITTER_DELAY_INFO* get_fitter_delay_info() const { return m_fitter_delay_info; }
    void set_fitter_delay_info(DYGR_FITTER_DELAY_INFO* fdi) { m_fitter_delay_info = fdi; }

private:
    DYGR_FITTER_DELAY_INFO* m_fitter_delay_info;
};

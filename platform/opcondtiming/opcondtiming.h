// opcondtiming stand-in: the operating conditions of a compilation, read from
// the facade's settings and kept for the chip entry.
#pragma once

#include <string>

class CMP_FACADE;

class CUT_OPERATING_CONDITIONS {
public:
    explicit CUT_OPERATING_CONDITIONS(CMP_FACADE* facade) : m_facade(facade) {}
    // Reads the conditions the settings give (the defaults where they give
    // none); false without a facade. `report`: post what was read.
    bool read_and_verify_operating_conditions_from_acf(bool report);
    // False unless the conditions were read.
    bool store_operating_conditions_in_chip_entry();
    bool is_read() const { return m_read; }

private:
    CMP_FACADE* m_facade;
    bool m_read = false;
};

// placenames stand-in: location names of a part's device. A location name is
// "<element>_X<x>_Y<y>_N<z>": the debug name of an element type and the place
// block at (x, y, z) of the current device, for example "LE_COMB_X1_Y1_N1".
#pragma once

#include <string>

#include "dstr_translator.h"

class DLOC_TRANSLATOR {
public:
    explicit DLOC_TRANSLATOR(DEV_PART_ENUM part) : m_part(part) {}
    DEV_PART_ENUM get_part() const { return m_part; }
    // The element type and the place-block global id a name stands for;
    // false (outputs untouched) for a text that is no location name or a
    // place the current device does not have.
    bool get_location_from_name(const std::string& name, DEV_ELEMENT_ENUM* element, unsigned* global_id) const;
    // The name of an element at a place block ("" for a global id without place).
    std::string get_name_of_location(DEV_ELEMENT_ENUM element, unsigned global_id) const;

private:
    DEV_PART_ENUM m_part;
};

// The translator of a part (one per part, kept for the process); null for
// DEV_PART_INVALID.
const DLOC_TRANSLATOR* dloc_get_translator(DEV_PART_ENUM part);

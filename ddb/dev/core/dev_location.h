// DEV_LOCATION: one place on the device, as one coordinate per location kind
// (a flat vector indexed by DEV_LOCATION_ENUM, -1 meaning unset) and
// coordinates of kinds known only by name. Copied deeply. The name table is
// made at the first name, so locations without names copy as one vector.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dstr_translator.h"
#include "heapsvc.h"
#include "vtl_hash_sys.h"
#include "vx_export.h"

class DEV_LOCATION_DESC;
class DEV_ELEMENT_DESC;

class VX_EXPORT DEV_LOCATION {
public:
    using COORDINATES = std::vector<int, MEM_STL_ALLOCATOR<int>>;
    using NAMES = VTL_HASH<std::string, int, VTL_STL_STRING_OPS>;

    DEV_LOCATION();
    DEV_LOCATION(const DEV_LOCATION& other);
    DEV_LOCATION& operator=(const DEV_LOCATION& other);
    ~DEV_LOCATION();

    // Every coordinate back to -1 and every name removed.
    void reset();
    // Every location of the element to -1 (generic ones enter their names).
    void reset(const DEV_ELEMENT_DESC* element);

    // No range check: callers pass a kind from 0 to 23.
    int& operator[](DEV_LOCATION_ENUM location) { return m_locations[location]; }
    int operator[](DEV_LOCATION_ENUM location) const { return m_locations[location]; }
    // An absent name is first entered with -1.
    int& operator[](const std::string& name);
    // -1 when the name is absent (nothing is entered).
    int get_by_string(const std::string& name) const;

    // The coordinate a descriptor designates (its kind, or its name for the
    // generic kind).
    int get(const DEV_LOCATION_DESC* desc) const;
    void set(const DEV_LOCATION_DESC* desc, int value);

    void erase(DEV_LOCATION_ENUM location) { m_locations[location] = -1; }
    // The name stays, at -1.
    void erase(const std::string& name);
    void erase(const DEV_LOCATION_DESC* desc) { set(desc, -1); }

    bool location_exists(DEV_LOCATION_ENUM location) const { return m_locations[location] != -1; }
    bool location_exists(const std::string& name) const;

    bool operator==(const DEV_LOCATION& other) const;
    bool operator!=(const DEV_LOCATION& other) const { return !(*this == other); }

private:
    NAMES& names();

    COORDINATES m_locations;
    // Made at the first name; null means no name.
    std::unique_ptr<NAMES> m_locations_by_string;
};

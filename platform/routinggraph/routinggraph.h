// routinggraph stand-in: the die of a device's routing graph. The die keeps a
// back reference to the device's delay-model facade (not owned), which the
// delay model checks when its body is bound to the die, and its place
// information (the global id of the place block at x, y, z, the place-block
// hierarchy) with the location of each global id. The tables are filled by
// hosts and tests.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "dev_die_info.h"
#include "dev_location.h"

class DYGR_FITTER_DELAY_INFO;

// Parents of place blocks; -1 for a block without one.
class DYGR_PLACE_HIERARCHY {
public:
    virtual ~DYGR_PLACE_HIERARCHY() = default;
    virtual int get_parent(unsigned gid) const;
    // The outermost ancestor (the block itself when it has no parent).
    virtual unsigned get_top_level_parent(unsigned gid) const;
    void set_parent(unsigned gid, unsigned parent) { m_parents[gid] = parent; }

private:
    std::unordered_map<unsigned, unsigned> m_parents;
};

class DYGR_PLACE_INFO {
public:
    virtual ~DYGR_PLACE_INFO() = default;
    // The global id of the place block at (x, y, z) of a kind of place block
    // (0: the blocks); DEV_ILLEGAL_GLOBAL_ID when there is none.
    virtual unsigned get_global_id(int kind, int x, int y, int z) const;
    virtual const DYGR_PLACE_HIERARCHY* get_hierarchy_info() const { return &m_hierarchy; }
    DYGR_PLACE_HIERARCHY* get_hierarchy_info() { return &m_hierarchy; }
    void add_block(unsigned gid, int x, int y, int z) { m_blocks[std::make_tuple(x, y, z)] = gid; }

private:
    std::map<std::tuple<int, int, int>, unsigned> m_blocks;
    DYGR_PLACE_HIERARCHY m_hierarchy;
};

class DYGR_DIE_INFO_BODY : public DEV_DIE_INFO_BODY {
public:
    // The bits of a global id above the element index.
    static const unsigned DYGR_ROUTE_INFO_ELEMENT_MASK;
};

// The die of the routing graph: a DEV_DIE_INFO that answers itself to
// cast_to_wrz_die_info and owns its place information.
class DYGR_DIE_INFO : public DEV_DIE_INFO {
public:
    DYGR_DIE_INFO();
    ~DYGR_DIE_INFO() override;

    DYGR_DIE_INFO* cast_to_wrz_die_info() override { return this; }
    const DYGR_DIE_INFO* cast_to_wrz_die_info() const override { return this; }

    DYGR_FITTER_DELAY_INFO* get_fitter_delay_info() const { return m_fitter_delay_info; }
    void set_fitter_delay_info(DYGR_FITTER_DELAY_INFO* fdi) { m_fitter_delay_info = fdi; }

    // Null when the die has no place information.
    virtual DYGR_PLACE_INFO* get_place_info() const { return m_place_info; }
    void set_place_info(DYGR_PLACE_INFO* info);
    // Fills `location` with the X, Y and Z of the element of a global id
    // (left as it is for an unknown id).
    virtual void get_location(unsigned gid, DEV_LOCATION& location) const;
    void set_location(unsigned gid, int x, int y, int z) { m_locations[gid] = std::make_tuple(x, y, z); }

private:
    DYGR_FITTER_DELAY_INFO* m_fitter_delay_info = nullptr;
    DYGR_PLACE_INFO* m_place_info = nullptr;
    std::unordered_map<unsigned, std::tuple<int, int, int>> m_locations;
};

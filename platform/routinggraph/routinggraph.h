// routinggraph stand-in: the place information of a routing-graph die (the
// global id of the place block at x, y, z, the place-block hierarchy) and the
// location of a global id. The tables are filled by hosts and tests.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "dev_die_info.h"
#include "dev_location.h"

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

// The die of the routing graph: a DEV_DIE_INFO that answers itself to
// cast_to_wrz_die_info and owns its place information.
class DYGR_DIE_INFO : public DEV_DIE_INFO {
public:
    DYGR_DIE_INFO();
    ~DYGR_DIE_INFO() override;

    DYGR_DIE_INFO* cast_to_wrz_die_info() override { return this; }
    const DYGR_DIE_INFO* cast_to_wrz_die_info() const override { return this; }

    // Null when the die has no place information.
    virtual DYGR_PLACE_INFO* get_place_info() const { return m_place_info; }
    void set_place_info(DYGR_PLACE_INFO* info);
    // Fills `location` with the X, Y and Z of the element of a global id
    // (left as it is for an unknown id).
    virtual void get_location(unsigned gid, DEV_LOCATION& location) const;
    void set_location(unsigned gid, int x, int y, int z) { m_locations[gid] = std::make_tuple(x, y, z); }

private:
    DYGR_PLACE_INFO* m_place_info = nullptr;
    std::unordered_map<unsigned, std::tuple<int, int, int>> m_locations;
};

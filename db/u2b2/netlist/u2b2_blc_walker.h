// The block walker: follows a block's intra-block routing forest from its
// top-level ports through its atoms, reports every edge to a visitor and
// records, per block, the atom ports mapped to a top-level port and the atom
// ports its walks touched. U2B2_BLC_WALKER is the facade of the
// implementation.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "portstrings.h"
#include "u2b2_atom_port.h"
#include "u2b2_netlist.h"
#include "vgl_forest.h"
#include "vgl_types.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

class CDB_CHIP_DB_ENTRY;
class DBCM_DEVICE;
class DBCM_INTENT_INSTANCE;
class DYGR_PLACE_INFO;
class DYGR_ROUTE_INFO;
class U2B2_CONFIG;
enum DEV_ELEMENT_ENUM : int;

// The callbacks of a walk; port names come with their bus index (0 without one).
class VX_EXPORT U2B2_BLC_VISITOR {
public:
    virtual void visit_edge(U2B2_CONFIG* record, const std::string& from_block_path, const std::string& from_port,
                            unsigned from_index, const std::string& to_block_path, const std::string& to_port,
                            unsigned to_index) = 0;
    virtual void visit_edge_into_atom(U2B2_CONFIG* record, const std::string& block_path, const std::string& port,
                                      unsigned index, DB_INPUT_PORT_TYPE type, unsigned short atom_index,
                                      const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>* atom) = 0;
    virtual void visit_edge_from_atom(U2B2_CONFIG* record, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>& atom,
                                      DB_OUTPUT_PORT_TYPE type, unsigned short atom_index,
                                      const std::string& block_path, const std::string& port, unsigned index) = 0;
};

// Atom ports fed from (or feeding) a top-level port, with that port's name;
// and a set of atom ports (each mapped to true).
using U2B2_TOP_LEVEL_PORT_MAP = VTL_HASH_LITE<U2B2_ATOM_PORT, std::string, U2B2_ATOM_PORT_OPS>;
using U2B2_ATOM_PORT_SET = VTL_HASH_LITE<U2B2_ATOM_PORT, bool, U2B2_ATOM_PORT_OPS>;

class VX_EXPORT U2B2_BLC_WALKER_IMPL {
public:
    // Needs a current device (runs reset).
    U2B2_BLC_WALKER_IMPL();
    virtual ~U2B2_BLC_WALKER_IMPL();
    U2B2_BLC_WALKER_IMPL(const U2B2_BLC_WALKER_IMPL&) = delete;
    U2B2_BLC_WALKER_IMPL& operator=(const U2B2_BLC_WALKER_IMPL&) = delete;

    void reset();
    void prepare_to_walk_block(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device);
    void walk_intrablock_routing(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry, VGL::UID32 root,
                                 U2B2_BLC_VISITOR* visitor);
    void walk_intrablock_routing_from_toplevel_port(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry,
                                                    const DBCM_DEVICE* device, const std::string& direction,
                                                    const std::string& port_name, U2B2_BLC_VISITOR* visitor);

    // Per block key (the text of the record's path symbol); a key not yet
    // present gets empty tables, which stay.
    const U2B2_TOP_LEVEL_PORT_MAP& get_top_level_port_map(const std::string& key);
    U2B2_ATOM_PORT_SET get_unmapped_logical_ports(const std::string& key);

    std::string get_path_entry_point() const;
    int get_path_component_index(const std::string& name) const;
    // "name[3]": true, "name" and 3; without "[": false, the text and 0.
    static bool parse_indexed_name(const std::string& text, std::string* name, int* index);
    // A component of the block path holding `name`, bare or followed by "_"
    // and digits: its number and the path before the component.
    static bool contained_in(std::string block_path, std::string name, unsigned* index, std::string* prefix);
    // "/" for the top-level block, else "/i1/i2/" of the sub-block instances.
    std::string get_blc_path_containing_re_gid(unsigned re_gid) const;

private:
    struct TASK;
    // The block path, port name and bus index of a routing element; `failure`
    // is the internal error for an element without a block identifier.
    struct PORT_AT {
        std::string path, name;
        int index = 0;
    };
    PORT_AT port_at(unsigned re_gid, const char* failure) const;

    VGL::UID32 get_routing_tree_for_top_level_port(CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device,
                                                   DBCM_INTENT_INSTANCE* instance, std::string direction,
                                                   std::string port_name);
    void init_re_gid_to_cdb_re_network_lookup(CDB_CHIP_DB_ENTRY* entry, DYGR_ROUTE_INFO* route_info);
    unsigned get_re_gid_for_cdb_re_network_node(const VGL::FOREST<VGL::UID32, VGL::UID32>* forest,
                                                VGL::UID32 node) const;
    void init_place_block_to_atom_lookup(U2B2_CONFIG* record);
    bool get_blc_identifier_for_re_gid(unsigned re_gid, DEV_ELEMENT_ENUM* block_type, std::string* direction,
                                       std::string* port_name) const;
    bool get_gid_atom_iport(U2B2_CONFIG* record, unsigned re_gid, U2B2_NETLIST::NODE_PTR* node,
                            DB_INPUT_PORT_TYPE* type, unsigned short* index);
    bool get_atom_oport_gid(U2B2_CONFIG* record, U2B2_NETLIST::NODE_PTR& node, DB_OUTPUT_PORT_TYPE type,
                            unsigned short index, unsigned* re_gid);
    void visit_edge(U2B2_CONFIG* record, unsigned from_re_gid, unsigned to_re_gid, U2B2_BLC_VISITOR* visitor);
    void visit_edge_into_atom(U2B2_CONFIG* record, unsigned re_gid, DB_INPUT_PORT_TYPE type, unsigned short index,
                              U2B2_NETLIST::NODE_PTR& atom, U2B2_BLC_VISITOR* visitor);
    void visit_edge_from_atom(U2B2_CONFIG* record, U2B2_NETLIST::NODE_PTR& atom, DB_OUTPUT_PORT_TYPE type,
                              unsigned short index, unsigned re_gid, U2B2_BLC_VISITOR* visitor);
    void record_top_level_port_mapping(U2B2_CONFIG* record, const U2B2_ATOM_PORT& port, const std::string& name);
    void record_visited_logical_port(U2B2_CONFIG* record, const U2B2_ATOM_PORT& port);
    void mark_all_atom_iterms_as_visited(U2B2_CONFIG* record, const U2B2_NETLIST::NODE_PTR& atom);
    void clear_top_level_port_maps();
    void clear_unmapped_logical_port_sets();
    U2B2_TOP_LEVEL_PORT_MAP& top_level_port_map_of(const std::string& key);
    U2B2_ATOM_PORT_SET& visited_set_of(const std::string& key);
    // The walk of one tree, with an explicit stack in place of recursion.
    void walk(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry, VGL::UID32 root, U2B2_BLC_VISITOR* visitor);

    std::unordered_map<unsigned, VGL::UID32> m_re_gid_to_cdb_re_network_node;
    bool m_re_gid_lookup_built = false;
    VTL_HASH_LITE<unsigned, unsigned, VTL_OPS<unsigned>> m_place_block_to_atom;
    bool m_place_block_lookup_built = false;
    VTL_HASH_LITE<std::string, U2B2_TOP_LEVEL_PORT_MAP*, VTL_STL_STRING_OPS> m_top_level_port_maps;
    VTL_HASH_LITE<std::string, U2B2_ATOM_PORT_SET*, VTL_STL_STRING_OPS> m_visited_logical_ports;
    DBS_TRANSLATOR m_port_names;
    std::vector<std::string> m_current_path;
    std::unordered_set<unsigned> m_visited_re_gids;
    std::unordered_set<unsigned> m_visited_atoms;
    DYGR_PLACE_INFO* m_place_info = nullptr;
    DYGR_ROUTE_INFO* m_route_info = nullptr;
};

class VX_EXPORT U2B2_BLC_WALKER {
public:
    U2B2_BLC_WALKER() : m_impl(new U2B2_BLC_WALKER_IMPL()) {}
    virtual ~U2B2_BLC_WALKER() { delete m_impl; }
    U2B2_BLC_WALKER(const U2B2_BLC_WALKER&) = delete;
    U2B2_BLC_WALKER& operator=(const U2B2_BLC_WALKER&) = delete;

    void reset() { m_impl->reset(); }
    void prepare_to_walk_block(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) {
        m_impl->prepare_to_walk_block(record, entry, device);
    }
    void walk_intrablock_routing(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry, VGL::UID32 root,
                                 U2B2_BLC_VISITOR* visitor) {
        m_impl->walk_intrablock_routing(record, entry, root, visitor);
    }
    void walk_intrablock_routing_from_toplevel_port(U2B2_CONFIG* record, CDB_CHIP_DB_ENTRY* entry,
                                                    const DBCM_DEVICE* device, const std::string& direction,
                                                    const std::string& port_name, U2B2_BLC_VISITOR* visitor) {
        m_impl->walk_intrablock_routing_from_toplevel_port(record, entry, device, direction, port_name, visitor);
    }
    const U2B2_TOP_LEVEL_PORT_MAP& get_top_level_port_map(const std::string& key) {
        return m_impl->get_top_level_port_map(key);
    }
    U2B2_ATOM_PORT_SET get_unmapped_logical_ports(const std::string& key) {
        return m_impl->get_unmapped_logical_ports(key);
    }
    static bool parse_indexed_name(const std::string& text, std::string* name, int* index) {
        return U2B2_BLC_WALKER_IMPL::parse_indexed_name(text, name, index);
    }
    static bool contained_in(std::string block_path, std::string name, unsigned* index, std::string* prefix) {
        return U2B2_BLC_WALKER_IMPL::contained_in(block_path, name, index, prefix);
    }
    std::string get_path_entry_point() const { return m_impl->get_path_entry_point(); }
    int get_path_component_index(const std::string& name) const { return m_impl->get_path_component_index(name); }

private:
    U2B2_BLC_WALKER_IMPL* m_impl;
};

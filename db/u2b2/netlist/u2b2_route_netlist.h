// The netlist interface over the compiler's routing-element netlist:
// ROUTE_NETLIST with its table of the routing nodes that the atom terms of
// the associated atom netlist reach, and RE_NODE, one wrapper of a routing
// object that is at once a NODE, an ITERM and an OTERM.
#pragma once

#include "cellgenapi.h"
#include "routingnetlist.h"
#include "u2b2_cdb_memory.h"
#include "u2b2_netlist.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

namespace U2B2_NETLIST {

class VX_EXPORT ROUTE_NETLIST : public NETLIST {
public:
    using GID_TABLE = VTL_HASH_LITE<unsigned, CDB_RE_OBJECT*, VTL_OPS<unsigned>>;

    explicit ROUTE_NETLIST(CDB_RE_NETLIST* re_netlist);
    ~ROUTE_NETLIST() override;

    NODE_ITERATOR_PTR node_begin() const override;
    NODE_ITERATOR_PTR node_end() const override;
    // Always a node; over nothing when no reached routing node has the id.
    NODE_PTR get_node(unsigned id) const override;
    DBCM_COORDINATE get_location(unsigned id, bool top_level) const override;
    bool has_location(unsigned id) const override;
    VSYM get_element_type(unsigned id, bool top_level) const override;
    VSYM get_phys_impl(unsigned id) const override;
    uint64_t get_lutmask(unsigned id) const override;
    uint64_t get_adder_lutmask(unsigned id) const override;

    unsigned get_table_size() const { return m_gid_table.size(); }

private:
    CDB_RE_NETLIST* m_re_netlist;
    GID_TABLE m_gid_table;
};

class VX_EXPORT RE_NODE : public NODE, public ITERM, public OTERM {
public:
    U2B2_CDB_ALLOCATED_OBJECT
    explicit RE_NODE(CDB_RE_OBJECT* object) : m_object(object) {}
    ~RE_NODE() override;

    // NODE
    unsigned get_id() const override;
    bool atom_query_1(DB_INPUT_PORT_TYPE type) const override;
    bool atom_query_2(DB_INPUT_PORT_TYPE type) const override;
    ITERM_ITERATOR_PTR iterm_begin() const override;
    ITERM_ITERATOR_PTR iterm_end() const override;
    OTERM_ITERATOR_PTR oterm_begin() const override;
    OTERM_ITERATOR_PTR oterm_end() const override;
    ITERM_PTR get_iterm_by_type(VSYM type, unsigned short index) const override;
    OTERM_PTR get_oterm_by_type(VSYM type, unsigned short index) const override;
    std::string get_name() const override;
    bool get_cga_bool(CGA_BOOL_DATA_ENUM key) const override;
    VTL_BOOL_VECTOR get_cga_bits(int key) const override;
    VTL_BOOL_VECTOR get_cga_bits_at(int key, int index) const override;
    int get_cga_int(CGA_INT_DATA_ENUM key) const override;
    int get_cga_int_alt(int key) const override;
    int get_cga_int_at(int key, int index) const override;
    VTL_BOOL_VECTOR get_cga_bits_alt(int key) const override;
    VTL_ENUM_BASE get_cga_enum(CGA_ENUM_DATA_ENUM key) const override;
    BIG_TIME get_cga_time(CGA_TIME_DATA_ENUM key) const override;
    int get_cga_int_at_alt(int key, int index) const override;
    int get_cga_int_at2(int key, int index1, int index2) const override;
    uint64_t get_lutmask() const override;
    uint64_t get_adder_lutmask() const override;
    VSYM get_type() const override;
    VSYM get_basic_type() const override;
    std::string get_location_name() const override;
    BLC_PORT_ID get_blc_port(bool with_location) const override;
    NODE_PTR get_driver_node(DB_INPUT_PORT_TYPE type) const override;
    NODE_PTR get_driver_node() const override;

    // ITERM and OTERM (get_name, get_type and get_driver_node are shared)
    NODE_PTR get_node() const override;
    ITERM_ITERATOR_PTR fanout_begin() const override;
    ITERM_ITERATOR_PTR fanout_end() const override;

    CDB_RE_OBJECT* get_object() const { return m_object; }
    // The wrapped object as a routing node, or null.
    CDB_RE_NODE* get_re_node() const { return dynamic_cast<CDB_RE_NODE*>(m_object); }

private:
    CDB_RE_NODE* existing_node() const;
    DEV_ELEMENT_ENUM element_of(const CDB_RE_NODE* node) const;

    CDB_RE_OBJECT* m_object;
};

}  // namespace U2B2_NETLIST

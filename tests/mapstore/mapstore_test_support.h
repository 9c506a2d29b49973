// Shared by the mapstore tests: a small atom netlist whose nodes answer their
// id and basic type, the bridge over it, and a current device whose
// routing-graph die holds a synthetic place-block graph.
#pragma once

#include <map>
#include <memory>

#include "dbcm_coordinate.h"
#include "dev_device.h"
#include "devcore_test_support.h"
#include "familyhelper.h"
#include "routinggraph.h"
#include "u2b2_cfg_db_manager.h"
#include "widetime.h"

// The netlist interface names this type without defining it yet.
class VTL_ENUM_BASE {};

namespace mstest {

using devtest::internal_error_of;
using namespace U2B2_NETLIST;

// Tests can steer just the id and the basic type; the name is built from the id, so atom 3 is
// called "atom3". The other queries answer with empty handles, zero, false or empty values, so
// code that walks terminals or reads CGA data or LUT masks finds nothing on this node.
class FAKE_NODE : public NODE {
public:
    FAKE_NODE(unsigned id, VSYM basic_type) : m_id(id), m_basic(basic_type) {}
    unsigned get_id() const override { return m_id; }
    bool atom_query_1(DB_INPUT_PORT_TYPE) const override { return false; }
    bool atom_query_2(DB_INPUT_PORT_TYPE) const override { return false; }
    ITERM_ITERATOR_PTR iterm_begin() const override { return ITERM_ITERATOR_PTR(); }
    ITERM_ITERATOR_PTR iterm_end() const override { return ITERM_ITERATOR_PTR(); }
    OTERM_ITERATOR_PTR oterm_begin() const override { return OTERM_ITERATOR_PTR(); }
    OTERM_ITERATOR_PTR oterm_end() const override { return OTERM_ITERATOR_PTR(); }
    ITERM_PTR get_iterm_by_type(VSYM, unsigned short) const override { return ITERM_PTR(); }
    OTERM_PTR get_oterm_by_type(VSYM, unsigned short) const override { return OTERM_PTR(); }
    std::string get_name() const override { return "atom" + std::to_string(m_id); }
    bool get_cga_bool(CGA_BOOL_DATA_ENUM) const override { return false; }
    VTL_BOOL_VECTOR get_cga_bits(int) const override { return VTL_BOOL_VECTOR(); }
    VTL_BOOL_VECTOR get_cga_bits_at(int, int) const override { return VTL_BOOL_VECTOR(); }
    int get_cga_int(CGA_INT_DATA_ENUM) const override { return 0; }
    int get_cga_int_alt(int) const override { return 0; }
    int get_cga_int_at(int, int) const override { return 0; }
    VTL_BOOL_VECTOR get_cga_bits_alt(int) const override { return VTL_BOOL_VECTOR(); }
    VTL_ENUM_BASE get_cga_enum(CGA_ENUM_DATA_ENUM) const override { return VTL_ENUM_BASE(); }
    BIG_TIME get_cga_time(CGA_TIME_DATA_ENUM) const override { return BIG_TIME(); }
    int get_cga_int_at_alt(int, int) const override { return 0; }
    int get_cga_int_at2(int, int, int) const override { return 0; }
    uint64_t get_lutmask() const override { return 0; }
    uint64_t get_adder_lutmask() const override { return 0; }
    // Answers the same symbol as get_basic_type, so a test on this node cannot tell whether the
    // code asked for the type or for the basic type.
    VSYM get_type() const override { return m_basic; }
    VSYM get_basic_type() const override { return m_basic; }
    std::string get_location_name() const override { return ""; }

private:
    unsigned m_id;
    VSYM m_basic;
};

// Atoms by id with their basic types; every get_node makes a new wrapper.
class FAKE_NETLIST : public NETLIST {
public:
    // Adding an id again replaces its type for later get_node calls; a node handed out earlier
    // keeps the symbol it was built with.
    void add(unsigned id, const char* basic_type) { m_types[id] = BASIC_ATOM_TYPE_SYMBOL(basic_type); }
    NODE_ITERATOR_PTR node_begin() const override { return NODE_ITERATOR_PTR(); }
    NODE_ITERATOR_PTR node_end() const override { return NODE_ITERATOR_PTR(); }
    // An id that was never added gives a handle around null rather than an error, so callers have
    // to test get() before using the node. A known id gives a new node that the returned handle
    // owns.
    NODE_PTR get_node(unsigned id) const override {
        auto it = m_types.find(id);
        return NODE_PTR(it == m_types.end() ? nullptr : new FAKE_NODE(id, it->second));
    }
    // True for each id passed to add, although get_location answers a default coordinate whatever
    // the id. The locations the tests check are stored in the manager, not here.
    bool has_location(unsigned id) const override { return m_types.count(id) != 0; }
    DBCM_COORDINATE get_location(unsigned, bool) const override { return DBCM_COORDINATE(); }
    VSYM get_element_type(unsigned, bool) const override { return VSYM(); }
    VSYM get_phys_impl(unsigned) const override { return VSYM(); }
    uint64_t get_lutmask(unsigned) const override { return 0; }
    uint64_t get_adder_lutmask(unsigned) const override { return 0; }

private:
    std::map<unsigned, VSYM> m_types;
};

// Hands the base class the atom netlist and null for its second argument. A null atom netlist can
// be passed too, which is how the tests reach the error for a bridge that has none. The bridge
// does not own the netlist, so the netlist is declared before it.
class FAKE_BRIDGE : public ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
public:
    explicit FAKE_BRIDGE(NETLIST* atoms) : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atoms, nullptr) {}
    NODE_PTR get_equivalent_re_node(const OTERM_PTR&) const override { return NODE_PTR(); }
    NODE_PTR get_equivalent_re_node(const ITERM_PTR&) const override { return NODE_PTR(); }
};

// A current device whose die is a routing-graph die; the die, its place
// information and the device are freed with the object.
class CURRENT_DEVICE {
public:
    // The second flag matters only when the first is true: without a die there is nothing to
    // attach place information to. Whatever is left out stays null in the public members. The
    // current device is a single process-wide pointer, so one object of this class should live at
    // a time; a second would replace the first, and destroying either clears the pointer.
    explicit CURRENT_DEVICE(bool with_die = true, bool with_place_info = true) {
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        if (with_die) {
            die = new DYGR_DIE_INFO();
            if (with_place_info) {
                place = new DYGR_PLACE_INFO();
                die->set_place_info(place);
            }
            body->set_die_info(die);
        }
        device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(device.get());
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the device still exists and never refers to a freed one.
    ~CURRENT_DEVICE() { DMGR_UTILITY::set_current_device(nullptr); }
    CURRENT_DEVICE(const CURRENT_DEVICE&) = delete;
    CURRENT_DEVICE& operator=(const CURRENT_DEVICE&) = delete;

    std::unique_ptr<DEV_DEVICE> device;
    // These two are plain views for tests to fill in blocks and locations. They are valid as long
    // as the device lives and must not be deleted through these pointers.
    DYGR_DIE_INFO* die = nullptr;
    DYGR_PLACE_INFO* place = nullptr;
};

}  // namespace mstest

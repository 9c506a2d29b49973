// The one interface of the mapping flow over the compiler's atom netlist and
// its routing-element netlist: netlists, nodes, input and output terms, the
// iterators over them and the handle that owns each object handed out. The
// views are built by the mapping-netlist library; the configuration store
// reaches the netlists only through these virtual operations.
#pragma once

#include <cstdint>
#include <string>

#include "diagpost.h"
#include "vsym.h"
#include "vtl_bool_vector_sys.h"

class DBCM_COORDINATE;
class BIG_TIME;
class VTL_ENUM_BASE;
enum CGA_BOOL_DATA_ENUM : int;
enum CGA_INT_DATA_ENUM : int;
enum CGA_ENUM_DATA_ENUM : int;
enum CGA_TIME_DATA_ENUM : int;
enum DB_INPUT_PORT_TYPE : int;

// The block-level port that a routing node stands for; empty is
// {"", 0xFFFFFFFF, -1}. Direction: 0 input, 1 output, 2 the third kind.
struct BLC_PORT_ID {
    std::string name;
    uint32_t index = 0xFFFFFFFFu;
    int32_t direction = -1;
};

namespace U2B2_NETLIST {

// An operation a view does not provide.
[[noreturn]] inline void not_implemented(int line) {
    MSG_INTERNAL_ERROR::report("Not implemented", "U2B2_CDB", "u2b2_netlist", line);
}

// A pointer and an owns flag. Copying moves the object: the copy takes both
// and the source is left null, so exactly one handle deletes the object.
template <class T>
class U2B2_AUTO_PTR {
public:
    explicit U2B2_AUTO_PTR(T* pointer = nullptr, bool owns = true) : m_ptr(pointer), m_owns(owns) {}
    U2B2_AUTO_PTR(const U2B2_AUTO_PTR& other) : m_ptr(other.m_ptr), m_owns(other.m_owns) { other.m_ptr = nullptr; }
    U2B2_AUTO_PTR& operator=(const U2B2_AUTO_PTR& other) {
        if (this != &other) {
            reset();
            m_ptr = other.m_ptr;
            m_owns = other.m_owns;
            other.m_ptr = nullptr;
        }
        return *this;
    }
    ~U2B2_AUTO_PTR() { reset(); }

    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    T* get() const { return m_ptr; }
    bool owns() const { return m_owns; }

private:
    void reset() {
        if (m_owns && m_ptr) delete m_ptr;
        m_ptr = nullptr;
    }
    mutable T* m_ptr;
    bool m_owns;
};

// Iterator over handles; slot order: destructor, get, next, not_equal.
template <class HANDLE>
class ITERATOR {
public:
    virtual ~ITERATOR() {}
    virtual HANDLE get() = 0;
    virtual ITERATOR& next() = 0;
    virtual bool not_equal(const ITERATOR& other) const = 0;
};

class NODE;
class ITERM;
class OTERM;
using NODE_PTR = U2B2_AUTO_PTR<NODE>;
using ITERM_PTR = U2B2_AUTO_PTR<ITERM>;
using OTERM_PTR = U2B2_AUTO_PTR<OTERM>;
using NODE_ITERATOR_PTR = U2B2_AUTO_PTR<ITERATOR<NODE_PTR>>;
using ITERM_ITERATOR_PTR = U2B2_AUTO_PTR<ITERATOR<ITERM_PTR>>;
using OTERM_ITERATOR_PTR = U2B2_AUTO_PTR<ITERATOR<OTERM_PTR>>;

class NETLIST {
public:
    virtual ~NETLIST() {}
    virtual NODE_ITERATOR_PTR node_begin() const = 0;
    virtual NODE_ITERATOR_PTR node_end() const = 0;
    virtual NODE_PTR get_node(unsigned id) const = 0;
    virtual bool has_location(unsigned id) const = 0;
    virtual DBCM_COORDINATE get_location(unsigned id, bool top_level) const = 0;
    virtual VSYM get_element_type(unsigned id, bool top_level) const = 0;
    virtual VSYM get_phys_impl(unsigned id) const = 0;
    virtual uint64_t get_lutmask(unsigned id) const = 0;
    virtual uint64_t get_adder_lutmask(unsigned id) const = 0;
};

class NODE {
public:
    virtual ~NODE() {}
    virtual unsigned get_id() const = 0;
    virtual bool atom_query_1(DB_INPUT_PORT_TYPE type) const = 0;
    virtual bool atom_query_2(DB_INPUT_PORT_TYPE type) const = 0;
    virtual ITERM_ITERATOR_PTR iterm_begin() const = 0;
    virtual ITERM_ITERATOR_PTR iterm_end() const = 0;
    virtual OTERM_ITERATOR_PTR oterm_begin() const = 0;
    virtual OTERM_ITERATOR_PTR oterm_end() const = 0;
    virtual ITERM_PTR get_iterm_by_type(VSYM type, unsigned short index) const = 0;
    virtual OTERM_PTR get_oterm_by_type(VSYM type, unsigned short index) const = 0;
    virtual std::string get_name() const = 0;
    virtual bool get_cga_bool(CGA_BOOL_DATA_ENUM key) const = 0;
    virtual VTL_BOOL_VECTOR get_cga_bits(int key) const = 0;
    virtual VTL_BOOL_VECTOR get_cga_bits_at(int key, int index) const = 0;
    virtual int get_cga_int(CGA_INT_DATA_ENUM key) const = 0;
    virtual int get_cga_int_alt(int key) const = 0;
    virtual int get_cga_int_at(int key, int index) const = 0;
    virtual VTL_BOOL_VECTOR get_cga_bits_alt(int key) const = 0;
    virtual VTL_ENUM_BASE get_cga_enum(CGA_ENUM_DATA_ENUM key) const = 0;
    virtual BIG_TIME get_cga_time(CGA_TIME_DATA_ENUM key) const = 0;
    virtual int get_cga_int_at_alt(int key, int index) const = 0;
    virtual int get_cga_int_at2(int key, int index1, int index2) const = 0;
    virtual uint64_t get_lutmask() const = 0;
    virtual uint64_t get_adder_lutmask() const = 0;
    virtual VSYM get_type() const = 0;
    virtual VSYM get_basic_type() const = 0;
    virtual int re_query(int query) const { (void)query; not_implemented(__LINE__); }
    virtual std::string get_location_name() const = 0;
    virtual BLC_PORT_ID get_blc_port(bool with_location) const { (void)with_location; not_implemented(__LINE__); }
    virtual NODE_PTR get_driver_node(DB_INPUT_PORT_TYPE type) const { (void)type; not_implemented(__LINE__); }
    virtual NODE_PTR get_driver_node() const { not_implemented(__LINE__); }
};

class ITERM {
public:
    virtual ~ITERM() {}
    virtual std::string get_name() const = 0;
    virtual VSYM get_type() const = 0;
    virtual unsigned short get_index() const { not_implemented(__LINE__); }
    virtual unsigned get_re_gid() const { not_implemented(__LINE__); }
    virtual NODE_PTR get_node() const { not_implemented(__LINE__); }
    virtual bool is_vcc() const { not_implemented(__LINE__); }
    virtual bool is_gnd() const { not_implemented(__LINE__); }
    virtual bool is_vcc_or_gnd() const { not_implemented(__LINE__); }
    virtual bool is_global() const { not_implemented(__LINE__); }
    virtual bool is_inverted() const { not_implemented(__LINE__); }
    virtual bool is_connected() const { not_implemented(__LINE__); }
    virtual NODE_PTR get_driver_node() const { not_implemented(__LINE__); }
    virtual OTERM_PTR get_driver() const { not_implemented(__LINE__); }
};

class OTERM {
public:
    virtual ~OTERM() {}
    virtual std::string get_name() const = 0;
    virtual VSYM get_type() const = 0;
    virtual unsigned short get_index() const { not_implemented(__LINE__); }
    virtual NODE_PTR get_node() const { not_implemented(__LINE__); }
    virtual bool has_fanout() const { not_implemented(__LINE__); }
    virtual ITERM_ITERATOR_PTR fanout_begin() const = 0;
    virtual ITERM_ITERATOR_PTR fanout_end() const = 0;
    virtual unsigned get_re_gid() const { not_implemented(__LINE__); }
};

// Between the atom and the routing netlists (lookups made by the factory).
class ATOM_ROUTE_NETLIST_BRIDGE {
public:
    virtual ~ATOM_ROUTE_NETLIST_BRIDGE() {}
    virtual NODE_PTR get_equivalent_re_node(const OTERM_PTR& term) const = 0;
    virtual NODE_PTR get_equivalent_re_node(const ITERM_PTR& term) const = 0;
};

// Holds the two views, owning neither; the atom view is public so that the
// configuration records, creators and translators reach atoms by id.
class ATOM_ROUTE_NETLIST_BRIDGE_IMPL : public ATOM_ROUTE_NETLIST_BRIDGE {
public:
    ATOM_ROUTE_NETLIST_BRIDGE_IMPL(NETLIST* atom_netlist, NETLIST* route_netlist)
        : m_atom_netlist(atom_netlist), m_route_netlist(route_netlist) {}

    NETLIST* m_atom_netlist;
    NETLIST* m_route_netlist;
};

class ATOM_NETLIST_ABSTRACTION;

}  // namespace U2B2_NETLIST

// cellgenapi stand-in: the cell-generation interface, which answers the cell
// parameters of an atom in eleven kinds (boolean, bits, indexed bits,
// integer, second integer kind, indexed integer, third bit kind, enumerated,
// time, indexed integer of the second kind, doubly indexed integer). The
// current interface serves the parameters the atom netlist stores per atom
// (keys of the enumerations of h/data/blockenumtext/cga_keys.tsv, or plain
// numbers for the kinds without a named key enumeration).
#pragma once

#include <cstdint>
#include <vector>

#include "astr_data_enums_auto.h"
#include "widetime.h"

class CDB_ATOM_NODE;

// The value of an enumerated parameter: the number of one value of the
// key's value enumeration (-1 for none).
class VTL_ENUM_BASE {
public:
    VTL_ENUM_BASE() = default;
    explicit VTL_ENUM_BASE(int value) : m_value(value) {}
    int get_value() const { return m_value; }
    bool operator==(const VTL_ENUM_BASE& o) const { return m_value == o.m_value; }
    bool operator!=(const VTL_ENUM_BASE& o) const { return m_value != o.m_value; }

private:
    int m_value = -1;
};

// A bit-vector value: its bit count and its 32-bit words, bit i in bit
// (i mod 32) of word i / 32.
struct CGA_BIT_VALUE {
    uint32_t num_bits = 0;
    std::vector<uint32_t> words;
};

// The compiler's slice record behind one data-out bit of a memory atom: the
// port it reads, the data bit and the address range the slice holds.
struct CDB_RAM_SLICE_INFO {
    int m_port = 0;
    int m_data_bit = 0;
    int m_first_address = 0;
    int m_last_address = 0;
    bool operator==(const CDB_RAM_SLICE_INFO& o) const {
        return m_port == o.m_port && m_data_bit == o.m_data_bit && m_first_address == o.m_first_address &&
               m_last_address == o.m_last_address;
    }
};

// Each query answers false when the atom has no such parameter.
class CGA_INTERFACE {
public:
    virtual ~CGA_INTERFACE() = default;
    virtual bool get_bool(const CDB_ATOM_NODE* node, CGA_BOOL_DATA_ENUM key, bool& value) const;
    virtual bool get_bits(const CDB_ATOM_NODE* node, int key, CGA_BIT_VALUE& value) const;
    virtual bool get_bits_at(const CDB_ATOM_NODE* node, int key, int index, CGA_BIT_VALUE& value) const;
    virtual bool get_int(const CDB_ATOM_NODE* node, CGA_INT_DATA_ENUM key, int& value) const;
    virtual bool get_int_alt(const CDB_ATOM_NODE* node, int key, int& value) const;
    virtual bool get_int_at(const CDB_ATOM_NODE* node, int key, int index, int& value) const;
    virtual bool get_bits_alt(const CDB_ATOM_NODE* node, int key, CGA_BIT_VALUE& value) const;
    virtual bool get_enum(const CDB_ATOM_NODE* node, CGA_ENUM_DATA_ENUM key, VTL_ENUM_BASE& value) const;
    // Times are stored in picoseconds.
    virtual bool get_time(const CDB_ATOM_NODE* node, CGA_TIME_DATA_ENUM key, BIG_TIME& value) const;
    virtual bool get_int_at_alt(const CDB_ATOM_NODE* node, int key, int index, int& value) const;
    virtual bool get_int_at2(const CDB_ATOM_NODE* node, int key, int index1, int index2, int& value) const;
    // The object parameter of a memory atom: its slice record by key and
    // indices (key 3 and the bit for a logic-memory atom, key 0, the port
    // and the bit for a block-RAM atom; index2 0 where unused); null when
    // the atom has none. The record lives as long as the interface keeps it.
    virtual const CDB_RAM_SLICE_INFO* get_ram_slice_info(const CDB_ATOM_NODE* node, int key, int index1,
                                                         int index2) const;
};

// The current interface: the one over the atoms' stored parameters unless a
// host installed another (null: there is none).
CGA_INTERFACE* cga_current_interface();
// For hosts and tests: the interface from now on (not owned); the restore
// form puts back the stored-parameter interface.
void cga_set_current_interface(CGA_INTERFACE* iface);
void cga_restore_default_interface();
// The slice records the stored-parameter interface answers: set one (it
// replaces an earlier record of the same atom, key and indices), forget
// those of one atom (a node about to be deleted), or forget all.
void cga_set_ram_slice_info(const CDB_ATOM_NODE* node, int key, int index1, int index2,
                            const CDB_RAM_SLICE_INFO& info);
void cga_clear_ram_slice_info(const CDB_ATOM_NODE* node);
void cga_clear_all_ram_slice_info();

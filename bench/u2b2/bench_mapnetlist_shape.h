// A minimal implementation of the mapping netlist's walk interface, the floor
// of bench_mapnetlist's handle walk: the same operations in the same handles
// (nodes, input and output terms, their iterators, each handed out as a new
// object in an owning handle, each operation a call through a virtual table),
// doing less than any view can (objects from one free list of 16-byte
// objects, no checks of the other iterator's kind, no null tests but get's).
// The implementation is built twice from bench_mapnetlist_shape.cpp: into
// the benchmark program itself and into a shared library of its own, so that
// the walk's calls reach it the way they reach the views (across a shared
// library's boundary) and the way they would inside one program.
#pragma once

#include <cstdint>
#include <vector>

#include "cellnetlist.h"
#include "u2b2_netlist.h"
#include "vx_export.h"

namespace mapnetlist_shape {

using U2B2_NETLIST::U2B2_AUTO_PTR;

template <class HANDLE>
class ITERATOR {
public:
    virtual ~ITERATOR() = default;
    virtual HANDLE get() = 0;
    virtual ITERATOR& next() = 0;
    virtual bool not_equal(const ITERATOR& other) const = 0;
};

class TERM {
public:
    virtual ~TERM() = default;
    virtual unsigned short get_index() const = 0;
};
using TERM_PTR = U2B2_AUTO_PTR<TERM>;
using TERM_ITERATOR_PTR = U2B2_AUTO_PTR<ITERATOR<TERM_PTR>>;

class NODE {
public:
    virtual ~NODE() = default;
    virtual unsigned get_id() const = 0;
    virtual TERM_ITERATOR_PTR iterm_begin() const = 0;
    virtual TERM_ITERATOR_PTR iterm_end() const = 0;
    virtual TERM_ITERATOR_PTR oterm_begin() const = 0;
    virtual TERM_ITERATOR_PTR oterm_end() const = 0;
};
using NODE_PTR = U2B2_AUTO_PTR<NODE>;
using NODE_ITERATOR_PTR = U2B2_AUTO_PTR<ITERATOR<NODE_PTR>>;

// The begin (at_end false) or end iterator over the nodes, made by the copy
// in the shared library and by the copy in the program.
VX_EXPORT NODE_ITERATOR_PTR node_range_in_library(const std::vector<CDB_ATOM_NODE*>& nodes, bool at_end);
NODE_ITERATOR_PTR node_range_in_program(const std::vector<CDB_ATOM_NODE*>& nodes, bool at_end);

// The handle walk of bench_mapnetlist, line for line, over one copy.
template <class RANGE>
uint64_t walk(const std::vector<CDB_ATOM_NODE*>& nodes, RANGE node_range) {
    uint64_t sum = 0;
    for (NODE_ITERATOR_PTR it = node_range(nodes, false), end = node_range(nodes, true); it->not_equal(*end);
         it->next()) {
        NODE_PTR node = it->get();
        sum += node->get_id();
        for (TERM_ITERATOR_PTR t = node->iterm_begin(), te = node->iterm_end(); t->not_equal(*te); t->next())
            sum += t->get()->get_index();
        for (TERM_ITERATOR_PTR t = node->oterm_begin(), te = node->oterm_end(); t->not_equal(*te); t->next())
            sum += t->get()->get_index();
    }
    return sum;
}

}  // namespace mapnetlist_shape

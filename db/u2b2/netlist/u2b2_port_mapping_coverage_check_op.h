// The port-map coverage check: counts per block type how many atom terms that
// need a map of a kind (top-level or timing) have one, writes the counts to
// the debug channel and, when asked, lists the uncovered terms in a report.
#pragma once

#include <cstdio>
#include <utility>

#include "portstrings.h"
#include "u2b2_port_map_db.h"
#include "vsym.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class DBCM_BUNDLE;
class DBCM_DEVICE;

class VX_EXPORT U2B2_PORT_MAP_COVERAGE_CHECK_OP {
public:
    using BLOCK_DATA = VTL_HASH_LITE<VSYM, std::pair<unsigned, unsigned>, VSYM_HASH_OPS>;

    explicit U2B2_PORT_MAP_COVERAGE_CHECK_OP(const DBCM_BUNDLE* bundle);
    // Closes the report file if one is open.
    ~U2B2_PORT_MAP_COVERAGE_CHECK_OP();
    // Not copied: the report file it may hold is closed once, by its owner.
    U2B2_PORT_MAP_COVERAGE_CHECK_OP(const U2B2_PORT_MAP_COVERAGE_CHECK_OP&) = delete;
    U2B2_PORT_MAP_COVERAGE_CHECK_OP& operator=(const U2B2_PORT_MAP_COVERAGE_CHECK_OP&) = delete;

    // Adds the counts of one kind to those of earlier calls.
    void work(U2B2_PORT_MAP_TYPE_ENUM type);
    // (covered, requiring) of a block type; internal error for a type never met.
    const std::pair<unsigned, unsigned>& get_block_data(const VSYM& type) const;
    BLOCK_DATA::const_iterator begin() const { return m_block_data.begin(); }
    BLOCK_DATA::const_iterator end() const { return m_block_data.end(); }

private:
    bool requires_port_map(CDB_ATOM_ITERM* term) const;
    bool requires_port_map(CDB_ATOM_OTERM* term) const;
    bool has_port_map_or_unmap(U2B2_PORT_MAP_TYPE_ENUM type, const U2B2_LOGICAL_PORT& port) const;
    bool check_shareable_maps(U2B2_PORT_MAP_TYPE_ENUM type, CDB_ATOM_ITERM* term) const;
    bool check_shareable_maps(U2B2_PORT_MAP_TYPE_ENUM type, CDB_ATOM_OTERM* term) const;
    void report_uncovered(const U2B2_LOGICAL_PORT& port) const;
    template <class SYMBOL, class TERM, class TYPE>
    bool check_shareable(U2B2_PORT_MAP_TYPE_ENUM type, TERM* term,
                         const TYPE* (CDB_ATOM_NODE::*types_of)() const,
                         unsigned (CDB_ATOM_NODE::*count_of)() const) const;

    DBS_TRANSLATOR m_translator;
    const DBCM_BUNDLE* m_bundle;
    const DBCM_DEVICE* m_device;
    U2B2_PORT_MAP_DB* m_port_map_db;
    BLOCK_DATA m_block_data;
    // The report of the running work(), made in memory and written whole at
    // its end.
    std::FILE* m_report = nullptr;
    char* m_report_text = nullptr;
    std::size_t m_report_size = 0;
};

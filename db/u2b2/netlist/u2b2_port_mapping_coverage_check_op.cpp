// The port-map coverage check.
#include "u2b2_port_mapping_coverage_check_op.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cellnetlist.h"
#include "dbcm_bundle.h"
#include "dbcm_coordinate.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "regressmode.h"
#include "filepaths.h"
#include "startupopts.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_sta_interface.h"

// Walks the atoms of the bundle's netlist and counts, per block type, the terms in use and how
// many of them the port-map database covers with a map or an unmap. work() drives the check: it
// picks terms with requires_port_map(), hands them to check_shareable_maps() and adds to
// m_block_data, which get_block_data() and the iterators read afterwards. Uncovered terms pass
// through report_uncovered() to an in-memory stream that work() opens, writes out and releases.
// The counts outlive a call, so a second work() adds to the numbers of the first.
U2B2_PORT_MAP_COVERAGE_CHECK_OP::U2B2_PORT_MAP_COVERAGE_CHECK_OP(const DBCM_BUNDLE* bundle)
    : m_bundle(bundle), m_device(bundle->get_device()), m_port_map_db(bundle->get_port_map_db()) {}

U2B2_PORT_MAP_COVERAGE_CHECK_OP::~U2B2_PORT_MAP_COVERAGE_CHECK_OP() {
    // work() closes its stream and resets the pointer at its end, so a stream is open here only if
    // a run was left early. It has to be closed before the buffer is freed, because closing still
    // flushes into that buffer.
    if (m_report) std::fclose(m_report);
    std::free(m_report_text);
}

const std::pair<unsigned, unsigned>& U2B2_PORT_MAP_COVERAGE_CHECK_OP::get_block_data(const VSYM& type) const {
    auto iter = m_block_data.find(type);
    // Checked before the value is read, as an end iterator has no entry behind it. A caller unsure
    // whether a type was met can walk begin() to end() instead.
    VX_ASSERT_TEXT(!iter.is_end(), "iter != m_block_data.end()");
    return iter.value();
}

bool U2B2_PORT_MAP_COVERAGE_CHECK_OP::requires_port_map(CDB_ATOM_ITERM* term) const {
    // Null slots and unconnected inputs stay out of both counts, so they cannot lower the
    // percentage.
    return term && term->is_connected();
}

bool U2B2_PORT_MAP_COVERAGE_CHECK_OP::requires_port_map(CDB_ATOM_OTERM* term) const {
    return term && term->has_fanout();
}

bool U2B2_PORT_MAP_COVERAGE_CHECK_OP::has_port_map_or_unmap(U2B2_PORT_MAP_TYPE_ENUM type,
                                                            const U2B2_LOGICAL_PORT& port) const {
    if (!m_port_map_db->get(port, type).empty()) return true;
    // An explicit unmap counts as coverage just like a map. Each kind has its own unmap record,
    // and a type other than TOP_LEVEL is looked up as timing.
    return type == TOP_LEVEL ? m_port_map_db->has_unmap(port) : m_port_map_db->has_timing_unmap(port);
}

void U2B2_PORT_MAP_COVERAGE_CHECK_OP::report_uncovered(const U2B2_LOGICAL_PORT& port) const {
    if (m_report)
        std::fprintf(m_report, "Atom:%u Port:%s Offset:%u\n", port.get_atom_id(), port.get_port_id().cname(),
                     port.get_port_offset());
}

// Input and output terms alike: the term's own port, then the atom's
// shareable port types of the term's kind in the atom's order.
template <class SYMBOL, class TERM, class TYPE>
bool U2B2_PORT_MAP_COVERAGE_CHECK_OP::check_shareable(U2B2_PORT_MAP_TYPE_ENUM type, TERM* term,
                                                      const TYPE* (CDB_ATOM_NODE::*types_of)() const,
                                                      unsigned (CDB_ATOM_NODE::*count_of)() const) const {
    VX_ASSERT_TEXT(term != nullptr, "term != NULL");
    const CDB_ATOM_NODE* node = term->get_my_node();
    VX_ASSERT_TEXT(node != nullptr, "node != NULL");
    const U2B2_LOGICAL_PORT port(term);
    if (has_port_map_or_unmap(type, port)) return true;
    const unsigned n = (node->*count_of)();
    const TYPE* types = (node->*types_of)();
    for (unsigned i = 0; i < n; ++i) {
        // Only the port name changes; atom id and offset stay those of the term. A term at offset
        // 3 is therefore covered by a shareable type only through an entry at offset 3.
        const U2B2_LOGICAL_PORT shared(port.get_atom_id(), SYMBOL(m_translator.get_debug_string_name(types[i])),
                                       port.get_port_offset());
        if (has_port_map_or_unmap(type, shared)) return true;
    }
    // Reached once the term's own port and the alternatives have failed. The line names the term's
    // own port, not the shareable names that were tried.
    report_uncovered(port);
    return false;
}

bool U2B2_PORT_MAP_COVERAGE_CHECK_OP::check_shareable_maps(U2B2_PORT_MAP_TYPE_ENUM type, CDB_ATOM_ITERM* term) const {
    // The two accessors must belong to the same side, since the count from one bounds the index
    // into the array from the other.
    return check_shareable<ITERM_SYMBOL>(type, term, &CDB_ATOM_NODE::get_shareable_input_port_types,
                                         &CDB_ATOM_NODE::get_num_shareable_input_port_types);
}

bool U2B2_PORT_MAP_COVERAGE_CHECK_OP::check_shareable_maps(U2B2_PORT_MAP_TYPE_ENUM type, CDB_ATOM_OTERM* term) const {
    return check_shareable<OTERM_SYMBOL>(type, term, &CDB_ATOM_NODE::get_shareable_output_port_types,
                                         &CDB_ATOM_NODE::get_num_shareable_output_port_types);
}

void U2B2_PORT_MAP_COVERAGE_CHECK_OP::work(U2B2_PORT_MAP_TYPE_ENUM type) {
    const CDB_ATOM_NETLIST* netlist = m_bundle->get_atom_netlist();
    VX_ASSERT_TEXT(netlist != nullptr, "netlist != NULL");
    VX_ASSERT_TEXT(m_port_map_db != nullptr, "db != NULL");
    VX_ASSERT_TEXT(m_device != nullptr, "device != NULL");

    // With neither condition met no stream is opened, and report_uncovered() does nothing on a
    // null m_report while the counting goes on as usual.
    if (cfg_is_on("u2b2_write_port_map_coverage_report") || tst_is_regtest_mode()) {
        // The report is made in memory and written whole at the end.
        if (m_report) std::fclose(m_report);
        std::free(m_report_text);
        m_report_text = nullptr;
        m_report_size = 0;
        // The text pointer and the size are brought up to date only when the stream is flushed or
        // closed, so they must not be read while lines are still being written.
        m_report = ::open_memstream(&m_report_text, &m_report_size);
        if (m_report) {
            std::fputs("# U2B 2.0 Port Mapping Coverage Check\n", m_report);
            std::fputs("#\n", m_report);
            std::fputs("# The lines in this file indicate logical iterms/oterms that did\n", m_report);
            std::fputs("# not have an associated port map in the port map database. \n", m_report);
            std::fputs("#\n\n", m_report);
        }
    }

    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        const CDB_ATOM_NODE* atom = *it;
        if (!atom) continue;
        // An unplaced atom's block is the one the mapping run located it at.
        const DBCM_COORDINATE where(u2b2_get_atom_block_location(atom));
        const VSYM block_type = m_device->get_instance(where)->get_type();
        // The entry is made as soon as an atom of the block type is met, before its terms are
        // looked at, so a type whose atoms need no map is still listed.
        std::pair<unsigned, unsigned>& counts = m_block_data[block_type];
        for (auto t = atom->begin_iterm(); t != atom->end_iterm(); ++t) {
            if (!requires_port_map(*t)) continue;
            ++counts.second;
            if (check_shareable_maps(type, *t)) ++counts.first;
        }
        for (auto t = atom->begin_oterm(); t != atom->end_oterm(); ++t) {
            if (!requires_port_map(*t)) continue;
            ++counts.second;
            if (check_shareable_maps(type, *t)) ++counts.first;
        }
    }
    if (m_report) {
        const char* name = type == TOP_LEVEL ? "U2B2_TOP_LEVEL_PORT_MAP_COVERAGE_CHECK_STATS.txt"
                                             : "U2B2_TIMING_PORT_MAP_COVERAGE_CHECK_STATS.txt";
        // The error flag must be read before fclose() ends the stream, and fclose() must come
        // before the text and size are used. Both results are kept so that a stream that failed is
        // not written out as a report.
        const bool made = std::ferror(m_report) == 0;
        const bool closed = std::fclose(m_report) == 0;
        m_report = nullptr;
        std::string error;
        if (!made || !closed)
            u2b2_netlist_debug("Cannot write %s: the report could not be made", name);
        else if (!fio_write_whole_file(name, m_report_text, m_report_size, &error))
            u2b2_netlist_debug("Cannot write %s", error.c_str());
        // Freed whether or not the writing succeeded, as the buffer of a closed memory stream is
        // left to the caller.
        std::free(m_report_text);
        m_report_text = nullptr;
        m_report_size = 0;
    }

    u2b2_netlist_debug("Mapping statistics:");
    for (auto it = m_block_data.begin(); !it.is_end(); ++it) {
        const std::pair<unsigned, unsigned>& counts = it.value();
        // A block type without required terms has all of its (none) covered.
        const double percent = counts.second == 0 ? 100.0 : 100.0 * counts.first / counts.second;
        // With 3 covered terms out of 8 the line ends in 3/8 (37.50%).
        u2b2_netlist_debug("\t%s\t%u/%u (%.2f%%)", it.key().cname(), counts.first, counts.second, percent);
    }
}

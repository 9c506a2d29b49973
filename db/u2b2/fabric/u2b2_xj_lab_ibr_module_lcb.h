// The LAB control-block solver: collects the clocks, clock enables, clears and
// loads of a LAB's registers as named control signals, places them on the
// LAB's control outputs by a priority search of up to 4096 attempts, marks
// the chosen paths routed in the LAB's routing graph and binds the outputs to
// the ALE control inputs; later it reads the routed graph back and writes the
// LAB's control settings onto the chip. One object serves one call.
#pragma once

#include <string>

#include "blockgraphs.h"
#include "symboltable.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "vx_export.h"

class A2C_INTERFACE;
class U2B2_CONFIG;
class DBCM_CHIP;
class DBCM_INSTANCE;

// Orders signals for the search: a ranks below b when its priority is lower,
// or when the priorities are equal and a is the lesser signal.
struct CDB_IBR_SIGNAL_SORT_BY_PRIORITY {
    bool operator()(const CDB_IBR_SIGNAL* a, const CDB_IBR_SIGNAL* b) const {
        return a->m_priority < b->m_priority || (a->m_priority == b->m_priority && *a < *b);
    }
};

// The search queue: a max-heap of signal pointers in a fixed array (element i
// has the children 2i+1 and 2i+2); copying it allocates nothing.
class VX_EXPORT U2B2_LCB_SIGNAL_QUEUE {
public:
    static constexpr unsigned CAPACITY = 8;  // at most seven named signals
    bool empty() const { return m_size == 0; }
    unsigned size() const { return m_size; }
    const CDB_IBR_SIGNAL* top() const { return m_heap[0]; }
    // Internal error "size < CAPACITY" when full.
    void push(CDB_IBR_SIGNAL* s);
    // Takes the top: the hole at the root moves down to a leaf through the
    // higher-ranked child, the last element fills it and sifts up.
    CDB_IBR_SIGNAL* pop();

private:
    void sift_up(unsigned i);
    CDB_IBR_SIGNAL* m_heap[CAPACITY] = {};
    unsigned m_size = 0;
};

class VX_EXPORT U2B2_XJ_LAB_LCB_SOLVER {
public:
    static constexpr unsigned MAX_ATTEMPTS = 4096;

    // Internal error "A2C database was not initialized" without the store.
    U2B2_XJ_LAB_LCB_SOLVER();
    ~U2B2_XJ_LAB_LCB_SOLVER() {}

    // Collects, searches, converts and binds the record's LAB; true, or an
    // internal error.
    bool solve_lcb(U2B2_CONFIG* cfg);
    // Searches with fresh copies of `occupancy` and of the queue per attempt,
    // converts onto `block` and, with a record, binds; true, or an internal
    // error. The signals' priorities change as attempts fail.
    bool solve_xj_lcb(U2B2_CONFIG* cfg, const CDB_IBR_SIGNALS& signals, const CDB_IBR_OCCUPANCY_MANAGER& occupancy,
                      CDB_IBR_BLOCK* block);
    void write_dot_file(const char* file_name, const CDB_IBR_GRAPH& graph) const;
    // The dot file name of a record's "UID": letters, digits, '_', '-' and '.'
    // kept, every other byte '_'; "lcb.dot" for an empty one.
    static std::string dot_file_name(const char* uid);

    // ---- settings translation ----
    bool translate_lcb(const U2B2_CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* instance);
    static bool is_routed(const U2B2_CONFIG* cfg, const CDB_IBR_SYMBOL& from, const CDB_IBR_SYMBOL& to);
    using CONFIG = U2B2_CONFIG;
    void xlabclk__xleim__smxclk0_ens(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xlabclk__xleim__smxclk1_ens(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xlabclk__xleim__smxclk2_ens(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xlabclk__xleim__smx_clkmx3(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xlabclk__xleim__smx_clkmx6(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xatsc__secmux_bto(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xatsc__secmux_bypass(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xatsc__secmux_tto(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xlabclk__xbuffers__dft_mode(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xlabclk__xclkgenX__pulgen_del_setting(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst, int n);
    void xlabclk__xclkgenX__secmux_labclk_ens(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst, int n);
    void xlabclk__xclkgenX__smxclk_inputs(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst, int n);
    void xlabclk__xtdf__smx_tdfdft(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xclear_pkreg__secmux_synclr_sldorclr(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xclear_pkreg__secmux_synclr_source(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xclear_pkreg__secmux_sldorclr_source(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xclear_pkreg__secmux_lab_clr0(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xclear_pkreg__secmux_lab_clr1(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);
    void xbbias_inv__pwrmgmt_wbias_speed_dft(const CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* inst);

protected:
    using NODE = U2B2_NETLIST::ATOM_NODE_ABSTRACTION;

    bool populate_signals(const NODE& node, CDB_IBR_SIGNALS& signals, CDB_IBR_OCCUPANCY_MANAGER& occupancy);

    // ---- signal builders ----
    // absent mode 0, 2 or 4 and global mode 0, 1 or 2; null for no signal.
    CDB_IBR_SIGNAL* make_control_signal(const NODE& node, const ITERM_SYMBOL& port, const CDB_IBR_SYMBOL& kind,
                                        CDB_IBR_SIGNAL_TYPE_ENUM type, int absent_mode, int global_mode) const;
    CDB_IBR_SIGNAL* add_control_signal(CDB_IBR_SIGNALS& signals, const NODE& node, const ITERM_SYMBOL& port,
                                       const CDB_IBR_SYMBOL& kind, CDB_IBR_SIGNAL_TYPE_ENUM type, int absent_mode,
                                       int global_mode, uint32_t priority) const;
    CDB_IBR_SIGNAL* find_control_signal(const CDB_IBR_SIGNALS& signals, const NODE& node, const ITERM_SYMBOL& port,
                                        const CDB_IBR_SYMBOL& kind, CDB_IBR_SIGNAL_TYPE_ENUM type, int absent_mode,
                                        int global_mode, uint32_t priority) const;
    CDB_IBR_SIGNAL* add_clock_enable_signal(CDB_IBR_SIGNALS& signals, const NODE& node) const;
    CDB_IBR_SIGNAL* find_clock_enable_signal(const CDB_IBR_SIGNALS& signals, const NODE& node) const;
    CDB_IBR_SIGNAL* add_sload_or_sclr_signal(CDB_IBR_SIGNALS& signals, const NODE& node) const;
    CDB_IBR_SIGNAL* find_sload_or_sclr_signal(const CDB_IBR_SIGNALS& signals, const NODE& node) const;

    // ---- search ----
    bool solve_xj_lcb(CDB_IBR_OCCUPANCY_MANAGER& occupancy, U2B2_LCB_SIGNAL_QUEUE queue);
    bool try_to_route_lab_clock(CDB_IBR_OCCUPANCY_MANAGER& occ, CDB_IBR_SIGNAL* s, const CDB_IBR_SYMBOL& target,
                                const CDB_IBR_SYMBOL& labclka, const CDB_IBR_SYMBOL& labclkb,
                                const CDB_IBR_SYMBOL& lsima, const CDB_IBR_SYMBOL& lsimd,
                                const CDB_IBR_SYMBOL& enable_line);
    bool try_to_route_lab_clear(CDB_IBR_OCCUPANCY_MANAGER& occ, CDB_IBR_SIGNAL* s, const CDB_IBR_SYMBOL& target,
                                const CDB_IBR_SYMBOL& global_line, const CDB_IBR_SYMBOL& local_line);
    bool try_to_route_lab_sclear(CDB_IBR_OCCUPANCY_MANAGER& occ, CDB_IBR_SIGNAL* s, const CDB_IBR_SYMBOL& target,
                                 const CDB_IBR_SYMBOL& line);
    bool try_to_route_lab_sldorclr(CDB_IBR_OCCUPANCY_MANAGER& occ, CDB_IBR_SIGNAL* s, const CDB_IBR_SYMBOL& target,
                                   const CDB_IBR_SYMBOL& sload_line, const CDB_IBR_SYMBOL& sclr_line);
    bool check_for_deterministic_failures(const CDB_IBR_SIGNALS& signals) const;
    // The queue of the named signals, in the order "sclr", "sldorclr",
    // "nclr[0]", "nclr[1]", "clk[0]", "clk[1]", "clk[2]".
    static U2B2_LCB_SIGNAL_QUEUE build_queue(const CDB_IBR_SIGNALS& signals);

    // ---- conversion and binding ----
    bool convert_to_block(const CDB_IBR_OCCUPANCY_MANAGER& occ, const CDB_IBR_SIGNALS& signals, CDB_IBR_BLOCK* block);
    bool bind_to_ale(U2B2_CONFIG* cfg, const CDB_IBR_OCCUPANCY_MANAGER& occ, const CDB_IBR_SIGNALS& signals,
                     CDB_IBR_BLOCK* block);

private:
    bool has_a2c_mapping(const NODE& node, const ITERM_SYMBOL& port) const;
    void write_secmux_tto_bto(const CONFIG* cfg, DBCM_INSTANCE* inst, const char* setting, const char* enable,
                              const char* disable);

    A2C_INTERFACE* m_a2c;
    BCM_SYMBOL m_true;
    BCM_SYMBOL m_false;
};

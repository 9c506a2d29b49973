// One adaptive logic module of a logic block as the solver sees it (an ALE):
// the 26-block hardware model built once per process from the ALM tables, the
// element's solver netlist and the bindings of its LUT and register pins to
// atom ports, the population of that netlist from the placed atoms, the LEIM
// allocation of the LUT data inputs and the staged solve with its retries.
#pragma once

#include "blockgraphs.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cdb_ibr_netlist.h"
#include "vx_export.h"

class A2C_INTERFACE;

inline constexpr int ZW_NUM_ALM_BLOCKS = 26;
inline constexpr int ZW_ALE_NETLIST_LEIM_F0 = 2;
inline constexpr int ZW_ALE_NETLIST_LUT_0 = 14;
inline constexpr int ZW_ALE_NETLIST_LUT_1 = 15;
inline constexpr int ZW_ALE_NETLIST_FF_0 = 16;
inline constexpr int ZW_ALE_NETLIST_LAB_CONTROL_INPUTS = 24;
inline constexpr int ZW_ALE_NETLIST_LAB_CONTROL_OUTPUTS = 25;
inline constexpr int ZW_ALE_LUT_IN_C = 2;
inline constexpr int ZW_ALE_LUT_IN_D = 3;
inline constexpr int ZW_ALE_LUT_IN_E = 4;
inline constexpr int ZW_ALE_LUT_IN_G = 6;
inline constexpr int ZW_ALE_LUT_IN_CIN = 7;
inline constexpr int ZW_ALE_LUT_IN_SHAREIN = 8;
inline constexpr int ZW_ALE_LUT_OUT_SUM = 0;
inline constexpr int ZW_ALE_LUT_OUT_COMB = 1;
inline constexpr int ZW_ALE_LUT_OUT_COUT = 2;
inline constexpr int ZW_ALE_LUT_OUT_SHAREOUT = 3;
inline constexpr int ZW_ALE_FF_IN_D = 0;
inline constexpr int ZW_ALE_FF_IN_SDATA = 1;
inline constexpr int ZW_ALE_FF_IN_CLK = 2;
inline constexpr int ZW_ALE_FF_IN_SLOAD = 3;
inline constexpr int ZW_ALE_FF_IN_CLR = 4;
inline constexpr int ZW_ALE_FF_IN_SCLR = 5;
inline constexpr int SOLVER_ATOMS_PER_ALM = 6;
inline constexpr int SOLVER_LUT_DATA_INPUTS = 7;
inline constexpr int SOLVER_NUM_LEIMS = 8;
inline constexpr int SOLVER_NUM_ALM_MODES = 10;

// Results of a solve attempt and of the solve.
enum { E_ZW_ALE_SOLUTION_FOUND = 0, E_ZW_ALE_RETRY = 1, E_ZW_ALE_FAILED = 2 };
// Results of the stages.
enum { E_ZW_STAGE_DONE = 1, E_ZW_STAGE_IMPOSSIBLE = 2 };
// The four passes of the LEIM allocation.
enum {
    E_ALE_MAP_TO_PRE_ALLOCATED_LEIMS = 0,
    E_ALE_MAP_TO_QFB_FAKE_LEIMS = 1,
    E_ALE_MAP_TO_SHARED_LEIMS = 2,
    E_ALE_MAP_TO_FREE_LEIMS = 3
};

// One connected LUT data input during the LEIM allocation.
struct SOLVER_HARDWARE_NETLIST_lut_input {
    int input_id;
    int sharable;
    int partner_input;
    int feasible_leim_ids;
    int num_feasible_leims;
    int pre_allocated_leims;
    int qfb_leims;
    int assigned_leim;
    int assigned_qfb_leim;
    int input_is_routed_to_this_lut_block_pin;
    int logical_input;
};

struct SOLVER_HARDWARE_NETLIST_lut_inputs {
    SOLVER_HARDWARE_NETLIST_lut_input inputs[SOLVER_LUT_DATA_INPUTS];
    int num_inputs;
};

struct SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map {
    SOLVER_HARDWARE_NETLIST_lut_inputs lut_inputs[2];
};

// The process-wide LEIM data: per-mode traced LUT-input/LEIM maps, the
// sharable LEIMs of each mode, the feasibility entries and bit counts.
struct SOLVER_LEIM_ALLOCATION_DATA {
    int num_luts;
    int num_leims;
    int num_lut_inputs;
    int num_modes;
    int lut_input_offset;
    int first_lut_block;
    int lut_blocks[2];
    int leim_blocks[SOLVER_NUM_LEIMS];
    int leim_input_pin;
    int lut_input_to_leim[SOLVER_NUM_ALM_MODES][2][SOLVER_LUT_DATA_INPUTS];
    int leim_to_lut_input[SOLVER_NUM_ALM_MODES][2][SOLVER_NUM_LEIMS];
    int potentially_sharable_leims[SOLVER_NUM_ALM_MODES];
    const unsigned char (*feasibility)[2][SOLVER_LUT_DATA_INPUTS];
    unsigned char bit_counts[256];
};

// Per-mode list of pull routes that lead a LUT input back to its LEIM.
struct SOLVER_MODE_ROUTES {
    int count;
    const SOLVER_PULL_ROUTE* routes;
};

VX_EXPORT extern bool leim_allocation_data_initted;
VX_EXPORT extern SOLVER_LEIM_ALLOCATION_DATA leim_allocation_data;

VX_EXPORT void solver_initialize_leim_allocation_data(int num_modes, int num_luts, int num_lut_inputs,
                                                      int num_leims, int lut_input_offset, const int* lut_blocks,
                                                      const int* leim_blocks, int leim_input_pin,
                                                      const SOLVER_MODE_ROUTES* mode_routes,
                                                      const unsigned char (*feasibility)[2][SOLVER_LUT_DATA_INPUTS]);
VX_EXPORT SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* solver_create_lut_input_to_leim_map();
VX_EXPORT void solver_destroy_lut_input_to_leim_map(SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* map);
// Bit k set: LEIM k's input is free.
VX_EXPORT int solver_free_leim_mask(const SOLVER_HARDWARE_NETLIST& netlist);
// 1 when every connected LUT data input got a LEIM, 2 when one found none.
VX_EXPORT int solver_allocate_leims(const SOLVER_HARDWARE_NETLIST& netlist,
                                    SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* input_to_leim_map, int mode,
                                    const int qfb_blocks[2], const int qfb_leims[2], bool fixed);

class VX_EXPORT SOLVER_HARDWARE_NETLIST_INTERFACE {
public:
    virtual ~SOLVER_HARDWARE_NETLIST_INTERFACE() = default;
    virtual SOLVER_HARDWARE_NETLIST* get_netlist() const = 0;
};

class VX_EXPORT SOLVER_HARDWARE_ALE : public SOLVER_HARDWARE_NETLIST_INTERFACE {
public:
    SOLVER_HARDWARE_ALE();
    ~SOLVER_HARDWARE_ALE() override;
    SOLVER_HARDWARE_ALE(const SOLVER_HARDWARE_ALE&) = delete;
    SOLVER_HARDWARE_ALE& operator=(const SOLVER_HARDWARE_ALE&) = delete;

    // Builds the process-wide description, LEIM data and snapshot netlist.
    static void initialize_alm_meta_data();
    static bool is_meta_data_inited() { return meta_data_inited; }
    static const SOLVER_HARDWARE_DESC* get_alm_desc() { return alm_desc; }

    SOLVER_HARDWARE_NETLIST* get_netlist() const override { return m_ale_netlist; }
    int get_mode() const { return m_mode; }
    // Whether the last load placed the LUT inputs from the atom-to-cluster store.
    bool populated_from_a2c() const { return m_populated_from_a2c; }
    const SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* get_leim_map() const { return m_input_to_leim_map; }

    void reset();
    void load(const unsigned atoms[SOLVER_ATOMS_PER_ALM], const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION& netlist);
    int solve(bool verbose, bool no_qfb_tables, int register_check_variant, bool a2c);
    int staged_solve(bool verbose, int options, int& retry_hint, bool no_qfb_tables, int register_check_variant,
                     bool a2c);

    // Population of the netlist from the placed atoms.
    bool has_a2c_lut_mapping(const unsigned atoms[SOLVER_ATOMS_PER_ALM]) const;
    static int lut_pin_from_routing_name(VSYM routing_name);

    // Stages, each on the element's netlist.
    int detect_mode(const SOLVER_HARDWARE_NETLIST& netlist, int& mode, bool a2c) const;
    int create_vcc_luts(int mode);
    int create_wire_luts(int mode);
    int move_d_to_sdata(int iblock);
    int check_register_inputs(int variant) const;
    bool find_qfb_input(int register_block, int lut_block, int& lut_pin) const;
    int pull_lut_inputs(int mode, const int* qfb_counts, const SOLVER_PULL_ROUTE (*qfb_routes)[2], bool a2c);
    int move_7lut0_input();
    int move_7lut1_inputs();

    // Bindings of the hardware pins (atom id all bits set: empty).
    CDB_IBR_LOGICAL_PORT m_lut_data_inputs[2 * SOLVER_LUT_DATA_INPUTS];
    CDB_IBR_LOGICAL_PORT m_lut_combout[2];
    CDB_IBR_LOGICAL_PORT m_lut_sumout[2];
    CDB_IBR_LOGICAL_PORT m_lut_cin[2];
    CDB_IBR_LOGICAL_PORT m_lut_sharein[2];
    CDB_IBR_LOGICAL_PORT m_lut_cout[2];
    CDB_IBR_LOGICAL_PORT m_lut_shareout[2];
    CDB_IBR_LOGICAL_PORT m_ff_out[4];
    CDB_IBR_LOGICAL_PORT m_ff_d[4];
    CDB_IBR_LOGICAL_PORT m_logical_to_sdata_map[4];
    CDB_IBR_LOGICAL_PORT m_ff_sclear[4];
    CDB_IBR_LOGICAL_PORT m_ff_sload[4];
    CDB_IBR_LOGICAL_PORT m_ff_clk[4];
    CDB_IBR_LOGICAL_PORT m_ff_clr[4];
    CDB_IBR_LOGICAL_PORT m_ff_ce[4];

private:
    void populate(const unsigned atoms[SOLVER_ATOMS_PER_ALM], const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION& netlist);
    void empty_lut_bindings(int lut);
    void populate_luts(const unsigned atoms[SOLVER_ATOMS_PER_ALM], const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION& netlist,
                       bool from_a2c);
    void populate_registers(const unsigned atoms[SOLVER_ATOMS_PER_ALM],
                            const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION& netlist);
    void take_snapshot();
    void restore_snapshot();
    void verbose_step(bool verbose, const char* header) const;

    SOLVER_HARDWARE_NETLIST* m_ale_netlist;
    int m_mode;
    bool m_populated_from_a2c = false;
    A2C_INTERFACE* m_a2c_interface;
    SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* m_input_to_leim_map;
    // The bindings the stages move, saved with the snapshot.
    CDB_IBR_LOGICAL_PORT m_saved_lut_data_inputs[2 * SOLVER_LUT_DATA_INPUTS];
    CDB_IBR_LOGICAL_PORT m_saved_ff_d[4];
    CDB_IBR_LOGICAL_PORT m_saved_sdata[4];

    static bool meta_data_inited;
    static SOLVER_HARDWARE_DESC* alm_desc;
    static SOLVER_HARDWARE_NETLIST* alm_template_netlist;
};

// The empty binding {all bits set, "UNDEFINED", all bits set}.
VX_EXPORT CDB_IBR_LOGICAL_PORT solver_empty_binding();

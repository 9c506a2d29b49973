// The value classes of the routing-delay model: a delay (rise, fall) in
// seconds, a pair of switch-delay identifiers, and one of each per power
// setting. Unset is a sentinel, never a flag.
#pragma once

#include <cstdint>

#include "astr_data_enums_auto.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"
#include "portstrings.h"
#include "pdb_sys.h"
#include "vx_export.h"

// Power settings of a routing tile (CDB_PWR_TILE_SETTING_ENUM, blockenumtext's);
// setting 0 always holds a value, setting 1 falls back to setting 0 when unset.

struct s_tim_delay_tree_node;

class VX_EXPORT DYGR_DELAY {
    PDB_PERSISTENT_CLASS(DYGR_DELAY, PDB_DDB_SEG_BASE)
public:
    static const float ILLEGAL_DELAY;
    static const DYGR_DELAY ILLEGAL_DYGR_DELAY;

    constexpr DYGR_DELAY() : rise_delay(ILLEGAL_DELAY_VALUE), fall_delay(ILLEGAL_DELAY_VALUE) {}
    constexpr DYGR_DELAY(float rise, float fall) : rise_delay(rise), fall_delay(fall) {}
    explicit DYGR_DELAY(const s_tim_delay_tree_node& node);

    // Legal delays lie in [-1e-9 s, 1e-4 s); the members are widened to double
    // before the comparison, so NaN and ILLEGAL_DELAY are never legal.
    bool is_legal() const {
        double r = rise_delay, f = fall_delay;
        return r < 1e-4 && f < 1e-4 && r >= -1e-9 && f >= -1e-9;
    }
    bool operator==(const DYGR_DELAY& o) const { return rise_delay == o.rise_delay && fall_delay == o.fall_delay; }
    bool operator!=(const DYGR_DELAY& o) const { return rise_delay != o.rise_delay || fall_delay != o.fall_delay; }
    DYGR_DELAY& operator+=(const DYGR_DELAY& o) {
        rise_delay += o.rise_delay;
        fall_delay += o.fall_delay;
        return *this;
    }
    DYGR_DELAY& operator-=(const DYGR_DELAY& o) {
        rise_delay -= o.rise_delay;
        fall_delay -= o.fall_delay;
        return *this;
    }
    DYGR_DELAY& operator*=(float k) {
        rise_delay *= k;
        fall_delay *= k;
        return *this;
    }
    DYGR_DELAY& operator/=(float k) {
        rise_delay /= k;
        fall_delay /= k;
        return *this;
    }

    float rise_delay;
    float fall_delay;

private:
    static constexpr float ILLEGAL_DELAY_VALUE = 1e30f;
};

class VX_EXPORT DYGR_DELAY_ID_PAIR {
    PDB_PERSISTENT_CLASS(DYGR_DELAY_ID_PAIR, PDB_DDB_SEG_BASE)
public:
    DYGR_DELAY_ID_PAIR() : rise_delay_id(-1), fall_delay_id(-1) {}
    DYGR_DELAY_ID_PAIR(int16_t rise, int16_t fall) : rise_delay_id(rise), fall_delay_id(fall) {}
    // Every bit pattern but 0xFFFF is an identifier.
    bool is_legal() const { return rise_delay_id != -1 && fall_delay_id != -1; }

    int16_t rise_delay_id;
    int16_t fall_delay_id;
};

// Indexed by CDB_PWR_TILE_SETTING_ENUM without a range check: callers check
// the setting first.
class VX_EXPORT DYGR_MULTI_DELAY {
    PDB_PERSISTENT_CLASS(DYGR_MULTI_DELAY, PDB_DDB_SEG_BASE)
public:
    DYGR_DELAY& operator[](int setting) { return delay[setting]; }
    const DYGR_DELAY& operator[](int setting) const { return delay[setting]; }

    DYGR_DELAY delay[CDB_PWR_TILE_SETTING_MAX];
};

class VX_EXPORT DYGR_MULTI_DELAY_ID_PAIR {
    PDB_PERSISTENT_CLASS(DYGR_MULTI_DELAY_ID_PAIR, PDB_DDB_SEG_BASE)
public:
    DYGR_DELAY_ID_PAIR& operator[](int setting) { return delay_id_pair[setting]; }
    const DYGR_DELAY_ID_PAIR& operator[](int setting) const { return delay_id_pair[setting]; }

    DYGR_DELAY_ID_PAIR delay_id_pair[CDB_PWR_TILE_SETTING_MAX];
};

// One node of a timing delay tree: a routing element or a block. The RC
// model reads this layout and writes both delays of every node.
struct s_tim_delay_tree_node {
    uint32_t gid;
    DEV_ELEMENT_ENUM blk_type;       // DEV_ELEMENT_MAX for a routing element
    DB_OUTPUT_PORT_TYPE oport_type;  // DB_MAX_OUTPUT_PORT_TYPE when none
    DB_INPUT_PORT_TYPE iport_type;   // DB_MAX_INPUT_PORT_TYPE when none
    int32_t model_word;              // the RC model's own; not set or read by this system
    uint32_t num_children;
    s_tim_delay_tree_node** children;  // heap array owned by the node
    union {
        s_tim_delay_tree_node* parent;
    } u;
    float rise_delay;  // seconds from the tree's source; 1e30 before annotation
    float fall_delay;
    uint64_t model_data;  // the RC model's own; not set or read by this system
};

#include "rbc_caldrix_hssi_util.h"

bool rbc_get_connect_state_flag(bool valid, RBC_LEGAL_VALUES<RBCGEN_CONNECT_STATE_ENUM> states, int* flag) {
    if (valid)
        for (RBCGEN_CONNECT_STATE_ENUM s : states) *flag = static_cast<int32_t>(s) == 2 ? 1 : 0;
    return *flag != -1;
}

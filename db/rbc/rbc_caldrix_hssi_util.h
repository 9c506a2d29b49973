// Utilities the Caldrix transceiver PLL getters share.
#pragma once

#include "rbc_getter_types.h"

// With `valid` set, each state in turn sets *flag to 1 when it is 2 and to 0
// otherwise (the last decides); with `valid` clear or no states *flag keeps
// its value. True when *flag is not -1 afterwards.
bool rbc_get_connect_state_flag(bool valid, RBC_LEGAL_VALUES<RBCGEN_CONNECT_STATE_ENUM> states, int* flag);

// The constants of the delay values.
#include "dygr_delay.h"

const float DYGR_DELAY::ILLEGAL_DELAY = 1e30f;
const DYGR_DELAY DYGR_DELAY::ILLEGAL_DYGR_DELAY(1e30f, 1e30f);

DYGR_DELAY::DYGR_DELAY(const s_tim_delay_tree_node& node) : rise_delay(node.rise_delay), fall_delay(node.fall_delay) {}

// notifyqueue stand-in: notifications queued for the Qt user interface. The
// stand-in records each broadcast.
#pragma once

#include <vector>

enum NTFQ_MSG : int { NTFQ_MSG_NONE = 0, NTFQ_MSG_ACF_ASSIGNMENTS_CHANGED = 1 };

struct NTFQ_BROADCAST {
    NTFQ_MSG msg;
    const void* data;
};

void ntfq_broadcast_notify(NTFQ_MSG msg, const void* data);

// For tests: what was broadcast, and forgetting it.
std::vector<NTFQ_BROADCAST> ntfq_test_broadcasts();
void ntfq_test_clear();

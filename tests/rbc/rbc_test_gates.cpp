// Device-status gates for the fixture getters, answering the status a test
// sets: 0 engineering sample, 1 production part, 2 neither (the start).
#include "vx_export.h"

namespace {
int s_device_status = 2;
}

extern "C" VX_EXPORT void rbc_test_set_device_status(int status) { s_device_status = status; }
extern "C" VX_EXPORT bool rbc_is_engineering_sample_device() { return s_device_status == 0; }
extern "C" VX_EXPORT bool rbc_is_production_device() { return s_device_status == 1; }

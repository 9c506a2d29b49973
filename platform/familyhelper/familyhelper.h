// familyhelper stand-in: the device the current compilation targets, set by
// hosts and tests.
#pragma once

class DEV_DEVICE;

class DMGR_UTILITY {
public:
    // The current device, or null; not owned.
    static DEV_DEVICE* get_current_device();
    static void set_current_device(DEV_DEVICE* device);
};

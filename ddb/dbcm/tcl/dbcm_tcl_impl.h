// The state of the Tcl package ::vornexa::dbcm: the current device and chip
// of the process, and whether each is the package's own to free.
#pragma once

class DBCM_DEVICE;
class DBCM_CHIP;

class DBCM_TCL_IMPL {
public:
    DBCM_DEVICE* m_bcm_device = nullptr;
    DBCM_CHIP* m_bcm_chip = nullptr;
    // False when the object belongs to the chip database manager or the mapping flow.
    bool m_owns_device = false;
    bool m_owns_chip = false;
    // True when the package installed the bundle singleton that holds the chip.
    bool m_installed_bundle = false;

    // Made on first use and never freed.
    static DBCM_TCL_IMPL* get();
};

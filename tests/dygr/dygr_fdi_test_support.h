// A device for the loading and FDI tests (FDI_DEVICE: a catalogue text made
// at run time from enumeration values, so no product name is spelled here)
// with the facade bound to its die; the device database directory is a
// scratch directory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "devcore/devcore_test_support.h"
#include "dygr_fdi_device.h"
#include "dygr_fitter_delay_info.h"
#include "dygr_fitter_delay_info_body.h"
#include "routinggraph.h"

namespace dygrtest {

// An FDI_DEVICE whose die is bound to a facade, with a scratch directory
// that is also the device database directory.
class BOUND_DEVICE {
public:
    explicit BOUND_DEVICE(const std::vector<int>& traits) : m_scratch("dygr_device"), m_device(traits) {
        gen_set_device_db_fullpath((m_scratch.path() + "/db").c_str());
        m_fdi.reset(new DYGR_FITTER_DELAY_INFO());
        die()->set_fitter_delay_info(m_fdi.get());
        m_fdi->get_body()->set_die_info(die());
    }
    ~BOUND_DEVICE() { m_fdi.reset(); }

    static DEV_SPEED_ENUM speed() { return FDI_DEVICE::speed(); }
    bool catalogue_read() const { return m_device.catalogue_read(); }
    DEV_FAMILY_ENUM family() const { return m_device.family(); }
    DEV_DEVICE_ENUM device_enum() const { return m_device.device_enum(); }
    DYGR_DIE_INFO* die() const { return m_device.die(); }
    // Gives the die the synthetic routing graph of `shape`.
    void set_graph(const DYGR_GRAPH_SHAPE& shape) { die()->set_graph_shape(shape); }
    DYGR_FITTER_DELAY_INFO* fdi() const { return m_fdi.get(); }
    DYGR_FITTER_DELAY_INFO_BODY* body() const { return m_fdi->get_body(); }
    const std::string& dir() const { return m_scratch.path(); }
    std::string path(const std::string& name) const { return m_scratch.path() + "/" + name; }
    // A new body of this device's die (not bound to the facade).
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> new_body() const {
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> b(new DYGR_FITTER_DELAY_INFO_BODY());
        b->set_transient_data_members(die());
        return b;
    }

private:
    devtest::SCRATCH_DIR m_scratch;
    FDI_DEVICE m_device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO> m_fdi;
};

}  // namespace dygrtest

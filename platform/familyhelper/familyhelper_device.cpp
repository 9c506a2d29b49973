// Making a part's device current from the device database.
#include <memory>
#include <vector>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_pad_info.h"
#include "dev_path.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "routinggraph.h"

namespace {

// Kept for the process: hosts and netlists may still point at an earlier device.
std::vector<std::unique_ptr<DEV_DEVICE>>& made_devices() {
    static auto* devices = new std::vector<std::unique_ptr<DEV_DEVICE>>();
    return *devices;
}

}  // namespace

bool DMGR_UTILITY::create_device(DEV_PART_ENUM part) {
    // The part's device is current already: nothing to make.
    const DEV_DEVICE* current = get_current_device();
    if (current && current->get_basic_info() && current->get_basic_info()->get_part_enum() == part) return true;
    FIO_PATH hdr;
    if (!DEV_PATH::get_existing_device_file_path(part, "hdr", &hdr, false, false)) return false;
    DEV_BASIC_INFO_BODY* basic = nullptr;
    try {
        if (DEV_PATH::is_pdb_file(hdr)) {
            basic = DEV_BASIC_INFO_BODY::load_hdr_from_pdb(hdr);
        } else {
            std::unique_ptr<DEV_BASIC_INFO_BODY> read(new DEV_BASIC_INFO_BODY());
            read->read_hdr_file(hdr);
            basic = read.release();
        }
    } catch (const ERR_MSG_EXCEPTION&) {
        return false;
    }
    if (!basic) return false;
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), part);
    auto* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    auto* die = new DYGR_DIE_INFO();
    body->set_die_info(die);
    std::unique_ptr<DEV_DEVICE> device(new DEV_DEVICE(body));
    die->get_body()->set_device(device.get());
    if (!die->set_graph_shape_from_device()) return false;
    // The part's pads, where its pad file is installed: the mapping steps
    // look pads up by the global ids of their place blocks.
    FIO_PATH pad_file;
    if (DEV_PATH::get_existing_device_file_path(part, "pad", &pad_file, false, false)) {
        auto* pads = new DEV_PAD_INFO_BODY(0);
        pads->set_device(device.get());
        body->set_pad_info(new DEV_PAD_INFO(pads));
        try {
            if (!body->get_pad_info()->load_data(part)) return false;
        } catch (const ERR_MSG_EXCEPTION&) {
            return false;
        }
    }
    set_current_device(device.get());
    made_devices().push_back(std::move(device));
    return true;
}

// DEV_DEVICE and its body: the slots of a device's information and their
// release in a fixed order.
#include "dev_device.h"

#include "dev_ace_info.h"
#include "dev_asm_info.h"
#include "dev_basic_info.h"
#include "dev_die_info.h"
#include "dev_kp_info.h"
#include "dev_migration_info.h"
#include "dev_pad_info.h"
#include "dev_part_info.h"
#include "dev_pkg_info.h"
#include "dev_routing_switch_info.h"
#include "diagpost.h"

namespace {

// Replaces an owned slot, freeing what it held (unless it is the same object).
template <class T>
void replace_owned(T*& slot, T* info) {
    // Setting the pointer already held must change nothing: going on would delete the object and
    // leave the slot pointing at freed memory.
    if (slot == info) return;
    T* old = slot;
    // The slot takes the new object before the old one dies, so a destructor that looks back at
    // the slot finds the new pointer.
    slot = info;
    delete old;
}

// Empties the slot before the delete, so the dying object cannot be reached through it. An empty
// slot needs no test, as deleting null does nothing.
template <class T>
void release(T*& slot) {
    T* old = slot;
    slot = nullptr;
    delete old;
}

// This kind has to run purge_data() while the object is still whole and in its slot, so neither
// helper above is enough alone. The null test guards that call.
void release_asm(DEV_ASM_INFO*& slot) {
    if (slot == nullptr) return;
    slot->purge_data();
    release(slot);
}

}  // namespace

void DEV_DEVICE_BODY::set_basic_info(DEV_BASIC_INFO* info) { replace_owned(m_basic_info, info); }
void DEV_DEVICE_BODY::set_die_info(DEV_DIE_INFO* info) { replace_owned(m_die_info, info); }
void DEV_DEVICE_BODY::set_asm_info(DEV_ASM_INFO* info) {
    // Unlike the other setters, the slot goes through null here: the old object is purged and
    // deleted before the new pointer is stored. The same pointer set again is neither purged nor
    // deleted.
    if (m_asm_info != info) release_asm(m_asm_info);
    m_asm_info = info;
}
void DEV_DEVICE_BODY::set_pad_info(DEV_PAD_INFO* info) { replace_owned(m_pad_info, info); }
void DEV_DEVICE_BODY::set_pkg_info(DEV_PKG_INFO* info) { replace_owned(m_pkg_info, info); }
void DEV_DEVICE_BODY::set_migration_info(DEV_MIGRATION_INFO* info) { replace_owned(m_migration_info, info); }
void DEV_DEVICE_BODY::set_ace_info(DEV_ACE_INFO* info) { replace_owned(m_ace_info, info); }
void DEV_DEVICE_BODY::set_routing_switch_info(DEV_ROUTING_SWITCH_INFO* info) {
    replace_owned(m_routing_switch_info, info);
}
void DEV_DEVICE_BODY::set_kp_info(DEV_KP_INFO* info) { replace_owned(m_kp_info, info); }
void DEV_DEVICE_BODY::set_part_info(DEV_PART_INFO* info) { replace_owned(m_part_info, info); }

// Releases in member order, leaving out m_timing_info and m_dpow_info_manager, which are borrowed.
// While one kind is deleted, the slots before it are already null and those after it still hold
// live objects; keep that in mind when changing the order.
DEV_DEVICE_BODY::~DEV_DEVICE_BODY() noexcept(false) {
    release(m_basic_info);
    release(m_die_info);
    release_asm(m_asm_info);
    release(m_pad_info);
    release(m_pkg_info);
    release(m_migration_info);
    release(m_ace_info);
    release(m_routing_switch_info);
    release(m_kp_info);
    release(m_part_info);
}

DEV_BASIC_INFO_BODY* DEV_DEVICE_BODY::get_basic_info_body() const {
    return m_basic_info ? m_basic_info->get_body() : nullptr;
}
DEV_DIE_INFO_BODY* DEV_DEVICE_BODY::get_die_info_body() const { return m_die_info ? m_die_info->get_body() : nullptr; }
DEV_PAD_INFO_BODY* DEV_DEVICE_BODY::get_pad_info_body() const { return m_pad_info ? m_pad_info->get_body() : nullptr; }
DEV_PKG_INFO_BODY* DEV_DEVICE_BODY::get_pkg_info_body() const { return m_pkg_info ? m_pkg_info->get_body() : nullptr; }
DEV_MIGRATION_INFO_BODY* DEV_DEVICE_BODY::get_migration_info_body() const {
    return m_migration_info ? m_migration_info->get_body() : nullptr;
}
DEV_ROUTING_SWITCH_INFO_BODY* DEV_DEVICE_BODY::get_routing_switch_info_body() const {
    return m_routing_switch_info ? m_routing_switch_info->get_body() : nullptr;
}
DEV_KP_INFO_BODY* DEV_DEVICE_BODY::get_kp_info_body() const { return m_kp_info ? m_kp_info->get_body() : nullptr; }

// The forwarding getters use m_body without a test, so a null body has to be caught here.
DEV_DEVICE::DEV_DEVICE(DEV_DEVICE_BODY* body) : m_body(body) { VX_ASSERT_TEXT(body != nullptr, "body != 0"); }

// m_body is cleared first, so get_device_body() gives null while the body is being destroyed. The
// other getters would go through that null and must not be called at that stage.
DEV_DEVICE::~DEV_DEVICE() noexcept(false) {
    DEV_DEVICE_BODY* body = m_body;
    m_body = nullptr;
    delete body;
}

// DEV_DEVICE: the container of one device's data, a facade over
// DEV_DEVICE_BODY, which holds one pointer per kind of information. The body
// owns every kind but the timing and power information, and deletes them in
// a fixed order when it is destroyed.
#pragma once

#include "vx_export.h"

// Declarations are enough here because the header only stores and passes pointers. Code that
// deletes or calls the information needs the full types, so it stays in the .cpp file.
class DEV_BASIC_INFO;
class DEV_BASIC_INFO_BODY;
class DEV_DIE_INFO;
class DEV_DIE_INFO_BODY;
class DTM_TIMING_INFO;
class DEV_ASM_INFO;
class DEV_PAD_INFO;
class DEV_PAD_INFO_BODY;
class DEV_PKG_INFO;
class DEV_PKG_INFO_BODY;
class DEV_MIGRATION_INFO;
class DEV_MIGRATION_INFO_BODY;
class DEV_ACE_INFO;
class DEV_ROUTING_SWITCH_INFO;
class DEV_ROUTING_SWITCH_INFO_BODY;
class DEV_KP_INFO;
class DEV_KP_INFO_BODY;
class DPOW_INFO_MANAGER;
class DEV_PART_INFO;

// A slot is null until its setter is called, and the body can be destroyed with slots still empty.
// Objects given to an owning setter must come from new and must not be deleted by the caller
// afterwards.
class VX_EXPORT DEV_DEVICE_BODY {
public:
    DEV_DEVICE_BODY() = default;
    // Deletes the owned information (an internal error for a facade found
    // without its body).
    ~DEV_DEVICE_BODY() noexcept(false);
    // A copy would hold the same owned pointers, and both bodies would delete them.
    DEV_DEVICE_BODY(const DEV_DEVICE_BODY&) = delete;
    DEV_DEVICE_BODY& operator=(const DEV_DEVICE_BODY&) = delete;

    // A setter over a filled owned slot frees what it replaces; the timing
    // and power slots are borrowed and only replaced.
    void set_basic_info(DEV_BASIC_INFO* info);
    void set_die_info(DEV_DIE_INFO* info);
    // Nothing is freed, so the caller stays responsible for the old and the new object and must
    // keep the new one alive for as long as the getter may hand it out.
    void set_timing_info(DTM_TIMING_INFO* info) { m_timing_info = info; }
    // Replacing this kind also purges the old object before it is deleted, which the other owning
    // setters do not do.
    void set_asm_info(DEV_ASM_INFO* info);
    void set_pad_info(DEV_PAD_INFO* info);
    void set_pkg_info(DEV_PKG_INFO* info);
    void set_migration_info(DEV_MIGRATION_INFO* info);
    void set_ace_info(DEV_ACE_INFO* info);
    void set_routing_switch_info(DEV_ROUTING_SWITCH_INFO* info);
    void set_kp_info(DEV_KP_INFO* info);
    // Borrowed in the same way as the timing information.
    void set_dpow_info_manager(DPOW_INFO_MANAGER* info) { m_dpow_info_manager = info; }
    void set_part_info(DEV_PART_INFO* info);

    // The getters lend their pointers: one from an owned slot is valid until that slot is replaced
    // or the body is destroyed, and callers must not delete it.
    DEV_BASIC_INFO* get_basic_info() const { return m_basic_info; }
    DEV_DIE_INFO* get_die_info() const { return m_die_info; }
    DTM_TIMING_INFO* get_timing_info() const { return m_timing_info; }
    DEV_ASM_INFO* get_asm_info() const { return m_asm_info; }
    DEV_PAD_INFO* get_pad_info() const { return m_pad_info; }
    DEV_PKG_INFO* get_pkg_info() const { return m_pkg_info; }
    DEV_MIGRATION_INFO* get_migration_info() const { return m_migration_info; }
    DEV_ACE_INFO* get_ace_info() const { return m_ace_info; }
    DEV_ROUTING_SWITCH_INFO* get_routing_switch_info() const { return m_routing_switch_info; }
    DEV_KP_INFO* get_kp_info() const { return m_kp_info; }
    DPOW_INFO_MANAGER* get_dpow_info_manager() const { return m_dpow_info_manager; }
    DEV_PART_INFO* get_part_info() const { return m_part_info; }

    // The bodies behind the facades; null when the information is absent.
    DEV_BASIC_INFO_BODY* get_basic_info_body() const;
    DEV_DIE_INFO_BODY* get_die_info_body() const;
    DEV_PAD_INFO_BODY* get_pad_info_body() const;
    DEV_PKG_INFO_BODY* get_pkg_info_body() const;
    DEV_MIGRATION_INFO_BODY* get_migration_info_body() const;
    DEV_ROUTING_SWITCH_INFO_BODY* get_routing_switch_info_body() const;
    DEV_KP_INFO_BODY* get_kp_info_body() const;

private:
    // The null defaults matter: the destructor and the setters delete whatever a slot holds, so an
    // unset slot has to read as null. A new owned slot also needs its release in the destructor.
    DEV_BASIC_INFO* m_basic_info = nullptr;
    DEV_DIE_INFO* m_die_info = nullptr;
    // Borrowed, so the destructor must not release it.
    DTM_TIMING_INFO* m_timing_info = nullptr;
    DEV_ASM_INFO* m_asm_info = nullptr;
    DEV_PAD_INFO* m_pad_info = nullptr;
    DEV_PKG_INFO* m_pkg_info = nullptr;
    DEV_MIGRATION_INFO* m_migration_info = nullptr;
    DEV_ACE_INFO* m_ace_info = nullptr;
    DEV_ROUTING_SWITCH_INFO* m_routing_switch_info = nullptr;
    DEV_KP_INFO* m_kp_info = nullptr;
    // Borrowed like m_timing_info, although it stands between owned slots.
    DPOW_INFO_MANAGER* m_dpow_info_manager = nullptr;
    DEV_PART_INFO* m_part_info = nullptr;
};

// Owns its body, so destroying the device also destroys the owned information behind it. The
// getters only forward and keep no copies, so a change made through the body shows at once.
class VX_EXPORT DEV_DEVICE {
public:
    // Takes ownership of the body, which must be non-null and come from new.
    explicit DEV_DEVICE(DEV_DEVICE_BODY* body);
    // The body's destructor may throw, and so must this one be allowed to: destructors are
    // noexcept by default, and an exception leaving such a one ends the program.
    ~DEV_DEVICE() noexcept(false);
    // Two devices sharing one body would both delete it.
    DEV_DEVICE(const DEV_DEVICE&) = delete;
    DEV_DEVICE& operator=(const DEV_DEVICE&) = delete;

    DEV_DEVICE_BODY* get_device_body() const { return m_body; }
    DEV_BASIC_INFO* get_basic_info() const { return m_body->get_basic_info(); }
    DEV_DIE_INFO* get_die_info() const { return m_body->get_die_info(); }
    DTM_TIMING_INFO* get_timing_info() const { return m_body->get_timing_info(); }
    DEV_ASM_INFO* get_asm_info() const { return m_body->get_asm_info(); }
    DEV_PAD_INFO* get_pad_info() const { return m_body->get_pad_info(); }
    DEV_PKG_INFO* get_pkg_info() const { return m_body->get_pkg_info(); }
    DEV_MIGRATION_INFO* get_migration_info() const { return m_body->get_migration_info(); }
    DEV_ACE_INFO* get_ace_info() const { return m_body->get_ace_info(); }
    DEV_ROUTING_SWITCH_INFO* get_routing_switch_info() const { return m_body->get_routing_switch_info(); }
    DEV_KP_INFO* get_kp_info() const { return m_body->get_kp_info(); }
    DPOW_INFO_MANAGER* get_dpow_info_manager() const { return m_body->get_dpow_info_manager(); }
    DEV_PART_INFO* get_part_info() const { return m_body->get_part_info(); }

private:
    // Set by the constructor and not replaced later; the destructor sets it to null before
    // deleting the body.
    DEV_DEVICE_BODY* m_body;
};

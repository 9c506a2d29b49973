// The base classes of a device's die model. The concrete dies (routing-graph
// and other outside libraries) derive from them and override the casts; the
// device body owns the DEV_DIE_INFO and deletes it through its virtual
// destructor.
#pragma once

#include <cstdint>
#include <string>

#include "filepaths.h"
#include "vtl_hash_set_lite_sys.h"
#include "vtl_hash_sys.h"
#include "vx_export.h"

class DEV_DEVICE;
class DEV_ELEMENT_DESC;
class DEV_LOCATION;
class DYGR_DIE_INFO;
class DYGR_DIE_INFO_BODY;
class D7K_DIE_INFO;
class D7K_DIE_INFO_BODY;

// Never a valid global identifier.
constexpr unsigned DEV_ILLEGAL_GLOBAL_ID = 0xFFFFFFFFu;

// Interpreted only by the concrete die classes.
enum DEV_DIE_INFO_TYPE_ENUM : int { DEV_DIE_INFO_TYPE_INVALID = 0 };

class VX_EXPORT DEV_DIE_INFO_BODY {
public:
    using GLOBAL_ID_SET = VTL_HASH_SET_LITE<unsigned, VTL_OPS<unsigned>>;

    DEV_DIE_INFO_BODY();
    virtual ~DEV_DIE_INFO_BODY();
    DEV_DIE_INFO_BODY(const DEV_DIE_INFO_BODY&) = delete;
    DEV_DIE_INFO_BODY& operator=(const DEV_DIE_INFO_BODY&) = delete;

    virtual bool may_have_global_ids_disabled(const DEV_ELEMENT_DESC* element) const;
    virtual bool matches_pin_table_version(const char* version) const;
    virtual bool write_data_to_pdb(const FIO_PATH& path, DEV_DIE_INFO_TYPE_ENUM type);
    virtual void add_to_list_of_disabled_global_ids(unsigned gid);
    virtual DYGR_DIE_INFO_BODY* cast_to_wrz_die_info();
    virtual const DYGR_DIE_INFO_BODY* cast_to_wrz_die_info() const;
    virtual D7K_DIE_INFO_BODY* cast_to_7k_die_info();
    virtual const D7K_DIE_INFO_BODY* cast_to_7k_die_info() const;

    bool is_global_id_enabled(unsigned gid) const;
    const GLOBAL_ID_SET& get_disabled_global_ids() const { return m_disabled_global_ids; }
    DEV_DEVICE* get_device() const { return m_device; }
    void set_device(DEV_DEVICE* device) { m_device = device; }

private:
    DEV_DEVICE* m_device;
    GLOBAL_ID_SET m_disabled_global_ids;
};

// Abstract: the concrete dies answer the three per-gid questions below and
// add their own operations, which nothing in this library calls.
class VX_EXPORT DEV_DIE_INFO {
public:
    virtual ~DEV_DIE_INFO();
    DEV_DIE_INFO(const DEV_DIE_INFO&) = delete;
    DEV_DIE_INFO& operator=(const DEV_DIE_INFO&) = delete;

    DEV_DIE_INFO_BODY* get_body() const { return m_body; }
    bool is_global_id_enabled(unsigned gid) const;
    bool may_have_global_ids_disabled(const DEV_ELEMENT_DESC* element) const;

    virtual DYGR_DIE_INFO* cast_to_wrz_die_info();
    virtual const DYGR_DIE_INFO* cast_to_wrz_die_info() const;
    virtual D7K_DIE_INFO* cast_to_7k_die_info();
    virtual const D7K_DIE_INFO* cast_to_7k_die_info() const;

    // The element description of a routing or place global id; null when
    // there is none.
    virtual const DEV_ELEMENT_DESC* get_element_desc_of_gid(unsigned gid) const = 0;
    // Fills `location` (one coordinate per location kind) for a global id.
    virtual void get_location_of_gid(unsigned gid, DEV_LOCATION* location) const = 0;
    // The name of a global id at a naming level; "" when there is none.
    virtual std::string get_icd_name(unsigned gid, int level) const = 0;

protected:
    explicit DEV_DIE_INFO(DEV_DIE_INFO_BODY* body) : m_body(body) {}

private:
    DEV_DIE_INFO_BODY* m_body;
};

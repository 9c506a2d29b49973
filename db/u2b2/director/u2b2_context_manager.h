// The mapping context: the chip, the port-map database and the block walker
// of a run under shared ownership, and the process-wide manager that owns at
// most one context.
#pragma once

#include <boost/shared_ptr.hpp>

#include "vx_export.h"

class DBCM_CHIP;
class U2B2_PORT_MAP_DB;
class U2B2_BLC_WALKER;

class VX_EXPORT U2B2_CONTEXT {
public:
    U2B2_CONTEXT() = default;
    U2B2_CONTEXT(const U2B2_CONTEXT&) = default;
    U2B2_CONTEXT& operator=(const U2B2_CONTEXT&) = default;
    // Releases the walker, then the port-map database, then the chip.
    ~U2B2_CONTEXT();

    boost::shared_ptr<DBCM_CHIP> get_chip() const { return m_chip; }
    boost::shared_ptr<U2B2_PORT_MAP_DB> get_port_map_db() const { return m_port_map_db; }
    boost::shared_ptr<U2B2_BLC_WALKER> get_blc_walker() const { return m_blc_walker; }
    // Each member takes sole ownership of the object and releases what it held.
    void set_chip(DBCM_CHIP* chip);
    void set_port_map_db(U2B2_PORT_MAP_DB* port_map_db);
    void set_blc_walker(U2B2_BLC_WALKER* blc_walker);

private:
    boost::shared_ptr<DBCM_CHIP> m_chip;
    boost::shared_ptr<U2B2_PORT_MAP_DB> m_port_map_db;
    boost::shared_ptr<U2B2_BLC_WALKER> m_blc_walker;
};

class VX_EXPORT U2B2_CONTEXT_MANAGER {
public:
    // Internal error "s_instance == NULL" when the manager exists.
    static U2B2_CONTEXT_MANAGER* create_instance();
    static U2B2_CONTEXT_MANAGER* get_instance() { return s_instance; }
    static U2B2_CONTEXT_MANAGER* get_or_create_instance();
    // Internal error "s_instance != NULL" without a manager.
    static void delete_instance();
    // Internal errors "mgr != NULL" without a manager, "mgr->m_context == NULL" when a context exists.
    static U2B2_CONTEXT* create_context();
    static U2B2_CONTEXT* get_context();

private:
    U2B2_CONTEXT_MANAGER() = default;
    ~U2B2_CONTEXT_MANAGER();
    U2B2_CONTEXT_MANAGER(const U2B2_CONTEXT_MANAGER&) = delete;
    U2B2_CONTEXT_MANAGER& operator=(const U2B2_CONTEXT_MANAGER&) = delete;

    U2B2_CONTEXT* m_context = nullptr;
    static U2B2_CONTEXT_MANAGER* s_instance;
};

// The mapping context and its manager.
#include "u2b2_context_manager.h"

#include "dbcm_chip.h"
#include "diagpost.h"
#include "u2b2_blc_walker.h"
#include "u2b2_port_map_db.h"

// Reaches the chip, port map and walker through one manager held in s_instance, which owns the
// context. The manager must exist before a context is created or fetched. Deleting it deletes the
// context, but copies of the context keep the shared objects alive.
U2B2_CONTEXT::~U2B2_CONTEXT() {
    m_blc_walker.reset();
    m_port_map_db.reset();
    m_chip.reset();
}

// Each setter starts a new reference count, so a pointer that another shared_ptr already owns
// would be deleted twice.
void U2B2_CONTEXT::set_chip(DBCM_CHIP* chip) { m_chip.reset(chip); }
void U2B2_CONTEXT::set_port_map_db(U2B2_PORT_MAP_DB* port_map_db) { m_port_map_db.reset(port_map_db); }
void U2B2_CONTEXT::set_blc_walker(U2B2_BLC_WALKER* blc_walker) { m_blc_walker.reset(blc_walker); }

U2B2_CONTEXT_MANAGER* U2B2_CONTEXT_MANAGER::s_instance = nullptr;

U2B2_CONTEXT_MANAGER::~U2B2_CONTEXT_MANAGER() { delete m_context; }

U2B2_CONTEXT_MANAGER* U2B2_CONTEXT_MANAGER::create_instance() {
    VX_ASSERT_TEXT(s_instance == nullptr, "s_instance == NULL");
    s_instance = new U2B2_CONTEXT_MANAGER();
    return s_instance;
}

U2B2_CONTEXT_MANAGER* U2B2_CONTEXT_MANAGER::get_or_create_instance() {
    return s_instance ? s_instance : create_instance();
}

void U2B2_CONTEXT_MANAGER::delete_instance() {
    VX_ASSERT_TEXT(s_instance != nullptr, "s_instance != NULL");
    delete s_instance;
    // Cleared so that create_instance passes its check again.
    s_instance = nullptr;
}

U2B2_CONTEXT* U2B2_CONTEXT_MANAGER::create_context() {
    U2B2_CONTEXT_MANAGER* mgr = s_instance;
    VX_ASSERT_TEXT(mgr != nullptr, "mgr != NULL");
    VX_ASSERT_TEXT(mgr->m_context == nullptr, "mgr->m_context == NULL");
    mgr->m_context = new U2B2_CONTEXT();
    return mgr->m_context;
}

U2B2_CONTEXT* U2B2_CONTEXT_MANAGER::get_context() {
    U2B2_CONTEXT_MANAGER* mgr = s_instance;
    VX_ASSERT_TEXT(mgr != nullptr, "mgr != NULL");
    // Null until create_context has run.
    return mgr->m_context;
}

// Static initialisation of settingstore. The objects of this one translation
// unit are constructed in the order they are written and destroyed in reverse
// order:
// 1. the memory initialiser with the module tag (destroyed last);
// 2. the general string pool, then the assignment-manager factory; at
//    unload the process-wide manager (when made) and the factory go, then
//    the teardown frees the catalogue's lazily built tables, the lookup maps
//    and, last, the general pool;
// 3. the registration of the notification that assignments changed;
// 4. the empty text the null storage answers as its top-level entity name;
// 5. the registrar of the settings-message ids (destroyed first).
// Every catalogue table is constant data and needs no constructor.
#include <string>

#include "acf_manager.h"
#include "acf_manager_storage_null.h"
#include "acf_msgs.h"
#include "acf_revision_manager.h"
#include "acf_string_pool.h"
#include "acf_table_lifetime.h"
#include "heapsvc.h"
#include "notifyhub.h"

unsigned ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED = 0;

namespace {

MEM_INITIALIZER s_acf_memory_initializer("ACF");

// Makes the general pool at load; at unload frees the catalogue's lazily
// built tables and the lookup maps, whose release ends with the pool.
struct ACF_POOL_AND_FACTORY {
    ACF_POOL_AND_FACTORY() {
        acf_create_general_string_pool();
        acf_manager_factory_load();
    }
    ~ACF_POOL_AND_FACTORY() {
        // The process-wide manager (when made) and the factory go before
        // the tables and the pool they use.
        acf_manager_factory_unload();
        acf_table_release_lazy_tables();
    }
    ACF_POOL_AND_FACTORY(const ACF_POOL_AND_FACTORY&) = delete;
    ACF_POOL_AND_FACTORY& operator=(const ACF_POOL_AND_FACTORY&) = delete;
} s_acf_pool_and_factory;

struct ACF_NOTIFICATION_REGISTRATION {
    ACF_NOTIFICATION_REGISTRATION() {
        ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED =
            ntf_register_notification("ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED");
    }
} s_acf_notification_registration;

const std::string s_acf_null_storage_empty_name;

MSG_ID_REGISTRAR s_acf_message_id_registrar(acf_msg_registered_ids, acf_msg_registered_types,
                                            ACF_MSG_REGISTERED_ID_COUNT);

}  // namespace

const std::string& acf_null_storage_empty_name() { return s_acf_null_storage_empty_name; }

// Static initialisation of enumtext. The objects of this one translation unit
// are constructed in the order they are written and destroyed in reverse
// order, which makes the load order explicit:
// 1. the memory initialiser with the module tag;
// 2. one mutex per generated enumeration translator, in the order of the
//    translator list, each destroyed at exit (last created, first destroyed;
//    the memory initialiser goes last).
// No translator exists at load: each is created at its first use.
#include "heapsvc.h"
#include "lockkit.h"

#define DSTR_ENUM_TRANSLATOR_ENTRY(type, lower, count, has_user) extern THR_MUTEX g_dstr_##lower##_translator_mutex;
#include "dstr_enum_translator_list_auto.h"

namespace {

MEM_INITIALIZER s_dstr_memory_initializer("DSTR");

// Creates the mutex of one translator into its slot and destroys it at exit.
class DSTR_ENUM_TRANSLATOR_MUTEX {
public:
    explicit DSTR_ENUM_TRANSLATOR_MUTEX(THR_MUTEX& slot) : m_slot(slot) { m_slot = thr_mutex_create(); }
    ~DSTR_ENUM_TRANSLATOR_MUTEX() {
        thr_mutex_destroy(m_slot);
        m_slot = nullptr;
    }
    DSTR_ENUM_TRANSLATOR_MUTEX(const DSTR_ENUM_TRANSLATOR_MUTEX&) = delete;
    DSTR_ENUM_TRANSLATOR_MUTEX& operator=(const DSTR_ENUM_TRANSLATOR_MUTEX&) = delete;

private:
    THR_MUTEX& m_slot;
};

#define DSTR_ENUM_TRANSLATOR_ENTRY(type, lower, count, has_user) \
    DSTR_ENUM_TRANSLATOR_MUTEX s_##lower##_translator_mutex(g_dstr_##lower##_translator_mutex);
#include "dstr_enum_translator_list_auto.h"

}  // namespace

// Static initialisation of settingstore. The objects of this one translation
// unit are constructed in the order they are written and destroyed in reverse
// order:
// 1. the memory initialiser with the module tag (destroyed last);
// 2. the catalogue's exit handler, which frees the tables built on first use.
// Every catalogue table is constant data and needs no constructor.
#include "acf_table_lifetime.h"
#include "heapsvc.h"

namespace {

MEM_INITIALIZER s_acf_memory_initializer("ACF");

// Frees the catalogue's lazily built tables when the library is unloaded.
struct ACF_CATALOGUE_EXIT_HANDLER {
    ACF_CATALOGUE_EXIT_HANDLER() = default;
    ~ACF_CATALOGUE_EXIT_HANDLER() { acf_table_release_lazy_tables(); }
    ACF_CATALOGUE_EXIT_HANDLER(const ACF_CATALOGUE_EXIT_HANDLER&) = delete;
    ACF_CATALOGUE_EXIT_HANDLER& operator=(const ACF_CATALOGUE_EXIT_HANDLER&) = delete;
} s_acf_catalogue_exit_handler;

}  // namespace

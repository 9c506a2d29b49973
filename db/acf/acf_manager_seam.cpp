// The catalogue's seam to the process-wide assignment manager.
#include "acf_manager_seam.h"

namespace {
// While set, it hides g_process_manager without changing it; installing null brings the
// process-wide one back.
ACF_CATALOGUE_MANAGER* g_manager = nullptr;
ACF_CATALOGUE_MANAGER* g_process_manager = nullptr;
}  // namespace

ACF_CATALOGUE_MANAGER* acf_catalogue_get_manager() { return g_manager ? g_manager : g_process_manager; }

void acf_catalogue_set_process_manager(ACF_CATALOGUE_MANAGER* manager) { g_process_manager = manager; }

// Null comes back when nothing was installed, so handing the result in again restores the earlier
// state.
ACF_CATALOGUE_MANAGER* acf_catalogue_set_manager(ACF_CATALOGUE_MANAGER* manager) {
    ACF_CATALOGUE_MANAGER* previous = g_manager;
    g_manager = manager;
    return previous;
}

// The tables of the catalogue that are built on first use live until the
// library is unloaded; the start-up unit releases them at exit.
#pragma once

// Frees every lazily built catalogue table (built again if used afterwards).
void acf_table_release_lazy_tables();

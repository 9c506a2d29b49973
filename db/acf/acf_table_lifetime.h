// The tables of the catalogue that are built on first use live until the
// library is unloaded; the start-up unit releases them at exit.
#pragma once

// Code that runs only while the library is loaded and unloaded (its static
// objects' set-up and take-down) is placed beside the static initialisers,
// so that loading and unloading touch a few neighbouring code pages rather
// than one page for each such function spread over the library.
#if defined(__GNUC__) && defined(__ELF__)
#define ACF_LOAD_TIME_CODE __attribute__((section(".text.startup")))
#else
#define ACF_LOAD_TIME_CODE
#endif

// Frees every lazily built catalogue table (built again if used afterwards).
void acf_table_release_lazy_tables();

/* The AddressSanitizer options of a fuzz target: VX_ASAN_OPTIONS of the
   build (cmake/vornexa.cmake), read by the runtime before ASAN_OPTIONS, so
   that an option given there still wins. */
const char *__asan_default_options(void);
const char *__asan_default_options(void) { return VX_ASAN_OPTIONS; }

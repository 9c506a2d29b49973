/* A library with a thread-local block of its own, which a process that loads
   it with dlopen takes from the heap on first use. */
__thread long vx_tls_probe_data[3];

long *vx_tls_probe_block(void);
long *vx_tls_probe_block(void) { return vx_tls_probe_data; }

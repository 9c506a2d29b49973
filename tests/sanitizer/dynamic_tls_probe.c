/* Loads the library given as argument with dlopen and makes the first use of
   its thread-local block (24 bytes: glibc takes it with malloc) land on a heap
   chunk that starts 16 bytes into a page, the layout the sanitizer runtimes
   misread as a glibc 2.19 block header; the leak checker then scans from near
   address zero at exit, unless the suite's options keep the block unrecorded.
   Exit status 0: the block was placed there and the process ended cleanly;
   77: the allocator did not hand out chunks as expected, nothing was probed. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { BLOCK = 3 * sizeof(long), MAX_CHUNKS = 4096 };

static void *held[MAX_CHUNKS];

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void *lib = dlopen(argv[1], RTLD_NOW);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    long *(*block)(void) = (long *(*)(void))dlsym(lib, "vx_tls_probe_block");
    if (!block) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    /* Chunks of one size come in address order, a fixed step apart: take
       them until the next one starts 16 bytes into a page. */
    int n = 0;
    while (n < MAX_CHUNKS) {
        held[n] = malloc(BLOCK);
        ++n;
        if (n < 2) continue;
        const intptr_t step = (intptr_t)held[n - 1] - (intptr_t)held[n - 2];
        if (step > 0 && (((uintptr_t)held[n - 1] + (uintptr_t)step) & 4095) == 16) break;
    }
    long *const data = block();
    for (int i = 0; i < n; i++) free(held[i]);
    if (((uintptr_t)data & 4095) != 16) {
        printf("the thread-local block is at %p, not 16 bytes into a page: nothing probed\n", (void *)data);
        return 77;
    }
    printf("the thread-local block is at %p\n", (void *)data);
    return 0;
}

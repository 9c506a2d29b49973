/*
 * Forwards each call unchanged to zlib and returns its result code; real functions wrap
 * inflateInit and deflateInit, which zlib defines as macros.
 */
#include "deflatewrap.h"

int zlib_inflateInit(z_stream* stream) { return inflateInit(stream); }
int zlib_inflate(z_stream* stream, int flush) { return inflate(stream, flush); }
int zlib_inflateEnd(z_stream* stream) { return inflateEnd(stream); }
int zlib_deflateInit(z_stream* stream, int level) { return deflateInit(stream, level); }
int zlib_deflate(z_stream* stream, int flush) { return deflate(stream, flush); }
int zlib_deflateEnd(z_stream* stream) { return deflateEnd(stream); }

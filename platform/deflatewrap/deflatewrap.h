// deflatewrap: the zlib streams as the suite calls them. Each export stands
// for the zlib function after its prefix and works on the caller's z_stream
// (its input and output pointers, counts and running totals are zlib's own).
#pragma once

#include <zlib.h>

int zlib_inflateInit(z_stream* stream);
int zlib_inflate(z_stream* stream, int flush);
int zlib_inflateEnd(z_stream* stream);
int zlib_deflateInit(z_stream* stream, int level);
int zlib_deflate(z_stream* stream, int flush);
int zlib_deflateEnd(z_stream* stream);

/*
 * Turns block coordinates into one unsigned key and back, checking each axis first so that none
 * spills into its neighbour's bits. For example, (3, 5, 2) packs to 0x00300502.
 */
#include "dbcm_coordinate.h"

#include "diagpost.h"

unsigned DBCM_COORDINATE::pack(int x, int y, int z) {
    if (static_cast<unsigned>(x) >= 4096u) VX_INTERNAL_ERROR("X coordinate is too large");
    if (static_cast<unsigned>(y) >= 4096u) VX_INTERNAL_ERROR("Y coordinate is too large");
    if (static_cast<unsigned>(z) >= 256u) VX_INTERNAL_ERROR("Z coordinate is too large");
    return (static_cast<unsigned>(x) << 20) | (static_cast<unsigned>(y) << 8) | static_cast<unsigned>(z);
}

GEN_COORD DBCM_COORDINATE::unpack(unsigned key) {
    return GEN_COORD(static_cast<int>(key >> 20), static_cast<int>((key >> 8) & 0xFFFu), static_cast<int>(key & 0xFFu),
                     0);
}

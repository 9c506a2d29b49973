// diestream stand-in: the assembler-die library, loaded at run time by name
// ("diestream", libdiestream.so beside the other libraries). It reads,
// writes and frees the two opaque objects of a device's assembler-die data.
//
// File format (our own): the die goes to "<path>.die", the dirt data to
// "<path>.dirt"; each file is the line "DIESTREAM 1 <kind>" followed by the
// payload bytes.
#pragma once

#include <string>

struct ASMDB_DIE;
struct ASMDB_DIRT;

// The exported entry points, looked up by these names.
using ASMDB_PDB_READ_DIE_FN = ASMDB_DIE* (*)(const std::string& path);
using ASMDB_PDB_READ_DIRT_FN = ASMDB_DIRT* (*)(const std::string& path);
using ASMDB_PDB_WRITE_DIE_FN = bool (*)(ASMDB_DIE* die, const std::string& path, int compression_level);
using ASMDB_PDB_WRITE_DIRT_FN = bool (*)(ASMDB_DIRT* dirt, const std::string& path, int compression_level);
using ASMDB_DELETE_DIE_FN = void (*)(ASMDB_DIE* die);
using ASMDB_DELETE_DIRT_FN = void (*)(ASMDB_DIRT* dirt);

// Test entry points of the stand-in, also looked up by name: new objects
// with a payload, the payload of an object, and how often each of the six
// entry points ran ("asmdb_pdb_read_die", ...; 0 for other names).
using DIESTREAM_MAKE_DIE_FN = ASMDB_DIE* (*)(const char* payload);
using DIESTREAM_MAKE_DIRT_FN = ASMDB_DIRT* (*)(const char* payload);
using DIESTREAM_DIE_PAYLOAD_FN = const char* (*)(const ASMDB_DIE* die);
using DIESTREAM_CALL_COUNT_FN = int (*)(const char* symbol);

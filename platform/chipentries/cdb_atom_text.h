// The text form of a chip entry's atom netlist (".atoms"), the stand-in's
// own. Line by line, '#' starts a comment line, tokens are separated by
// blanks, CRLF line ends are read as LF:
//
//   vornexa-atoms 1                          first line
//   part <part name>                         once, before the atoms ("-": none)
//   atom <id> <atom type> <name> <element> (<x> <y> <z> | unplaced)
//   null                                     a null element of the node list
//   iterm <input type> <index> [vcc|gnd] [inverted] [global] [port=<name>] [usage=<input type>]
//   oterm <output type> <index> [name=<name>] [usage=<output type>]
//   iterm - | oterm -                        a null term slot
//   lutmask <inputs> <hex mask>  |  adder_lutmask <inputs> <hex mask>
//   feedthrough <input type>  |  active_high <input type>
//   param <kind> <key> [<index> [<index>]] <value>
//   connect <atom id> <output type> <index> <atom id> <input type> <index>
//
// Term, mask, port and param lines belong to the atom line above them; a
// connection names atoms defined above it and appends the input term to the
// output term's fanout. Names are escaped: '%', blanks, control and non-ASCII
// bytes as %XX; a lone "-" is no name. The placement is a place block of the
// current device. Parameter kinds: bool bits bits_at int int_alt int_at
// bits_alt enum time int_at_alt int_at2; bool, int, enum and time keys by
// their names or numbers, the others by number; bit values as "b" followed by
// the bits from bit 0; times in picoseconds.
#pragma once

#include <cstddef>
#include <string>

class CDB_CHIP_DB_ENTRY;

// A new entry (part and atom netlist) from the text; null on bad input, with
// `error` "<name>:<line>: <cause>" (line 0 for the whole file).
CDB_CHIP_DB_ENTRY* cdb_parse_atom_netlist(const char* name, const char* text, std::size_t size, std::string* error);
CDB_CHIP_DB_ENTRY* cdb_read_atom_netlist(const char* path, std::string* error);

// The text of an entry's atom netlist; false (nothing written) when the
// netlist cannot be written so that it reads back the same: two atoms with
// one id, a placement off the current device, a fanout term of no atom in
// the netlist. The file is replaced only when it was written whole.
bool cdb_format_atom_netlist(const CDB_CHIP_DB_ENTRY& entry, std::string* text, std::string* error);
bool cdb_write_atom_netlist(const CDB_CHIP_DB_ENTRY& entry, const char* path, std::string* error);

// The name escaping of the text ('%', blanks, control and non-ASCII bytes as
// %XX; a lone "-" as %2D), shared by the other netlist texts; the unescape is
// false for a bad %XX.
std::string cdb_escape_name(const std::string& text);
bool cdb_unescape_name(const std::string& text, std::string* out);

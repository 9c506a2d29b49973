// The base of every enumeration translator of the system: an object that turns
// the values of one enumeration into their debug and user strings and names
// back into values. Each library that has translators compiles this header in.
#pragma once

class VTL_ENUM_TRANSLATOR {
public:
    virtual ~VTL_ENUM_TRANSLATOR() {}

    // True when `name` (NUL-terminated, never null) is one of the enumeration's
    // names, letter case ignored.
    virtual bool exists_by_string(const char* name) const = 0;
    // The value of `name`, letter case ignored; -1 when the name is unknown.
    virtual int get_enum_by_string(const char* name) const = 0;
    // The debug string of `value`; a value outside the enumeration is an
    // internal error.
    virtual const char* get_debug_string(int value) const = 0;
    // The user string of `value`; null where the value, or the whole
    // enumeration, has none.
    virtual const char* get_user_string(int value) const = 0;
};

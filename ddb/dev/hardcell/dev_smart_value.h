// DEV_SMART_VALUE: the typed field values of hard-cell records (text, 32-bit
// integer, 64-bit look-up mask, boolean). Each kind converts only to what it
// supports; every other conversion answers false and touches nothing.
#pragma once

#include <cstdint>
#include <string>

#include "pdb_sys.h"
#include "vx_export.h"

class VX_EXPORT DEV_SMART_VALUE : public PDB_VIRTUAL_OBJECT<DEV_SMART_VALUE> {
    PDB_VIRTUAL_CLASS(DEV_SMART_VALUE, PDB_DDB_SEG_BASE)
public:
    DEV_SMART_VALUE() = default;
    ~DEV_SMART_VALUE() override {}

    virtual bool get_value_as_string(std::string* value) const = 0;
    virtual bool get_int_value(int32_t* value) const;
    virtual bool get_qword_value(uint64_t* value) const;
    virtual bool get_bool_value(bool* value) const;
    virtual bool set_value_from_string(const std::string& text) = 0;
    virtual bool set_int_value(const int32_t& value);
    virtual bool set_qword_value(const uint64_t& value);
    virtual bool set_bool_value(const bool& value);
};

class VX_EXPORT DEV_STRING_VALUE : public DEV_SMART_VALUE {
    PDB_VIRTUAL_CLASS(DEV_STRING_VALUE, PDB_DDB_SEG_BASE)
public:
    DEV_STRING_VALUE() = default;
    explicit DEV_STRING_VALUE(const std::string& value) : m_value(value) {}
    bool get_value_as_string(std::string* value) const override;
    bool set_value_from_string(const std::string& text) override;

private:
    std::string m_value;
};

class VX_EXPORT DEV_INT_VALUE : public DEV_SMART_VALUE {
    PDB_VIRTUAL_CLASS(DEV_INT_VALUE, PDB_DDB_SEG_BASE)
public:
    DEV_INT_VALUE() = default;
    explicit DEV_INT_VALUE(int32_t value) : m_value(value) {}
    bool get_value_as_string(std::string* value) const override;
    bool get_int_value(int32_t* value) const override;
    bool set_value_from_string(const std::string& text) override;
    bool set_int_value(const int32_t& value) override;

private:
    int32_t m_value = 0;
};

class VX_EXPORT DEV_QWORD_VALUE : public DEV_SMART_VALUE {
    PDB_VIRTUAL_CLASS(DEV_QWORD_VALUE, PDB_DDB_SEG_BASE)
public:
    DEV_QWORD_VALUE() = default;
    explicit DEV_QWORD_VALUE(uint64_t value) : m_value(value) {}
    bool get_value_as_string(std::string* value) const override;
    bool get_qword_value(uint64_t* value) const override;
    bool set_value_from_string(const std::string& text) override;
    // The int widened with its sign (-1 is all ones).
    bool set_int_value(const int32_t& value) override;
    bool set_qword_value(const uint64_t& value) override;

private:
    uint64_t m_value = 0;
};

class VX_EXPORT DEV_BOOL_VALUE : public DEV_SMART_VALUE {
    PDB_VIRTUAL_CLASS(DEV_BOOL_VALUE, PDB_DDB_SEG_BASE)
public:
    DEV_BOOL_VALUE() = default;
    explicit DEV_BOOL_VALUE(bool value) : m_value(value) {}
    bool get_value_as_string(std::string* value) const override;
    // 1 when true, 0 when false.
    bool get_int_value(int32_t* value) const override;
    bool get_bool_value(bool* value) const override;
    // "false", "0", "off", "low", "gnd" or "true", "1", "on", "high", "vcc",
    // in any letter case, as the whole text.
    bool set_value_from_string(const std::string& text) override;
    bool set_int_value(const int32_t& value) override;
    bool set_bool_value(const bool& value) override;

    // The keyword parse alone (also used for port inversion flags).
    static bool parse_bool_text(const std::string& text, bool* value);

private:
    bool m_value = false;
};

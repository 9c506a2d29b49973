// runframe stand-in: the executable framework of the suite's programs. A
// program's framework says what kind of executable it is and answers the
// framework's start-up questions (each true unless a derived framework says
// otherwise).
#pragma once

class VEXE_FRAMEWORK {
public:
    // `executable_kind`: the FSTR_EXECUTABLE_ENUM value of the program.
    explicit VEXE_FRAMEWORK(int executable_kind) : m_executable_kind(executable_kind) {}
    virtual ~VEXE_FRAMEWORK() = default;
    VEXE_FRAMEWORK(const VEXE_FRAMEWORK&) = delete;
    VEXE_FRAMEWORK& operator=(const VEXE_FRAMEWORK&) = delete;

    int get_executable_kind() const { return m_executable_kind; }
    // Records the executable kind the program runs as.
    void setup_exe_info(int executable_kind) { m_executable_kind = executable_kind; }

    virtual bool initialize() { return true; }
    virtual bool load_settings() { return true; }
    virtual bool check_license() { return true; }
    virtual bool start_messages() { return true; }
    virtual bool handle_argument(const char* argument) { return argument != nullptr; }
    virtual bool handle_option(const char* option, const char* value) { return option != nullptr && value != nullptr; }

private:
    int m_executable_kind;
};

// The argument side of scriptbind: a command object made from a generated
// definition, and the parsing of one call's words against it. Errors follow
// Tcl usage ("wrong # args: should be ...", bad or ambiguous option).
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "scriptbind.h"

namespace {

// Splits a command's definition into named and positional options, then matches the words of one
// call against them and keeps the accepted values for the getters. process_tcl_command_arguments()
// must run before the getters: it empties m_values, reads the words left to right, checks values
// as they arrive and looks for missing required options at the end. Errors go to the command
// interpreter's result together with a usage error code. A help option ends parsing early with
// success and no values. This counter is shared by all KTCL_CMD objects and is not locked.
long s_live_commands = 0;

// The three help options every command accepts: identifiers 1, 2 and 3.
constexpr int32_t KTCL_HELP_FIRST = 1;
constexpr int32_t KTCL_HELP_LAST = 3;

bool is_help(int32_t id) { return id >= KTCL_HELP_FIRST && id <= KTCL_HELP_LAST; }

// Every error of the parser is a usage error.
void set_error(const std::string& text) {
    // The error code is set even when there is no command interpreter; in that case the text is
    // dropped.
    ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
    if (Tcl_Interp* interp = ktcl_get_command_interpreter())
        Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
}

// "a, b, or c" (Tcl's wording of a choice).
std::string choice_list(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        // The separator depends on the total number of words: two give "a or b", three give "a, b,
        // or c", and one is returned as it is. An empty list gives an empty string.
        if (i > 0) out += (words.size() > 2 ? ", " : " ");
        if (i > 0 && i + 1 == words.size()) out += "or ";
        out += words[i];
    }
    return out;
}

std::string value_placeholder(const KTCL_OPTION* opt) { return opt->arg_kind == KTCL_ARG_UINT ? "number" : "value"; }

bool parse_uint(const char* text, uint32_t* value) {
    // Requiring a leading digit rejects the empty string as well as the blanks and signs strtoull
    // would accept; "-1" would otherwise wrap to a large number.
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    // strtoull reports overflow through errno and leaves it alone on success, so an old ERANGE
    // must be cleared first. 4294967295 is the largest value accepted; 4294967296 and "12x" are
    // refused, with the output unwritten.
    errno = 0;
    unsigned long long n = std::strtoull(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || n > 0xFFFFFFFFull) return false;
    *value = static_cast<uint32_t>(n);
    return true;
}

}  // namespace

// ---- KTCL_CMD -----------------------------------------------------------------------

KTCL_CMD::KTCL_CMD(const KTCL_CMD_DEFINITION* definition) : m_definition(definition) {
    // The table ends at a row whose option is 0, so no stored option has identifier 0. The lists
    // hold pointers into the definition's table, which must outlive this object. Table order is
    // kept and decides which positional word fills which option.
    for (const KTCL_OPTION* opt = definition->options; opt != nullptr && opt->option != 0; ++opt)
        (opt->positional ? m_positional : m_named).push_back(opt);
    ++s_live_commands;
}

KTCL_CMD::~KTCL_CMD() { --s_live_commands; }

long KTCL_CMD::live_count() { return s_live_commands; }

const KTCL_OPTION* KTCL_CMD::find_option(int32_t option) const {
    for (const KTCL_OPTION* opt : m_named)
        if (opt->option == option) return opt;
    for (const KTCL_OPTION* opt : m_positional)
        if (opt->option == option) return opt;
    return nullptr;
}

std::string KTCL_CMD::usage(const char* command_word) const {
    // Optional parts are wrapped in question marks as Tcl does. A command "cmd" with an optional
    // named option "n" taking a number and a required positional "item" gives "cmd ?-n number?
    // item".
    std::string out = command_word ? command_word : m_definition->command;
    for (const KTCL_OPTION* opt : m_named) {
        std::string word = std::string("-") + m_definition->option_name(opt->option);
        if (opt->arg_kind != KTCL_ARG_NONE) word += " " + value_placeholder(opt);
        out += opt->optional ? " ?" + word + "?" : " " + word;
    }
    for (const KTCL_OPTION* opt : m_positional) {
        std::string word = m_definition->option_name(opt->option);
        out += opt->optional ? " ?" + word + "?" : " " + word;
    }
    return out;
}

// ---- KTCL_ARGS ----------------------------------------------------------------------

KTCL_ARGS::KTCL_ARGS() : m_cmd(nullptr) {}
KTCL_ARGS::~KTCL_ARGS() = default;

int KTCL_ARGS::process_tcl_command_arguments(KTCL_CMD* cmd, bool* help, int argc, const char** argv) {
    m_cmd = cmd;
    // Clearing first lets one object parse several calls; text pointers handed out by the getters
    // for an earlier call become invalid here.
    m_values.clear();
    if (help) *help = false;
    const KTCL_CMD_DEFINITION* def = cmd->get_definition();
    const char* command_word = (argc > 0 && argv[0]) ? argv[0] : def->command;
    auto wrong_args = [&]() {
        set_error("wrong # args: should be \"" + cmd->usage(command_word) + "\"");
        return TCL_ERROR;
    };
    // Lists the options that start with the prefix, help options first and then the named ones in
    // table order. An empty or null prefix compares zero characters and so matches them all.
    auto option_names = [&](const char* prefix) {
        std::vector<std::string> names;
        const size_t n = prefix ? std::strlen(prefix) : 0;
        auto add = [&](int32_t id) {
            const char* name = def->option_name(id);
            if (std::strncmp(name, prefix ? prefix : "", n) == 0) names.push_back(std::string("-") + name);
        };
        for (int32_t id = KTCL_HELP_FIRST; id <= KTCL_HELP_LAST; ++id) add(id);
        for (const KTCL_OPTION* opt : cmd->named_options()) add(opt->option);
        return names;
    };

    // Numbers and words of a fixed vocabulary are checked as they are read.
    auto check_value = [&](const KTCL_OPTION* opt, VALUE* value) {
        // The number is stored in the value as a side effect of the check, so
        // get_uint_arg_option() need not parse again.
        if (opt->arg_kind == KTCL_ARG_UINT && !parse_uint(value->text.c_str(), &value->number)) {
            set_error("expected unsigned integer but got \"" + ktcl_echo_text(value->text) + "\"");
            return false;
        }
        if (opt->legal_values == nullptr || def->value_id == nullptr) return true;
        const int32_t v = def->value_id(value->text.c_str());
        bool legal = false;
        std::vector<std::string> words;
        // The list of legal values ends at 0, so 0 can't be a legal value itself. This lets the
        // enum getters use 0 for an option that was not given.
        for (const int32_t* lv = opt->legal_values; *lv != 0; ++lv) {
            legal = legal || *lv == v;
            words.push_back(def->value_name ? def->value_name(*lv) : "");
        }
        if (!legal) {
            set_error("bad value \"" + ktcl_echo_text(value->text) + "\" for " +
                      (opt->positional ? std::string("") : "option \"-") + def->option_name(opt->option) +
                      (opt->positional ? "" : "\"") + ": must be " + choice_list(words));
            return false;
        }
        // The identifier of the word replaces the number field, which is where the enum getters
        // read it.
        value->number = static_cast<uint32_t>(v);
        return true;
    };

    size_t next_positional = 0;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i] ? argv[i] : "";
        // A word starting with a dash is looked up as an option, so a positional value such as
        // "-5" cannot be given. An empty word counts as positional.
        if (word[0] != '-') {
            // Each positional option takes one word, in table order, so one word too many is a
            // usage error.
            if (next_positional >= cmd->positional_options().size()) return wrong_args();
            const KTCL_OPTION* opt = cmd->positional_options()[next_positional++];
            VALUE value{opt->option, opt, word, 0};
            if (!check_value(opt, &value)) return TCL_ERROR;
            m_values.push_back(value);
            continue;
        }
        const char* name = word + 1;
        const int32_t id = def->option_id(name);
        // Help is handled as soon as it is reached, so missing required options don't matter, but
        // an error in an earlier word is still reported first.
        if (is_help(id)) {
            ktcl_print_msg("Usage: %s", cmd->usage(command_word).c_str());
            // The words an option of a fixed vocabulary takes, in the case they are taken.
            if (def->value_name != nullptr)
                for (const std::vector<const KTCL_OPTION*>* list : {&cmd->named_options(), &cmd->positional_options()})
                    for (const KTCL_OPTION* opt : *list) {
                        if (opt->legal_values == nullptr) continue;
                        std::vector<std::string> words;
                        for (const int32_t* lv = opt->legal_values; *lv != 0; ++lv) words.push_back(def->value_name(*lv));
                        ktcl_print_msg("%s%s: %s", opt->positional ? "" : "-", def->option_name(opt->option),
                                       choice_list(words).c_str());
                    }
            // The first help identifier stops at the usage line and the vocabularies; the other
            // two add the option list.
            if (id != KTCL_HELP_FIRST) {
                ktcl_print_msg("Options:");
                ktcl_print_msg("\t-h | -help | -long_help: print this usage");
                for (const KTCL_OPTION* opt : cmd->named_options())
                    ktcl_print_msg("\t-%s%s%s", def->option_name(opt->option),
                                   opt->arg_kind == KTCL_ARG_NONE ? "" : (" <" + value_placeholder(opt) + ">").c_str(),
                                   opt->optional ? " (optional)" : "");
                for (const KTCL_OPTION* opt : cmd->positional_options())
                    ktcl_print_msg("\t<%s>%s", def->option_name(opt->option), opt->optional ? " (optional)" : "");
            }
            if (help) *help = true;
            // Values read before the help option are dropped. The result is 0 as for a normal
            // parse, so the caller has to look at the help flag before running the command.
            m_values.clear();
            return 0;
        }
        const KTCL_OPTION* opt = cmd->find_option(id);
        if (opt == nullptr || opt->positional) {
            // The prefix matches choose the wording: "ambiguous" for two or more, "bad" otherwise.
            // A lone "-" would match everything, so it is given an empty list and reported as bad.
            // The choices shown are the full set in both cases.
            std::vector<std::string> matching = *name ? option_names(name) : std::vector<std::string>();
            set_error(std::string(matching.size() > 1 ? "ambiguous option \"" : "bad option \"") + ktcl_echo_text(word) +
                      "\": must be " + choice_list(option_names("")));
            return TCL_ERROR;
        }
        VALUE value{opt->option, opt, "", 0};
        if (opt->arg_kind != KTCL_ARG_NONE) {
            if (i + 1 >= argc) {
                set_error(std::string("missing value for option \"-") + def->option_name(opt->option) + "\"");
                return TCL_ERROR;
            }
            // The next word is taken whatever it starts with, so an option's text value may begin
            // with a dash.
            value.text = argv[++i] ? argv[i] : "";
            if (!check_value(opt, &value)) return TCL_ERROR;
        }
        m_values.push_back(value);
    }
    // Required options are checked after the loop because named options may come in any order.
    // Missing named options are reported before missing positional ones, and with their own
    // message instead of the usage line.
    for (const KTCL_OPTION* opt : cmd->named_options())
        if (!opt->optional && find(opt->option) == nullptr) {
            set_error(std::string("missing required option \"-") + def->option_name(opt->option) + "\"");
            return TCL_ERROR;
        }
    for (const KTCL_OPTION* opt : cmd->positional_options())
        if (!opt->optional && find(opt->option) == nullptr) return wrong_args();
    return 0;
}

const KTCL_ARGS::VALUE* KTCL_ARGS::find(int32_t option) const {
    // Searching from the end makes the last occurrence win: after "-n 1 -n 2" the value is 2.
    for (auto it = m_values.rbegin(); it != m_values.rend(); ++it)
        if (it->option == option) return &*it;
    return nullptr;
}

const KTCL_ARGS::VALUE* KTCL_ARGS::find_positional(int32_t option) const {
    // Identifier 0 matches any positional option and so returns the first positional word given.
    for (const VALUE& v : m_values)
        if (v.entry->positional && (option == 0 || v.option == option)) return &v;
    return nullptr;
}

bool KTCL_ARGS::get_no_arg_option(int32_t option) const { return find(option) != nullptr; }

const char* KTCL_ARGS::get_one_arg_option(int32_t option) const {
    const VALUE* v = find(option);
    // The pointer refers to text held in m_values and lasts until the next parse or the end of
    // this object. An absent option and an empty value both read as an empty string;
    // is_option_specified_by_user() tells them apart.
    return v ? v->text.c_str() : "";
}

const char* KTCL_ARGS::get_one_arg_pos_option(int32_t option) const {
    const VALUE* v = find_positional(option);
    return v ? v->text.c_str() : "";
}

uint32_t KTCL_ARGS::get_uint_arg_option(int32_t option, bool* given) const {
    const VALUE* v = find(option);
    // A result of 0 may be a value the user typed, so a caller that cares must pass the flag.
    if (given) *given = v != nullptr;
    return v ? v->number : 0;
}

int32_t KTCL_ARGS::get_enum_arg_option(int32_t option) const {
    const VALUE* v = find(option);
    return v ? static_cast<int32_t>(v->number) : 0;
}

int32_t KTCL_ARGS::get_enum_arg_pos_option(int32_t option) const {
    const VALUE* v = find_positional(option);
    return v ? static_cast<int32_t>(v->number) : 0;
}

bool KTCL_ARGS::is_option_specified_by_user(int32_t option) const { return find(option) != nullptr; }

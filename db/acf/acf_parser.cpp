// The section-syntax parser: sections of statements read through the scanner
// into an ACF_FILE. A statement that breaks the grammar inside a section body
// is skipped up to and including the next plain ";"; any other syntax error,
// or the end of the input while skipping, ends reading and leaves the file
// without sections. The grammar does not nest, so the parser keeps no stack.
#include <memory>
#include <vector>

#include "acf_file.h"
#include "acf_maps.h"
#include "acf_scanner.h"
#include "diagpost.h"

class ACF_PARSER {
public:
    ACF_PARSER(ACF_FILE* file, const char* text, std::size_t size) : m_file(file), m_scanner(text, size) {}
    ~ACF_PARSER() {
        for (ACF_ASSIGNMENT* a : m_pending) delete a;
        for (ACF_SECTION* s : m_sections) delete s;
    }
    ACF_PARSER(const ACF_PARSER&) = delete;
    ACF_PARSER& operator=(const ACF_PARSER&) = delete;

    bool run();

private:
    // The statement at the current token; false on a syntax error, which
    // leaves the token that broke the grammar current.
    bool statement();
    void close_section(ACF_SECTION_TYPE_ENUM type, const std::string& identifier);
    ACF_TOKEN_KIND advance() { return m_token = m_scanner.next(); }

    ACF_FILE* m_file;
    ACF_SCANNER m_scanner;
    ACF_TOKEN_KIND m_token = ACF_TOKEN_END;
    // Assignments of the section being read, made at their statements.
    std::vector<ACF_ASSIGNMENT*> m_pending;
    // Complete sections, offered to the file once the whole text is read.
    std::vector<ACF_SECTION*> m_sections;
    std::string m_source, m_target, m_keyword, m_value;
};

bool ACF_PARSER::statement() {
    bool disabled = false;
    if (m_token == ACF_TOKEN_DOUBLE_DASH) {
        disabled = true;
        advance();
    }
    if (m_token != ACF_TOKEN_WORD) return false;
    m_source.clear();
    m_target.clear();
    std::string first = m_scanner.text();
    advance();
    if (m_token == ACF_TOKEN_ARROW) {
        m_source.swap(first);
        if (advance() != ACF_TOKEN_WORD) return false;
        m_target = m_scanner.text();
        if (advance() != ACF_TOKEN_COLON) return false;
        if (advance() != ACF_TOKEN_WORD) return false;
        m_keyword = m_scanner.text();
        advance();
    } else if (m_token == ACF_TOKEN_COLON) {
        m_target.swap(first);
        if (advance() != ACF_TOKEN_WORD) return false;
        m_keyword = m_scanner.text();
        advance();
    } else {
        m_keyword.swap(first);
    }
    if (m_token != ACF_TOKEN_EQUALS) return false;
    if (advance() != ACF_TOKEN_WORD) return false;
    m_value = m_scanner.text();
    advance();
    const char* comment = nullptr;
    std::string comment_text;
    if (m_token == ACF_TOKEN_COMMENT_END) {
        // The assignment keeps what follows the '%' (it trims the rest).
        const std::string& text = m_scanner.text();
        comment_text = text.substr(text.find('%'));
        comment = comment_text.c_str();
    } else if (m_token != ACF_TOKEN_SEMICOLON) {
        return false;
    }
    const ACF_VARIABLE_TYPE_ENUM variable = acf_user_name_to_variable_type(m_keyword.c_str());
    m_pending.push_back(m_file->get_assignment_factory()->create_assignment(
        variable, m_keyword.c_str(), m_source.empty() ? nullptr : m_source.c_str(),
        m_target.empty() ? nullptr : m_target.c_str(), m_value.c_str(), comment, disabled));
    advance();
    return true;
}

void ACF_PARSER::close_section(ACF_SECTION_TYPE_ENUM type, const std::string& identifier) {
    std::unique_ptr<ACF_SECTION> section(new ACF_SECTION(m_file, type, identifier.c_str()));
    const bool entity_file = m_file->get_file_type() == ACF_FILE_TYPE_ENTITY_SETTINGS_FILE;
    std::vector<ACF_ASSIGNMENT*> pending;
    pending.swap(m_pending);
    std::size_t i = 0;
    try {
        for (; i < pending.size(); ++i) {
            ACF_ASSIGNMENT* a = pending[i];
            a->set_old_section_info(identifier.c_str(), m_file->get_path(), entity_file);
            if (section->check_assignment(a->get_source(), a->get_target(), a->get_type(),
                                          a->get_variable_string(), a->get_unmodified_value(true)))
                section->add_assignment(a);
            else
                m_file->add_refused_assignment(a);
        }
    } catch (...) {
        for (std::size_t j = i; j < pending.size(); ++j) delete pending[j];
        throw;
    }
    m_sections.push_back(section.release());
}

bool ACF_PARSER::run() {
    advance();
    while (m_token != ACF_TOKEN_END) {
        if (m_token != ACF_TOKEN_WORD) return false;
        const ACF_SECTION_TYPE_ENUM type = acf_user_string_to_section_type(m_scanner.text().c_str());
        std::string identifier;
        if (advance() == ACF_TOKEN_OPEN_PAREN) {
            if (advance() != ACF_TOKEN_WORD) return false;
            identifier = m_scanner.text();
            if (advance() != ACF_TOKEN_CLOSE_PAREN) return false;
            advance();
        }
        if (m_token != ACF_TOKEN_OPEN_BRACE) return false;
        advance();
        while (m_token != ACF_TOKEN_CLOSE_BRACE) {
            if (statement()) continue;
            // Skip the broken statement up to and including the next plain ';'.
            while (m_token != ACF_TOKEN_SEMICOLON) {
                if (m_token == ACF_TOKEN_END) return false;
                advance();
            }
            advance();
        }
        close_section(type, identifier);
        advance();
    }
    // Offer each section to the file in file order.
    for (ACF_SECTION*& section : m_sections) {
        ACF_SECTION* taken = section;
        section = nullptr;
        if (m_file->can_add_section(taken))
            m_file->add_section(taken);
        else
            delete taken;
    }
    m_sections.clear();
    return true;
}

bool acf_parse_section_syntax(ACF_FILE* file, const char* text, std::size_t size) {
    VX_ASSERT(file != nullptr);
    file->clear_sections();
    ACF_PARSER parser(file, text, size);
    if (parser.run()) return true;
    // A file that does not parse holds nothing it read.
    file->clear_sections();
    return false;
}

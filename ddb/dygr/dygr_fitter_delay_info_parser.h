// The FDI text form of a delay model: the reader turns a syntax tree into the
// contents of a body, the writer builds the tree of a body. Every deviation
// from the format is an internal error under "DYGR_FDI".
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dygr_fdi_routes.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_syntax_semantic.h"
#include "vx_export.h"

class DEV_BASIC_INFO_BODY;
class DYGR_ROUTE_INFO_BODY;

class VX_EXPORT DYGR_FITTER_DELAY_INFO_PARSER : public DYGR_SEMANTIC_PARSER {
public:
    explicit DYGR_FITTER_DELAY_INFO_PARSER(DYGR_FITTER_DELAY_INFO_BODY* body);
    ~DYGR_FITTER_DELAY_INFO_PARSER() override;

    // Reads every section under the root into the body; true once the five
    // mandatory sections were read (anything else is an internal error).
    virtual bool parse(const DYGR_SYNTAX_NODE* root);
    // A new tree of the body; the caller owns it.
    DYGR_SYNTAX_NODE* create_syntax_tree() const;

private:
    using NODE = DYGR_SYNTAX_NODE;

    // ---- reading ----
    // The members found in one group, each allowed once.
    class GROUP {
    public:
        void reset() { m_seen = 0; }
        bool has(int keyword) const { return (m_seen >> keyword) & 1u; }
        void forget(int keyword) { m_seen &= ~(1ull << keyword); }
        // Internal error for a member given twice.
        void take(const DYGR_SEMANTIC_PARSER& k, int keyword, const NODE* node);
        // Internal error for a member the group lacks (`node` ends it).
        void require(const DYGR_SEMANTIC_PARSER& k, std::initializer_list<int> keywords, const NODE* node) const;

    private:
        uint64_t m_seen = 0;
    };
    // The children of a node as groups: `open` at the start and at each
    // child with an opening brace, `member` with each child and its keyword,
    // `close` at each child with a closing brace.
    template <typename OPEN, typename MEMBER, typename CLOSE>
    void walk_groups(const NODE* node, GROUP& group, OPEN&& open, MEMBER&& member, CLOSE&& close) const;
    // Groups of RISE, FALL and (when key_keyword is not -1) a key member.
    void read_rise_fall_groups(const NODE* node, int key_keyword, const std::function<void(const NODE*)>& read_key,
                               const std::function<void(const NODE*, const DYGR_DELAY&)>& store) const;
    // LOCAL (route type 0) and GLOBAL (1), each exactly once.
    void read_routes(const NODE* node, const std::function<void(const NODE*, int)>& read_route) const;
    [[noreturn]] void unsupported_keyword(const NODE* node) const;
    [[noreturn]] void unexpected_keyword(const NODE* node) const;
    DYGR_SEMANTIC_KEYWORD_ENUM keyword_of(const NODE* node) const;
    const DEV_BASIC_INFO_BODY* basic_info_body() const;
    const DYGR_ROUTE_INFO_BODY* route_body() const;
    unsigned gid_of(const std::string& name, const NODE* where) const;
    DEV_ELEMENT_ENUM element_of(const std::string& name, const NODE* where) const;
    CDB_PWR_TILE_SETTING_ENUM power_setting_of(const std::string& name) const;
    void read_device(const NODE* node) const;
    void read_speed_grade(const NODE* node) const;
    void read_element(const NODE* node);
    void read_multi_delay(const NODE* node, DYGR_MULTI_DELAY& delays) const;
    void read_multi_delay_id(const NODE* node, DYGR_MULTI_DELAY_ID_PAIR& ids) const;
    void read_delay_groups(const NODE* node, bool ids, DYGR_MULTI_DELAY* delays, DYGR_MULTI_DELAY_ID_PAIR* id_pairs) const;
    void read_fanout_effect_delays(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const;
    void read_wire_position_delays(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const;
    void read_id_pattern(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const;
    void read_rc_pattern(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const;
    void read_delay_data(const NODE* node, DYGR_FITTER_DELAY_ELEMENT_RC* element, int length,
                         DEV_ROUTING_SWITCH_ENUM driver) const;
    void read_wire_class_id_vector(const NODE* node, DYGR_FITTER_DELAY_ELEMENT* element) const;
    void read_switch_delays(const NODE* node) const;
    void read_sampling_methods(const NODE* node) const;
    void read_re_switches(const NODE* node) const;
    void read_gid_switches(const NODE* node) const;
    void read_rc_switches(const NODE* node) const;
    void read_switch_delay_ids(const NODE* node) const;
    void read_refined_dest(const NODE* node) const;
    void read_refined_src(const NODE* node) const;
    void read_wcid_to_rc(const NODE* node) const;
    void read_scaling_factors(const NODE* node) const;
    void read_scaling_edge(const NODE* node, int route_type, bool fall_based) const;
    void read_computation_data(const NODE* node) const;
    void read_port_delays(const NODE* node, bool lab_output) const;

    // ---- writing ----
    NODE* add_keyword(NODE* parent, int keyword) const;
    static NODE* add_value(NODE* parent, const std::string& text);
    NODE* add_keyword_value(NODE* parent, int keyword, const std::string& text) const;
    // A group of keywords with values: braces on its first and last member.
    using GROUP_MEMBER = std::pair<int, std::string>;
    void add_group(NODE* parent, std::initializer_list<GROUP_MEMBER> members) const;
    void write_multi_delay(NODE* parent, const DYGR_MULTI_DELAY& delays) const;
    void write_multi_delay_id(NODE* parent, const DYGR_MULTI_DELAY_ID_PAIR& ids) const;
    void write_element(NODE* parent, const DYGR_FITTER_DELAY_ELEMENT* element) const;
    void write_id_pattern(NODE* parent, const DYGR_FITTER_DELAY_ELEMENT* element) const;
    void write_rc_pattern(NODE* parent, const DYGR_FITTER_DELAY_ELEMENT* element) const;
    void write_switch_delays(NODE* root) const;
    void write_scaling_factors(NODE* root) const;
    void write_port_delays(NODE* root, bool lab_output) const;

    DYGR_FITTER_DELAY_INFO_BODY* m_fdi_body;
    bool m_enable_per_wc_fragging;
    // The type of the routing-element names just read.
    mutable DYGR_FDI_NAME_RUN m_name_run;
};

// The rules of the transmit clock generation block (CGB) that Veltor V and
// Simbra V share: the X1 clock record and its frequency search, the widths of
// the serialisation modes and the port-record helpers. A helper given a fault
// record answers false and fills it where it would otherwise end in an
// internal error: the getters pass one, so that no record value ends the
// process (the text goes to the debug channel); called without one, the
// helpers report their internal errors.
#pragma once

#include <cstdint>

#include "rbc_cgb_bonded_maps.h"
#include "rbc_hssi_clknetwk_util.h"
#include "rbc_report.h"
#include "widetime.h"

struct RBC_CGB_FAULT {
    const char* text = nullptr;
    const char* source = nullptr;
};

// Records the fault, or reports it as an internal error when there is no record.
inline bool rbc_cgb_fault(RBC_CGB_FAULT* fault, const char* text, const char* source) {
    if (fault == nullptr) RBC_INTERNAL_ERROR(text, source);
    fault->text = text;
    fault->source = source;
    return false;
}

// A getter's answer after a helper: a fault goes to the debug channel and
// makes the answer false.
inline bool rbc_cgb_answer(bool result, const RBC_CGB_FAULT& fault, const char* getter) {
    if (fault.text == nullptr) return result;
    rbc_debug_printf(">>> %s: %s (%s)\n", getter, fault.text, fault.source);
    return false;
}

// The working record of the data-rate and divider rules: selector, auxiliary
// value, mode a, mode b, the candidate frequencies (banks of the family's
// source order), then one valid byte per field.
template <int N>
struct RBC_CGB_X1_CLOCK_RECORD_T {
    static constexpr int k_frequencies = N;
    int32_t x1_sel = 0;
    int32_t aux = 0;
    int32_t mode_a = 0;
    int32_t mode_b = 0;
    BIG_TIME frequencies[N];
    bool valid[4 + N] = {};
};
using RBC_CGB_X1_CLOCK_RECORD = RBC_CGB_X1_CLOCK_RECORD_T<24>;     // Veltor V: three banks of eight
using RBC_QM_CGB_X1_CLOCK_RECORD = RBC_CGB_X1_CLOCK_RECORD_T<6>;   // Simbra V: one bank of six

// The frequency of one X1 source id.
bool rbc_get_x1_source_frequency(const RBC_CGB_X1_CLOCK_RECORD* r, int32_t id, BIG_TIME* out,
                                 RBC_CGB_FAULT* fault = nullptr);
bool rbc_get_x1_source_frequency(const RBC_QM_CGB_X1_CLOCK_RECORD* r, int32_t id, BIG_TIME* out,
                                 RBC_CGB_FAULT* fault = nullptr);
// The frequencies of the clocks that the record's selector uses.
bool rbc_get_x1_clock_frequencies(const RBC_CGB_X1_CLOCK_RECORD* r, RBC_LEGAL_VALUES<BIG_TIME>* out,
                                  RBC_CGB_FAULT* fault = nullptr);
bool rbc_get_x1_clock_frequencies(const RBC_QM_CGB_X1_CLOCK_RECORD* r, RBC_LEGAL_VALUES<BIG_TIME>* out,
                                  RBC_CGB_FAULT* fault = nullptr);

// The steps both families' parameter getters share.
// Flag 0 alone makes these getters answer false.
inline bool rbc_cgb_flag_clear(const RBC_RULE_FLAGS* flags) { return !rbc_flag_is_set(flags, 0); }

// Inserts a list at the front of the container.
template <class C, size_t N>
void rbc_cgb_insert_front(C* c, const int32_t (&list)[N]) {
    using T = typename C::value_type;
    c->insert(c->begin(), N, T{});
    for (size_t k = 0; k < N; ++k) (*c)[k] = static_cast<T>(list[k]);
}

// The frequencies of a clock record (the family's own record); a fault goes
// to the debug channel and makes the answer false.
template <class RECORD>
bool rbc_cgb_frequencies(const RECORD& r, RBC_LEGAL_VALUES<BIG_TIME>* out, const char* getter) {
    RBC_CGB_FAULT fault;
    const bool ok = rbc_get_x1_clock_frequencies(&r, out, &fault);
    return rbc_cgb_answer(ok, fault, getter);
}

// The data rate of one frequency divided by the divider; false when the
// frequency has no data rate that counts or the divider is 0.
bool rbc_cgb_data_rate(const BIG_TIME& frequency, int32_t divider, BIG_TIME* out);
// The X1 divider values for a frequency and a data rate (false: the data
// rate is 0 or the doubled frequency does not count).
bool rbc_cgb_x1_dividers(const BIG_TIME& frequency, const BIG_TIME& data_rate, RBC_LEGAL_VALUES<int32_t>* out);

// The width of a serialisation mode: 8G data valid / 10G data valid, value
// [1] (10: false), the 8G code, the 10G code.
bool rbc_get_cgb_mode_width(bool pcs8g_data_valid, bool pcs10g_data_valid, int32_t mode, int32_t code_8g,
                            int32_t code_10g, RBC_LEGAL_VALUES<int32_t>* out, const char* source,
                            RBC_CGB_FAULT* fault = nullptr);

// Port-record helpers.
template <class RECORD>
inline RECORD rbc_cgb_record(int32_t kind, int32_t atom, int32_t port) {
    return RECORD{kind, atom, port, -1};
}
inline ATOM_PORT_DEST rbc_cgb_dest(const ATOM_PORT_SRC& s) {
    return ATOM_PORT_DEST{s.connect_kind, s.atom_type, s.port_type, s.port_index};
}

// Connection entry k is connected when its first state is 2.
template <class C>
bool rbc_cgb_entry_connected(const C* states, int k) {
    const auto& s = states->ports[k].states;
    return !s.empty() && static_cast<int32_t>(s.front()) == 2;
}
// Whether the valid bytes of the first n entries are all set.
template <class C>
bool rbc_cgb_entries_valid(const C* states, int n) {
    for (int k = 0; k < n; ++k)
        if (!rbc_byte_is_set(states->ports[k].is_valid)) return false;
    return true;
}
// Any input connected: entries 0 to 3 or 6 to last; any bonded entry: 0 to 5.
template <class C>
bool rbc_any_x1_input_connected(const C* states, int last) {
    for (int k = 0; k <= last; ++k)
        if ((k < 4 || k > 5) && rbc_cgb_entry_connected(states, k)) return true;
    return false;
}
template <class C>
bool rbc_any_bonded_entry_connected(const C* states) {
    for (int k = 0; k < 6; ++k)
        if (rbc_cgb_entry_connected(states, k)) return true;
    return false;
}

// The serialiser input that a serialiser output drives, -1 when the port is none.
int32_t rbc_cgb_serialiser_input(int32_t output_port);

using RBC_CGB_SOURCES = RBC_LEGAL_VALUES<ATOM_PORT_SRC>;
using RBC_CGB_DESTINATIONS = RBC_LEGAL_VALUES<ATOM_PORT_DEST>;

// The legal sources of an X1 input (port type, X1 id) under a selector and mode.
bool rbc_get_cgb_x1_port_legal_sources(RBC_CGB_FAMILY family, int32_t flow, int32_t port_type, int32_t x1_id,
                                       int32_t x1_sel, int32_t mode, RBC_CGB_SOURCES* out,
                                       RBC_CGB_FAULT* fault = nullptr);
// The legal sources of a bonded input of a line group under the xN selector.
bool rbc_get_cgb_bonded_port_legal_sources(RBC_CGB_FAMILY family, int32_t port_type, int32_t line_group,
                                           int32_t xn_sel, RBC_CGB_SOURCES* out, RBC_CGB_FAULT* fault = nullptr);
// Appends the CGB's record for every bonded input the pair table drives from the output.
void rbc_cgb_append_bonded_inputs(RBC_CGB_FAMILY family, int32_t output_port, RBC_CGB_DESTINATIONS* out);
// The legal destinations of a serialiser output; `reaches`: the output reaches the serialiser.
bool rbc_get_cgb_out_legal_destinations(RBC_CGB_FAMILY family, int32_t output_port, int32_t xn_sel, bool reaches,
                                        RBC_CGB_DESTINATIONS* out, RBC_CGB_FAULT* fault = nullptr);

// The steps the port getters of both families share: the X1 and bonded
// inputs, and the serialiser outputs; STATES is the family's number of
// connection-state entries.
template <RBC_CGB_FAMILY FAMILY, int STATES>
struct RBC_CGB_PORT_STEPS {
    template <class V, class C>
    static bool x1_port(int32_t flow, const V* v, const C* states, const RBC_RULE_FLAGS* flags, int32_t port,
                        int32_t id, RBC_CGB_SOURCES* out, const char* getter) {
        if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(v->is_d0_valid) || !rbc_byte_is_set(v->is_d1_valid) ||
            !rbc_cgb_entries_valid(states, 2))
            return false;
        const int32_t mode = rbc_select_valid_value(rbc_byte_is_set(v->is_d2_valid), rbc_byte_is_set(v->is_d3_valid),
                                                    v->d2, v->d3);
        RBC_CGB_FAULT fault;
        const bool ok = rbc_get_cgb_x1_port_legal_sources(FAMILY, flow, port, id, v->d0, mode, out, &fault);
        return rbc_cgb_answer(ok, fault, getter);
    }

    template <class V, class C>
    static bool bonded_port(const V* v, const C* states, const RBC_RULE_FLAGS* flags, int32_t port, int32_t group,
                            RBC_CGB_SOURCES* out, const char* getter) {
        if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(v->is_d0_valid) || !rbc_byte_is_set(v->is_d1_valid) ||
            !rbc_cgb_entries_valid(states, 2))
            return false;
        RBC_CGB_FAULT fault;
        const bool ok = rbc_get_cgb_bonded_port_legal_sources(FAMILY, port, group, v->d1, out, &fault);
        return rbc_cgb_answer(ok, fault, getter);
    }

    template <class V, class C>
    static bool outputs_usable(const V* v, const C* states, const RBC_RULE_FLAGS* flags) {
        return !rbc_flag_is_set(flags, 0) && rbc_byte_is_set(v->is_d0_valid) && rbc_byte_is_set(v->is_d1_valid) &&
               rbc_cgb_entries_valid(states, STATES);
    }

    template <class V, class C>
    static bool serialiser_out(const V* v, const C* states, const RBC_RULE_FLAGS* flags, int32_t port,
                               RBC_CGB_DESTINATIONS* out, const char* getter) {
        if (!outputs_usable(v, states, flags)) return false;
        const bool bonded = v->d1 >= 0 && v->d1 <= 3;
        const bool reaches = bonded ? rbc_any_bonded_entry_connected(states)
                                    : rbc_any_x1_input_connected(states, STATES - 1);
        RBC_CGB_FAULT fault;
        const bool ok = rbc_get_cgb_out_legal_destinations(FAMILY, port, v->d1, reaches, out, &fault);
        return rbc_cgb_answer(ok, fault, getter);
    }
};

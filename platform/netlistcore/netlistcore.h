// netlistcore stand-in: what the compiler's netlists share: the net-level
// queries of input and output terms (constants, inversion, connection,
// fanout), the LUT mask of a logic cell, and the fanout iterator that walks
// the chain of input terms an output term drives.
#pragma once

#include <cstdint>

class CDB_NET_OTERM;

// An input term: its driving output term (null when none), the next input
// term of the same driver, a constant tie and an inversion flag.
class CDB_NET_ITERM {
public:
    enum TIE : uint8_t { TIE_NONE = 0, TIE_VCC = 1, TIE_GND = 2 };

    CDB_NET_ITERM() = default;
    virtual ~CDB_NET_ITERM() = default;
    CDB_NET_ITERM(const CDB_NET_ITERM&) = delete;
    CDB_NET_ITERM& operator=(const CDB_NET_ITERM&) = delete;

    bool is_vcc() const { return m_tie == TIE_VCC; }
    bool is_gnd() const { return m_tie == TIE_GND; }
    bool is_vcc_or_gnd() const { return m_tie != TIE_NONE; }
    bool is_inverted() const { return m_inverted; }
    // Driven by an output term or tied to a constant.
    bool is_connected() const { return m_net_source != nullptr || m_tie != TIE_NONE; }

    TIE get_tie() const { return static_cast<TIE>(m_tie); }
    void set_tie(TIE tie) { m_tie = tie; }
    void set_inverted(bool inverted) { m_inverted = inverted; }

protected:
    friend class CDB_NET_OTERM;
    CDB_NET_OTERM* m_net_source = nullptr;
    CDB_NET_ITERM* m_net_next_fanout = nullptr;
    uint8_t m_tie = TIE_NONE;
    bool m_inverted = false;
};

// An output term: the first input term it drives; the others follow through
// their next-fanout links. Fanout nodes are told apart by the owner key each
// term gives.
class CDB_NET_OTERM {
public:
    CDB_NET_OTERM() = default;
    virtual ~CDB_NET_OTERM() = default;
    CDB_NET_OTERM(const CDB_NET_OTERM&) = delete;
    CDB_NET_OTERM& operator=(const CDB_NET_OTERM&) = delete;

    bool has_fanout() const { return m_net_first_fanout != nullptr; }
    int get_number_of_fanout() const;
    // Distinct owners among the driven terms.
    int get_number_of_fanout_nodes() const;

protected:
    // Links `term` at the end of the chain; false (nothing changed) when it
    // is already driven by this or another output term.
    bool link_fanout(CDB_NET_ITERM* term);
    // Takes `term` out of the chain (nothing when it is not in it).
    void unlink_fanout(CDB_NET_ITERM* term);
    static CDB_NET_ITERM* next_of(const CDB_NET_ITERM* term) { return term->m_net_next_fanout; }
    static CDB_NET_OTERM* source_of(const CDB_NET_ITERM* term) { return term->m_net_source; }
    // The key that tells the owners of driven terms apart.
    virtual const void* owner_key_of(const CDB_NET_ITERM* term) const = 0;

    CDB_NET_ITERM* m_net_first_fanout = nullptr;
    CDB_NET_ITERM* m_net_last_fanout = nullptr;
};

// A look-up table's mask over its number of inputs (at most 6).
class CDB_LUTMASK {
public:
    CDB_LUTMASK() = default;
    CDB_LUTMASK(int num_inputs, uint64_t mask) { set(num_inputs, mask); }
    // Bits above 2^num_inputs are dropped.
    void set(int num_inputs, uint64_t mask);
    int get_num_inputs() const { return m_num_inputs; }
    uint64_t get_mask() const { return m_mask; }
    bool operator==(const CDB_LUTMASK& o) const { return m_num_inputs == o.m_num_inputs && m_mask == o.m_mask; }

private:
    int m_num_inputs = 0;
    uint64_t m_mask = 0;
};

// The fanout of an output term: the current input term; the end is the null
// term. Stepping follows the term's get_next_fanout.
template <class OTERM, class ITERM>
class CDB_OTERM_DEST_ITER_OF {
public:
    CDB_OTERM_DEST_ITER_OF() = default;
    explicit CDB_OTERM_DEST_ITER_OF(ITERM* current) : m_current(current) {}
    ITERM* operator*() const { return m_current; }
    CDB_OTERM_DEST_ITER_OF& operator++() {
        m_current = m_current->get_next_fanout();
        return *this;
    }
    bool operator==(const CDB_OTERM_DEST_ITER_OF& o) const { return m_current == o.m_current; }
    bool operator!=(const CDB_OTERM_DEST_ITER_OF& o) const { return m_current != o.m_current; }

private:
    ITERM* m_current = nullptr;
};

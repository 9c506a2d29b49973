/*
 * Holds the live-object counters and the larger member functions of the test graph. Constructors
 * add to the counters and destructors subtract, so a total of 0 means that nothing leaked. A
 * node's destructor frees the objects its owning containers hold and leaves m_peer, m_self and
 * m_favourite alone, since those only name objects.
 */
#include "test_graph.h"

#include "diagpost.h"

int TP_COUNTS::leaves = 0;
int TP_COUNTS::nodes = 0;
int TP_COUNTS::bodies = 0;
int TP_COUNTS::facades = 0;
int TP_COUNTS::values = 0;
int TP_COUNTS::tags = 0;

bool TP_TRIGGER::s_fail = false;

void TP_BITS::resize(unsigned n) {
    unsigned words = (n + 31) / 32;
    if (words > m_word_capacity) {
        unsigned* w = new unsigned[words]();
        for (unsigned i = 0; i < m_word_capacity; ++i) w[i] = m_words[i];
        delete[] m_words;
        m_words = w;
        m_word_capacity = words;
    }
    // Shrinking from 40 to 33 bits clears bits 33 to 39, so a later growth within the capacity
    // finds zeros.
    for (unsigned i = n; i < m_bit_count; ++i) m_words[i / 32] &= ~(1u << (i % 32));
    m_bit_count = n;
}

void TP_TRIGGER::operator<<(PDB_SEGMENT_TEMPLATE<PDB_DDB_SEG_BASE>& segment) {
    PDB_SEGMENT& s = segment.segment();
    if (s_fail) VX_INTERNAL_ERROR("trigger fired");
    m_value = s.xfer_int(m_value);
}

TP_FACADE::~TP_FACADE() {
    --TP_COUNTS::facades;
    VX_ASSERT(this->m_body != NULL);
    delete m_body;
    m_body = nullptr;
}

TP_NODE::TP_NODE() {
    ++TP_COUNTS::nodes;
    // A default node holds a container of its own, which a read replaces.
    m_tags = new std::vector<TP_TAG>(3);
}

TP_NODE::~TP_NODE() {
    --TP_COUNTS::nodes;
    for (TP_NODE* c : m_children) delete c;
    for (TP_LEAF* l : m_leaves) delete l;
    for (TH_SMART_VALUE* v : m_values) delete v;
    for (TP_FACADE* f : m_facades) delete f;
    if (m_extra)
        for (TP_LEAF* l : *m_extra) delete l;
    delete m_extra;
    delete m_names;
    delete m_tags;
}

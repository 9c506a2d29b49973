// The atom-to-cluster store.
#include "u2b2_a2c_interface.h"

#include "diagpost.h"
#include "u2b2_logical_port.h"
#include "vtl_hash_lite_sys.h"

namespace {

// (atom id or block symbol, key symbol).
template <class OWNER>
struct A2C_KEY {
    OWNER owner;
    VSYM key;
};

// The hash can coincide for different pairs: atom 0 with key id 257 and atom 1 with key id 0 both
// give 257. So equal has to compare both fields.
struct A2C_ATOM_KEY_OPS {
    static uint32_t hash(const A2C_KEY<unsigned>& k) { return k.owner * 257u + k.key.id(); }
    static bool equal(const A2C_KEY<unsigned>& a, const A2C_KEY<unsigned>& b) {
        return a.owner == b.owner && a.key == b.key;
    }
};
// The same scheme for blocks, with the block symbol's id standing where the atom id stands.
struct A2C_BLOCK_KEY_OPS {
    static uint32_t hash(const A2C_KEY<VSYM>& k) { return k.owner.id() * 257u + k.key.id(); }
    static bool equal(const A2C_KEY<VSYM>& a, const A2C_KEY<VSYM>& b) { return a.owner == b.owner && a.key == b.key; }
};

// Allocated once and not deleted, so a reference handed out by get_atom_mapping stays valid even
// while other static objects are being destroyed.
const std::vector<VSYM>& shared_empty_mapping() {
    static const std::vector<VSYM>* empty = new std::vector<VSYM>();
    return *empty;
}

}  // namespace

class A2C_INTERFACE_IMPL {
public:
    VTL_HASH_LITE<A2C_KEY<unsigned>, VSYM, A2C_ATOM_KEY_OPS> m_atom_metadata;
    VTL_HASH_LITE<A2C_KEY<VSYM>, VSYM, A2C_BLOCK_KEY_OPS> m_block_metadata;
    VTL_HASH_LITE<U2B2_LOGICAL_PORT, std::vector<VSYM>, U2B2_LOGICAL_PORT_OPS> m_atom_mappings;
    // A cluster's number is its position here, so numbering restarts at 0 after
    // clear_atom_clusters.
    std::vector<A2C_INTERFACE::CLUSTER> m_atom_z_location_clusters;
};

A2C_INTERFACE* A2C_INTERFACE::s_instance = nullptr;

A2C_INTERFACE* A2C_INTERFACE::create_instance() {
    // Checked before the assignment, which would otherwise drop the only pointer to the existing
    // store.
    VX_ASSERT_TEXT(s_instance == nullptr, "s_instance == NULL");
    s_instance = new A2C_INTERFACE();
    return s_instance;
}

A2C_INTERFACE* A2C_INTERFACE::get_or_create_instance() { return s_instance ? s_instance : create_instance(); }

void A2C_INTERFACE::destroy_instance() {
    VX_ASSERT_TEXT(s_instance != nullptr, "s_instance != NULL");
    delete s_instance;
    // The null lets create_instance pass its assertion again and makes get_or_create_instance
    // build a new, empty store.
    s_instance = nullptr;
}

A2C_INTERFACE::A2C_INTERFACE() : m_impl(new A2C_INTERFACE_IMPL()) {}

// The source is taken by non-const reference because it is emptied. Its other methods dereference
// m_impl untested, so afterwards it may only be destroyed or assigned to.
A2C_INTERFACE::A2C_INTERFACE(A2C_INTERFACE& other) : m_impl(other.m_impl) { other.m_impl = nullptr; }

A2C_INTERFACE& A2C_INTERFACE::operator=(A2C_INTERFACE& other) {
    // On self-assignment the two pointers are equal, so nothing is deleted here, and the address
    // test below keeps the pointer from being nulled.
    if (m_impl != other.m_impl) delete m_impl;
    m_impl = other.m_impl;
    if (&other != this) other.m_impl = nullptr;
    return *this;
}

A2C_INTERFACE::~A2C_INTERFACE() { delete m_impl; }

void A2C_INTERFACE::add_cluster_of_atoms(const CLUSTER& cluster) { m_impl->m_atom_z_location_clusters.push_back(cluster); }

unsigned A2C_INTERFACE::get_num_clusters() const {
    return static_cast<unsigned>(m_impl->m_atom_z_location_clusters.size());
}

const A2C_INTERFACE::CLUSTER& A2C_INTERFACE::get_cluster_of_atoms(unsigned cluster) const {
    VX_ASSERT_TEXT(cluster < m_impl->m_atom_z_location_clusters.size(), "cluster < m_atom_z_location_clusters.size()");
    return m_impl->m_atom_z_location_clusters[cluster];
}

// Swapping with a temporary releases the vector's memory, which clear() would keep. References
// from get_cluster_of_atoms dangle afterwards.
void A2C_INTERFACE::clear_atom_clusters() { std::vector<CLUSTER>().swap(m_impl->m_atom_z_location_clusters); }

void A2C_INTERFACE::set_atom_metadata(unsigned atom, VSYM key, VSYM value) {
    m_impl->m_atom_metadata.insert(A2C_KEY<unsigned>{atom, key}, value);
}

VSYM A2C_INTERFACE::get_atom_metadata(unsigned atom, VSYM key) const {
    auto it = m_impl->m_atom_metadata.find(A2C_KEY<unsigned>{atom, key});
    // A recorded null symbol and a missing entry give the same answer.
    return it.is_end() ? VSYM::NULL_VALUE : it.value();
}

void A2C_INTERFACE::set_block_metadata(VSYM block, VSYM key, VSYM value) {
    m_impl->m_block_metadata.insert(A2C_KEY<VSYM>{block, key}, value);
}

VSYM A2C_INTERFACE::get_block_metadata(VSYM block, VSYM key) const {
    auto it = m_impl->m_block_metadata.find(A2C_KEY<VSYM>{block, key});
    return it.is_end() ? VSYM::NULL_VALUE : it.value();
}

void A2C_INTERFACE::set_atom_mapping(CDB_ATOM_ITERM* term, VSYM symbol) {
    // The first symbol for a port creates its list. Input and output terms share this one table.
    m_impl->m_atom_mappings[U2B2_LOGICAL_PORT(term)].push_back(symbol);
}

void A2C_INTERFACE::set_atom_mapping(CDB_ATOM_OTERM* term, VSYM symbol) {
    m_impl->m_atom_mappings[U2B2_LOGICAL_PORT(term)].push_back(symbol);
}

const std::vector<VSYM>& A2C_INTERFACE::get_atom_mapping(const U2B2_LOGICAL_PORT& port) const {
    // Uses find, not the subscript, so asking about an unknown port adds no entry.
    auto it = m_impl->m_atom_mappings.find(port);
    return it.is_end() ? shared_empty_mapping() : it.value();
}

const std::vector<VSYM>& A2C_INTERFACE::get_atom_mapping(CDB_ATOM_ITERM* term) const {
    return get_atom_mapping(U2B2_LOGICAL_PORT(term));
}

const std::vector<VSYM>& A2C_INTERFACE::get_atom_mapping(CDB_ATOM_OTERM* term) const {
    return get_atom_mapping(U2B2_LOGICAL_PORT(term));
}

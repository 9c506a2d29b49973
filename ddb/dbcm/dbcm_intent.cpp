/*
 * Builds and queries a graph of block types, in which one intent may stand under several parents
 * or instance names, and moves it to and from archives and Graphviz text. Attributes live in one
 * table by name, while two further tables number the CUSTOM and the DIRECT ones separately;
 * add_attribute keeps the three in step. Reading an archive first puts the reachable intents and
 * their blocks under the root's ownership and then runs check_consistency, because the recursive
 * walks need a graph without cycles or null children. Most lookups of an unknown name end in an
 * internal error, but get_child answers null.
 */
#include "dbcm_intent.h"

#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "dbcm_archive.h"
#include "dbcm_debug.h"
#include "diagpost.h"
#include "heapsvc.h"

DBCM_INTENT::DBCM_INTENT(IHC_BLOCK* block)
    : m_block(block), m_name(block ? BCM_SYMBOL(block->get_name()) : BCM_SYMBOL()) {}

void DBCM_INTENT::report_no_block() { VX_INTERNAL_ERROR("m_block != NULL"); }

// Attributes are owned and go with their intent. Children in the child map are not deleted through
// it, since one intent may be entered there more than once; their owner must outlive their use
// here.
DBCM_INTENT::~DBCM_INTENT() {
    for (auto it = m_attributes.begin(); !it.is_end(); ++it) delete it.get_value();
    // Only an intent that still holds its read ownership deletes the intents below it. The record
    // with the blocks goes last, after the intents that point to them.
    if (m_read_ownership) {
        for (DBCM_INTENT* i : m_read_ownership->intents) delete i;
        delete m_read_ownership;
    }
}

// ---- children --------------------------------------------------------------

void DBCM_INTENT::add_child(DBCM_INTENT* child, const VSYM& instance_name) {
    // The instance name is the key, so the same child may be added again under another name, but a
    // taken name is an internal error.
    if (!m_child_map.insert(instance_name, child))
        VX_INTERNAL_ERROR("Cannot insert a child with the same name as another");
}

DBCM_INTENT* DBCM_INTENT::get_child(const VSYM& instance_name) const {
    auto it = m_child_map.find(instance_name);
    return it.is_end() ? nullptr : it.get_value();
}

// Counts placements, not distinct intents: a child with 3 children of its own, entered under two
// names, gives (1 + 3) + (1 + 3) = 8. A cycle of children would recurse without end.
std::size_t DBCM_INTENT::get_recursive_number_of_children() const {
    std::size_t n = 0;
    for (auto it = m_child_map.begin(); !it.is_end(); ++it) n += 1 + it.get_value()->get_recursive_number_of_children();
    return n;
}

std::vector<DBCM_INTENT*> dbcm_reachable_intents(DBCM_INTENT* root) {
    std::vector<DBCM_INTENT*> out;
    if (!root) return out;
    // Marking an intent as seen when it is queued, not when it is visited, keeps a shared child
    // from being queued twice and lets the walk end even on a cycle.
    std::unordered_set<DBCM_INTENT*> seen{root};
    out.push_back(root);
    // The result doubles as the queue of a breadth-first walk. It grows inside the loop, so it is
    // read by index: a push_back may move the storage.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (auto it = out[i]->child_begin(); !it.is_end(); ++it) {
            DBCM_INTENT* c = it.get_value();
            // Null children are passed over here, so that an unsound archive can still be walked;
            // check_consistency reports them.
            if (c && seen.insert(c).second) out.push_back(c);
        }
    return out;
}

// ---- attributes ------------------------------------------------------------

bool DBCM_INTENT::add_attribute(DBCM_ATTRIBUTE* attribute) {
    const VSYM name = attribute->get_name();
    // On false the caller keeps the attribute, and neither the tables nor the numbering have
    // changed.
    if (m_attributes.contains(name)) return false;
    if (!m_attributes.insert(name, attribute)) return false;
    if (attribute->get_type() == DBCM_ATTRIBUTE::CUSTOM) {
        // The count before the insertion is the new id, so the third CUSTOM attribute gets 2
        // whatever number of DIRECT ones came between. Instances index their setting arrays by
        // these ids, so an id must not change once given.
        m_custom_attribute_ids.insert(name, static_cast<unsigned short>(m_custom_attribute_ids.count()));
    } else if (attribute->get_type() == DBCM_ATTRIBUTE::DIRECT) {
        m_direct_attribute_ids.insert(name, static_cast<unsigned short>(m_direct_attribute_ids.count()));
    } else {
        VX_INTERNAL_ERRORF("Attribute %s is neither CUSTOM nor DIRECT", name.cname());
    }
    return true;
}

const DBCM_ATTRIBUTE* DBCM_INTENT::get_attribute(const VSYM& name) const {
    auto it = m_attributes.find(name);
    if (it.is_end()) VX_INTERNAL_ERRORF("Could not find attribute '%s'", name.cname());
    return it.get_value();
}

DBCM_ATTRIBUTE* DBCM_INTENT::get_attribute(const VSYM& name) {
    // Casting the constness away is sound because the object this overload is called on is not
    // const.
    return const_cast<DBCM_ATTRIBUTE*>(static_cast<const DBCM_INTENT*>(this)->get_attribute(name));
}

bool DBCM_INTENT::is_custom_attribute(const VSYM& attribute) const {
    VX_ASSERT(is_valid_attribute(attribute));
    return get_attribute(attribute)->is_custom();
}

bool DBCM_INTENT::is_direct_attribute(const VSYM& attribute) const {
    VX_ASSERT(is_valid_attribute(attribute));
    return get_attribute(attribute)->is_direct();
}

bool DBCM_INTENT::is_valid_attribute_setting(const VSYM& attribute, const VSYM& setting) const {
    // Unlike the other attribute queries, this one accepts an unknown attribute name and answers
    // false.
    auto it = m_attributes.find(attribute);
    return !it.is_end() && it.get_value()->setting_exists(setting);
}

bool DBCM_INTENT::add_attribute_setting(const VSYM& attribute, const VSYM& setting) {
    VX_ASSERT(is_valid_attribute(attribute));
    return get_attribute(attribute)->add_setting(setting);
}

unsigned short DBCM_INTENT::get_attribute_id(const VSYM& name) const {
    auto i = m_attributes.find(name);
    if (i.is_end()) VX_INTERNAL_ERRORF("Could not find attribute %s on %s", name.cname(), get_cname());
    const DBCM_ATTRIBUTE* attrib = i.get_value();
    VX_ASSERT(attrib != NULL);
    // The two kinds number from 0 independently, so an id means something only together with its
    // kind. Whatever is not CUSTOM is looked up as DIRECT, since add_attribute admits no third
    // type.
    if (attrib->is_custom()) {
        auto j = m_custom_attribute_ids.find(name);
        VX_ASSERT(j != m_custom_attribute_ids.end());
        return j.get_value();
    }
    auto j = m_direct_attribute_ids.find(name);
    VX_ASSERT(j != m_direct_attribute_ids.end());
    return j.get_value();
}

unsigned short DBCM_INTENT::get_number_of_custom_attributes() const {
    // The count must stay below 65535, so that neither it nor an id is cut off when narrowed to
    // unsigned short.
    VX_ASSERT(m_custom_attribute_ids.size() < std::numeric_limits<unsigned short>::max());
    return static_cast<unsigned short>(m_custom_attribute_ids.size());
}

unsigned short DBCM_INTENT::get_number_of_direct_attributes() const {
    VX_ASSERT(m_direct_attribute_ids.size() < std::numeric_limits<unsigned short>::max());
    return static_cast<unsigned short>(m_direct_attribute_ids.size());
}

// ---- ports -----------------------------------------------------------------

std::vector<VSYM>& DBCM_INTENT::get_ports(std::vector<VSYM>& ports, IHC_PORT_TYPE type) const {
    VX_ASSERT(m_block != NULL);
    const unsigned end = m_block->end_port_id(type).m_val;
    // The end id is exclusive. An id in the range for which the block yields no port is skipped,
    // so the names appended may be fewer than the ids.
    for (unsigned id = m_block->begin_port_id(type).m_val; id < end; ++id) {
        IHC_PORT port;
        if (m_block->get_port_from_id(VGL::UID32(id), port)) ports.push_back(VSYM(port.get_name()));
    }
    return ports;
}

std::vector<VSYM>& DBCM_INTENT::get_ports(std::vector<VSYM>& ports) const {
    get_ports(ports, IHC_PORT_TYPE_INPUT);
    get_ports(ports, IHC_PORT_TYPE_OUTPUT);
    return get_ports(ports, IHC_PORT_TYPE_INOUT);
}

// ---- consistency of what an archive gave -----------------------------------

namespace {
// The numbers of one type must be 0 .. n-1, one per attribute of that type.
bool ids_match(const DBCM_INTENT::ID_MAP& ids, const DBCM_INTENT::ATTRIBUTE_MAP& attributes, const BCM_SYMBOL& type) {
    std::size_t of_type = 0;
    for (auto it = attributes.begin(); !it.is_end(); ++it)
        if (it.get_value()->get_type() == type) {
            ++of_type;
            if (!ids.contains(it.get_key())) return false;
        }
    // With equal counts and each attribute of the type present, the id table can hold no stray
    // names. Ids below n without a repeat must then be exactly 0 to n-1: for three attributes, 0,
    // 1, 3 fails on the range and 0, 2, 2 on the repeat.
    if (of_type != ids.count()) return false;
    std::vector<bool> used(of_type, false);
    for (auto it = ids.begin(); !it.is_end(); ++it) {
        if (it.get_value() >= of_type || used[it.get_value()]) return false;
        used[it.get_value()] = true;
    }
    return true;
}
}  // namespace

std::string DBCM_INTENT::check_consistency() const {
    std::vector<DBCM_INTENT*> all = dbcm_reachable_intents(const_cast<DBCM_INTENT*>(this));
    for (const DBCM_INTENT* i : all) {
        // The block is tested first because the messages below take the intent's name from it.
        if (!i->m_block) return "an intent has no block";
        const std::string tree = i->m_block->check_tree();
        if (!tree.empty()) return tree;
        // Null children must be refused before the cycle search, which follows each child pointer
        // without a test.
        for (auto it = i->m_child_map.begin(); !it.is_end(); ++it)
            if (!it.get_value()) return "intent " + i->m_block->get_name() + " has an empty child";
        for (auto it = i->m_attributes.begin(); !it.is_end(); ++it) {
            const DBCM_ATTRIBUTE* a = it.get_value();
            if (!a || a->get_name() != it.get_key())
                return "intent " + i->m_block->get_name() + " has a misnamed attribute";
            // The kind and the bit table must agree: a CUSTOM attribute has a table and a DIRECT
            // one has none.
            if (!(a->is_custom() && a->get_bit_table()) && !(a->is_direct() && !a->get_bit_table()))
                return "attribute " + std::string(a->get_name().cname()) + " has a bad type";
        }
        if (!ids_match(i->m_custom_attribute_ids, i->m_attributes, DBCM_ATTRIBUTE::CUSTOM) ||
            !ids_match(i->m_direct_attribute_ids, i->m_attributes, DBCM_ATTRIBUTE::DIRECT))
            return "intent " + i->m_block->get_name() + " numbers its attributes wrongly";
    }
    // No intent may stand below itself.
    std::unordered_map<const DBCM_INTENT*, int> state;  // 1 open, 2 done
    // A depth-first search with its own stack, so that a deep hierarchy cannot exhaust the call
    // stack. An intent missing from the state map reads as 0, not yet visited.
    for (const DBCM_INTENT* start : all) {
        if (state[start] == 2) continue;
        std::vector<std::pair<const DBCM_INTENT*, child_iterator>> stack{{start, start->child_begin()}};
        state[start] = 1;
        while (!stack.empty()) {
            auto& top = stack.back();
            if (top.second.is_end()) {
                state[top.first] = 2;
                stack.pop_back();
                continue;
            }
            const DBCM_INTENT* c = top.second.get_value();
            // The iterator moves on before the push below, which may reallocate the stack and
            // leave the reference to its top dangling.
            ++top.second;
            int& st = state[c];
            // An open intent is still on the current path, so meeting it again closes a cycle, as
            // with A over B over A. A child shared by two parents is already done at the second
            // meeting and passes.
            if (st == 1) return "intent " + c->m_block->get_name() + " stands below itself";
            if (st == 0) {
                st = 1;
                stack.push_back({c, c->child_begin()});
            }
        }
    }
    return "";
}

// ---- archives --------------------------------------------------------------

bool DBCM_INTENT::write_to_pdb(DBCM_INTENT* intent, const char* path) {
    VX_ASSERT(intent != NULL);
    const bool ok = dbcm_write_root(path, intent, 7, CLW_COMPRESSION_NONE);
    dbcm_report_write(ok, "DBCM_INTENT", "intent");
    return ok;
}

DBCM_INTENT* DBCM_INTENT::read_from_pdb(const char* path) {
    return dbcm_read_model<DBCM_INTENT>(path, "DBCM_INTENT", "intent", [](DBCM_INTENT* intent) {
        // The intent owns what it was read with: the intents below it and
        // every block; an unsound model is refused as a whole.
        std::unique_ptr<READ_OWNERSHIP> owned(new READ_OWNERSHIP());
        for (DBCM_INTENT* i : dbcm_reachable_intents(intent)) {
            // The root stays out of its own list, or its destructor would delete it a second time.
            if (i != intent) owned->intents.push_back(i);
            if (i->m_block) owned->blocks.import_block(i->m_block);
        }
        // Ownership is attached before the check, so deleting a refused intent also frees what was
        // read with it.
        intent->m_read_ownership = owned.release();
        return intent->check_consistency();
    });
}

// ---- graphs ----------------------------------------------------------------

bool DBCM_INTENT::write_dot_hierarchy(const char* path, std::string* why) const {
    return dbcm_write_text_file(path, why, [this](FILE* f) {
        std::fprintf(f, "digraph \"%s\" {\n\n", get_cname());
        std::fprintf(f, "\trankdir=LR;\n");
        BCM_HPATH root;
        write_dot_hierarchy_helper(f, root.add_element(get_name()));
        std::fprintf(f, "}\n");
    });
}

void DBCM_INTENT::write_dot_hierarchy_helper(FILE* file, BCM_HPATH* node) const {
    // The full path identifies the graph node, so an intent placed twice is drawn twice, each time
    // with its own subtree.
    const std::string here = node->get_path("/", true);
    std::fprintf(file, "\t\"%s\" [label=\"%s\\n%s\"];\n", here.c_str(), node->get_cname(), get_cname());
    for (auto it = m_child_map.begin(); !it.is_end(); ++it) {
        BCM_HPATH* child = node->use_element(it.get_key());
        VX_ASSERT_TEXT(it.get_value()->m_block != NULL, "m_block != NULL");
        it.get_value()->write_dot_hierarchy_helper(file, child);
        std::fprintf(file, "\t\"%s\" -> \"%s\";\n", here.c_str(), child->get_path("/", true).c_str());
    }
}

bool DBCM_INTENT::write_dot_ports(const char* path, std::string* why) const {
    return dbcm_write_text_file(path, why, [this](FILE* f) {
        std::fprintf(f, "digraph \"%s\" {\n\n", get_cname());
        std::fprintf(f, "\trankdir=LR;\n");
        BCM_HPATH root;
        std::set<std::string> written;
        write_dot_ports_helper(f, written, root.add_element(get_name()));
        std::fprintf(f, "}\n");
    });
}

void DBCM_INTENT::write_dot_ports_helper(FILE* file, std::set<std::string>& written, BCM_HPATH* node) const {
    // Here the block name identifies the graph node: a name already written is skipped together
    // with its children. This also ends the walk on shared intents.
    if (!written.insert(get_cname()).second) return;
    std::fprintf(file, "\t\"%s\" [shape=Mrecord, group=foo, label=\"{{", get_cname());
    std::vector<VSYM> inputs, outputs;
    // The vector is filled by the call and returned by reference, so it has to be declared outside
    // the loop. Only input and output ports are drawn.
    for (const VSYM& p : get_ports(inputs, IHC_PORT_TYPE_INPUT)) std::fprintf(file, "<%s>%s | ", p.cname(), p.cname());
    std::fprintf(file, "} | <NAME>%s | {", get_cname());
    for (const VSYM& p : get_ports(outputs, IHC_PORT_TYPE_OUTPUT)) std::fprintf(file, "<%s>%s | ", p.cname(), p.cname());
    std::fprintf(file, "}}\"]\n");
    for (auto it = m_child_map.begin(); !it.is_end(); ++it)
        it.get_value()->write_dot_ports_helper(file, written, node->use_element(it.get_key()));
}

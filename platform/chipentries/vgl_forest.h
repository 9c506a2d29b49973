// The graph library's forest: node slots, each with a value, its first
// child, its next sibling, its parent and a deleted mark, and the list of
// root slots. Slot ids are of the key type (a 32-bit id); deleting a slot
// marks it and leaves its place.
#pragma once

#include <vector>

#include "diagpost.h"
#include "vgl_types.h"

namespace VGL {

template <class KEY, class VALUE>
class FOREST {
public:
    struct NODE {
        VALUE value;
        KEY first_child;
        KEY next_sibling;
        KEY parent;
        bool deleted = false;
    };

    unsigned size() const { return static_cast<unsigned>(m_nodes.size()); }
    bool empty() const { return m_nodes.empty(); }
    const std::vector<KEY>& get_roots() const { return m_roots; }

    KEY add_root(const VALUE& value) {
        const KEY id = make(value, KEY());
        m_roots.push_back(id);
        return id;
    }
    // A child after the parent's last child; an unknown parent is an internal error.
    KEY add_child(KEY parent, const VALUE& value) {
        VX_ASSERT_TEXT(contains(parent), "parent slot exists");
        const KEY id = make(value, parent);
        NODE& p = m_nodes[parent.m_val];
        if (!p.first_child.is_valid()) {
            p.first_child = id;
        } else {
            KEY at = p.first_child;
            while (m_nodes[at.m_val].next_sibling.is_valid()) at = m_nodes[at.m_val].next_sibling;
            m_nodes[at.m_val].next_sibling = id;
        }
        return id;
    }
    bool contains(KEY id) const { return id.is_valid() && id.m_val < m_nodes.size(); }
    // An unknown slot is an internal error.
    const NODE& get_node(KEY id) const {
        VX_ASSERT_TEXT(contains(id), "forest slot exists");
        return m_nodes[id.m_val];
    }
    const VALUE& get_value(KEY id) const { return get_node(id).value; }
    KEY get_first_child(KEY id) const { return get_node(id).first_child; }
    KEY get_next_sibling(KEY id) const { return get_node(id).next_sibling; }
    KEY get_parent(KEY id) const { return get_node(id).parent; }
    bool is_deleted(KEY id) const { return get_node(id).deleted; }
    void mark_deleted(KEY id) {
        VX_ASSERT_TEXT(contains(id), "forest slot exists");
        m_nodes[id.m_val].deleted = true;
    }
    void clear() {
        m_nodes.clear();
        m_roots.clear();
    }

private:
    KEY make(const VALUE& value, KEY parent) {
        NODE node;
        node.value = value;
        node.parent = parent;
        m_nodes.push_back(node);
        return KEY(static_cast<unsigned>(m_nodes.size() - 1));
    }
    std::vector<NODE> m_nodes;
    std::vector<KEY> m_roots;
};

}  // namespace VGL

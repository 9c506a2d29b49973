// An intent: a configurable block type over a hard block, its child intents
// by instance name and its CUSTOM and DIRECT attributes, each numbered
// densely within its type in the order they were added.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "hardblocks.h"
#include "pdb_vtl_sys.h"
#include "symboltable.h"
#include "dbcm_intent_sys.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"


class VX_EXPORT DBCM_INTENT : public PDB_OBJECT<DBCM_INTENT> {
    PDB_PERSISTENT_CLASS(DBCM_INTENT, PDB_DDB_SEG_BASE)
public:
    using CHILD_MAP = VTL_HASH_LITE<VSYM, DBCM_INTENT*, VSYM_HASH_OPS>;
    using ATTRIBUTE_MAP = VTL_HASH_LITE<VSYM, DBCM_ATTRIBUTE*, VSYM_HASH_OPS>;
    using ID_MAP = VTL_HASH_LITE<VSYM, unsigned short, VSYM_HASH_OPS>;
    using child_iterator = CHILD_MAP::const_iterator;
    using attribute_iterator = ATTRIBUTE_MAP::const_iterator;

    explicit DBCM_INTENT(IHC_BLOCK* block);
    ~DBCM_INTENT();
    DBCM_INTENT(const DBCM_INTENT&) = delete;
    DBCM_INTENT& operator=(const DBCM_INTENT&) = delete;

    // The block's name, made a symbol once when the block is set (by the
    // constructor or by reading the intent): the frames that walk a chip ask
    // for it per instance.
    BCM_SYMBOL get_name() const {
        if (!m_block) report_no_block();
        return m_name;
    }
    const char* get_cname() const { return get_name().cname(); }
    IHC_BLOCK* get_ihc_block() const { return m_block; }
    const BCM_SYMBOL& get_version() const { return m_version; }
    void set_version(const BCM_SYMBOL& version) { m_version = version; }

    void add_child(DBCM_INTENT* child, const VSYM& instance_name);
    DBCM_INTENT* get_child(const VSYM& instance_name) const;
    std::size_t get_number_of_children() const { return m_child_map.count(); }
    std::size_t get_recursive_number_of_children() const;
    child_iterator child_begin() const { return m_child_map.begin(); }
    child_iterator child_end() const { return m_child_map.end(); }

    // True when the intent took the attribute (it owns it from then on).
    bool add_attribute(DBCM_ATTRIBUTE* attribute);
    const DBCM_ATTRIBUTE* get_attribute(const VSYM& name) const;
    DBCM_ATTRIBUTE* get_attribute(const VSYM& name);
    bool is_valid_attribute(const VSYM& name) const { return m_attributes.contains(name); }
    bool is_custom_attribute(const VSYM& name) const;
    bool is_direct_attribute(const VSYM& name) const;
    bool is_valid_attribute_setting(const VSYM& attribute, const VSYM& setting) const;
    bool add_attribute_setting(const VSYM& attribute, const VSYM& setting);
    unsigned short get_attribute_id(const VSYM& name) const;
    // The id of a CUSTOM (DIRECT) attribute in one probe; false for any other name.
    bool find_custom_attribute_id(const VSYM& name, unsigned short& id) const {
        auto it = m_custom_attribute_ids.find(name);
        if (it.is_end()) return false;
        id = it.get_value();
        return true;
    }
    bool find_direct_attribute_id(const VSYM& name, unsigned short& id) const {
        auto it = m_direct_attribute_ids.find(name);
        if (it.is_end()) return false;
        id = it.get_value();
        return true;
    }
    unsigned short get_number_of_custom_attributes() const;
    unsigned short get_number_of_direct_attributes() const;
    attribute_iterator attribute_begin() const { return m_attributes.begin(); }
    attribute_iterator attribute_end() const { return m_attributes.end(); }

    // Appends the names of the block's ports of a type (or of all types:
    // inputs, outputs, inouts) in port-id order; answers the vector.
    std::vector<VSYM>& get_ports(std::vector<VSYM>& ports, IHC_PORT_TYPE type) const;
    std::vector<VSYM>& get_ports(std::vector<VSYM>& ports) const;

    // Archives: the writer answers whether the file was written; the reader
    // answers the intent (with its child intents and blocks, which it owns
    // until a device imports it) or null. A path without extension gets ".ddb".
    static bool write_to_pdb(DBCM_INTENT* intent, const char* path);
    static DBCM_INTENT* read_from_pdb(const char* path);

    // Graphviz graphs of the hierarchy and of the port records, written whole
    // or not at all: false, with the system's reason in *why, when the file
    // cannot be written.
    bool write_dot_hierarchy(const char* path, std::string* why = nullptr) const;
    void write_dot_hierarchy_helper(FILE* file, BCM_HPATH* node) const;
    bool write_dot_ports(const char* path, std::string* why = nullptr) const;
    void write_dot_ports_helper(FILE* file, std::set<std::string>& written, BCM_HPATH* node) const;

    // Why the intent and the intents below it are not a sound model ("" when
    // they are): no block, attribute tables that disagree, a cycle of children.
    std::string check_consistency() const;

protected:
    friend class DBCM_DEVICE;
    DBCM_INTENT() = default;

    // What a standalone intent read from an archive owns until a device
    // imports it: the intents below it and the blocks they were read with.
    struct READ_OWNERSHIP {
        IHC_FACTORY_MANAGER blocks;
        std::vector<DBCM_INTENT*> intents;
    };
    READ_OWNERSHIP* take_read_ownership() {
        READ_OWNERSHIP* r = m_read_ownership;
        m_read_ownership = nullptr;
        return r;
    }

private:
    // The internal error of an intent without a block (out of line: it is
    // reported as this library's).
    [[noreturn]] static void report_no_block();
    // Reading: the block (read before this intent's members end) gives the name.
    void name_after_read() { m_name = m_block ? BCM_SYMBOL(m_block->get_name()) : BCM_SYMBOL(); }

    IHC_BLOCK* m_block = nullptr;
    BCM_SYMBOL m_name;  // not persisted: the block's name
    CHILD_MAP m_child_map;
    ATTRIBUTE_MAP m_attributes;
    ID_MAP m_custom_attribute_ids;
    ID_MAP m_direct_attribute_ids;
    BCM_SYMBOL m_version;

    READ_OWNERSHIP* m_read_ownership = nullptr;
};

// Every intent reachable from `root` through children (itself first), each once.
VX_EXPORT std::vector<DBCM_INTENT*> dbcm_reachable_intents(DBCM_INTENT* root);

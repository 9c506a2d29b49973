// hardblocks stand-in: hard blocks (a name, typed ports and named sub-blocks)
// owned by a factory, with the port ids and port paths of a block tree.
//
// Ports of a block are kept by type, inputs first, then outputs and inouts;
// a port's local id is its position. Below a top block every port of every
// block instance has a 32-bit id: the ports of the top block first, then
// those of each sub-block instance in order, depth first. Its path text is
// "<top>/<instance>/.../<port>".
//
// Hard-block file: a persiststore archive whose unnamed device-database
// segment holds the root block as "ptr"; sub-blocks move as references.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pdb_stl_sys.h"
#include "vgl_types.h"

enum IHC_PORT_TYPE { IHC_PORT_TYPE_NONE = 0, IHC_PORT_TYPE_INPUT = 1, IHC_PORT_TYPE_OUTPUT = 2, IHC_PORT_TYPE_INOUT = 3 };

class IHC_FACTORY_MANAGER;

class IHC_PORT {
public:
    IHC_PORT() = default;
    IHC_PORT(const std::string& name, IHC_PORT_TYPE type, VGL::UID32 id) : m_name(name), m_type(type), m_id(id) {}
    const std::string& get_name() const { return m_name; }
    IHC_PORT_TYPE get_type() const { return m_type; }
    VGL::UID32 get_id() const { return m_id; }

private:
    std::string m_name;
    IHC_PORT_TYPE m_type = IHC_PORT_TYPE_NONE;
    VGL::UID32 m_id;
};

class IHC_BLOCK : public PDB_OBJECT<IHC_BLOCK> {
    PDB_PERSISTENT_CLASS(IHC_BLOCK, PDB_DDB_SEG_BASE)
public:
    using name_iterator = std::vector<std::string>::const_iterator;

    IHC_BLOCK() = default;
    explicit IHC_BLOCK(const std::string& name) : m_name(name) {}
    IHC_BLOCK(const IHC_BLOCK&) = delete;
    IHC_BLOCK& operator=(const IHC_BLOCK&) = delete;

    const std::string& get_name() const { return m_name; }
    IHC_FACTORY_MANAGER* get_factory() const { return m_factory; }

    // Own ports. add_port is false for a name the block has or a bad type.
    bool add_port(const std::string& name, IHC_PORT_TYPE type);
    unsigned num_ports() const { return static_cast<unsigned>(m_port_names.size()); }
    VGL::UID32 begin_port_id(IHC_PORT_TYPE type) const;
    VGL::UID32 end_port_id(IHC_PORT_TYPE type) const;
    bool get_port_from_id(VGL::UID32 local_id, IHC_PORT& port) const;
    bool does_port_exist_in_block(const std::string& name) const;

    // Sub-blocks by instance name, in the order they were added; false for
    // a null block or an instance name the block has.
    bool add_sub_block(IHC_BLOCK* sub, const std::string& instance_name);
    name_iterator get_sub_block_instance_name_begin_iter() const { return m_sub_names.begin(); }
    name_iterator get_sub_block_instance_name_end_iter() const { return m_sub_names.end(); }
    std::size_t num_sub_blocks() const { return m_sub_names.size(); }
    IHC_BLOCK* get_sub_block(const std::string& instance_name, const IHC_FACTORY_MANAGER* factory) const;
    IHC_BLOCK* get_sub_block(std::size_t position) const {
        return position < m_sub_blocks.size() ? m_sub_blocks[position] : nullptr;
    }

    // Numbers the ports of the tree below this block (internal error for a
    // cycle of sub-blocks or more ports than 32-bit ids hold). The queries
    // below number on first use too.
    void finalize();

    // Port ids and paths of the tree below this block; `path` is the text of
    // the instance names below this block joined by "/" ("" for this block).
    VGL::UID32 get_port_id_by_path(const std::string& path, const std::string& port,
                                   const IHC_FACTORY_MANAGER* factory) const;
    bool path_to_port_exists(const std::string& path, const std::string& port) const;
    std::string get_port_name(VGL::UID32 id, const IHC_FACTORY_MANAGER* factory) const;
    std::string get_path_by_port_id(VGL::UID32 id, const IHC_FACTORY_MANAGER* factory) const;
    // The id taken relative to the first port of the instance `levels` levels
    // below this block on the port's path; -1 when the path is not that deep
    // or the id is none of the tree's.
    int get_unique_port_id_relative_to_subpath(VGL::UID32 id, unsigned levels) const;
    // Number of port ids of the tree below this block.
    uint64_t total_port_count() const;

    // Why the tree below this block cannot be numbered ("" when it can).
    std::string check_tree() const;

private:
    friend class IHC_FACTORY_MANAGER;
    // After reading: refuses inconsistent members.
    void check_read();
    bool numbered() const;
    bool number_tree(std::string* error) const;
    void ensure_numbered() const;
    void build_indexes() const;
    int local_port(const std::string& name) const;
    // Walks the instance path; false when an instance is missing.
    bool locate(const std::string& path, const IHC_BLOCK*& block, uint64_t& base) const;
    // Follows port `id` down: step(instance name, first id of the instance)
    // for each instance on the way, then the holding block and local id;
    // false for an id that is none of the tree's.
    bool descend(VGL::UID32 id, const std::function<void(const std::string&, uint64_t)>& step,
                 const IHC_BLOCK*& holder, unsigned& local) const;

    std::string m_name;
    std::vector<std::string> m_port_names;
    std::vector<int> m_port_types;  // ascending: 1, then 2, then 3
    std::vector<std::string> m_sub_names;
    std::vector<IHC_BLOCK*> m_sub_blocks;

    IHC_FACTORY_MANAGER* m_factory = nullptr;
    // Numbering and lookup caches (rebuilt whenever any block changed).
    mutable uint64_t m_numbered_generation = 0;
    mutable uint64_t m_total = 0;
    mutable std::vector<uint64_t> m_sub_offsets;  // first id of each sub-block, relative to this block's first
    mutable bool m_indexed = false;
    mutable std::unordered_map<std::string, std::size_t> m_sub_index;
    mutable std::unordered_map<std::string, int> m_port_index;
};

// Owns hard blocks; blocks are found by name (the first of a name).
class IHC_FACTORY_MANAGER {
public:
    IHC_FACTORY_MANAGER() = default;
    ~IHC_FACTORY_MANAGER();
    IHC_FACTORY_MANAGER(const IHC_FACTORY_MANAGER&) = delete;
    IHC_FACTORY_MANAGER& operator=(const IHC_FACTORY_MANAGER&) = delete;

    // A new block; null when the name is empty or taken.
    IHC_BLOCK* create_block(const std::string& name);
    IHC_BLOCK* get_block(const std::string& name) const;
    bool block_exists(const std::string& name) const { return get_block(name) != nullptr; }
    IHC_BLOCK* get_or_create_block(const std::string& name);
    bool owns(const IHC_BLOCK* block) const { return m_blocks.count(const_cast<IHC_BLOCK*>(block)) != 0; }
    std::size_t num_blocks() const { return m_blocks.size(); }

    // Takes in the block and every block below it, from whatever factory
    // owned them; false for a null block.
    bool import_block(IHC_BLOCK* block);
    // Frees a block the factory owns (blocks that name it as a sub-block
    // must be gone or freed with it).
    void remove_block(IHC_BLOCK* block);

    bool set_top_block(const std::string& name);
    IHC_BLOCK* get_top_block() const { return m_top; }

    // Reads a hard-block file and takes in its blocks; the file's root block,
    // or null (the message posted) when the file is missing or damaged.
    IHC_BLOCK* load_block_from_pdb(const char* path);
    // Writes the block tree as a hard-block file; false (posted) on failure.
    static bool write_block_to_pdb(IHC_BLOCK* block, const char* path);

private:
    void adopt(IHC_BLOCK* block);
    void forget(IHC_BLOCK* block);

    std::unordered_set<IHC_BLOCK*> m_blocks;
    std::vector<IHC_BLOCK*> m_order;  // creation order, for destruction
    std::unordered_map<std::string, IHC_BLOCK*> m_by_name;
    IHC_BLOCK* m_top = nullptr;
};

// Every block reachable from `root` (itself first), each once.
std::vector<IHC_BLOCK*> ihc_reachable_blocks(IHC_BLOCK* root);

// The text form of hard blocks, for fixtures and the sample database:
//   block NAME            starts a block; its lines follow until "end"
//     in|out|inout P ...  ports of a type
//     sub INSTANCE TYPE   a sub-block (its block may be defined later)
//   end
//   top NAME              the block the form describes
// '#' starts a comment. The blocks go into the factory; the top block is
// answered, or null with `error` set.
IHC_BLOCK* ihc_read_text_form(const std::string& text, IHC_FACTORY_MANAGER& factory, std::string* error);

// The routing-switch information of one device: a global record, one
// descriptor per routing switch and one per pass tree, each a typed-value
// store (int, bool, string and table values with one validity bit per key),
// and the body that owns them with its lookups by kind, by name and by MCF
// name. Four facades (DEV_ROUTING_SWITCH_INFO, DEV_ROUTING_GLOBAL_INFO,
// DEV_ROUTING_SWITCH_DESC, DEV_PASS_TREE_DESC) each hold one body pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astr_data_enums_auto.h"
#include "dev_catalogue_enums.h"
#include "dev_grammar.h"
#include "dev_typed_data.h"
#include "dstr_translator.h"
#include "filepaths.h"
#include "pdb_stl_sys.h"
#include "pdb_vtl_sys.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_hash_sys.h"
#include "vx_export.h"

// These two are handled only through pointers here, so their definitions are not needed.
class DEV_DEVICE;
class DEV_BASIC_INFO;
class DEV_ROUTING_GLOBAL_INFO;
class DEV_ROUTING_SWITCH_DESC;
class DEV_PASS_TREE_DESC;

using DEV_PASS_TREE_ENUM_VECTOR = std::vector<DEV_PASS_TREE_ENUM>;
using DEV_ROUTING_SWITCH_ENUM_VECTOR = std::vector<DEV_ROUTING_SWITCH_ENUM>;

// ---------------------------------------------------------------------------
// Bodies of the records.

class VX_EXPORT DEV_ROUTING_GLOBAL_INFO_BODY : public PDB_OBJECT<DEV_ROUTING_GLOBAL_INFO_BODY> {
    PDB_PERSISTENT_CLASS(DEV_ROUTING_GLOBAL_INFO_BODY, PDB_DDB_SEG_BASE)

public:
    // Zeroes the int slots, sizes each validity vector to its key count and sets the id to -1.
    DEV_ROUTING_GLOBAL_INFO_BODY();
    DEV_ROUTING_GLOBAL_INFO_BODY(const DEV_ROUTING_GLOBAL_INFO_BODY&) = delete;
    DEV_ROUTING_GLOBAL_INFO_BODY& operator=(const DEV_ROUTING_GLOBAL_INFO_BODY&) = delete;

    // A later value replaces an earlier one.
    DEV_TYPED_INT_DECL(DEV_ROUTING_GLOBAL_INT_DATA_ENUM)
    bool is_valid_2d_int_enum(DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM key) const;
    // The reference is to the stored table itself, so a later set under the same key changes what
    // the holder sees.
    const DEV_INT_2D_VECTOR& get_2d_int_data(DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM key) const;
    void set_2d_int_data(DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM key, const DEV_INT_2D_VECTOR& value);
    // This class has no set_id, unlike the two descriptor bodies, which are numbered when they are
    // added to a list.
    int get_id() const { return m_id; }

private:
    // Indexed directly by key. A 0 here may be a stored value or an untouched slot; only the
    // validity bit tells them apart.
    int32_t m_int_data[DEV_ROUTING_GLOBAL_INT_DATA_MAX];
    DEV_INT_2D_VECTOR m_2d_int_data[DEV_ROUTING_GLOBAL_2D_INT_DATA_MAX];
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
    int32_t m_id;
};

// Store of one routing switch. Int key 0 holds its kind and string key 0 its NLSPC string;
// DEV_ROUTING_SWITCH_INFO_BODY relies on both positions when it indexes switches and builds its
// string lists.
class VX_EXPORT DEV_ROUTING_SWITCH_DESC_BODY : public PDB_OBJECT<DEV_ROUTING_SWITCH_DESC_BODY> {
    PDB_PERSISTENT_CLASS(DEV_ROUTING_SWITCH_DESC_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_ROUTING_SWITCH_DESC_BODY();
    DEV_ROUTING_SWITCH_DESC_BODY(const DEV_ROUTING_SWITCH_DESC_BODY&) = delete;
    DEV_ROUTING_SWITCH_DESC_BODY& operator=(const DEV_ROUTING_SWITCH_DESC_BODY&) = delete;

    // Ask this before the matching getter: a getter requires that its key has been set.
    bool is_valid_int_enum(DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM key) const;
    bool is_valid_bool_enum(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM key) const;
    bool is_valid_2d_int_enum(DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM key) const;
    bool is_valid_string_enum(DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM key) const;
    int get_int_data(DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM key) const;
    bool get_bool_data(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM key) const;
    const DEV_INT_2D_VECTOR& get_2d_int_data(DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM key) const;
    const DEV_STRING& get_string_data(DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM key) const;
    // Each value is set once: a second set is an internal error.
    void set_int_data(DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM key, int value);
    // The value is not compared, so setting true twice is refused just like true followed by
    // false.
    void set_bool_data(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM key, bool value);
    void set_2d_int_data(DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM key, const DEV_INT_2D_VECTOR& value);
    // A repeated key is refused even when both strings are equal, and the rejected string is
    // printed to the debug output first.
    void set_string_data(DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM key, const DEV_STRING& value);

    // Reads int key 0 through get_int_data, so the kind must have been set before this call.
    DEV_ROUTING_SWITCH_ENUM get_routing_switch_enum() const;
    // Appends in call order and keeps duplicates; the number must lie in 0 to DEV_PASS_TREE_MAX -
    // 1.
    void add_pass_tree_enum(DEV_PASS_TREE_ENUM pass_tree_enum);
    const DEV_PASS_TREE_ENUM_VECTOR& get_pass_tree_enums() const { return m_pass_tree_enums; }
    int get_id() const { return m_id; }
    // Called by add_routing_switch with the position in the owner's list. Another value would
    // break the match between get_id and get_routing_switch_by_id.
    void set_id(int id) { m_id = id; }

private:
    // Holds the values only. Whether a false was really set is answered by m_bool_enum_is_valid.
    VTL_BOOL_VECTOR m_bool_data;
    int32_t m_int_data[DEV_ROUTING_SWITCH_DESC_INT_DATA_MAX];
    // The string lists of the owning body point into these strings, so replacing or freeing one
    // leaves such a list stale until it is rebuilt.
    DEV_STRING m_string_data[DEV_ROUTING_SWITCH_DESC_STRING_DATA_MAX];
    DEV_INT_2D_VECTOR m_2d_int_data[DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_MAX];
    // Stays -1 until the descriptor is added to a DEV_ROUTING_SWITCH_INFO_BODY.
    int32_t m_id;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_bool_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
    VTL_BOOL_VECTOR m_string_enum_is_valid;
    DEV_PASS_TREE_ENUM_VECTOR m_pass_tree_enums;
};

// Store of one pass tree, with int and table values only. Int key 0 holds its kind, which
// add_pass_tree reads to choose the slot.
class VX_EXPORT DEV_PASS_TREE_DESC_BODY : public PDB_OBJECT<DEV_PASS_TREE_DESC_BODY> {
    PDB_PERSISTENT_CLASS(DEV_PASS_TREE_DESC_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_PASS_TREE_DESC_BODY();
    DEV_PASS_TREE_DESC_BODY(const DEV_PASS_TREE_DESC_BODY&) = delete;
    DEV_PASS_TREE_DESC_BODY& operator=(const DEV_PASS_TREE_DESC_BODY&) = delete;

    // A later value replaces an earlier one.
    DEV_TYPED_INT_DECL(DEV_PASS_TREE_DESC_INT_DATA_ENUM)
    bool is_valid_2d_int_enum(DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM key) const;
    const DEV_INT_2D_VECTOR& get_2d_int_data(DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM key) const;
    void set_2d_int_data(DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM key, const DEV_INT_2D_VECTOR& value);

    // Needs int key 0 to be set, as its value is the kind.
    DEV_PASS_TREE_ENUM get_pass_tree_enum() const;
    int get_id() const { return m_id; }
    // Meant for add_pass_tree, which passes the position in its list: the third tree added gets 2.
    void set_id(int id) { m_id = id; }

private:
    int32_t m_int_data[DEV_PASS_TREE_DESC_INT_DATA_MAX];
    DEV_INT_2D_VECTOR m_2d_int_data[DEV_PASS_TREE_DESC_2D_INT_DATA_MAX];
    int32_t m_id;
    VTL_BOOL_VECTOR m_int_enum_is_valid;
    VTL_BOOL_VECTOR m_2d_int_enum_is_valid;
};

// ---------------------------------------------------------------------------
// Facades of the records: one body pointer each, owned.

class VX_EXPORT DEV_ROUTING_GLOBAL_INFO : public PDB_OBJECT<DEV_ROUTING_GLOBAL_INFO> {
    PDB_PERSISTENT_CLASS(DEV_ROUTING_GLOBAL_INFO, PDB_DDB_SEG_BASE)

public:
    // Leaves the facade without a body; one has to be in place before a value is asked for and
    // before the destructor runs.
    DEV_ROUTING_GLOBAL_INFO() : m_body(nullptr) {}
    // Takes ownership of the body, which must not be null and must come from new, since the
    // destructor deletes it.
    explicit DEV_ROUTING_GLOBAL_INFO(DEV_ROUTING_GLOBAL_INFO_BODY* routing_global_info);
    // A facade without a body is an internal error (raised, hence noexcept(false)).
    ~DEV_ROUTING_GLOBAL_INFO() noexcept(false);
    // A copy would hold the same raw pointer, and the body would then be deleted twice.
    DEV_ROUTING_GLOBAL_INFO(const DEV_ROUTING_GLOBAL_INFO&) = delete;
    DEV_ROUTING_GLOBAL_INFO& operator=(const DEV_ROUTING_GLOBAL_INFO&) = delete;

    // The facade keeps ownership; the pointer is good only for as long as the facade lives.
    DEV_ROUTING_GLOBAL_INFO_BODY* get_body() const { return m_body; }
    DEV_TYPED_FORWARD(DEV_ROUTING_GLOBAL_INT_DATA_ENUM, int, int)
    DEV_TYPED_FORWARD(DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM, 2d_int, const DEV_INT_2D_VECTOR&)

private:
    DEV_ROUTING_GLOBAL_INFO_BODY* m_body;
};

// Owning handle of one switch body. The lists, slots and name table of
// DEV_ROUTING_SWITCH_INFO_BODY hold pointers to this facade, not to the body.
class VX_EXPORT DEV_ROUTING_SWITCH_DESC : public PDB_OBJECT<DEV_ROUTING_SWITCH_DESC> {
    PDB_PERSISTENT_CLASS(DEV_ROUTING_SWITCH_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_ROUTING_SWITCH_DESC() : m_body(nullptr) {}
    explicit DEV_ROUTING_SWITCH_DESC(DEV_ROUTING_SWITCH_DESC_BODY* routing_switch);
    ~DEV_ROUTING_SWITCH_DESC() noexcept(false);
    DEV_ROUTING_SWITCH_DESC(const DEV_ROUTING_SWITCH_DESC&) = delete;
    DEV_ROUTING_SWITCH_DESC& operator=(const DEV_ROUTING_SWITCH_DESC&) = delete;

    DEV_ROUTING_SWITCH_DESC_BODY* get_body() const { return m_body; }
    DEV_TYPED_FORWARD(DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM, int, int)
    DEV_TYPED_FORWARD(DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM, bool, bool)
    DEV_TYPED_FORWARD(DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM, 2d_int, const DEV_INT_2D_VECTOR&)
    DEV_TYPED_FORWARD(DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM, string, const DEV_STRING&)
    DEV_ROUTING_SWITCH_ENUM get_routing_switch_enum() const { return m_body->get_routing_switch_enum(); }
    // Goes straight through m_body without a check, as do the kind and id getters beside it, so a
    // facade without a body must not be asked.
    const DEV_PASS_TREE_ENUM_VECTOR& get_pass_tree_enums() const { return m_body->get_pass_tree_enums(); }
    int get_id() const { return m_body->get_id(); }

private:
    DEV_ROUTING_SWITCH_DESC_BODY* m_body;
};

// Owning handle of one pass tree body, under the same rules as DEV_ROUTING_SWITCH_DESC: the body
// must be present and the handle cannot be copied.
class VX_EXPORT DEV_PASS_TREE_DESC : public PDB_OBJECT<DEV_PASS_TREE_DESC> {
    PDB_PERSISTENT_CLASS(DEV_PASS_TREE_DESC, PDB_DDB_SEG_BASE)

public:
    DEV_PASS_TREE_DESC() : m_body(nullptr) {}
    explicit DEV_PASS_TREE_DESC(DEV_PASS_TREE_DESC_BODY* pass_tree);
    ~DEV_PASS_TREE_DESC() noexcept(false);
    DEV_PASS_TREE_DESC(const DEV_PASS_TREE_DESC&) = delete;
    DEV_PASS_TREE_DESC& operator=(const DEV_PASS_TREE_DESC&) = delete;

    DEV_PASS_TREE_DESC_BODY* get_body() const { return m_body; }
    DEV_TYPED_FORWARD(DEV_PASS_TREE_DESC_INT_DATA_ENUM, int, int)
    DEV_TYPED_FORWARD(DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM, 2d_int, const DEV_INT_2D_VECTOR&)
    DEV_PASS_TREE_ENUM get_pass_tree_enum() const { return m_body->get_pass_tree_enum(); }
    int get_id() const { return m_body->get_id(); }

private:
    DEV_PASS_TREE_DESC_BODY* m_body;
};

// ---------------------------------------------------------------------------
// The body of the whole routing-switch information.

using DEV_MCF_STRING_HASH = VTL_HASH<std::string, DEV_ROUTING_SWITCH_ENUM, VTL_STL_STRING_OPS>;
using DEV_ROUTING_SWITCH_STRING_HASH = VTL_HASH<std::string, DEV_ROUTING_SWITCH_DESC*, VTL_STL_STRING_OPS>;
using DEV_PASS_TREE_STRING_HASH = VTL_HASH<std::string, DEV_PASS_TREE_DESC*, VTL_STL_STRING_OPS>;

// Owns the global record and the descriptors. The two descriptor lists carry the ownership, while
// the slots by kind and the name tables only point at the same objects. Names are registered by
// separate calls; adding a descriptor fills just the list and its slot.
class VX_EXPORT DEV_ROUTING_SWITCH_INFO_BODY : public PDB_OBJECT<DEV_ROUTING_SWITCH_INFO_BODY> {
    PDB_PERSISTENT_CLASS(DEV_ROUTING_SWITCH_INFO_BODY, PDB_DDB_SEG_BASE)

public:
    DEV_ROUTING_SWITCH_INFO_BODY();
    // Runs destroy_data, which deletes facades whose own destructors may raise; hence
    // noexcept(false) here too.
    ~DEV_ROUTING_SWITCH_INFO_BODY() noexcept(false);
    // A copy would share the owned descriptors and the global record, and both bodies would delete
    // them.
    DEV_ROUTING_SWITCH_INFO_BODY(const DEV_ROUTING_SWITCH_INFO_BODY&) = delete;
    DEV_ROUTING_SWITCH_INFO_BODY& operator=(const DEV_ROUTING_SWITCH_INFO_BODY&) = delete;

    // The device is borrowed: destroy_data neither frees nor resets it.
    void set_device(DEV_DEVICE* device) { m_device = device; }
    DEV_DEVICE* get_device() const { return m_device; }
    // Does not free a record the body held before.
    void set_global_info(DEV_ROUTING_GLOBAL_INFO* global_info) { m_global_info = global_info; }
    DEV_ROUTING_GLOBAL_INFO* get_global_info() const { return m_global_info; }

    // Valid ids run from 0 to this total less one.
    int get_total_routing_switches() const { return static_cast<int>(m_routing_switches.size()); }
    int get_total_pass_trees() const { return static_cast<int>(m_pass_trees.size()); }
    // An id outside the list is an internal error, unlike an unknown name, which gives null.
    DEV_ROUTING_SWITCH_DESC* get_routing_switch_by_id(int id) const;
    DEV_PASS_TREE_DESC* get_pass_tree_by_id(int id) const;
    // A kind in range that no descriptor was added for gives null; a kind out of range is an
    // internal error.
    DEV_ROUTING_SWITCH_DESC* get_routing_switch_by_enum(DEV_ROUTING_SWITCH_ENUM key) const;
    DEV_PASS_TREE_DESC* get_pass_tree_by_enum(DEV_PASS_TREE_ENUM key) const;
    // Null when the name was not registered. A null name is looked up as the empty string.
    DEV_ROUTING_SWITCH_DESC* get_routing_switch_by_string(const char* name) const;
    DEV_PASS_TREE_DESC* get_pass_tree_by_string(const char* name) const;
    // Gives DEV_ROUTING_SWITCH_INVALID for a name that is not in the table.
    DEV_ROUTING_SWITCH_ENUM get_routing_switch_enum_by_mcf_string(const char* name) const;
    // Needs both a switch of this kind and its string; ask has_nlspc_string_by_enum first when the
    // string may be absent. That call also needs the switch to exist.
    const DEV_STRING& get_nlspc_string_by_enum(DEV_ROUTING_SWITCH_ENUM key) const;
    bool has_nlspc_string_by_enum(DEV_ROUTING_SWITCH_ENUM key) const;
    // The NLSPC string of every kind (null where none), rebuilt at every call.
    const char** get_nlspc_string_list();
    // Per string key, the string of every kind (null where none); the lists
    // are made on the first call and rebuilt at every call.
    const char*** get_all_string_lists();

    // Takes ownership and gives the switch its id. The body must already have its kind set,
    // because the slot is chosen during the call.
    void add_routing_switch(DEV_ROUTING_SWITCH_DESC* routing_switch);
    void add_pass_tree(DEV_PASS_TREE_DESC* pass_tree);
    // Registering the same pair again does nothing; the same name with another kind is an internal
    // error. The two calls below treat their names alike.
    void add_to_routing_switch_enums_by_mcf_string_hash(const std::string& name, DEV_ROUTING_SWITCH_ENUM key);
    // The table does not own the descriptor. It has to be added through add_routing_switch as well
    // to be freed with the body.
    void add_to_routing_switches_by_string_hash(const std::string& name, DEV_ROUTING_SWITCH_DESC* desc);
    void add_to_pass_trees_by_string_hash(const std::string& name, DEV_PASS_TREE_DESC* desc);

    void set_initialized() { m_is_initialized = true; }
    bool is_initialized() const { return m_is_initialized; }

    // The tables for the writer and for comparisons.
    const DEV_MCF_STRING_HASH& get_mcf_table() const { return m_routing_switch_enums_by_mcf_string; }
    const DEV_ROUTING_SWITCH_STRING_HASH& get_routing_switch_name_table() const {
        return m_routing_switches_by_string;
    }
    const DEV_PASS_TREE_STRING_HASH& get_pass_tree_name_table() const { return m_pass_trees_by_string; }
    // In the order of adding, with kinds outside the valid range left out, so this may be shorter
    // than the list of switches.
    const DEV_ROUTING_SWITCH_ENUM_VECTOR& get_routing_switch_enums() const { return m_routing_switch_enums; }
    const DEV_PASS_TREE_ENUM_VECTOR& get_pass_tree_enums() const { return m_pass_tree_enums; }

    // Fills this body in place, so an error may leave it partly filled.
    // DEV_ROUTING_SWITCH_INFO::load_data therefore reads into a fresh one.
    void read_rsi_file(const FIO_PATH& path);
    void write_rsi_file(const FIO_PATH& path, int compression_level);
    // The archive at the path itself (extension "ddb", kept as given).
    bool write_rsi_to_pdb(const FIO_PATH& path, int compression_level);
    // The caller owns the result. Null means that the archive or its segment is missing; a damaged
    // archive raises.
    static DEV_ROUTING_SWITCH_INFO_BODY* load_rsi_from_pdb(const FIO_PATH& path);

    // Returns the body to its empty state, ready to be filled again. Descriptors, strings and
    // lists handed out earlier are gone afterwards.
    void destroy_data();

private:
    void free_string_lists();

    DEV_DEVICE* m_device;
    DEV_ROUTING_GLOBAL_INFO* m_global_info;
    // Owning list; the position of a switch is its id.
    std::vector<DEV_ROUTING_SWITCH_DESC*> m_routing_switches;
    std::vector<DEV_PASS_TREE_DESC*> m_pass_trees;
    // Borrowed pointers indexed by kind, null where there is no switch.
    DEV_ROUTING_SWITCH_DESC* m_routing_switches_by_enum[DEV_ROUTING_SWITCH_MAX];
    DEV_PASS_TREE_DESC* m_pass_trees_by_enum[DEV_PASS_TREE_MAX];
    DEV_ROUTING_SWITCH_ENUM_VECTOR m_routing_switch_enums;
    DEV_PASS_TREE_ENUM_VECTOR m_pass_tree_enums;
    bool m_is_initialized;
    DEV_MCF_STRING_HASH m_routing_switch_enums_by_mcf_string;
    DEV_ROUTING_SWITCH_STRING_HASH m_routing_switches_by_string;
    DEV_PASS_TREE_STRING_HASH m_pass_trees_by_string;
    // Filled only by get_nlspc_string_list; the entries point into strings of the descriptors.
    const char* m_nlspc_string_list[DEV_ROUTING_SWITCH_MAX];
    // Null until get_all_string_lists first allocates it, then kept for reuse until
    // free_string_lists.
    const char*** m_all_string_lists;
};

// ---------------------------------------------------------------------------
// The facade the device container holds.

class VX_EXPORT DEV_ROUTING_SWITCH_INFO {
public:
    // load_data does not create a first body: it needs one present, as it takes the device from
    // it.
    DEV_ROUTING_SWITCH_INFO() : m_body(nullptr) {}
    explicit DEV_ROUTING_SWITCH_INFO(DEV_ROUTING_SWITCH_INFO_BODY* body);
    ~DEV_ROUTING_SWITCH_INFO() noexcept(false);
    DEV_ROUTING_SWITCH_INFO(const DEV_ROUTING_SWITCH_INFO&) = delete;
    DEV_ROUTING_SWITCH_INFO& operator=(const DEV_ROUTING_SWITCH_INFO&) = delete;

    // Answers null for an empty facade where the forwarding calls would raise. A successful load
    // frees the old body, so do not keep this pointer across load_data.
    DEV_ROUTING_SWITCH_INFO_BODY* get_body() const { return m_body; }

    // Loads the device's RSI file (text or archive) once; true when the
    // facade then holds a body. A failed load keeps the body held before.
    bool load_data(DEV_DEVICE_ENUM device, const DEV_BASIC_INFO* basic_info);
    bool is_data_loaded() const { return m_body != nullptr && m_body->is_initialized(); }
    // Empties the body but keeps it and its device; is_data_loaded turns false and the next
    // load_data reads the file again.
    void destroy_data();

    DEV_ROUTING_GLOBAL_INFO* get_global_info() const { return body()->get_global_info(); }
    DEV_ROUTING_SWITCH_DESC* get_routing_switch_by_enum(DEV_ROUTING_SWITCH_ENUM key) const {
        return body()->get_routing_switch_by_enum(key);
    }
    DEV_PASS_TREE_DESC* get_pass_tree_by_enum(DEV_PASS_TREE_ENUM key) const {
        return body()->get_pass_tree_by_enum(key);
    }
    DEV_ROUTING_SWITCH_DESC* get_routing_switch_by_string(const char* name) const {
        return body()->get_routing_switch_by_string(name);
    }
    // Passes the characters on as a C string, so a name with an embedded null is cut there.
    DEV_ROUTING_SWITCH_DESC* get_routing_switch_by_string(const std::string& name) const {
        return body()->get_routing_switch_by_string(name.c_str());
    }
    DEV_PASS_TREE_DESC* get_pass_tree_by_string(const char* name) const {
        return body()->get_pass_tree_by_string(name);
    }
    DEV_PASS_TREE_DESC* get_pass_tree_by_string(const std::string& name) const {
        return body()->get_pass_tree_by_string(name.c_str());
    }
    DEV_ROUTING_SWITCH_ENUM get_routing_switch_enum_by_mcf_string(const char* name) const {
        return body()->get_routing_switch_enum_by_mcf_string(name);
    }
    const DEV_STRING& get_nlspc_string_by_enum(DEV_ROUTING_SWITCH_ENUM key) const {
        return body()->get_nlspc_string_by_enum(key);
    }
    bool has_nlspc_string_by_enum(DEV_ROUTING_SWITCH_ENUM key) const {
        return body()->has_nlspc_string_by_enum(key);
    }
    // The array belongs to the body and is overwritten by the next call; do not free it.
    const char** get_nlspc_string_list() { return body()->get_nlspc_string_list(); }
    const char*** get_all_string_lists() { return body()->get_all_string_lists(); }

private:
    // The body of a forwarding call: none is the internal error "m_body != NULL".
    DEV_ROUTING_SWITCH_INFO_BODY* body() const;

    DEV_ROUTING_SWITCH_INFO_BODY* m_body;
};

// The class registry, the errors, the segment kinds and the segment base
// that the reader and the writer share.

#include "persiststore_detail.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "diagpost.h"

using namespace pdb_detail;

namespace {

// Registry of classes, kept for the life of the process.
std::unordered_map<std::string, PDB_CLASS_INFO*>& registry() {
    // Built on the first call, so classes can register during static initialization whatever the
    // order of the source files. The map is never deleted, so lookups still work while the process
    // exits.
    static auto* r = new std::unordered_map<std::string, PDB_CLASS_INFO*>();
    return *r;
}

}  // namespace

namespace pdb_detail {

// Takes a plain unsigned, so a kind number outside the enum can still be named in a message.
const char* kind_name(unsigned kind) {
    switch (kind) {
    case PDB_KIND_ANY: return "any";
    case PDB_KIND_DDB: return "device database";
    case PDB_KIND_CDB: return "compiler database";
    default: return "unknown";
    }
}

// The test is one-sided: a class of kind any fits every segment, but a DDB class does not fit a
// segment of kind any.
bool kind_fits(PDB_SEGMENT_KIND class_kind, PDB_SEGMENT_KIND segment_kind) {
    return class_kind == PDB_KIND_ANY || class_kind == segment_kind;
}

std::string plain_class_name(const std::string& stored_name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(stored_name.c_str(), nullptr, nullptr, &status);
    // The text is copied before the buffer is freed; __cxa_demangle allocates it with malloc, and
    // free accepts the null left by a failed decoding.
    std::string text = status == 0 && plain != nullptr ? plain : stored_name;
    std::free(plain);
    return text;
}

}  // namespace pdb_detail

// ---- errors ----------------------------------------------------------------

void PDB_DATABASE_EXCEPTION::post() const {
    std::string t = "Persistent database error: " + m_text;
    msg_post(MSG_POST_ERROR, 0, t.c_str());
}

void pdb_internal_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    throw PDB_DATABASE_EXCEPTION(text);
}

// Folds the type's name into h by FNV-1a steps, so calls can be chained by passing the last result
// as h. With h 0 and a name of "i" (byte 105) the result is 105 * 16777619 = 1761649995; an empty
// name returns h unchanged.
unsigned pdb_type_id_hash(unsigned h, const std::type_info& type) {
    const char* name = type.name();
    if (*name == '*') ++name;  // a local type's name may carry a leading marker
    std::uint32_t v = h;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        v ^= *p;
        v *= 16777619u;
    }
    return v;
}

// ---- segment kinds ---------------------------------------------------------

PDB_SEGMENT_INFO PDB_ANY_SEG_BASE::s_segment_info = {PDB_KIND_ANY, "any"};
PDB_SEGMENT_INFO PDB_DDB_SEG_BASE::s_segment_info = {PDB_KIND_DDB, "ddb"};
PDB_SEGMENT_INFO PDB_CDB_SEG_BASE::s_segment_info = {PDB_KIND_CDB, "cdb"};

// ---- classes ---------------------------------------------------------------

PDB_CLASS_INFO* PDB_CLASS_INFO::register_class(const std::type_info& type, const std::type_info& root_type,
                                               std::size_t object_size, unsigned layout_hash,
                                               const PDB_SEGMENT_INFO& segment_info,
                                               PDB_OBJECT_INFO** object_info, PDB_CONSTRUCT_FN construct,
                                               PDB_TRANSFER_FN transfer, PDB_DESTROY_FN destroy,
                                               PDB_VIRTUAL_BASE_FN to_virtual_base) {
    auto& reg = registry();
    std::string name = type.name();
    auto it = reg.find(name);
    if (it != reg.end()) {
        // Two libraries may register one class; its layout must be the same.
        if (it->second->m_hash != layout_hash)
            throw PDB_DATABASE_EXCEPTION("Class " + plain_class_name(name) +
                                         " registered twice with different layout hashes");
        // Fills the second caller's empty slot with the existing family record, because the reader
        // compares these records by address.
        if (object_info && !*object_info) *object_info = it->second->m_object_info;
        return it->second;
    }
    PDB_CLASS_INFO* info = new PDB_CLASS_INFO();
    info->m_name = name;
    info->m_hash = layout_hash;
    // A size of 0 is stored as 1, so each object gets storage of its own.
    info->m_size = object_size ? object_size : 1;
    info->m_kind = segment_info.kind;
    info->m_construct = construct;
    info->m_transfer = transfer;
    info->m_destroy = destroy;
    info->m_to_virtual_base = to_virtual_base;
    if (type == root_type) {
        PDB_OBJECT_INFO* oi;
        if (to_virtual_base || !construct) {
            // A family root (abstract roots register without callbacks).
            oi = new PDB_VIRTUAL_OBJECT_INFO();
            oi->is_virtual = to_virtual_base != nullptr || !construct;
        } else {
            oi = new PDB_OBJECT_INFO();
            // Not final: the first derived class to register under this root sets it to true.
            oi->is_virtual = false;
        }
        oi->class_info = info;
        info->m_object_info = oi;
    } else {
        // The root must already be registered, since its family record is shared here rather than
        // made.
        auto root = reg.find(root_type.name());
        if (root == reg.end())
            pdb_internal_error("Class %s is registered before the root %s of its family",
                               pdb_detail::plain_class_name(type.name()).c_str(),
                               pdb_detail::plain_class_name(root_type.name()).c_str());
        // One record for the whole family is what lets read_ref accept a derived object through a
        // pointer to the root.
        info->m_object_info = root->second->m_object_info;
        info->m_object_info->is_virtual = true;
    }
    if (object_info) *object_info = info->m_object_info;
    // Entered last, so a missing root throws before the name becomes visible to find().
    reg.emplace(name, info);
    return info;
}

// Expects the encoded name from type_info::name(), not the source spelling; an unknown name gives
// null, which the reader reports as an unknown class.
PDB_CLASS_INFO* PDB_CLASS_INFO::find(const char* type_name) {
    auto& reg = registry();
    auto it = reg.find(type_name);
    return it == reg.end() ? nullptr : it->second;
}

// ---- segment base ----------------------------------------------------------

PDB_SEGMENT::PDB_SEGMENT(PDB_ARCHIVE_BASE& archive, const PDB_SEGMENT_INFO& info, const char* name,
                         const char* extension, bool reading)
    : m_archive(archive), m_kind(info.kind), m_name(name ? name : ""), m_extension(extension ? extension : ""),
      m_is_reading(reading) {}

PDB_SEGMENT::~PDB_SEGMENT() { std::free(m_out_begin); }

const void* PDB_SEGMENT::neutral_item() {
    static const std::uint64_t item = 0;
    return &item;
}

void PDB_SEGMENT::grow_output(std::size_t n) {
    if (!take_output(n)) grow_buffer(n);
}

void PDB_SEGMENT::grow_buffer(std::size_t n) {
    // Taken before realloc, which may move the block and leave m_out_pos pointing into the old
    // one.
    const std::size_t used = output_size();
    const std::size_t capacity = static_cast<std::size_t>(m_out_end - m_out_begin);
    // Compares by subtraction, so that used + n below cannot wrap.
    if (n > SIZE_MAX / 2 - used) throw std::bad_alloc();
    // Doubling keeps repeated small appends cheap. A first request of 100 bytes gives 65536; with
    // capacity 65536 and 60000 used, 10000 more gives 131072, while 200000 more gives exactly
    // 260000.
    const std::size_t wanted = std::max({capacity * 2, used + n, static_cast<std::size_t>(1) << 16});
    // The result goes to p first: when realloc fails, the old block stays valid in m_out_begin and
    // the destructor still frees it.
    void* p = std::realloc(m_out_begin, wanted);
    if (!p) throw std::bad_alloc();
    m_out_begin = static_cast<unsigned char*>(p);
    // Pointers taken into the buffer before this call are no longer valid.
    m_out_pos = m_out_begin + used;
    m_out_end = m_out_begin + wanted;
}

void PDB_SEGMENT::fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    text += " (member ";
    // Appending a null char pointer to a std::string is undefined, so an unset member name or
    // source file becomes empty text.
    text += m_member_name ? m_member_name : "";
    text += ", ";
    text += m_source_file ? m_source_file : "";
    text += " line " + std::to_string(m_source_line) + ", segment \"" + m_name + "\" of " + m_archive.path() + ")";
    throw PDB_DATABASE_EXCEPTION(text);
}

void PDB_SEGMENT::fail_truncated() { fail("Truncated archive: the segment ends inside a member"); }

void PDB_SEGMENT::fail_length(std::uint32_t length) {
    fail("Damaged archive: a length of %u exceeds the %zu bytes that remain", length,
         static_cast<std::size_t>(m_end - m_pos));
}

// The queries of the hard-cell information: cells by id or record type,
// field values, equivalent cells, ports, C-name port lists and port kinds.
#include "dev_kp_info.h"

#include "dev_debug.h"
#include "diagpost.h"

DEV_KP_INFO::DEV_KP_INFO(DEV_KP_INFO_BODY* body) : m_body(body) { VX_ASSERT_TEXT(body != nullptr, "body != NULL"); }

DEV_KP_INFO::~DEV_KP_INFO() noexcept(false) {
    VX_ASSERT_TEXT(m_body != nullptr, "this->m_body != NULL");
    delete m_body;
    m_body = nullptr;
}

DEV_KP_INFO_BODY::DEV_KP_INFO_BODY()
    : m_device(nullptr),
      m_initialized(false),
      m_libs(DEV_KP_LIBRARY_SLOTS, nullptr),
      m_family(DEV_FAMILY_INVALID),
      m_rec_type_to_lib_id(DEV_KP_RECORD_MAX + 1, -1) {}

DEV_KP_INFO_BODY::~DEV_KP_INFO_BODY() { destroy_data(); }

void DEV_KP_INFO_BODY::destroy_data() {
    for (DEV_KP_LIBRARY*& lib : m_libs) {
        delete lib;
        lib = nullptr;
    }
    clear_cname_data();
}

void DEV_KP_INFO_BODY::clear_cname_data() {
    for (DEV_KP_CNAME_HASH* h : {&m_kp_in_ports, &m_kp_in_ports_hardwired, &m_kp_out_ports, &m_kp_out_ports_hardwired}) {
        for (auto it = h->begin(); it != h->end(); ++it) delete it.get_value();
        h->clear();
    }
    m_kp_in_port_types.clear();
    m_kp_out_port_types.clear();
    m_cnames.clear();
}

void DEV_KP_INFO_BODY::check_after_read() {
    if (m_libs.size() != static_cast<std::size_t>(DEV_KP_LIBRARY_SLOTS))
        throw PDB_DATABASE_EXCEPTION("hard-cell information without 256 library slots");
    if (m_rec_type_to_lib_id.size() != static_cast<std::size_t>(DEV_KP_RECORD_MAX + 1))
        throw PDB_DATABASE_EXCEPTION("record-type table of the wrong size");
    for (int t = 0; t <= DEV_KP_RECORD_MAX; ++t) {
        const int id = m_rec_type_to_lib_id[static_cast<std::size_t>(t)];
        if (id == -1) continue;
        if (t == DEV_KP_RECORD_MAX || id < 0 || id >= DEV_KP_LIBRARY_SLOTS || m_libs[static_cast<std::size_t>(id)] == nullptr ||
            m_libs[static_cast<std::size_t>(id)]->get_record_type() != t)
            throw PDB_DATABASE_EXCEPTION("record-type table names a missing library");
    }
    for (int i = 0; i < DEV_KP_LIBRARY_SLOTS; ++i) {
        const DEV_KP_LIBRARY* lib = m_libs[static_cast<std::size_t>(i)];
        if (lib && (lib->get_library_id() != i || lib->get_record_type() < DEV_KP_RECORD_BEGIN ||
                    lib->get_record_type() >= DEV_KP_RECORD_END))
            throw PDB_DATABASE_EXCEPTION("library in the wrong slot");
    }
}

DEV_KP_LIBRARY* DEV_KP_INFO_BODY::get_library(int lib_id) const {
    if (lib_id < 0 || lib_id >= DEV_KP_LIBRARY_SLOTS) return nullptr;
    return m_libs[static_cast<std::size_t>(lib_id)];
}

DEV_KP_LIBRARY* DEV_KP_INFO_BODY::get_library_of_type(DEV_KP_RECORD_ENUM rec_type) const {
    if (rec_type < DEV_KP_RECORD_BEGIN || rec_type >= DEV_KP_RECORD_END) return nullptr;
    return get_library(m_rec_type_to_lib_id[static_cast<std::size_t>(rec_type)]);
}

DEV_KP_LIBRARY* DEV_KP_INFO_BODY::library_of_id(int id) const { return get_library(id & 0xFF); }

int DEV_KP_INFO_BODY::get_library_specific_id(int id) const { return library_of_id(id) ? id >> 8 : -1; }

int DEV_KP_INFO_BODY::get_universal_id(int library_specific_id, DEV_KP_RECORD_ENUM rec_type) const {
    if (!(rec_type >= DEV_KP_RECORD_BEGIN && rec_type < DEV_KP_RECORD_END))
        VX_INTERNAL_ERROR("rec_type >= DEV_KP_RECORD_BEGIN && rec_type < DEV_KP_RECORD_END");
    const DEV_KP_LIBRARY* lib = get_library_of_type(rec_type);
    return lib ? lib->universal_id(library_specific_id) : -1;
}

template <class V>
int DEV_KP_INFO_BODY::match(DEV_KP_RECORD_ENUM rec_type, DEV_KP_FIELD_ENUM field_id, const V& value,
                            std::vector<int>* ids, bool refine) {
    if (ids == nullptr) VX_INTERNAL_ERROR("Caller passed unallocated ids_matched parameter");
    if (!(rec_type >= DEV_KP_RECORD_BEGIN && rec_type <= DEV_KP_RECORD_MAX))
        VX_INTERNAL_ERROR("rec_type >= DEV_KP_RECORD_BEGIN && rec_type <= DEV_KP_RECORD_MAX");
    if (!(field_id >= DEV_KP_FIELD_BEGIN && field_id <= DEV_KP_FIELD_MAX))
        VX_INTERNAL_ERROR("field_id >= DEV_KP_FIELD_BEGIN && field_id <= DEV_KP_FIELD_MAX");
    if (!refine && !ids->empty()) {
        dev_debug_printf("WARNING: Caller passed non-empty ids_matched parameter to get_matching_records. Emptying it!");
        ids->clear();
    }
    if (rec_type != DEV_KP_RECORD_MAX) {
        DEV_KP_LIBRARY* lib = get_library_of_type(rec_type);
        if (lib == nullptr) {
            dev_debug_printf("%s is not a valid library type for this device family", dstr_get_debug_string(rec_type));
            return 0;
        }
        return lib->get_matching_records(field_id, value, ids, refine);
    }
    int total = 0;
    for (DEV_KP_LIBRARY* lib : m_libs)
        if (lib) total += lib->get_matching_records(field_id, value, ids, refine);
    return total;
}

int DEV_KP_INFO_BODY::get_matching_records(DEV_KP_RECORD_ENUM t, DEV_KP_FIELD_ENUM f, const uint64_t& v,
                                           std::vector<int>* ids, bool refine) {
    return match(t, f, v, ids, refine);
}
int DEV_KP_INFO_BODY::get_matching_records(DEV_KP_RECORD_ENUM t, DEV_KP_FIELD_ENUM f, const std::string& v,
                                           std::vector<int>* ids, bool refine) {
    return match(t, f, v, ids, refine);
}
int DEV_KP_INFO_BODY::get_matching_records(DEV_KP_RECORD_ENUM t, DEV_KP_FIELD_ENUM f, const int& v,
                                           std::vector<int>* ids, bool refine) {
    return match(t, f, v, ids, refine);
}
int DEV_KP_INFO_BODY::get_matching_records(DEV_KP_RECORD_ENUM t, DEV_KP_FIELD_ENUM f, const bool& v,
                                           std::vector<int>* ids, bool refine) {
    return match(t, f, v, ids, refine);
}

namespace {
bool read_value(const DEV_SMART_VALUE* v, bool* out) { return v->get_bool_value(out); }
bool read_value(const DEV_SMART_VALUE* v, int* out) { return v->get_int_value(out); }
bool read_value(const DEV_SMART_VALUE* v, std::string* out) { return v->get_value_as_string(out); }
bool read_value(const DEV_SMART_VALUE* v, uint64_t* out) { return v->get_qword_value(out); }
}  // namespace

template <class V>
bool DEV_KP_INFO_BODY::record_value(int id, DEV_KP_FIELD_ENUM field_id, V* value) {
    if (value == nullptr) VX_INTERNAL_ERROR("Caller passed unallocated value to get_record_value");
    DEV_KP_LIBRARY* lib = library_of_id(id);
    if (lib == nullptr) return false;
    const DEV_SMART_VALUE* v = lib->get_record_field(id, field_id);
    return v != nullptr && read_value(v, value);
}

bool DEV_KP_INFO_BODY::get_record_value(int id, DEV_KP_FIELD_ENUM f, bool* v) { return record_value(id, f, v); }
bool DEV_KP_INFO_BODY::get_record_value(int id, DEV_KP_FIELD_ENUM f, int* v) { return record_value(id, f, v); }
bool DEV_KP_INFO_BODY::get_record_value(int id, DEV_KP_FIELD_ENUM f, std::string* v) { return record_value(id, f, v); }
bool DEV_KP_INFO_BODY::get_record_value(int id, DEV_KP_FIELD_ENUM f, uint64_t* v) { return record_value(id, f, v); }

bool DEV_KP_INFO_BODY::get_logically_equivalent_cell_ids(int id, std::vector<int>* ids) {
    if (ids == nullptr) VX_INTERNAL_ERROR("Unallocated equivalent_ids passed to get_logically_equivalent_cell_ids");
    ids->clear();
    DEV_KP_LIBRARY* lib = library_of_id(id);
    if (lib == nullptr) return false;
    const DEV_KP_RECORD_ENUM t = lib->get_record_type();
    const auto field = [](int f) { return static_cast<DEV_KP_FIELD_ENUM>(f); };
    switch (t) {
    case DEV_KP_RECORD_CHLE: {
        uint64_t mask = 0;
        int inputs = 0;
        if (!get_record_value(id, DEV_KP_FIELD_QWORD_LUTMASK, &mask) ||
            !get_record_value(id, DEV_KP_FIELD_INT_INPUT_COUNT, &inputs))
            break;
        match(t, DEV_KP_FIELD_QWORD_LUTMASK, mask, ids, false);
        match(t, DEV_KP_FIELD_INT_INPUT_COUNT, inputs, ids, true);
        break;
    }
    case DEV_KP_RECORD_DSP: {
        std::string text;
        if (get_record_value(id, field(16), &text)) match(t, field(16), text, ids, false);
        break;
    }
    case DEV_KP_RECORD_HRAM:
    case DEV_KP_RECORD_HROM: {
        int a = 0, b = 0;
        if (!get_record_value(id, field(10), &a) || !get_record_value(id, field(11), &b)) break;
        match(t, field(10), a, ids, false);
        match(t, field(11), b, ids, true);
        break;
    }
    default: {
        std::string text;
        if (get_record_value(id, field(15), &text))
            match(t, field(15), text, ids, false);
        else
            match(t, DEV_KP_FIELD_MAX, 0, ids, false);
        break;
    }
    }
    return !ids->empty();
}

bool DEV_KP_INFO_BODY::get_input_ports(int id, std::vector<DEV_KP_IPORT*>* ports) {
    if (ports == nullptr) VX_INTERNAL_ERROR("Caller passed unallocated port vector to get_input_ports");
    if (!ports->empty()) VX_INTERNAL_ERROR("Vector passed to get_input_ports must be EMPTY");
    DEV_KP_LIBRARY* lib = library_of_id(id);
    const std::vector<DEV_KP_IPORT_BODY>* bodies = lib && id >= 0 ? lib->get_iport_bodies(id) : nullptr;
    if (bodies == nullptr || bodies->empty()) return false;
    for (const DEV_KP_IPORT_BODY& b : *bodies) ports->push_back(new DEV_KP_IPORT(new DEV_KP_IPORT_BODY(b)));
    return true;
}

bool DEV_KP_INFO_BODY::get_output_ports(int id, std::vector<DEV_KP_OPORT*>* ports) {
    if (ports == nullptr) VX_INTERNAL_ERROR("Caller passed unallocated port vector to get_output_ports");
    if (!ports->empty()) VX_INTERNAL_ERROR("Vector passed to get_output_ports must be EMPTY");
    DEV_KP_LIBRARY* lib = library_of_id(id);
    const std::vector<DEV_KP_OPORT_BODY>* bodies = lib && id >= 0 ? lib->get_oport_bodies(id) : nullptr;
    if (bodies == nullptr || bodies->empty()) return false;
    for (const DEV_KP_OPORT_BODY& b : *bodies) ports->push_back(new DEV_KP_OPORT(new DEV_KP_OPORT_BODY(b)));
    return true;
}

DB_INPUT_PORT_TYPE DEV_KP_INFO_BODY::get_mapped_input_port(int id, DB_INPUT_PORT_TYPE port) {
    DEV_KP_LIBRARY* lib = library_of_id(id);
    return lib ? lib->get_mapped_input_port(id, port) : port;
}

bool DEV_KP_INFO_BODY::get_cell_name(int id, std::string* cell_name) {
    if (cell_name == nullptr) VX_INTERNAL_ERROR("Caller passed unallocated cell_name");
    DEV_KP_LIBRARY* lib = library_of_id(id);
    return lib && id >= 0 && lib->get_name(id, cell_name);
}

int DEV_KP_INFO_BODY::get_building_block_count(int id) {
    int a = 0, b = 0;
    if (!get_record_value(id, static_cast<DEV_KP_FIELD_ENUM>(1), &a) ||
        !get_record_value(id, static_cast<DEV_KP_FIELD_ENUM>(2), &b))
        return 0;
    return a * b;
}

DEV_KP_RECORD_ENUM DEV_KP_INFO_BODY::get_cell_record_type(int id) const {
    const DEV_KP_LIBRARY* lib = library_of_id(id);
    return lib ? lib->get_record_type() : DEV_KP_RECORD_INVALID;
}

CDB_WYSIWYG_TYPE DEV_KP_INFO_BODY::get_cell_wys_type(int id) const {
    const DEV_KP_LIBRARY* lib = library_of_id(id);
    return lib ? lib->get_wys_type() : CDB_MAXIMUM_WYSIWYG_TYPE_ENUM;
}

const char* DEV_KP_INFO_BODY::get_version(DEV_KP_RECORD_ENUM rec_type) const {
    if (!(rec_type >= DEV_KP_RECORD_BEGIN && rec_type < DEV_KP_RECORD_END))
        VX_INTERNAL_ERROR("rec_type >= DEV_KP_RECORD_BEGIN && rec_type < DEV_KP_RECORD_END");
    const DEV_KP_LIBRARY* lib = get_library_of_type(rec_type);
    return lib ? lib->get_version().c_str() : "";
}

const char* DEV_KP_INFO_BODY::get_pnr_version() const {
    if (m_pnr_version.empty()) VX_INTERNAL_ERROR("Missing PNR version!");
    return m_pnr_version.c_str();
}

int DEV_KP_INFO_BODY::get_kp_id(const char* name) {
    const std::string key = name ? name : "";
    for (DEV_KP_LIBRARY* lib : m_libs) {
        if (lib == nullptr) continue;
        const int id = lib->get_id_by_name(key);
        if (id != -1) return id;
    }
    return -1;
}

void DEV_KP_INFO_BODY::unload_library_data(DEV_KP_RECORD_ENUM rec_type) {
    if (!(rec_type >= DEV_KP_RECORD_BEGIN && rec_type <= DEV_KP_RECORD_MAX))
        VX_INTERNAL_ERROR("A call to unload_library_data with rec_type out of bounds");
    if (rec_type == DEV_KP_RECORD_MAX) {
        for (DEV_KP_LIBRARY* lib : m_libs)
            if (lib) lib->unload_data();
        return;
    }
    if (DEV_KP_LIBRARY* lib = get_library_of_type(rec_type)) lib->unload_data();
}

const DEV_KP_PORT_NAMES* DEV_KP_INFO_BODY::get_input_ports(const std::string& cname, bool hardwired) const {
    const DEV_KP_CNAME_HASH& h = hardwired ? m_kp_in_ports_hardwired : m_kp_in_ports;
    auto it = h.find(cname);
    return it == h.end() ? nullptr : it.get_value();
}

const DEV_KP_PORT_NAMES* DEV_KP_INFO_BODY::get_output_ports(const std::string& cname, bool hardwired) const {
    const DEV_KP_CNAME_HASH& h = hardwired ? m_kp_out_ports_hardwired : m_kp_out_ports;
    auto it = h.find(cname);
    return it == h.end() ? nullptr : it.get_value();
}

DEV_KP_HARDCELL_PORT_TYPE_ENUM DEV_KP_INFO_BODY::get_port_type_from_hash(const DEV_KP_PORT_KIND_HASH* ptypes,
                                                                         const std::string& cname,
                                                                         const std::string& port) const {
    if (ptypes == nullptr) VX_INTERNAL_ERROR("ptypes != NULL");
    auto it = ptypes->find(cname + "," + port);
    return it == ptypes->end() ? DEV_KP_HARDCELL_PORT_TYPE_INVALID : it.get_value();
}

bool DEV_KP_INFO_BODY::get_bool_data_from_port_type(DEV_KP_HARDCELL_PORT_TYPE_ENUM ptype,
                                                    DEV_KP_PORT_BOOL_DATA_ENUM key) {
    if (ptype == DEV_KP_HARDCELL_PORT_TYPE_INVALID) VX_INTERNAL_ERROR("ptype != DEV_KP_HARDCELL_PORT_TYPE_INVALID");
    if (key == DEV_KP_PORT_BOOL_DATA_INVALID) VX_INTERNAL_ERROR("key != DEV_KP_PORT_BOOL_DATA_INVALID");
    const bool sw = ptype == DEV_KP_HARDCELL_PORT_TYPE_SW || ptype == DEV_KP_HARDCELL_PORT_TYPE_SWN_SWONLY;
    const bool always = ptype == DEV_KP_HARDCELL_PORT_TYPE_SWN_ALWAYS_CONNECTED;
    switch (key) {
    case DEV_KP_PORT_BOOL_DATA_INPUT_MUST_BE_CONNECTED: return sw || always;
    case DEV_KP_PORT_BOOL_DATA_OUTPUT_MUST_BE_CONNECTED: return always;
    case DEV_KP_PORT_BOOL_DATA_CAN_CONNECT_TO_VCC_OR_GND: return sw;
    default: VX_INTERNAL_ERROR("Encountered unexpected port bool data.");
    }
}

bool DEV_KP_INFO_BODY::get_input_port_bool_data(const std::string& cname, const std::string& port,
                                                DEV_KP_PORT_BOOL_DATA_ENUM key, bool* value) const {
    const DEV_KP_HARDCELL_PORT_TYPE_ENUM kind = get_port_type_from_hash(&m_kp_in_port_types, cname, port);
    if (kind == DEV_KP_HARDCELL_PORT_TYPE_INVALID) return false;
    *value = get_bool_data_from_port_type(kind, key);
    return true;
}

bool DEV_KP_INFO_BODY::get_output_port_bool_data(const std::string& cname, const std::string& port,
                                                 DEV_KP_PORT_BOOL_DATA_ENUM key, bool* value) const {
    const DEV_KP_HARDCELL_PORT_TYPE_ENUM kind = get_port_type_from_hash(&m_kp_out_port_types, cname, port);
    if (kind == DEV_KP_HARDCELL_PORT_TYPE_INVALID) return false;
    *value = get_bool_data_from_port_type(kind, key);
    return true;
}

// The channel-drawing model: the display-attribute caches, reading the
// drawing files of a device in two passes, the definitions table, instance
// trees with their cache, locating instances, bounding rectangles and the
// drawing debug dump. Placement cycles and children without a definition
// never make a walk recurse without end.
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <memory>

#include "basicutil.h"
#include "dev_ace_info.h"
#include "dev_debug.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

const char* const k_shape_names[DEV_ACE_SHAPE_MAX] = {
    "DEV_ACE_SHAPE_INVALID",        "DEV_ACE_SHAPE_POINT",       "DEV_ACE_SHAPE_LINE",
    "DEV_ACE_SHAPE_POLYGON",        "DEV_ACE_SHAPE_CLOSED_POLYGON", "DEV_ACE_SHAPE_RECT",
    "DEV_ACE_SHAPE_BORDER_RECT_POLYGON", "DEV_ACE_SHAPE_CIRCLE", "DEV_ACE_SHAPE_TEXT",
    "DEV_ACE_SHAPE_PORT_TEXT",      "DEV_ACE_SHAPE_COMPOSITE"};

const char* const k_layer_names[] = {"SIMPLE",        "MEDIUM",        "COMPLEX",     "BLOCK_PORTS", "TEXT",
                                     "RESERVED0",     "RESERVED1",     "RESERVED2",   "DETAIL_LOWEST",
                                     "DETAIL_MEDIUM", "DETAIL_HIGH",   "PORTS",       "COMMENT"};

// Sums of offsets stay inside int, whatever a file holds.
int add_clamped(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

bool include_child_bound_rects() {
    static const bool on = cfg_is_on("dev_ace_include_child_bound_rects", true);
    return on;
}

}  // namespace

// ---------------------------------------------------------------------------
// Value classes

void DEV_ACE_INT_RECT::offset(const DEV_ACE_INT_POINT& p) {
    left = add_clamped(left, p.x);
    right = add_clamped(right, p.x);
    top = add_clamped(top, p.y);
    bottom = add_clamped(bottom, p.y);
}

void DEV_ACE_INT_RECT::union_with(const DEV_ACE_INT_RECT& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

const char* const DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE::s_DEV_ACE_INT_ATTRIB_NAMES[INT_ATTRIB_COUNT] = {
    "index", "fillclr", "side", "bundle", "font", "rotate"};
const char* const DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE::s_DEV_ACE_SIDE_NAMES[4] = {"TOP", "BOTTOM", "LEFT", "RIGHT"};

DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE::DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE() {
    m_int_attribs[0] = 0;
    for (int i = 1; i < INT_ATTRIB_COUNT; ++i) m_int_attribs[i] = -1;
}

void DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE::init_int_attribs() {
    for (int i = 0; i < INT_ATTRIB_COUNT; ++i) {
        auto it = m_attributes.find(s_DEV_ACE_INT_ATTRIB_NAMES[i]);
        if (it == m_attributes.end()) continue;
        const char* text = it->second.c_str();
        if (i == 2) {
            for (int side = 0; side < 4; ++side)
                if (std::strcmp(text, s_DEV_ACE_SIDE_NAMES[side]) == 0) m_int_attribs[i] = side;
            continue;
        }
        if (i == 4 || i == 5) {
            int value;
            if (std::sscanf(text, "%d", &value) == 1) m_int_attribs[i] = value;
        } else {
            unsigned value;
            if (std::sscanf(text, "%x", &value) == 1) m_int_attribs[i] = static_cast<int>(value);
        }
    }
}

void DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE::dump_int_attribs() const {
    DEV_ACE_DEBUG_DUMP& dump = DEV_ACE_DEBUG_DUMP::instance();
    dump.print(1, "Block integer attributes");
    for (int i = 0; i < INT_ATTRIB_COUNT; ++i) dump.print(1, "%s = %d", s_DEV_ACE_INT_ATTRIB_NAMES[i], m_int_attribs[i]);
}

DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION::~DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION() {
    for (auto* child : m_children) delete child;
    for (auto* primitive : m_primitives) delete primitive;
}

void DEV_ACE_BLOCK_INSTANCE::convert_tree_to_queue(std::vector<DEV_ACE_BLOCK_INSTANCE*>* queue,
                                                   TREE_TO_QUEUE_ORDERING_METHOD method) {
    if (method == PRE_ORDER) queue->push_back(this);
    for (DEV_ACE_BLOCK_INSTANCE* child : m_children) child->convert_tree_to_queue(queue, method);
    if (method != PRE_ORDER) queue->push_back(this);
}

// ---------------------------------------------------------------------------
// The debug dump

DEV_ACE_DEBUG_DUMP& DEV_ACE_DEBUG_DUMP::instance() {
    static DEV_ACE_DEBUG_DUMP dump;
    return dump;
}

void DEV_ACE_DEBUG_DUMP::print(uint64_t level, const char* format, ...) {
    if (level >= m_limit) return;
    if (m_write_to_file && !m_opened) {
        m_file_stream.open("DEV_ACE_debug_dump.txt", std::ios::out | std::ios::trunc);
        m_opened = true;
    }
    // The message is cut to the buffer, never written past it.
    char buffer[4096];
    std::size_t used = 0;
    for (uint64_t i = 0; i < level && used + 2 < sizeof buffer; ++i) {
        buffer[used++] = ' ';
        buffer[used++] = ' ';
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer + used, sizeof buffer - used, format, args);
    va_end(args);
    if (m_write_to_file && m_file_stream.is_open()) {
        m_file_stream << buffer << '\n';
        m_file_stream.flush();
    }
}

// ---------------------------------------------------------------------------
// DEV_ACE_INFO_BODY

DEV_ACE_INFO_BODY::DEV_ACE_INFO_BODY() : m_initialized(false), m_device(nullptr) {
    for (auto& channel : m_channel_attrs) channel = DEV_ACE_DD_CHANNEL_ATTR{DEV_ACE_DD_CHANNEL_INVALID, 0, 0, "", false};
    DEV_ACE_DEBUG_DUMP::instance().set_limit(1, false);
    if (cfg_is_on("dev_ace_dump", false)) DEV_ACE_DEBUG_DUMP::instance().set_limit(5, true);
    initialize_attr_cache();
    initialize_channel_attr_cache();
}

DEV_ACE_INFO_BODY::~DEV_ACE_INFO_BODY() { destroy(); }

void DEV_ACE_INFO_BODY::initialize_attr_cache() {
    const DEV_ACE_DD_ATTR& default_attr = s_DEV_ELEMENT_TO_DEV_ACE_DD_ATTR_MAP[0];
    for (auto& a : m_attrs) a = default_attr;
    for (int row = 0; row < s_DEV_ACE_DD_ATTR_ROWS; ++row) {
        const DEV_ACE_DD_ATTR& a = s_DEV_ELEMENT_TO_DEV_ACE_DD_ATTR_MAP[row];
        if (a.m_element >= 0 && a.m_element < DEV_ELEMENT_MAX) m_attrs[a.m_element] = a;
    }
}

void DEV_ACE_INFO_BODY::initialize_channel_attr_cache() {
    const DEV_ACE_DD_CHANNEL_ATTR& default_attr = s_DEV_ELEMENT_TO_DEV_ACE_DD_CHANNEL_ATTR_MAP[0];
    VX_ASSERT(default_attr.m_channel == DEV_ACE_DD_CHANNEL_INVALID);
    for (auto& c : m_channel_attrs) c = default_attr;
    for (int row = 0; row < s_DEV_ACE_DD_CHANNEL_ATTR_ROWS; ++row) {
        const DEV_ACE_DD_CHANNEL_ATTR& c = s_DEV_ELEMENT_TO_DEV_ACE_DD_CHANNEL_ATTR_MAP[row];
        if (c.m_channel >= 0 && c.m_channel < DEV_ACE_DD_CHANNEL_MAX) m_channel_attrs[c.m_channel] = c;
    }
}

const DEV_ACE_DD_ATTR& DEV_ACE_INFO_BODY::attr(DEV_ELEMENT_ENUM element) const {
    VX_ASSERT(element >= 0 && element < DEV_ELEMENT_MAX);
    return m_attrs[element];
}

const DEV_ACE_DD_CHANNEL_ATTR& DEV_ACE_INFO_BODY::channel_attr(DEV_ACE_DD_CHANNEL channel) const {
    VX_ASSERT(channel >= 0 && channel < DEV_ACE_DD_CHANNEL_MAX);
    return m_channel_attrs[channel];
}

std::string DEV_ACE_INFO_BODY::get_shape_debug_string(DEV_ACE_SHAPE_ENUM shape) {
    VX_ASSERT(shape >= 0 && shape < DEV_ACE_SHAPE_MAX);
    return k_shape_names[shape];
}

int DEV_ACE_INFO_BODY::get_layer_for_name(const std::string& name) {
    for (std::size_t i = 0; i < sizeof k_layer_names / sizeof k_layer_names[0]; ++i)
        if (name == k_layer_names[i]) return 1 << i;
    return -1;
}

bool DEV_ACE_INFO_BODY::initialize_from_requests(const std::vector<DRAWING_REQUEST>& requests,
                                                 const std::string& folder) {
    reset_definitions();
    bool ok = true;
    std::set<std::string> read;
    for (int pass = 1; pass <= 2; ++pass) {
        for (const DRAWING_REQUEST& request : requests) {
            const DEV_ELEMENT_ENUM element = request.element;
            VX_ASSERT(element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC);
            if (!request.named) continue;
            std::string name = request.file_name;
            gen_tolower(name);
            if ((request.second_pass ? 2 : 1) != pass || read.count(name)) continue;
            const std::string full = folder + name;
            DEV_ACE_DEBUG_DUMP::instance().print(1, "Reading ACAD file: %s", full.c_str());
            std::unique_ptr<DEV_ACE_ACAD_FILE> file(new DEV_ACE_ACAD_FILE());
            DEV_ACE_TEMPLATE_ENUM root = DEV_ACE_TEMPLATE_INVALID;
            if (ok) {
                try {
                    ok = file->read(full);
                } catch (const DXF_FILE_ERROR&) {
                    static const char k_message[] =
                        "Error: drawing file %s ends, or holds a line that cannot be read, before its BLOCKS "
                        "section is complete";
                    dev_debug_printf(k_message, full.c_str());
                    DEV_ACE_DEBUG_DUMP::instance().print(0, k_message, full.c_str());
                    ok = false;
                }
                if (ok) ok = convert_to_interface_types(file.get(), &root);
            }
            m_element_roots.insert(std::make_pair(element, root));
            m_files.push_back(file.release());
            read.insert(name);
        }
    }
    m_initialized = ok;
    return ok;
}

void DEV_ACE_INFO_BODY::require_initialized(DEV_ACE_TEMPLATE_ENUM block, const char* file, int line) const {
    if (!(this->is_initialized() && block != DEV_ACE_TEMPLATE_INVALID))
        MSG_INTERNAL_ERROR::report("this->is_initialized () && block != DEV_ACE_TEMPLATE_INVALID", VX_MODULE_TAG,
                                   file, line);
    if (block < 0 || block >= static_cast<int>(m_block_definitions.size()))
        MSG_INTERNAL_ERROR::report("block >= 0 && block < DEV_ACE_TEMPLATE_MAX", VX_MODULE_TAG, file, line);
}
#define DEV_ACE_REQUIRE_INITIALIZED(block) require_initialized((block), __FILE__, __LINE__)

DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* DEV_ACE_INFO_BODY::definition_of(DEV_ACE_TEMPLATE_ENUM block) const {
    if (block < 0 || block >= static_cast<int>(m_block_definitions.size())) return nullptr;
    return m_block_definitions[block];
}

DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* DEV_ACE_INFO_BODY::get_block_definition(DEV_ACE_TEMPLATE_ENUM block) {
    DEV_ACE_REQUIRE_INITIALIZED(block);
    return m_block_definitions[block];
}

DEV_ACE_BLOCK_INSTANCE* DEV_ACE_INFO_BODY::build_tree(DEV_ACE_TEMPLATE_ENUM block, int x, int y,
                                                      DEV_ACE_BLOCK_INSTANCE* parent,
                                                      DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* instance,
                                                      std::set<int>& path) {
    DEV_ACE_BLOCK_INSTANCE* node = new DEV_ACE_BLOCK_INSTANCE(instance, parent);
    node->m_x = parent ? add_clamped(x, parent->m_x) : x;
    node->m_y = parent ? add_clamped(y, parent->m_y) : y;
    if (parent) parent->m_children.push_back(node);
    // A child without a definition is a leaf; so is a block that would
    // place itself again below itself.
    const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* definition = definition_of(block);
    if (!definition) return node;
    if (!path.insert(block).second) {
        DEV_ACE_DEBUG_DUMP::instance().print(0, "***WARNING: Block %s places itself; its instance is a leaf",
                                             dstr_get_debug_string(block));
        return node;
    }
    for (DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* child : definition->m_children)
        build_tree(child->m_template, child->m_x_offset, child->m_y_offset, node, child, path);
    path.erase(block);
    return node;
}

DEV_ACE_BLOCK_INSTANCE* DEV_ACE_INFO_BODY::generate_instance_hierarchy(DEV_ACE_TEMPLATE_ENUM block, uint64_t, int x,
                                                                       int y, DEV_ACE_BLOCK_INSTANCE* parent,
                                                                       DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* instance) {
    DEV_ACE_REQUIRE_INITIALIZED(block);
    std::set<int> path;
    return build_tree(block, x, y, parent, instance, path);
}

void DEV_ACE_INFO_BODY::delete_instance_hierarchy(DEV_ACE_BLOCK_INSTANCE* node) {
    if (!node) return;
    for (DEV_ACE_BLOCK_INSTANCE* child : node->m_children) delete_instance_hierarchy(child);
    delete node;
}

DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT* DEV_ACE_INFO_BODY::get_block_hierarchy_for_template_at_detail(
    DEV_ACE_TEMPLATE_ENUM block, uint64_t detail) {
    const DEV_ACE_BLOCK_AT_DETAIL key{block, detail};
    auto found = m_hierarchies.find(key);
    if (found != m_hierarchies.end()) return &found->second;
    DEV_ACE_REQUIRE_INITIALIZED(block);
    const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* block_def = m_block_definitions[block];
    VX_ASSERT(block_def != NULL);
    std::unique_ptr<DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE> instance(new DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE());
    instance->m_y_offset = block_def->m_bound_rect.get_height();
    instance->m_template = block;
    DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT entry;
    entry.m_root = generate_instance_hierarchy(block, detail, 0, 0, nullptr, instance.get());
    instance.release();
    entry.m_flat.push_back(entry.m_root);
    for (DEV_ACE_BLOCK_INSTANCE* child : entry.m_root->m_children)
        child->convert_tree_to_queue(&entry.m_flat, DEV_ACE_BLOCK_INSTANCE::PRE_ORDER);
    return &(m_hierarchies[key] = entry);
}

DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* DEV_ACE_INFO_BODY::locate(const DEV_ACE_ACAD_BLOCK_INSTANCE_LOCATOR& locator,
                                                               DEV_ACE_TEMPLATE_ENUM block, DEV_ACE_INT_POINT* point) {
    VX_ASSERT_TEXT(locator.m_path.size() > 0, "locator.m_path.size () > 0");
    DEV_ACE_REQUIRE_INITIALIZED(block);
    DEV_ACE_TEMPLATE_ENUM current = block;
    DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* found = nullptr;
    for (const auto& step : locator.m_path) {
        const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* definition = definition_of(current);
        if (!definition) return nullptr;
        found = nullptr;
        for (DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* child : definition->m_children)
            if (child->m_template == step.first && child->get_index() == step.second) {
                found = child;
                break;
            }
        if (!found) return nullptr;
        if (point) point->offset(DEV_ACE_INT_POINT(found->m_x_offset, found->m_y_offset));
        current = step.first;
    }
    return found;
}

DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* DEV_ACE_INFO_BODY::locate_child(DEV_ACE_TEMPLATE_ENUM parent,
                                                                     DEV_ACE_TEMPLATE_ENUM child, int index) {
    DEV_ACE_REQUIRE_INITIALIZED(parent);
    const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* definition = m_block_definitions[parent];
    if (!definition) return nullptr;
    for (DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* c : definition->m_children)
        if (c->m_template == child && c->get_index() == index) return c;
    return nullptr;
}

void DEV_ACE_INFO_BODY::destroy() {
    for (DEV_ACE_ACAD_FILE* file : m_files) delete file;
    m_files.clear();
    for (auto*& definition : m_block_definitions) {
        delete definition;
        definition = nullptr;
    }
    for (auto& entry : m_hierarchies) {
        delete entry.second.m_root->m_instance;
        delete_instance_hierarchy(entry.second.m_root);
    }
    m_hierarchies.clear();
}

// ---------------------------------------------------------------------------
// Bounding rectangles

void DEV_ACE_INFO_BODY::set_primitive_bounding_box(DEV_ACE_ACAD_DRAWING_PRIMITIVE* primitive) {
    DEV_ACE_INT_RECT& r = primitive->m_bounding_rect;
    if (r.is_initialized()) return;
    if (primitive->m_points.empty()) {
        r.set_zero();
        return;
    }
    const DEV_ACE_INT_POINT& first = primitive->m_points[0];
    r = DEV_ACE_INT_RECT(first.x, first.y, first.x, first.y);
    switch (primitive->m_shape) {
    case DEV_ACE_SHAPE_POINT:
    case DEV_ACE_SHAPE_LINE:
    case DEV_ACE_SHAPE_POLYGON:
    case DEV_ACE_SHAPE_CLOSED_POLYGON:
    case DEV_ACE_SHAPE_RECT:
    case DEV_ACE_SHAPE_PORT_TEXT:
        for (const DEV_ACE_INT_POINT& p : primitive->m_points) r.union_with(DEV_ACE_INT_RECT(p.x, p.y, p.x, p.y));
        break;
    case DEV_ACE_SHAPE_CIRCLE: {
        const float size = primitive->m_size;
        const int radius = size >= 1e9f ? 1000000000 : size <= -1e9f ? -1000000000 : static_cast<int>(size);
        r = DEV_ACE_INT_RECT(add_clamped(first.x, -radius), add_clamped(first.y, -radius),
                             add_clamped(first.x, radius), add_clamped(first.y, radius));
        break;
    }
    case DEV_ACE_SHAPE_TEXT:
        break;
    default:
        VX_INTERNAL_ERROR("Don't know how to handle primitive type");
    }
}

void DEV_ACE_INFO_BODY::bound_rect(DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* block_def, std::set<int>& path) {
    if (!block_def->m_bound_rect.is_initialized()) {
        DEV_ACE_INT_RECT rect;
        rect.set_zero();
        bool empty = true;
        auto take = [&](const DEV_ACE_INT_RECT& r) {
            if (empty) {
                rect = r;
                empty = false;
            } else {
                rect.union_with(r);
            }
        };
        for (DEV_ACE_ACAD_DRAWING_PRIMITIVE* primitive : block_def->m_primitives) {
            set_primitive_bounding_box(primitive);
            take(primitive->m_bounding_rect);
        }
        path.insert(block_def->m_template);
        for (const DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* child : block_def->m_children) {
            // A child without a definition, or one that places this block
            // again, adds nothing.
            DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* child_def = definition_of(child->m_template);
            if (!child_def || path.count(child_def->m_template)) continue;
            bound_rect(child_def, path);
            if (include_child_bound_rects()) {
                DEV_ACE_INT_RECT r = child_def->m_bound_rect;
                r.offset(DEV_ACE_INT_POINT(child->m_x_offset, child->m_y_offset));
                take(r);
            }
        }
        path.erase(block_def->m_template);
        block_def->m_bound_rect = rect;
    }
    if (block_def->m_port_point.x != DEV_ACE_OPEN) return;
    VX_ASSERT(block_def->m_port_point.y == DEV_ACE_OPEN);
    block_def->m_port_point = block_def->m_bound_rect.get_mid_point();
}

void DEV_ACE_INFO_BODY::set_blockdef_bound_rect(DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* block_def) {
    std::set<int> path;
    bound_rect(block_def, path);
}

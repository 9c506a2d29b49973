// The channel drawings of a device: per block template its graphics
// (lines, polygons, rectangles, circles, points, texts in integer drawing
// units, y downwards) and the child blocks it places, read from the
// drawing-exchange (ASCII DXF) files that the device's element descriptors
// name; plus the display attributes of every element type and channel kind.
// DEV_ACE_INFO is the facade over DEV_ACE_INFO_BODY.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dstr_translator.h"
#include "vx_export.h"

// A declaration is enough here, as the body holds just a pointer to the device.
class DEV_DEVICE;
class DEV_BASIC_INFO;

// Start value of both coordinates of a definition's m_port_point.
const int DEV_ACE_OPEN = -1;

// The order matters: the conversion sorts a block's primitives by these values, so points (1) come
// before lines (2) and port texts (9) after texts (8). Moving a value changes the order of every
// converted block.
enum DEV_ACE_SHAPE_ENUM {
    DEV_ACE_SHAPE_INVALID = 0,
    DEV_ACE_SHAPE_POINT,
    DEV_ACE_SHAPE_LINE,
    DEV_ACE_SHAPE_POLYGON,
    DEV_ACE_SHAPE_CLOSED_POLYGON,
    DEV_ACE_SHAPE_RECT,
    // Not produced by the DXF conversion, and neither is DEV_ACE_SHAPE_COMPOSITE.
    DEV_ACE_SHAPE_BORDER_RECT_POLYGON,
    DEV_ACE_SHAPE_CIRCLE,
    DEV_ACE_SHAPE_TEXT,
    DEV_ACE_SHAPE_PORT_TEXT,
    DEV_ACE_SHAPE_COMPOSITE,
    DEV_ACE_SHAPE_MAX
};

enum DEV_ACE_DD_CHANNEL {
    DEV_ACE_DD_CHANNEL_INVALID = 0,
    DEV_ACE_DD_CHANNEL_ALL,
    DEV_ACE_DD_CHANNEL_TOP_LEVEL,
    DEV_ACE_DD_CHANNEL_TX,
    DEV_ACE_DD_CHANNEL_RX,
    DEV_ACE_DD_CHANNEL_COMMON,
    DEV_ACE_DD_CHANNEL_SPACER,
    DEV_ACE_DD_CHANNEL_ATT_RX,
    // New kinds go before DEV_ACE_DD_CHANNEL_MAX, which is the length of the body's
    // m_channel_attrs.
    DEV_ACE_DD_CHANNEL_ATT_TX,
    DEV_ACE_DD_CHANNEL_MAX
};

// ---------------------------------------------------------------------------
// Value classes

class VX_EXPORT DEV_ACE_INT_POINT {
public:
    // A point starts at (-1, -1), not at zero.
    DEV_ACE_INT_POINT() : x(-1), y(-1) {}
    DEV_ACE_INT_POINT(int x_, int y_) : x(x_), y(y_) {}
    bool is_same_as(const DEV_ACE_INT_POINT& other) const { return x == other.x && y == other.y; }
    // Plain int addition, unlike the clamped sizes of DEV_ACE_INT_RECT: the sums must stay within
    // int.
    void offset(const DEV_ACE_INT_POINT& other) {
        x += other.x;
        y += other.y;
    }
    int x, y;
};

class VX_EXPORT DEV_ACE_INT_RECT {
public:
    // Four times -1 is the mark of a rectangle not yet set, which is_initialized tests for.
    DEV_ACE_INT_RECT() : left(-1), top(-1), right(-1), bottom(-1) {}
    DEV_ACE_INT_RECT(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // Sizes are taken in 64 bits and clamped to int: a file's coordinates
    // can lie up to the whole int range apart.
    int get_width() const { return clamped_difference(right, left); }
    int get_height() const { return clamped_difference(bottom, top); }
    // The sum is taken in 64 bits so that it cannot overflow. The division rounds toward zero: 3
    // and 6 give 4, -3 and 0 give -1.
    DEV_ACE_INT_POINT get_mid_point() const {
        return DEV_ACE_INT_POINT(static_cast<int>((static_cast<long long>(left) + right) / 2),
                                 static_cast<int>((static_cast<long long>(top) + bottom) / 2));
    }
    void offset(const DEV_ACE_INT_POINT& p);
    bool is_initialized() const { return left != -1 || top != -1 || right != -1 || bottom != -1; }
    // Makes an empty rectangle that counts as set, since 0 differs from the -1 mark.
    void set_zero() { left = top = right = bottom = 0; }
    void union_with(const DEV_ACE_INT_RECT& other);
    // The border is outside.
    bool contains_point(const DEV_ACE_INT_POINT& p) const {
        return left < p.x && p.x < right && top < p.y && p.y < bottom;
    }
    int left, top, right, bottom;

private:
    // With a = 2000000000 and b = -2000000000 the difference is 4000000000, which comes back as
    // INT_MAX. The result is negative when a lies below b.
    static int clamped_difference(int a, int b) {
        const long long d = static_cast<long long>(a) - b;
        return d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : static_cast<int>(d);
    }
};

// One shape of a block, in coordinates relative to the block's origin. m_shape decides what
// m_points means: two ends for a line, the vertices for a polygon, four or five corners for a
// rectangle and a single point for the other shapes the conversion makes.
class VX_EXPORT DEV_ACE_ACAD_DRAWING_PRIMITIVE {
public:
    DEV_ACE_ACAD_DRAWING_PRIMITIVE() = default;
    DEV_ACE_SHAPE_ENUM m_shape = DEV_ACE_SHAPE_INVALID;
    // Filled by the conversion for DEV_ACE_SHAPE_TEXT. A port text is made from a POINT entity and
    // gets none.
    std::string m_text;
    std::vector<DEV_ACE_INT_POINT> m_points;
    int m_color = 0;
    // Truncated from the file's float, so a width of 0.9 becomes 0.
    int m_thickness = 0;
    // Filled for circles, with the radius as the file gives it. It stays a float and is not
    // truncated.
    float m_size = 0;
    int m_layer = 0;
    // The conversion of an entity leaves this unset.
    DEV_ACE_INT_RECT m_bounding_rect;
};

// One placement of a block inside another. It names the placed block by its template and not by a
// pointer, so the child's definition may be converted later than the parent's.
class VX_EXPORT DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE {
public:
    // Length of both m_int_attribs and the table of names.
    enum { INT_ATTRIB_COUNT = 6 };
    static const char* const s_DEV_ACE_INT_ATTRIB_NAMES[INT_ATTRIB_COUNT];
    static const char* const s_DEV_ACE_SIDE_NAMES[4];

    DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE();
    // The getters read fixed slots, 0 to 5 in this order. For a child from a file the values are
    // ready only after init_int_attribs, which the conversion calls once all attributes of the
    // child have been collected.
    int get_index() const { return m_int_attribs[0]; }
    int get_fill_clr() const { return m_int_attribs[1]; }
    int get_port_side() const { return m_int_attribs[2]; }
    int get_bundles() const { return m_int_attribs[3]; }
    int get_font_size() const { return m_int_attribs[4]; }
    int get_rotate_degree() const { return m_int_attribs[5]; }
    // The six integer attributes from the attribute map (a value that does
    // not scan leaves its attribute as it was).
    void init_int_attribs();
    void dump_int_attribs() const;

    int m_int_attribs[INT_ATTRIB_COUNT];
    // Relative to the origin of the placing block, y downwards, like the points of a primitive.
    int m_x_offset = 0;
    int m_y_offset = 0;
    DEV_ACE_TEMPLATE_ENUM m_template = DEV_ACE_TEMPLATE_INVALID;
    // The conversion passes each tag through gen_tolower before it becomes a key, so look up
    // lower-case names. The first value of a repeated tag is kept.
    std::map<std::string, std::string> m_attributes;
};

// Owns its children and primitives; not copied.
class VX_EXPORT DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION {
public:
    DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION() = default;
    ~DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION();
    // A copy would hold the same raw pointers, and both objects would delete them.
    DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION(const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION&) = delete;
    DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION& operator=(const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION&) = delete;

    // In the order of the file's INSERT entities.
    std::vector<DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE*> m_children;
    // Sorted by shape once the block is converted, so the order differs from the file's.
    std::vector<DEV_ACE_ACAD_DRAWING_PRIMITIVE*> m_primitives;
    // Set at the end of a file's conversion, after all its blocks exist and the cycle check has
    // passed.
    DEV_ACE_INT_RECT m_bound_rect;
    // The same value as the definition's index in the body's m_block_definitions.
    DEV_ACE_TEMPLATE_ENUM m_template = DEV_ACE_TEMPLATE_INVALID;
    DEV_ACE_INT_POINT m_port_point{DEV_ACE_OPEN, DEV_ACE_OPEN};
};

// A path of pairs that DEV_ACE_INFO_BODY::locate takes to find an instance.
class VX_EXPORT DEV_ACE_ACAD_BLOCK_INSTANCE_LOCATOR {
public:
    // Swapping with an empty vector also gives the memory back, which vector::clear() would keep.
    void clear() { std::vector<std::pair<DEV_ACE_TEMPLATE_ENUM, int>>().swap(m_path); }
    std::vector<std::pair<DEV_ACE_TEMPLATE_ENUM, int>> m_path;
};

// A node of an instance tree; a tree is deleted with
// DEV_ACE_INFO_BODY::delete_instance_hierarchy.
class VX_EXPORT DEV_ACE_BLOCK_INSTANCE {
public:
    // A parent before its children, or after them.
    enum TREE_TO_QUEUE_ORDERING_METHOD { PRE_ORDER = 0, POST_ORDER = 1 };

    // Records the parent but does not enter the node in the parent's m_children. Whoever builds
    // the tree must do both.
    DEV_ACE_BLOCK_INSTANCE(DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* instance, DEV_ACE_BLOCK_INSTANCE* parent)
        : m_instance(instance), m_parent(parent) {}
    // Taken by value and moved, so a temporary string is not copied.
    void set_port_name(std::string name) { m_port_name = std::move(name); }
    std::string get_port_name() const { return m_port_name; }
    void convert_tree_to_queue(std::vector<DEV_ACE_BLOCK_INSTANCE*>* queue, TREE_TO_QUEUE_ORDERING_METHOD method);

    DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* m_instance;
    int m_x = 0;
    int m_y = 0;
    DEV_ACE_BLOCK_INSTANCE* m_parent;
    // The class has no destructor of its own, so deleting a node by itself would leave these
    // behind.
    std::vector<DEV_ACE_BLOCK_INSTANCE*> m_children;
    std::string m_port_name;
};

// Key of the body's map of instance trees: one tree for each pair of template and detail.
struct VX_EXPORT DEV_ACE_BLOCK_AT_DETAIL {
    DEV_ACE_TEMPLATE_ENUM m_template;
    uint64_t m_detail;
    // By template first, then by detail. With template 3 before 4, (3, 7) comes before (3, 9) and
    // both before (4, 0). std::map needs such a strict order, in which equal keys are not less
    // than each other.
    bool operator<(const DEV_ACE_BLOCK_AT_DETAIL& o) const {
        return m_template != o.m_template ? m_template < o.m_template : m_detail < o.m_detail;
    }
};

// One entry of the body's tree map. The facade hands out m_root or the address of m_flat from the
// same entry, so callers share it and do not own it.
struct VX_EXPORT DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT {
    DEV_ACE_BLOCK_INSTANCE* m_root = nullptr;
    std::vector<DEV_ACE_BLOCK_INSTANCE*> m_flat;
};

// One row per element kind. m_rx, m_tx and m_common are looked at only together with m_hssi, as
// the body's is_... functions show; m_disp stands alone.
struct VX_EXPORT DEV_ACE_DD_ATTR {
    DEV_ELEMENT_ENUM m_element;
    double m_dx;
    int m_x;
    bool m_rx, m_tx, m_disp, m_hssi, m_common;
};

struct VX_EXPORT DEV_ACE_DD_CHANNEL_ATTR {
    DEV_ACE_DD_CHANNEL m_channel;
    double m_dy;
    double m_y;
    std::string m_label_text;
    bool m_rev_port_dir;
};

// ---------------------------------------------------------------------------
// The drawing debug dump: "DEV_ACE_debug_dump.txt" in the working directory,
// written only below its level limit and with its switch on.

class VX_EXPORT DEV_ACE_DEBUG_DUMP {
public:
    // The only way to the object, as its constructor is private, so all callers share one file and
    // one limit.
    static DEV_ACE_DEBUG_DUMP& instance();
    // In the format attribute the hidden this counts as argument 1, so `format` is 3 and the
    // values start at 4. The compiler then checks the values against the format string.
    void print(uint64_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void set_limit(uint64_t limit, bool write_to_file) {
        m_limit = limit;
        m_write_to_file = write_to_file;
    }
    uint64_t limit() const { return m_limit; }
    bool writes_to_file() const { return m_write_to_file; }

private:
    DEV_ACE_DEBUG_DUMP() = default;
    std::ofstream m_file_stream;
    bool m_opened = false;
    // The DXF reader prints at levels 0 and 1, well below this limit, so its messages are written
    // unless set_limit lowers the limit or turns the file off.
    uint64_t m_limit = 4096;
    bool m_write_to_file = true;
};

// ---------------------------------------------------------------------------
// The drawing-exchange file as read: its blocks with their raw entities.

// The input ended, or a line could not be read, before the BLOCKS section
// was complete.
class VX_EXPORT DXF_FILE_ERROR {};

// A point as read, still in floats but with y already negated. It stays an aggregate, so that {x,
// y} initializes it.
struct VX_EXPORT DEV_ACE_POINT {
    float x, y;
};

// The values 0 to 8 index the table of names in dev_ace_dxf.cpp, so a new kind needs its name at
// the same position there.
enum DEV_ACE_ACAD_ENTITY_TYPE_ENUM {
    DEV_ACE_ACAD_LINE = 0,
    DEV_ACE_ACAD_POLYLINE,
    DEV_ACE_ACAD_LWPOLYLINE,
    DEV_ACE_ACAD_POINT,
    DEV_ACE_ACAD_TEXT,
    DEV_ACE_ACAD_INSERT,
    DEV_ACE_ACAD_ATTRIB,
    DEV_ACE_ACAD_ATTDEF,
    DEV_ACE_ACAD_CIRCLE,
    // Must stay outside the indices of that table, so that it cannot be taken for a kind.
    DEV_ACE_ACAD_NO_ENTITY = 10
};

class DEV_ACE_ACAD_BLOCK;

// The groups of one entity, stored without regard to its kind, so some fields serve several:
// m_name is the placed block for an INSERT and the tag for an ATTRIB. If a group occurs again, the
// later value replaces the earlier one, except for points, which add up, and m_closed.
struct VX_EXPORT DEV_ACE_ACAD_ENTITY {
    // The block that holds this entity. It is allocated on its own and does not move when the map
    // grows, so the pointer lasts as long as the entity does.
    DEV_ACE_ACAD_BLOCK* m_block = nullptr;
    DEV_ACE_ACAD_ENTITY_TYPE_ENUM m_type = DEV_ACE_ACAD_NO_ENTITY;
    // For a POLYLINE the first point is its own and the vertices start at index 1. A LINE has its
    // two ends at 0 and 1.
    std::vector<DEV_ACE_POINT> m_points;
    float m_thickness = 0;
    float m_size = 0;
    int m_color = 0;
    int m_closed = 0;
    std::string m_text;
    std::string m_layer;
    std::string m_name;
};

class VX_EXPORT DEV_ACE_ACAD_BLOCK {
public:
    std::string get_name() const { return m_name; }
    std::vector<DEV_ACE_ACAD_ENTITY> m_entities;
    std::string m_name;
    std::string m_layer;
    // Subtracted from every point of the block in the conversion. Each coordinate stays at -1 if
    // the file gives none.
    DEV_ACE_POINT m_origin{-1.0f, -1.0f};
    // Tells whether a name group was read at all. A block without one is not kept.
    bool m_has_name = false;
};

// Owns the raw blocks of one drawing. After read() the object goes to
// DEV_ACE_INFO_BODY::convert_to_interface_types, which copies what it needs and leaves the blocks
// here unchanged.
class VX_EXPORT DEV_ACE_ACAD_FILE {
public:
    DEV_ACE_ACAD_FILE() = default;
    ~DEV_ACE_ACAD_FILE();
    // Not copied, because the destructor deletes the blocks of m_blocks.
    DEV_ACE_ACAD_FILE(const DEV_ACE_ACAD_FILE&) = delete;
    DEV_ACE_ACAD_FILE& operator=(const DEV_ACE_ACAD_FILE&) = delete;

    // Reads the BLOCKS section; false when the file does not open. Throws
    // DXF_FILE_ERROR when the input ends or a line (at most 255 characters)
    // cannot be read before the section is complete.
    bool read(const std::string& path);

    static const char* entity_name(DEV_ACE_ACAD_ENTITY_TYPE_ENUM type);
    static DEV_ACE_ACAD_ENTITY_TYPE_ENUM entity_type(const std::string& name);
    static void dump_entity(const DEV_ACE_ACAD_ENTITY& entity);

    // Keyed by block name, and the first definition of a name is kept. The conversion walks the
    // map, so it takes the blocks in the order of their names and not of the file.
    std::map<std::string, DEV_ACE_ACAD_BLOCK*> m_blocks;

private:
    // Defined in dev_ace_dxf.cpp, which keeps the buffer and file handling out of this header.
    class GROUP_READER;
    // read_blocks calls read_block, which calls read_entity. They share one reader, whose current
    // group tells the caller where the callee stopped.
    void read_blocks(GROUP_READER& in);
    void read_block(GROUP_READER& in, DEV_ACE_ACAD_BLOCK* block);
    void read_entity(GROUP_READER& in, DEV_ACE_ACAD_BLOCK* block, DEV_ACE_ACAD_ENTITY* entity);
    void dump_file() const;
};

// ---------------------------------------------------------------------------
// The model

class VX_EXPORT DEV_ACE_INFO_BODY {
public:
    // Declared without a length, so sizeof cannot give the number of rows here. The constant that
    // follows supplies it.
    static const DEV_ACE_DD_ATTR s_DEV_ELEMENT_TO_DEV_ACE_DD_ATTR_MAP[];
    static const int s_DEV_ACE_DD_ATTR_ROWS;
    static const DEV_ACE_DD_CHANNEL_ATTR s_DEV_ELEMENT_TO_DEV_ACE_DD_CHANNEL_ATTR_MAP[];
    static const int s_DEV_ACE_DD_CHANNEL_ATTR_ROWS;

    DEV_ACE_INFO_BODY();
    virtual ~DEV_ACE_INFO_BODY();
    // Not copied, because the body holds its files and definitions by raw pointers.
    DEV_ACE_INFO_BODY(const DEV_ACE_INFO_BODY&) = delete;
    DEV_ACE_INFO_BODY& operator=(const DEV_ACE_INFO_BODY&) = delete;

    // To be called before initialize(), which goes through the elements of this device.
    void set_device(DEV_DEVICE* device) { m_device = device; }
    bool is_initialized() const { return m_initialized; }
    // Reads every drawing file the device's elements name (pass 1, then the
    // elements whose bool key 5 is set); true when all read and converted.
    bool initialize();

    // One element of the device's list: the drawing file its descriptor
    // names (string key 7; `named` false when it names none) and whether it
    // belongs to the second pass (bool key 5 set and true).
    struct DRAWING_REQUEST {
        DEV_ELEMENT_ENUM element;
        bool named;
        std::string file_name;
        bool second_pass;
    };
    // The reading part of initialize: the files of the requests, below the
    // family folder (its path followed directly by the lower-cased name).
    bool initialize_from_requests(const std::vector<DRAWING_REQUEST>& requests, const std::string& folder);

    DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* get_block_definition(DEV_ACE_TEMPLATE_ENUM block);
    // Ignores its argument and gives DEV_ACE_TEMPLATE_INVALID for every element. The template of
    // an element's drawing is found through get_element_roots().
    DEV_ACE_TEMPLATE_ENUM get_template_enum_for_dev_elem_enum(DEV_ELEMENT_ENUM) const {
        return DEV_ACE_TEMPLATE_INVALID;
    }
    DEV_ELEMENT_ENUM get_dev_element_for_template(DEV_ACE_TEMPLATE_ENUM) const { return DEV_ELEMENT_INVALID; }

    DEV_ACE_BLOCK_INSTANCE* generate_instance_hierarchy(DEV_ACE_TEMPLATE_ENUM block, uint64_t detail, int x, int y,
                                                        DEV_ACE_BLOCK_INSTANCE* parent,
                                                        DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* instance);
    void delete_instance_hierarchy(DEV_ACE_BLOCK_INSTANCE* node);
    DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT* get_block_hierarchy_for_template_at_detail(DEV_ACE_TEMPLATE_ENUM block,
                                                                                      uint64_t detail);
    DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* locate(const DEV_ACE_ACAD_BLOCK_INSTANCE_LOCATOR& locator,
                                                DEV_ACE_TEMPLATE_ENUM block, DEV_ACE_INT_POINT* point);
    void destroy();

    bool is_hssi(DEV_ELEMENT_ENUM e) const { return attr(e).m_hssi; }
    // Both flags are needed: an element marked common but not hssi gives false. The tx and rx
    // tests work in the same way.
    bool is_common_block(DEV_ELEMENT_ENUM e) const { return attr(e).m_hssi && attr(e).m_common; }
    bool is_tx_block(DEV_ELEMENT_ENUM e) const { return attr(e).m_hssi && attr(e).m_tx; }
    bool is_rx_block(DEV_ELEMENT_ENUM e) const { return attr(e).m_hssi && attr(e).m_rx; }
    bool is_disp(DEV_ELEMENT_ENUM e) const { return attr(e).m_disp; }
    double block_dx(DEV_ELEMENT_ENUM e) const { return attr(e).m_dx; }
    int block_x(DEV_ELEMENT_ENUM e) const { return attr(e).m_x; }
    double block_dy(DEV_ACE_DD_CHANNEL c) const { return channel_attr(c).m_dy; }
    double block_y(DEV_ACE_DD_CHANNEL c) const { return channel_attr(c).m_y; }
    // A reference into the attribute row, so it must not be kept beyond the body.
    const std::string& label_text(DEV_ACE_DD_CHANNEL c) const { return channel_attr(c).m_label_text; }
    bool rev_port_dir(DEV_ACE_DD_CHANNEL c) const { return channel_attr(c).m_rev_port_dir; }

    static std::string get_shape_debug_string(DEV_ACE_SHAPE_ENUM shape);
    // The number is compared in the conversion: 4096 drops an entity unless it is an insert, while
    // 8 and 2048 turn a POINT into a port text.
    static int get_layer_for_name(const std::string& name);
    // The root template each file read was recorded under its element.
    const std::map<DEV_ELEMENT_ENUM, DEV_ACE_TEMPLATE_ENUM>& get_element_roots() const { return m_element_roots; }
    // The files read (with their raw blocks).
    const std::vector<DEV_ACE_ACAD_FILE*>& get_files() const { return m_files; }

    // For tests and the conversion: the conversion of one file read.
    bool convert_to_interface_types(DEV_ACE_ACAD_FILE* file, DEV_ACE_TEMPLATE_ENUM* root);
    // Makes the definitions table (as initialize's first step).
    void reset_definitions() { m_block_definitions.assign(DEV_ACE_TEMPLATE_MAX, nullptr); }
    // Sets the flag alone and reads nothing. It lets the facade's get_block_definition pass for
    // definitions that were converted directly.
    void set_initialized(bool on) { m_initialized = on; }

    static DEV_ACE_TEMPLATE_ENUM get_template_enum_from_string(const std::string& name);
    static void set_polygon_type(DEV_ACE_ACAD_DRAWING_PRIMITIVE* primitive);
    static void set_primitive_bounding_box(DEV_ACE_ACAD_DRAWING_PRIMITIVE* primitive);
    void set_blockdef_bound_rect(DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* block_def);
    DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* locate_child(DEV_ACE_TEMPLATE_ENUM parent, DEV_ACE_TEMPLATE_ENUM child,
                                                      int index);

private:
    void initialize_attr_cache();
    void initialize_channel_attr_cache();
    const DEV_ACE_DD_ATTR& attr(DEV_ELEMENT_ENUM e) const;
    const DEV_ACE_DD_CHANNEL_ATTR& channel_attr(DEV_ACE_DD_CHANNEL c) const;
    void require_initialized(DEV_ACE_TEMPLATE_ENUM block, const char* file, int line) const;
    // The cycle search takes a null result as a template without a definition.
    DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* definition_of(DEV_ACE_TEMPLATE_ENUM block) const;
    // `current` is a reference to a pointer, because an INSERT must change the caller's child for
    // the entities that follow.
    bool convert_entity(const DEV_ACE_ACAD_ENTITY& entity, int ox, int oy,
                        DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* definition,
                        DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE*& current, std::map<int, bool>& has_parent);
    // `state` needs DEV_ACE_TEMPLATE_MAX entries, all 0 before the first call.
    bool find_placement_cycle(DEV_ACE_TEMPLATE_ENUM block, std::vector<int>& state, std::string& where) const;
    DEV_ACE_BLOCK_INSTANCE* build_tree(DEV_ACE_TEMPLATE_ENUM block, int x, int y, DEV_ACE_BLOCK_INSTANCE* parent,
                                       DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* instance, std::set<int>& path);
    void bound_rect(DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* block_def, std::set<int>& path);

    DEV_ACE_DD_ATTR m_attrs[DEV_ELEMENT_MAX];
    DEV_ACE_DD_CHANNEL_ATTR m_channel_attrs[DEV_ACE_DD_CHANNEL_MAX];
    std::vector<DEV_ACE_ACAD_FILE*> m_files;
    // Indexed by template, with null where no definition was converted. reset_definitions
    // overwrites the pointers without deleting anything, so any definitions must be freed before
    // it is called.
    std::vector<DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION*> m_block_definitions;
    bool m_initialized;
    // std::map does not move an entry when others are added, so the address of an entry stays good
    // until it is erased.
    std::map<DEV_ACE_BLOCK_AT_DETAIL, DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT> m_hierarchies;
    std::map<DEV_ELEMENT_ENUM, DEV_ACE_TEMPLATE_ENUM> m_element_roots;
    DEV_DEVICE* m_device;
};

// Passes its calls on to one body, mostly through body(), which checks the pointer first.
class VX_EXPORT DEV_ACE_INFO {
public:
    // Takes ownership of the body. The pointer is not checked here but at the first use.
    explicit DEV_ACE_INFO(DEV_ACE_INFO_BODY* body) : m_body(body) {}
    ~DEV_ACE_INFO() noexcept(false);
    DEV_ACE_INFO(const DEV_ACE_INFO&) = delete;
    DEV_ACE_INFO& operator=(const DEV_ACE_INFO&) = delete;

    // Returns the pointer unchecked, unlike the other calls, so it may be null.
    DEV_ACE_INFO_BODY* get_body() const { return m_body; }
    bool is_initialized() const { return body()->is_initialized(); }
    // Const only protects the facade's pointer; the body itself does change.
    bool initialize() const { return body()->initialize(); }
    void destroy() { body()->destroy(); }
    DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* get_block_definition(DEV_ACE_TEMPLATE_ENUM block);
    DEV_ACE_BLOCK_INSTANCE* generate_instance_hierarchy(DEV_ACE_TEMPLATE_ENUM block, uint64_t detail, int x, int y,
                                                        DEV_ACE_BLOCK_INSTANCE* parent,
                                                        DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* instance) {
        return body()->generate_instance_hierarchy(block, detail, x, y, parent, instance);
    }
    DEV_ACE_BLOCK_INSTANCE* get_block_hierarchy_for_template_at_detail(DEV_ACE_TEMPLATE_ENUM block, uint64_t detail) {
        // Uses the result without a test, so the body's function must return an entry.
        return body()->get_block_hierarchy_for_template_at_detail(block, detail)->m_root;
    }
    std::vector<DEV_ACE_BLOCK_INSTANCE*>* get_block_instance_array_for_template_at_detail(DEV_ACE_TEMPLATE_ENUM block,
                                                                                        uint64_t detail) {
        return &body()->get_block_hierarchy_for_template_at_detail(block, detail)->m_flat;
    }
    DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* locate(const DEV_ACE_ACAD_BLOCK_INSTANCE_LOCATOR& locator,
                                                DEV_ACE_TEMPLATE_ENUM block, DEV_ACE_INT_POINT* point) {
        return body()->locate(locator, block, point);
    }
    DEV_ACE_TEMPLATE_ENUM get_template_enum_for_dev_elem_enum(DEV_ELEMENT_ENUM e) const {
        return body()->get_template_enum_for_dev_elem_enum(e);
    }
    // Needs no body and gives the same answer as the body's own function.
    DEV_ELEMENT_ENUM get_dev_element_for_template(DEV_ACE_TEMPLATE_ENUM) const { return DEV_ELEMENT_INVALID; }
    std::string get_enum_user_string(DEV_ACE_TEMPLATE_ENUM block) const;
    std::string get_enum_debug_string(DEV_ACE_TEMPLATE_ENUM block) const;
    std::string get_shape_debug_string(DEV_ACE_SHAPE_ENUM shape) const {
        return DEV_ACE_INFO_BODY::get_shape_debug_string(shape);
    }
    bool is_hssi(DEV_ELEMENT_ENUM e) const { return body()->is_hssi(e); }
    bool is_common_block(DEV_ELEMENT_ENUM e) const { return body()->is_common_block(e); }
    bool is_tx_block(DEV_ELEMENT_ENUM e) const { return body()->is_tx_block(e); }
    bool is_rx_block(DEV_ELEMENT_ENUM e) const { return body()->is_rx_block(e); }
    bool is_disp(DEV_ELEMENT_ENUM e) const { return body()->is_disp(e); }
    double block_dx(DEV_ELEMENT_ENUM e) const { return body()->block_dx(e); }
    int block_x(DEV_ELEMENT_ENUM e) const { return body()->block_x(e); }
    double block_dy(DEV_ACE_DD_CHANNEL c) const { return body()->block_dy(c); }
    double block_y(DEV_ACE_DD_CHANNEL c) const { return body()->block_y(c); }
    const std::string& label_text(DEV_ACE_DD_CHANNEL c) const { return body()->label_text(c); }
    bool rev_port_dir(DEV_ACE_DD_CHANNEL c) const { return body()->rev_port_dir(c); }

private:
    // A null body is the internal error "this->m_body != 0".
    DEV_ACE_INFO_BODY* body() const;

    DEV_ACE_INFO_BODY* m_body;
};

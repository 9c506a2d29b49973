// The drawing-exchange (ASCII DXF) reader: groups of a code line and a
// value line, only the BLOCKS section and nine entity kinds, streamed once;
// and the conversion of a file's blocks into block definitions, primitives
// and child instances, with the root search.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "basicutil.h"
#include "filepaths.h"
#include "dev_ace_info.h"
#include "diagpost.h"

namespace {

// The position of a name is its DEV_ACE_ACAD_ENTITY_TYPE_ENUM value: entity_type casts the index
// and entity_name indexes by the value, so "LINE" must stay at 0 and "CIRCLE" at 8, in step with
// the enum.
const char* const k_entity_names[] = {"LINE",   "POLYLINE", "LWPOLYLINE", "POINT", "TEXT",
                                      "INSERT", "ATTRIB",   "ATTDEF",     "CIRCLE"};
const int k_entity_kinds = sizeof k_entity_names / sizeof k_entity_names[0];
// Compared with the result of get_layer_for_name. convert_entity drops what lies on this layer,
// except inserts.
const int k_comment_layer = 4096;
// A POINT on this layer or on k_ports_layer becomes a port text instead of a plain point.
const int k_block_ports_layer = 8;
const int k_ports_layer = 2048;
// A line holds at most this many characters (its line end not counted).
const std::size_t k_max_line = 255;

DEV_ACE_DEBUG_DUMP& dump() { return DEV_ACE_DEBUG_DUMP::instance(); }

// A coordinate of the file truncated toward zero, kept inside int.
int truncated(float value) {
    // Only a NaN differs from itself. Casting one to int is undefined, so it becomes 0 here.
    if (!(value == value)) return 0;
    // 2147483520 is the largest float below 2^31 (floats are 128 apart there). From it upwards the
    // result is INT_MAX, so the cast below sees only values that fit.
    if (value >= 2147483520.0f) return INT_MAX;
    if (value <= -2147483520.0f) return INT_MIN;
    return static_cast<int>(value);
}

// A value line's number as atof reads it (leading blanks skipped, the
// longest number at the start, 0 when there is none), without the locale
// lookups of strtod for the common forms: most of a drawing's values are
// coordinates. A sign of '+', a hexadecimal number or a value out of range
// goes to atof itself.
double dxf_number(const std::string& text) {
    const char* p = text.c_str();
    // from_chars takes a range and needs no terminator, and unlike atof it skips no blanks, hence
    // the loop that follows.
    const char* const end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    double value = 0;
    const std::from_chars_result r = std::from_chars(p, end, value);
    // For "12.5" the number ends at `end` and 12.5 is returned. For "0x1F" from_chars reads the 0
    // and stops at the 'x', so atof reads the text again and gives 31. "+3.5" fails in from_chars
    // and also goes to atof.
    if (r.ec == std::errc() && (r.ptr == end || (*r.ptr != 'x' && *r.ptr != 'X'))) return value;
    return std::atof(text.c_str());
}

// Subtracts in 64 bits, where two ints cannot overflow, then clamps: INT_MAX minus -1 is
// 2147483648 and comes back as INT_MAX.
int minus_clamped(int a, int b) {
    const long long d = static_cast<long long>(a) - b;
    return d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : static_cast<int>(d);
}

}  // namespace

// ---------------------------------------------------------------------------
// Groups

class DEV_ACE_ACAD_FILE::GROUP_READER {
public:
    // Takes over the open file. The destructor closes it, also when DXF_FILE_ERROR leaves the
    // reading functions.
    explicit GROUP_READER(std::FILE* file) : m_file(file) {}
    ~GROUP_READER() { close(); }
    GROUP_READER(const GROUP_READER&) = delete;
    GROUP_READER& operator=(const GROUP_READER&) = delete;

    // May be called more than once: the pointer is cleared, so fail() followed by the destructor
    // closes the file a single time.
    void close() {
        if (m_file) std::fclose(m_file);
        m_file = nullptr;
    }
    // No line is left.
    bool at_end() {
        // Unread bytes answer at once. Only an empty buffer needs another read, which may itself
        // throw on a read error.
        if (m_pos < m_end) return false;
        fill();
        return m_pos >= m_end;
    }

    // One line into `m_value`, without its line end (a return before the
    // line feed is no part of it); the end of the input, a failed read or a
    // line of more than 255 characters ends the reading.
    void read_line() {
        const char* nl = nullptr;
        for (;;) {
            // Searched again from m_pos after every fill(), because fill() moves the unread bytes
            // and would leave an older pointer stale.
            nl = static_cast<const char*>(std::memchr(m_buffer + m_pos, '\n', m_end - m_pos));
            // The limit is 256 and not 255, since a return may stand before the line feed. Asking
            // for more only with 256 or fewer bytes unread also leaves fill() room in the buffer,
            // so a read of 0 bytes there means the end or an error, not a full buffer.
            if (nl || m_eof || m_end - m_pos > k_max_line + 1) break;
            fill();
        }
        // Taken after the loop, as fill() resets m_pos to 0.
        const std::size_t begin = m_pos;
        std::size_t n;
        if (nl) {
            n = static_cast<std::size_t>(nl - m_buffer) - begin;
            // Steps over the line feed too, so the next line starts right behind it.
            m_pos = begin + n + 1;
        } else {
            // The last line of the input, without a line feed.
            n = m_end - begin;
            // Nothing is left at all: a line was asked for past the end of the input. This is what
            // ends loops such as skip_to on a file that lacks the group they look for.
            if (n == 0) fail();
            m_pos = m_end;
        }
        // Done before the length test, so 255 characters plus a return pass. Without a line feed
        // an overlong line has at least 257 bytes here, 256 after a stripped return, and still
        // fails below.
        if (n > 0 && m_buffer[begin + n - 1] == '\r') --n;
        if (n > k_max_line) fail();
        // Copied out of the buffer, so m_value survives the next fill().
        m_value.assign(m_buffer + begin, n);
    }
    // Both lines pass through m_value: it holds the code line first and the value afterwards, so
    // the code must be converted before the second read. atoi skips the blanks with which codes
    // are padded, so "  0" gives 0.
    void read_group() {
        read_line();
        m_code = std::atoi(m_value.c_str());
        read_line();
    }
    // Reads before it tests, so the group in hand is never the match, even if it fits. Afterwards
    // the match is the current group; if there is none, read_line throws.
    void skip_to(const char* value) {
        do {
            read_group();
        } while (!is(0, value));
    }
    // An exact comparison: case and blanks in the value count.
    bool is(int code, const char* value) const { return m_code == code && m_value == value; }

    // The current group. The read functions hand it on to each other as their only shared position
    // in the file, so each must leave it where the next one expects it.
    int m_code = 0;
    std::string m_value;

private:
    [[noreturn]] void fail() {
        close();
        throw DXF_FILE_ERROR();
    }
    // Moves what is left to the front and reads more behind it.
    void fill() {
        // After the end has been seen, or the file closed, no further read is tried.
        if (m_eof || !m_file) {
            m_eof = true;
            return;
        }
        // Source and target may overlap, which memmove allows and memcpy does not.
        std::memmove(m_buffer, m_buffer + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
        const std::size_t got = std::fread(m_buffer + m_end, 1, sizeof m_buffer - m_end, m_file);
        // A short read is no end, since the next call simply tries again. Only 0 bytes needs
        // ferror to tell a failure, which throws, from the end of the file.
        if (got == 0) {
            if (std::ferror(m_file)) fail();
            m_eof = true;
        }
        m_end += got;
    }

    std::FILE* m_file;
    bool m_eof = false;
    // The unread bytes are m_buffer[m_pos] up to, but not including, m_buffer[m_end].
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    char m_buffer[1 << 16];
};

// The map owns its blocks. Entities go with the block whose vector holds them.
DEV_ACE_ACAD_FILE::~DEV_ACE_ACAD_FILE() {
    for (auto& entry : m_blocks) delete entry.second;
}

// Gives "" for a value outside the table, such as DEV_ACE_ACAD_NO_ENTITY, so the result can go
// straight into a %s.
const char* DEV_ACE_ACAD_FILE::entity_name(DEV_ACE_ACAD_ENTITY_TYPE_ENUM type) {
    return type >= 0 && type < k_entity_kinds ? k_entity_names[type] : "";
}

// Case-sensitive search through the nine names. "VERTEX", "SEQEND" and "ENDBLK" are not among them
// and give DEV_ACE_ACAD_NO_ENTITY, which read_entity relies on to find where an entity ends.
DEV_ACE_ACAD_ENTITY_TYPE_ENUM DEV_ACE_ACAD_FILE::entity_type(const std::string& name) {
    for (int i = 0; i < k_entity_kinds; ++i)
        if (name == k_entity_names[i]) return static_cast<DEV_ACE_ACAD_ENTITY_TYPE_ENUM>(i);
    return DEV_ACE_ACAD_NO_ENTITY;
}

void DEV_ACE_ACAD_FILE::dump_entity(const DEV_ACE_ACAD_ENTITY& entity) {
    // Just the first point is printed, with (-1, -1) standing in for an entity without points.
    const DEV_ACE_POINT first = entity.m_points.empty() ? DEV_ACE_POINT{-1.0f, -1.0f} : entity.m_points[0];
    dump().print(1, "Entity type '%s'  PT: (%.1lf, %.1lf)    Layer '%s'  Insert '%s'  Thick: %.1lf  Clr %d  Text '%s'",
                 entity_name(entity.m_type), static_cast<double>(first.x), static_cast<double>(first.y),
                 entity.m_layer.c_str(), entity.m_name.c_str(), static_cast<double>(entity.m_thickness),
                 entity.m_color, entity.m_text.c_str());
}

// Opens the file and hands it to a reader that closes it on return or throw. Blocks finished
// before a DXF_FILE_ERROR stay in m_blocks and are freed with this object.
bool DEV_ACE_ACAD_FILE::read(const std::string& path) {
    // A regular file only, opened without waiting.
    std::FILE* file = fio_fopen_for_read(FIO_PATH(path), nullptr);
    if (!file) return false;
    GROUP_READER in(file);
    read_blocks(in);
    return true;
}

// First looks for the section named BLOCKS, then reads one block per turn until ENDSEC. Sections
// behind it are not read.
void DEV_ACE_ACAD_FILE::read_blocks(GROUP_READER& in) {
    for (;;) {
        in.skip_to("SECTION");
        if (in.at_end()) in.read_line();  // the end of the input: throws
        // The group right after SECTION carries the section's name under code 2. With another
        // name, such as HEADER, the loop goes on to the next SECTION.
        in.read_group();
        if (in.is(2, "BLOCKS")) break;
    }
    for (;;) {
        // Held by unique_ptr, so a block is freed if reading throws or if it is rejected below.
        std::unique_ptr<DEV_ACE_ACAD_BLOCK> block(new DEV_ACE_ACAD_BLOCK());
        read_block(in, block.get());
        const std::string name = block->m_name;
        if (!block->m_has_name || name.empty() || name[0] == '*') {
            // Anonymous blocks (model and paper space) and blocks without a
            // name hold no template.
            dump().print(1, "Removing invalid block %s. ", name.c_str());
        } else if (m_blocks.count(name)) {
            // The first definition of a name wins. The later one is freed with `block`.
            dump().print(1, "Error: Block %s already defined in the file. Skipping.", name.c_str());
        } else {
            m_blocks[name] = block.release();
        }
        // Skips the groups that belong to ENDBLK itself. If this stops at BLOCK, read_block finds
        // that group current and does not search for another.
        do {
            in.read_group();
        } while (!in.is(0, "BLOCK") && !in.is(0, "ENDSEC"));
        if (in.is(0, "ENDSEC")) {
            dump_file();
            return;
        }
    }
}

void DEV_ACE_ACAD_FILE::read_block(GROUP_READER& in, DEV_ACE_ACAD_BLOCK* block) {
    // True only for the first block, where the current group is still the section name.
    if (!in.is(0, "BLOCK")) in.skip_to("BLOCK");
    in.read_group();
    while (!in.is(0, "ENDBLK")) {
        switch (in.m_code) {
        case 0: {
            DEV_ACE_ACAD_ENTITY entity;
            read_entity(in, block, &entity);
            // Needs no group of its own: read_entity has already read on to the next one.
            dump_entity(entity);
            block->m_entities.push_back(std::move(entity));
            continue;  // the group that ended the entity is the current one
        }
        case 2:
            block->m_name = in.m_value;
            block->m_has_name = true;
            break;
        case 8:
            block->m_layer = in.m_value;
            break;
        case 10:
            block->m_origin.x = static_cast<float>(dxf_number(in.m_value));
            break;
        case 20:
            // The file's y axis points up and the drawing's down, so y changes sign: a value of
            // 12.5 is stored as -12.5. Entity points are treated alike, which keeps differences to
            // the origin correct.
            block->m_origin.y = -static_cast<float>(dxf_number(in.m_value));
            break;
        default:
            break;
        }
        in.read_group();
    }
}

void DEV_ACE_ACAD_FILE::read_entity(GROUP_READER& in, DEV_ACE_ACAD_BLOCK* block, DEV_ACE_ACAD_ENTITY* entity) {
    entity->m_block = block;
    entity->m_type = entity_type(in.m_value);
    // Can be met only by the first entity of a block. Later groups with an unlisted name are
    // absorbed by the entity before them, in the loop below.
    if (entity->m_type == DEV_ACE_ACAD_NO_ENTITY) {
        dump().print(1, "Invalid entity type found.");
        VX_INTERNAL_ERROR("Invalid entity type found.");
    }
    // An x waits here until its y completes the point. For a LINE with 10=5, 20=7, 11=9, 21=7 the
    // points are (5, -7) and (9, -7).
    DEV_ACE_POINT in_hand{-1.0f, -1.0f};
    for (;;) {
        in.read_group();
        const char* v = in.m_value.c_str();
        switch (in.m_code) {
        case 0:
            // Returns with the ending group still current, so that read_block can test it for
            // ENDBLK or start the next entity from it.
            if (in.m_value == "ENDBLK" || entity_type(in.m_value) != DEV_ACE_ACAD_NO_ENTITY) return;
            break;  // VERTEX, SEQEND and the like belong to this entity
        case 1:
            entity->m_text = in.m_value;
            break;
        case 2:
            entity->m_name = in.m_value;
            break;
        case 8:
            entity->m_layer = in.m_value;
            break;
        case 10:
        case 11:
            in_hand.x = static_cast<float>(dxf_number(in.m_value));
            break;
        case 20:
        case 21:
            in_hand.y = -static_cast<float>(dxf_number(in.m_value));
            entity->m_points.push_back(in_hand);
            break;
        case 39:
            entity->m_thickness = static_cast<float>(dxf_number(in.m_value));
            break;
        case 40:
            entity->m_size = static_cast<float>(dxf_number(in.m_value));
            break;
        case 62:
            entity->m_color = std::atoi(v);
            break;
        case 70:
            // Set but never cleared: a POLYLINE's vertices bring their own code 70, and a 0 there
            // must not undo the flag.
            if (std::atoi(v) == 1) entity->m_closed = 1;
            break;
        default:
            break;
        }
    }
}

void DEV_ACE_ACAD_FILE::dump_file() const {
    dump().print(1, "\n---- BLOCK name to BLOCK pointer map. Following blocks found:");
    // get_name() returns a temporary string, which lives until the print call is finished, so its
    // c_str() is valid there.
    for (const auto& entry : m_blocks)
        dump().print(1, "Block in map name: %s. Block instance::get_name() : %s. %s.", entry.first.c_str(),
                     entry.second->get_name().c_str(), entry.first == entry.second->get_name() ? "OK" : "MISMATCH");
    dump().print(1, "\nThe following blocks should be in tools\\zbex\\ACE_TEMPLATE.FAM:");
    for (const auto& entry : m_blocks) dump().print(1, "%s", entry.first.c_str());
    dump().print(1, "\n\nDumping blocks:\n");
    for (const auto& entry : m_blocks) {
        const DEV_ACE_ACAD_BLOCK* block = entry.second;
        dump().print(1, "Block %s begin", entry.first.c_str());
        dump().print(1, "Origin: (%.1lf, %.1lf)", static_cast<double>(block->m_origin.x),
                     static_cast<double>(block->m_origin.y));
        for (const DEV_ACE_ACAD_ENTITY& entity : block->m_entities) dump_entity(entity);
        dump().print(1, "Block %s end\n", entry.first.c_str());
    }
}

// ---------------------------------------------------------------------------
// Conversion

DEV_ACE_TEMPLATE_ENUM DEV_ACE_INFO_BODY::get_template_enum_from_string(const std::string& name) {
    // Asks whether the name exists before looking it up, so an unknown name becomes
    // DEV_ACE_TEMPLATE_INVALID, which callers test for.
    if (dstr_exists_dev_ace_template_enum_by_string(name.c_str()))
        return dstr_get_dev_ace_template_enum_by_string(name.c_str());
    return DEV_ACE_TEMPLATE_INVALID;
}

// Turns a closed polygon into a rectangle when its sides run along the axes. The points stay as
// they are, four or five of them; only the shape changes.
void DEV_ACE_INFO_BODY::set_polygon_type(DEV_ACE_ACAD_DRAWING_PRIMITIVE* primitive) {
    const std::vector<DEV_ACE_INT_POINT>& p = primitive->m_points;
    if (p.size() < 2) VX_INTERNAL_ERROR("Polygon should have more then one vertex");
    if (primitive->m_shape != DEV_ACE_SHAPE_CLOSED_POLYGON) return;
    // Four corners, or five when the last repeats the first.
    if (!(p.size() == 4 || (p.size() == 5 && p[4].is_same_as(p[0])))) return;
    // First side level: (0,0) (10,0) (10,5) (0,5) passes. `down` is the same with the first side
    // upright, as in (0,0) (0,5) (10,5) (10,0).
    const bool across = p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[3].x == p[0].x;
    const bool down = p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[3].y == p[0].y;
    if (across || down) primitive->m_shape = DEV_ACE_SHAPE_RECT;
}

// Turns one raw entity into a primitive or a child instance of `definition`. False means too few
// points; entities that are left out on purpose return true. `current` is the latest child and
// carries over between calls, so that the attributes behind an insert reach it.
bool DEV_ACE_INFO_BODY::convert_entity(const DEV_ACE_ACAD_ENTITY& entity, int ox, int oy,
                                       DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* definition,
                                       DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE*& current,
                                       std::map<int, bool>& has_parent) {
    auto convert = [&](const DEV_ACE_POINT& p) {
        // Point and origin are truncated separately, then subtracted: x 10.2 with origin 2.9 gives
        // 10 - 2 = 8, not 7.
        return DEV_ACE_INT_POINT(minus_clamped(truncated(p.x), ox), minus_clamped(truncated(p.y), oy));
    };
    const int layer = get_layer_for_name(entity.m_layer);
    // Inserts pass, because a child counts in the root search whatever its layer.
    if (layer == k_comment_layer && entity.m_type != DEV_ACE_ACAD_INSERT) return true;
    if (entity.m_type == DEV_ACE_ACAD_ATTDEF) return true;
    if (entity.m_type == DEV_ACE_ACAD_ATTRIB) {
        // An attribute belongs to the insert before it, so there must have been one in this block.
        VX_ASSERT_TEXT(current != NULL, "bl_inst != NULL");
        std::string tag = entity.m_name;
        gen_tolower(tag);
        // insert keeps the first value when a tag occurs twice.
        current->m_attributes.insert(std::make_pair(tag, entity.m_text));
        return true;
    }
    // The points each kind needs: a line its two ends, a polyline its own
    // point and two vertices, a light polyline two points, the rest one.
    std::size_t needed = 1;
    if (entity.m_type == DEV_ACE_ACAD_LINE || entity.m_type == DEV_ACE_ACAD_LWPOLYLINE) needed = 2;
    if (entity.m_type == DEV_ACE_ACAD_POLYLINE) needed = 3;
    if (entity.m_points.size() < needed) {
        dump().print(0, "****ERROR: %s entity of block %s has %d of the %d points it needs",
                     DEV_ACE_ACAD_FILE::entity_name(entity.m_type), entity.m_block ? entity.m_block->m_name.c_str() : "",
                     static_cast<int>(entity.m_points.size()), static_cast<int>(needed));
        return false;
    }

    if (entity.m_type == DEV_ACE_ACAD_INSERT) {
        const DEV_ACE_TEMPLATE_ENUM t = get_template_enum_from_string(entity.m_name);
        if (t == DEV_ACE_TEMPLATE_INVALID) {
            dump().print(0, "***WARNING: Unknown insert entity type found: %s", entity.m_name.c_str());
            return true;
        }
        // A new insert means that the previous child has all its attributes, so its integer ones
        // can be taken now. The last child of a block has no successor and is finished in
        // convert_to_interface_types.
        if (current) {
            current->init_int_attribs();
            current->dump_int_attribs();
        }
        std::unique_ptr<DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE> instance(new DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE());
        instance->m_template = t;
        const DEV_ACE_INT_POINT at = convert(entity.m_points[0]);
        instance->m_x_offset = at.x;
        instance->m_y_offset = at.y;
        // Released only after push_back, so the instance is not lost if the vector fails to grow.
        definition->m_children.push_back(instance.get());
        current = instance.release();
        dump().print(1, "Inserting child instance of type: %s", dstr_get_debug_string(t));
        // A placed template cannot be the root. This also overwrites a false entered earlier, when
        // the child's own block came first.
        has_parent[t] = true;
        return true;
    }

    std::unique_ptr<DEV_ACE_ACAD_DRAWING_PRIMITIVE> primitive(new DEV_ACE_ACAD_DRAWING_PRIMITIVE());
    primitive->m_points.push_back(convert(entity.m_points[0]));
    primitive->m_thickness = truncated(entity.m_thickness);
    primitive->m_color = entity.m_color;
    primitive->m_layer = layer;
    switch (entity.m_type) {
    case DEV_ACE_ACAD_LINE:
        primitive->m_shape = DEV_ACE_SHAPE_LINE;
        primitive->m_points.push_back(convert(entity.m_points[1]));
        break;
    case DEV_ACE_ACAD_POLYLINE:
        primitive->m_points.clear();
        // Starts at 1, since point 0 is the polyline's own and no vertex: 5 points make 4
        // vertices.
        for (std::size_t i = 1; i < entity.m_points.size(); ++i) primitive->m_points.push_back(convert(entity.m_points[i]));
        primitive->m_shape = entity.m_closed ? DEV_ACE_SHAPE_CLOSED_POLYGON : DEV_ACE_SHAPE_POLYGON;
        set_polygon_type(primitive.get());
        break;
    case DEV_ACE_ACAD_LWPOLYLINE:
        primitive->m_points.clear();
        for (const DEV_ACE_POINT& p : entity.m_points) primitive->m_points.push_back(convert(p));
        primitive->m_shape = DEV_ACE_SHAPE_CLOSED_POLYGON;
        set_polygon_type(primitive.get());
        break;
    case DEV_ACE_ACAD_POINT:
        primitive->m_shape =
            layer == k_block_ports_layer || layer == k_ports_layer ? DEV_ACE_SHAPE_PORT_TEXT : DEV_ACE_SHAPE_POINT;
        break;
    case DEV_ACE_ACAD_TEXT:
        primitive->m_shape = DEV_ACE_SHAPE_TEXT;
        primitive->m_text = entity.m_text;
        break;
    case DEV_ACE_ACAD_CIRCLE:
        primitive->m_shape = DEV_ACE_SHAPE_CIRCLE;
        primitive->m_size = entity.m_size;
        break;
    default:
        return true;
    }
    definition->m_primitives.push_back(primitive.release());
    return true;
}

// True when a block placed below `block` places `block` again; `where`
// names the block where the cycle closes.
bool DEV_ACE_INFO_BODY::find_placement_cycle(DEV_ACE_TEMPLATE_ENUM block, std::vector<int>& state,
                                             std::string& where) const {
    // `state` is 0 for a block not visited, 1 for one on the path being walked and 2 for one found
    // free of cycles. A template without a definition has no children and ends the walk.
    const DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* definition = definition_of(block);
    if (!definition || state[block] == 2) return false;
    // Back at a block that is still open: with A placing B and B placing A, the walk marks both 1
    // and meets A again.
    if (state[block] == 1) {
        where = dstr_get_debug_string(block);
        return true;
    }
    state[block] = 1;
    for (const DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* child : definition->m_children)
        if (find_placement_cycle(child->m_template, state, where)) return true;
    // Closed, so a block placed by two others is no cycle, and it is not walked twice.
    state[block] = 2;
    return false;
}

// Converts the blocks of one file, checks them for cycles, computes the bounds and then looks for
// the root. Returns false if a block name is unknown, an entity lacks points or a cycle exists;
// the remaining blocks and entities are still converted.
bool DEV_ACE_INFO_BODY::convert_to_interface_types(DEV_ACE_ACAD_FILE* file, DEV_ACE_TEMPLATE_ENUM* root) {
    VX_ASSERT(file != NULL && root != NULL);
    // A table of the right size is kept, so definitions from files converted earlier remain and
    // are not replaced.
    if (m_block_definitions.size() != static_cast<std::size_t>(DEV_ACE_TEMPLATE_MAX)) reset_definitions();
    bool ok = true;
    std::map<int, bool> has_parent;
    std::vector<DEV_ACE_TEMPLATE_ENUM> converted;
    for (const auto& entry : file->m_blocks) {
        const DEV_ACE_ACAD_BLOCK* block = entry.second;
        const int ox = truncated(block->m_origin.x);
        const int oy = truncated(block->m_origin.y);
        dump().print(1, "Block %s dump:", entry.first.c_str());
        const DEV_ACE_TEMPLATE_ENUM t = get_template_enum_from_string(entry.first);
        if (m_block_definitions[t]) {
            // Still a candidate for the root, though not converted again. insert leaves an
            // existing true alone, so a block already placed by another keeps its parent.
            has_parent.insert(std::make_pair(static_cast<int>(t), false));
            dump().print(1, "***WARNING: Block already defined: %s. ", entry.first.c_str());
            continue;
        }
        if (t == DEV_ACE_TEMPLATE_INVALID) {
            // Such a block takes no part in the root search.
            dump().print(1, "****ERROR: Block %s not found in the enum table", entry.first.c_str());
            ok = false;
            continue;
        }
        has_parent.insert(std::make_pair(static_cast<int>(t), false));
        std::unique_ptr<DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION> definition(new DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION());
        definition->m_template = t;
        DEV_ACE_ACAD_DRAWING_BLOCK_INSTANCE* current = nullptr;
        for (const DEV_ACE_ACAD_ENTITY& entity : block->m_entities)
            if (!convert_entity(entity, ox, oy, definition.get(), current, has_parent)) ok = false;
        // Orders the primitives by the value of their shape, points first and port texts last.
        // Being stable, it keeps the file's order within one shape.
        std::stable_sort(definition->m_primitives.begin(), definition->m_primitives.end(),
                         [](const DEV_ACE_ACAD_DRAWING_PRIMITIVE* a, const DEV_ACE_ACAD_DRAWING_PRIMITIVE* b) {
                             return a->m_shape < b->m_shape;
                         });
        m_block_definitions[t] = definition.release();
        converted.push_back(t);
        if (current) {
            current->init_int_attribs();
            current->dump_int_attribs();
        }
    }

    // A block that places itself, directly or through others, has no
    // drawing: the conversion fails before any walk recurses through it.
    std::vector<int> state(DEV_ACE_TEMPLATE_MAX, 0);
    for (DEV_ACE_TEMPLATE_ENUM t : converted) {
        std::string where;
        if (find_placement_cycle(t, state, where)) {
            dump().print(0, "****ERROR: Block %s places itself through its child instances", where.c_str());
            ok = false;
            *root = DEV_ACE_TEMPLATE_INVALID;
            return ok;
        }
    }

    // Waits until the whole file is converted, because a block may place children whose names sort
    // after its own. Goes over the whole table, not only this file's blocks.
    for (DEV_ACE_ACAD_DRAWING_BLOCK_DEFINITION* definition : m_block_definitions)
        if (definition) set_blockdef_bound_rect(definition);

    *root = DEV_ACE_TEMPLATE_INVALID;
    if (has_parent.empty()) return ok;
    bool root_found = false;
    // The root is the one template that no block placed. If A places B and C, the map holds A
    // false, B true and C true, and A is the root.
    for (const auto& entry : has_parent) {
        if (entry.second) continue;
        const DEV_ACE_TEMPLATE_ENUM candidate = static_cast<DEV_ACE_TEMPLATE_ENUM>(entry.first);
        if (candidate != DEV_ACE_TEMPLATE_INVALID) dump().print(1, "Block %s is root", dstr_get_debug_string(candidate));
        if (root_found) {
            dump().print(1,
                         "****ERROR: Two blocks with no parents found (only one should be root). Block 1: %s. Block "
                         "2: %s.",
                         dstr_get_debug_string(*root), dstr_get_debug_string(candidate));
            VX_INTERNAL_ERROR("Double root found.");
        }
        *root = candidate;
        root_found = true;
    }
    // Follows from the cycle check: among finitely many blocks without a cycle, at least one is
    // placed by no other.
    VX_ASSERT(root_found == true);
    return ok;
}

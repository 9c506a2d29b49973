// The routing-netlist text.
#include "routeconstraints.h"

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "cdb_atom_text.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dev_device.h"
#include "dstr_translator.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "hdb_instance_name.h"
#include "portstrings.h"
#include "routinggraph.h"
#include "routingnetlist.h"

struct RCF_TEXT {
    struct NODE {
        unsigned line;
        unsigned gid;
        bool instance;
        DEV_ELEMENT_ENUM element;
        std::string name;  // unescaped; empty for none
        bool has_name;
        std::vector<std::pair<DB_INPUT_PORT_TYPE, unsigned short>> inputs;
        unsigned outputs;
        // A graph element named "<element type>:<index>", its gid resolved at build.
        std::string element_name;
    };
    struct CONNECT {
        unsigned line, from_node, from_output, to_node, to_input;
        bool to_node_itself;  // "-" for the input: the node is the destination
    };
    struct EQUIVALENT {
        unsigned line, atom;
        bool input;
        int type;
        unsigned short index;
        unsigned node, object;
    };
    // A forest line: a slot (a root, or a child of an earlier slot) with its
    // element (a gid, or a name resolved at build), or a deleted mark.
    struct SLOT {
        unsigned line;
        bool deleted_mark;
        long parent;  // -1 for a root; the slot for a deleted mark
        bool named;
        unsigned gid;
        std::string name;
    };
    std::string name;
    std::vector<NODE> nodes;
    std::vector<CONNECT> connects;
    std::vector<EQUIVALENT> equivalents;
    std::vector<SLOT> forest;
    unsigned forest_slots = 0;
};

namespace {

const DBS_TRANSLATOR& port_types() {
    static const DBS_TRANSLATOR translator;
    return translator;
}

// Names as the atom-netlist text escapes them; "-" stands for none.
std::string escaped(const std::string& text) { return text.empty() ? std::string("-") : cdb_escape_name(text); }

bool unescaped(const std::string& text, std::string* out) { return cdb_unescape_name(text, out) && !out->empty(); }

bool number(const std::string& text, unsigned* value, unsigned limit = 0xFFFFFFFFu) {
    if (text.empty() || text.size() > 10) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > limit) return false;
    *value = static_cast<unsigned>(v);
    return true;
}

bool element_of(const std::string& name, DEV_ELEMENT_ENUM* element) {
    static const auto* by_name = [] {
        auto* m = new std::map<std::string, DEV_ELEMENT_ENUM>();
        for (int e = 1; e < DEV_ELEMENT_GENERIC; ++e)
            (*m)[dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(e))] = static_cast<DEV_ELEMENT_ENUM>(e);
        return m;
    }();
    auto it = by_name->find(name);
    if (it == by_name->end()) return false;
    *element = it->second;
    return true;
}

// The route information of the current device's routing graph (null without one).
const DYGR_ROUTE_INFO* current_route_info() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_DIE_INFO* die = device ? device->get_die_info() : nullptr;
    const DYGR_DIE_INFO* routing = die ? die->cast_to_wrz_die_info() : nullptr;
    return routing ? routing->get_route_info() : nullptr;
}

// A forest element: a decimal gid (not the illegal one) or "<element type>:<index>".
bool forest_element(const std::string& text, RCF_TEXT::SLOT* slot) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        slot->named = false;
        return number(text, &slot->gid) && slot->gid != DEV_ILLEGAL_GLOBAL_ID;
    }
    unsigned index = 0;
    DEV_ELEMENT_ENUM element = DEV_ELEMENT_INVALID;
    if (!element_of(text.substr(0, colon), &element) || !number(text.substr(colon + 1), &index)) return false;
    slot->named = true;
    slot->name = text;
    return true;
}

}  // namespace

RCF_DRL_RCF_WRAPPER::RCF_DRL_RCF_WRAPPER() = default;
RCF_DRL_RCF_WRAPPER::~RCF_DRL_RCF_WRAPPER() = default;

RCF_DRL_RCF_WRAPPER* rcf_drl_rcf_wrapper_factory() { return new RCF_DRL_RCF_WRAPPER(); }

bool RCF_DRL_RCF_WRAPPER::read_file(const char* file_name, int, int) {
    m_text.reset();
    const std::string name = file_name ? file_name : "";
    // A regular file only (a FIFO or a device would never end), opened
    // without waiting, and no line beyond the bound.
    std::string data, why;
    bool refused = false;
    if (!fio_read_whole_file(FIO_PATH(name), &data, FIO_MAX_LINE_BYTES, &why, &refused)) {
        m_error = name + ":0: " + (refused ? why : "cannot be opened: " + why);
        return false;
    }
    return read_text(name.c_str(), data.data(), data.size());
}

bool RCF_DRL_RCF_WRAPPER::read_text(const char* name, const char* text, std::size_t size) {
    m_text.reset();
    std::unique_ptr<RCF_TEXT> t(new RCF_TEXT());
    t->name = name ? name : "";
    unsigned line_no = 0;
    auto fail = [&](const std::string& cause) {
        m_error = t->name + ":" + std::to_string(line_no) + ": " + cause;
        return false;
    };
    bool header = false;
    std::size_t at = 0;
    while (at < size) {
        std::size_t end = at;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + at, end - at);
        at = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) return fail("a NUL byte");
        std::istringstream in(line);
        std::vector<std::string> w;
        std::string token;
        while (in >> token) w.push_back(token);
        if (w.empty() || w[0][0] == '#') continue;
        if (!header) {
            if (w.size() != 2 || w[0] != "vornexa-rcf" || w[1] != "1")
                return fail("not a routing netlist (first line \"vornexa-rcf 1\")");
            header = true;
            continue;
        }
        const std::string& kind = w[0];
        if (kind == "node") {
            RCF_TEXT::NODE node{line_no, 0, false, DEV_ELEMENT_INVALID, std::string(), false, {}, 0, std::string()};
            if (w.size() != 2 && w.size() != 4)
                return fail("a node is \"node <gid>\", \"node <element type>:<index>\" or \"node <gid> <element> <name>\"");
            if (w.size() == 2 && w[1].find(':') != std::string::npos) {
                // A graph element by its name in the device's routing graph (as forest lines name them).
                RCF_TEXT::SLOT named{line_no, false, -1, false, 0, std::string()};
                if (!forest_element(w[1], &named) || !named.named) return fail("bad routing element \"" + w[1] + "\"");
                node.element_name = named.name;
            } else if (!number(w[1], &node.gid)) {
                return fail("bad global id \"" + w[1] + "\"");
            }
            if (w.size() == 4) {
                node.instance = true;
                if (!element_of(w[2], &node.element)) return fail("unknown element \"" + w[2] + "\"");
                if (w[3] != "-") {
                    if (!unescaped(w[3], &node.name)) return fail("bad escape in name \"" + w[3] + "\"");
                    node.has_name = true;
                }
            }
            t->nodes.push_back(node);
        } else if (kind == "input" || kind == "output") {
            if (t->nodes.empty()) return fail("\"" + kind + "\" before the first node");
            RCF_TEXT::NODE& node = t->nodes.back();
            if (kind == "output") {
                if (w.size() != 1) return fail("\"output\" takes nothing");
                ++node.outputs;
                continue;
            }
            unsigned index = 0;
            if (w.size() != 3) return fail("an input is \"input <input type> <index>\"");
            if (!port_types().exists_input_port_type_by_string(w[1].c_str()))
                return fail("unknown input type \"" + w[1] + "\"");
            if (!number(w[2], &index, 0xFFFF)) return fail("bad index \"" + w[2] + "\"");
            node.inputs.emplace_back(port_types().get_input_port_type_by_string(w[1].c_str()),
                                     static_cast<unsigned short>(index));
        } else if (kind == "connect") {
            RCF_TEXT::CONNECT c{line_no, 0, 0, 0, 0, false};
            c.to_node_itself = w.size() == 5 && w[4] == "-";
            if (w.size() != 5 || !number(w[1], &c.from_node) || !number(w[2], &c.from_output) ||
                !number(w[3], &c.to_node) || (!c.to_node_itself && !number(w[4], &c.to_input)))
                return fail("a connection is \"connect <node> <output> <node> <input>\" (input \"-\": the node itself)");
            if (c.from_node >= t->nodes.size() || c.from_output >= t->nodes[c.from_node].outputs)
                return fail("connect names no output object defined above");
            if (c.to_node >= t->nodes.size() || (!c.to_node_itself && c.to_input >= t->nodes[c.to_node].inputs.size()))
                return fail("connect names no input object defined above");
            t->connects.push_back(c);
        } else if (kind == "atom_iterm" || kind == "atom_oterm") {
            RCF_TEXT::EQUIVALENT e{line_no, 0, kind == "atom_iterm", 0, 0, 0, 0};
            unsigned index = 0;
            if (w.size() != 6 || !number(w[1], &e.atom) || !number(w[3], &index, 0xFFFF) || !number(w[4], &e.node) ||
                !number(w[5], &e.object))
                return fail("an equivalent is \"" + kind + " <atom id> <type> <index> <node> <object>\"");
            e.index = static_cast<unsigned short>(index);
            if (e.input ? !port_types().exists_input_port_type_by_string(w[2].c_str())
                        : !port_types().exists_output_port_type_by_string(w[2].c_str()))
                return fail("unknown " + std::string(e.input ? "input" : "output") + " type \"" + w[2] + "\"");
            e.type = e.input ? static_cast<int>(port_types().get_input_port_type_by_string(w[2].c_str()))
                             : static_cast<int>(port_types().get_output_port_type_by_string(w[2].c_str()));
            if (e.node >= t->nodes.size() ||
                e.object >= (e.input ? t->nodes[e.node].inputs.size() : t->nodes[e.node].outputs))
                return fail(kind + " names no routing object defined above");
            t->equivalents.push_back(e);
        } else if (kind == "forest" || kind == "child") {
            RCF_TEXT::SLOT slot{line_no, false, -1, false, 0, std::string()};
            const bool root = kind == "forest";
            if (w.size() != (root ? 2u : 3u))
                return fail(root ? "a forest root is \"forest <element>\"" : "a child is \"child <slot> <element>\"");
            if (!root) {
                unsigned parent = 0;
                if (!number(w[1], &parent) || parent >= t->forest_slots)
                    return fail("child names no forest slot defined above");
                slot.parent = parent;
            }
            if (!forest_element(w.back(), &slot)) return fail("bad routing element \"" + w.back() + "\"");
            t->forest.push_back(slot);
            ++t->forest_slots;
        } else if (kind == "deleted") {
            RCF_TEXT::SLOT slot{line_no, true, 0, false, 0, std::string()};
            unsigned marked = 0;
            if (w.size() != 2) return fail("a deleted mark is \"deleted <slot>\"");
            if (!number(w[1], &marked) || marked >= t->forest_slots)
                return fail("deleted names no forest slot defined above");
            slot.parent = marked;
            t->forest.push_back(slot);
        } else {
            return fail("unknown line \"" + kind + "\"");
        }
    }
    if (!header) {
        line_no = 0;
        return fail("empty (first line \"vornexa-rcf 1\")");
    }
    m_text = std::move(t);
    return true;
}

bool RCF_DRL_RCF_WRAPPER::build_netlist(CDB_ATOM_NETLIST* atom_netlist, CDB_RE_NETLIST* re_netlist, int) {
    if (!m_text) {
        m_error = "no routing netlist was read";
        return false;
    }
    const RCF_TEXT& t = *m_text;
    auto fail = [&](unsigned line, const std::string& cause) {
        m_error = t.name + ":" + std::to_string(line) + ": " + cause;
        return false;
    };
    if (!atom_netlist || !re_netlist) return fail(0, "there is no netlist to build into");
    if (re_netlist->has_nodes()) return fail(0, "the routing netlist already has nodes");
    // Built aside, and handed over only when every line holds.
    std::vector<std::unique_ptr<CDB_RE_NODE>> nodes;
    std::vector<std::vector<CDB_RE_ITERM*>> inputs;
    std::vector<std::vector<CDB_RE_OTERM*>> outputs;
    const DYGR_ROUTE_INFO* route = nullptr;
    for (const RCF_TEXT::NODE& n : t.nodes) {
        unsigned gid = n.gid;
        if (!n.element_name.empty()) {
            if (!route) route = current_route_info();
            if (!route) return fail(n.line, "routing element \"" + n.element_name + "\" named with no device loaded");
            gid = route->get_global_id(n.element_name);
            if (gid == DEV_ILLEGAL_GLOBAL_ID)
                return fail(n.line, "the device has no routing element \"" + n.element_name + "\"");
        }
        nodes.emplace_back(n.instance ? new CDB_RE_NODE(gid, n.element, n.has_name ? new HDB_INSTANCE_NAME(n.name) : nullptr)
                                      : new CDB_RE_NODE(gid));
        inputs.emplace_back();
        outputs.emplace_back();
        for (const auto& in : n.inputs) inputs.back().push_back(nodes.back()->add_input(in.first, in.second));
        for (unsigned o = 0; o < n.outputs; ++o) outputs.back().push_back(nodes.back()->add_output());
    }
    for (const RCF_TEXT::CONNECT& c : t.connects) {
        CDB_RE_ITERM* load = c.to_node_itself ? nodes[c.to_node].get() : inputs[c.to_node][c.to_input];
        if (!CDB_RE_NETLIST::connect(outputs[c.from_node][c.from_output], load))
            return fail(c.line, c.to_node_itself ? "the node already has a driver" : "the input object already has a driver");
    }
    std::unordered_map<unsigned, CDB_ATOM_NODE*> atoms;
    for (auto it = atom_netlist->begin_node_list(); it != atom_netlist->end_node_list(); ++it)
        if (*it) atoms.emplace((*it)->get_id(), *it);
    std::vector<std::pair<CDB_ATOM_ITERM*, CDB_RE_OBJECT*>> iterm_equivalents;
    std::vector<std::pair<CDB_ATOM_OTERM*, CDB_RE_OBJECT*>> oterm_equivalents;
    // The forest, built aside too; it goes to the entry that holds the netlist.
    CDB_CHIP_DB_ENTRY* entry = CDB_CHIP_DB_ENTRY::get_entry_of_re_netlist(re_netlist);
    CDB_RE_FOREST forest;
    if (!t.forest.empty()) {
        if (!entry)
            return fail(t.forest.front().line, "the routing netlist is held by no chip entry: its forest has no place");
        if (!entry->get_blc_re_network()->empty()) return fail(0, "the chip entry already has a block routing forest");
        std::set<unsigned> gids;
        for (const RCF_TEXT::SLOT& slot : t.forest) {
            if (slot.deleted_mark) {
                forest.mark_deleted(VGL::UID32(static_cast<unsigned>(slot.parent)));
                continue;
            }
            unsigned gid = slot.gid;
            if (slot.named) {
                if (!route) route = current_route_info();
                if (!route) return fail(slot.line, "routing element \"" + slot.name + "\" named with no device loaded");
                gid = route->get_global_id(slot.name);
                if (gid == DEV_ILLEGAL_GLOBAL_ID)
                    return fail(slot.line, "the device has no routing element \"" + slot.name + "\"");
            }
            // The walker finds each element's slot by the element.
            if (!gids.insert(gid).second)
                return fail(slot.line, "routing element " + std::to_string(gid) + " is in the forest already");
            if (slot.parent < 0)
                forest.add_root(VGL::UID32(gid));
            else
                forest.add_child(VGL::UID32(static_cast<unsigned>(slot.parent)), VGL::UID32(gid));
        }
    }
    std::set<const void*> given;
    for (const RCF_TEXT::EQUIVALENT& e : t.equivalents) {
        auto atom = atoms.find(e.atom);
        if (atom == atoms.end()) return fail(e.line, "there is no atom " + std::to_string(e.atom));
        const void* term = nullptr;
        if (e.input) {
            CDB_ATOM_ITERM* it = atom->second->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(e.type), e.index);
            term = it;
            if (it) iterm_equivalents.emplace_back(it, inputs[e.node][e.object]);
        } else {
            CDB_ATOM_OTERM* ot = atom->second->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(e.type), e.index);
            term = ot;
            if (ot) oterm_equivalents.emplace_back(ot, outputs[e.node][e.object]);
        }
        if (!term) return fail(e.line, "atom " + std::to_string(e.atom) + " has no such term");
        if (!given.insert(term).second) return fail(e.line, "the atom term has an equivalent already");
    }
    for (auto& node : nodes) re_netlist->add_node(node.release());
    re_netlist->set_associated_atom_netlist(atom_netlist);
    for (const auto& e : iterm_equivalents) e.first->set_equivalent_re_iterm(e.second);
    for (const auto& e : oterm_equivalents) e.first->set_equivalent_re_oterm(e.second);
    if (!t.forest.empty()) *entry->get_blc_re_network() = std::move(forest);
    return true;
}

void RCF_DRL_RCF_WRAPPER::set_chip_db_entry(CDB_CHIP_DB_ENTRY* entry, int) { m_entry = entry; }

void RCF_DRL_RCF_WRAPPER::set_atom_netlist(CDB_ATOM_NETLIST* atom_netlist, int) { m_atom_netlist = atom_netlist; }

bool RCF_DRL_RCF_WRAPPER::format_text(std::string* text) {
    const CDB_RE_NETLIST* re_netlist = m_entry ? m_entry->get_re_netlist() : nullptr;
    if (!re_netlist) {
        m_error = "there is no routing netlist to write";
        return false;
    }
    std::unordered_map<const CDB_RE_NODE*, unsigned> node_number;
    std::unordered_map<const CDB_RE_OBJECT*, unsigned> object_number;
    std::string out = "vornexa-rcf 1\n";
    // Routing elements by their names on the current device's graph, else by gid.
    const DYGR_ROUTE_INFO* route = current_route_info();
    auto element_text = [&](unsigned gid) {
        const std::string name = route ? route->get_body()->get_string_representation(gid) : std::string();
        return name.empty() ? std::to_string(gid) : name;
    };
    unsigned number_of_node = 0;
    for (auto it = re_netlist->begin_node(); it != re_netlist->end_node(); ++it) {
        const CDB_RE_NODE* node = *it;
        node_number[node] = number_of_node++;
        out += "node " + (node->is_graph_element() ? element_text(node->get_global_id())
                                                   : std::to_string(node->get_global_id()));
        if (node->is_instance_node()) {
            const HDB_INSTANCE_NAME* name = node->get_instance_name();
            if (node->get_element_type() <= DEV_ELEMENT_INVALID || node->get_element_type() >= DEV_ELEMENT_GENERIC) {
                m_error = "an instance node has no element type";
                return false;
            }
            out += std::string(" ") + dstr_get_debug_string(node->get_element_type()) + " " +
                   (name ? escaped(name->get_name()) : std::string("-"));
        }
        out += "\n";
        unsigned k = 0;
        for (auto i = node->begin_inputs(); i.not_equal(node->end_inputs()); ++i, ++k) {
            const CDB_RE_ITERM* in = static_cast<const CDB_RE_ITERM*>(i.get());
            object_number[in] = k;
            out += std::string("input ") + port_types().get_input_port_type_string(in->get_port_type()) + " " +
                   std::to_string(in->get_index()) + "\n";
        }
        k = 0;
        for (auto o = node->begin_outputs(); o.not_equal(node->end_outputs()); ++o, ++k) {
            object_number[o.get()] = k;
            out += "output\n";
        }
    }
    for (auto it = re_netlist->begin_node(); it != re_netlist->end_node(); ++it) {
        const CDB_RE_NODE* node = *it;
        for (auto o = node->begin_outputs(); o.not_equal(node->end_outputs()); ++o) {
            const CDB_RE_OTERM* out_object = static_cast<const CDB_RE_OTERM*>(o.get());
            for (auto d = out_object->begin_destinations(); d != out_object->end_destinations(); ++d) {
                auto to = node_number.find((*d)->get_re_node());
                if (to == node_number.end()) {
                    m_error = "a connection leads out of the routing netlist";
                    return false;
                }
                // A node that is a destination itself is written with "-" for its input.
                const bool itself = *d == static_cast<const CDB_RE_ITERM*>(to->first);
                out += "connect " + std::to_string(node_number[node]) + " " + std::to_string(object_number[out_object]) +
                       " " + std::to_string(to->second) + " " + (itself ? "-" : std::to_string(object_number[*d])) +
                       "\n";
            }
        }
    }
    // One line per atom term whose equivalent is an object of this netlist.
    auto equivalent_line = [&](const char* kind, unsigned atom, const char* type, unsigned index,
                               const CDB_RE_OBJECT* object) {
        if (!object) return;
        auto node = node_number.find(object->get_re_node());
        auto number = object_number.find(object);
        if (node == node_number.end() || number == object_number.end()) return;
        out += std::string(kind) + " " + std::to_string(atom) + " " + type + " " + std::to_string(index) + " " +
               std::to_string(node->second) + " " + std::to_string(number->second) + "\n";
    };
    CDB_ATOM_NETLIST* atoms = m_atom_netlist ? m_atom_netlist : m_entry->get_atom_netlist();
    if (atoms) {
        for (auto it = atoms->begin_node_list(); it != atoms->end_node_list(); ++it) {
            const CDB_ATOM_NODE* atom = *it;
            if (!atom) continue;
            for (CDB_ATOM_ITERM* term : atom->get_iterms())
                if (term)
                    equivalent_line("atom_iterm", atom->get_id(),
                                    port_types().get_input_port_type_string(term->get_port_type()),
                                    term->get_literal_index(), term->get_equivalent_re_iterm());
            for (CDB_ATOM_OTERM* term : atom->get_oterms())
                if (term)
                    equivalent_line("atom_oterm", atom->get_id(),
                                    port_types().get_output_port_type_string(term->get_port_type()),
                                    term->get_literal_index(), term->get_equivalent_re_oterm());
        }
    }
    // The block routing forest: slots in order, then the deleted marks.
    const CDB_RE_FOREST* forest = m_entry->get_blc_re_network();
    if (forest && !forest->empty()) {
        std::set<unsigned> written;
        for (unsigned n = 0; n < forest->size(); ++n) {
            const VGL::UID32 slot(n);
            const VGL::UID32 parent = forest->get_parent(slot);
            const unsigned gid = forest->get_value(slot).m_val;
            if (gid == DEV_ILLEGAL_GLOBAL_ID) {
                m_error = "a forest slot holds no routing element";
                return false;
            }
            if (!written.insert(gid).second) {
                m_error = "routing element " + std::to_string(gid) + " is in the forest twice";
                return false;
            }
            out += parent.is_valid() ? "child " + std::to_string(parent.m_val) + " " + element_text(gid) + "\n"
                                     : "forest " + element_text(gid) + "\n";
        }
        for (unsigned n = 0; n < forest->size(); ++n)
            if (forest->is_deleted(VGL::UID32(n))) out += "deleted " + std::to_string(n) + "\n";
    }
    *text = std::move(out);
    return true;
}

bool RCF_DRL_RCF_WRAPPER::write_file(const char* file_name, int, int, CDB_ATOM_NETLIST* atom_netlist, int) {
    if (atom_netlist) m_atom_netlist = atom_netlist;
    const std::string name = file_name ? file_name : "";
    std::string text;
    if (name.empty()) {
        m_error = "no file name";
        return false;
    }
    if (!format_text(&text)) return false;
    std::string cause;
    if (fio_write_whole_file(name, text, nullptr, &cause)) return true;
    m_error = name + ": cannot be written: " + cause;
    return false;
}

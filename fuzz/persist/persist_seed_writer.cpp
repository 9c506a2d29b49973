// Writes the seed archives of the archive-reader fuzzer into a directory.
#include <cstdio>
#include <string>
#include <vector>

#include "seed_persist__pdb_auto.h"
#include "test_graph.h"

namespace {

// Builds a small object graph, writes it plain and zlib-compressed, adds an archive of a default
// node, then cuts the bare segment payload out of the plain file. A failed write skips the steps
// after it, and the exit code tells whether all seeds were written.
TP_NODE* small_graph() {
    TP_NODE* n = new TP_NODE();
    n->m_name = "seed";
    // The node points to itself and its leaf points back to it, so the archive holds cycles, not a
    // plain tree.
    n->m_self = n;
    TP_LEAF* l = new TP_LEAF();
    l->m_name = "leaf";
    l->m_owner = n;
    n->m_leaves.push_back(l);
    // The same leaf is reached from the list and both maps: one object with several references.
    n->m_leaf_by_name["leaf"] = l;
    n->m_leaf_by_slot[1] = l;
    n->m_ids[3] = 4;
    n->m_grid[1].push_back({1, 2});
    n->m_order = {5};
    n->m_pairs["p"] = {1, "q"};
    auto* v = new TH_INT_VALUE();
    v->m_value = 3;
    n->m_values.push_back(v);
    n->m_values.push_back(new TH_STRING_VALUE());
    n->m_favourite = v;
    n->m_names = new std::vector<std::string>{"name"};
    n->m_extra = new std::list<TP_LEAF*>();
    TP_FACADE* f = new TP_FACADE();
    f->m_body = new TP_BODY();
    f->m_body->m_default_body = f->m_body;
    f->m_body->m_data = {9};
    n->m_facades.push_back(f);
    n->m_bits.resize(33);
    // The last of 33 bits, index 32, lies just past a full 32-bit word.
    n->m_bits.set(32);
    n->m_children.push_back(new TP_NODE());
    return n;
}

bool write(const std::string& path, TP_NODE* root, CLW_COMPRESSION_TYPE type) {
    // A file left by an earlier run goes first. Archive and writer are destroyed on return, before
    // main reads the file again.
    std::remove(path.c_str());
    PDB_ARCHIVE archive(path.c_str());
    PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
    return pdb_write_root(writer, root, 6, type);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    seed_persist_pdb_register_classes();
    std::string dir = argv[1];
    TP_NODE* n = small_graph();
    bool ok = write(dir + "/graph_small.ddb", n, CLW_COMPRESSION_NONE) &&
              write(dir + "/graph_small_zlib.ddb", n, CLW_COMPRESSION_ZLIB);
    TP_NODE empty;
    ok = ok && write(dir + "/graph_empty.ddb", &empty, CLW_COMPRESSION_NONE);
    if (ok) {
        // The payload alone (the fuzzer wraps such input in a valid archive).
        PDB_ARCHIVE archive((dir + "/graph_small.ddb").c_str());
        std::FILE* f = std::fopen((dir + "/graph_small.ddb").c_str(), "rb");
        std::vector<unsigned char> image;
        // An int, so that the byte 0xFF stays distinct from EOF.
        int c;
        while (f && (c = std::fgetc(f)) != EOF) image.push_back(static_cast<unsigned char>(c));
        if (f) std::fclose(f);
        std::vector<unsigned char> payload = pdb_segment_payload(image, PDB_DDB_SEG_BASE::s_segment_info, "");
        std::FILE* out = std::fopen((dir + "/graph_small.payload").c_str(), "wb");
        ok = out && std::fwrite(payload.data(), 1, payload.size(), out) == payload.size();
        if (out) std::fclose(out);
    }
    delete n;
    std::printf(ok ? "seeds written to %s\n" : "writing seeds to %s failed\n", dir.c_str());
    return ok ? 0 : 1;
}

"""What the catalogue generators share: reading a table of the product-data
registry, quoting a C string and writing a generated source only when its
text changes (so that the build does not recompile what is the same)."""


def read_tsv(path):
    """The rows of a tab-separated table as dicts keyed by its header line;
    empty lines are skipped."""
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        rows = []
        for line in f:
            line = line.rstrip("\n")
            if line:
                rows.append(dict(zip(header, line.split("\t"))))
    return rows


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)

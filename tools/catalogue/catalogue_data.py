"""How the catalogue generators read a table of the product-data registry:
rows as dicts keyed by the header line. A fault of a table stops the
generator with "catalogue registry error: <file>:<line>: <what>"."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402


class RegistryError(Exception):
    pass


def read_tsv(path):
    """The rows of a tab-separated table as dicts keyed by its header line;
    empty lines are skipped, every other row has one cell per header cell."""
    try:
        rows = genlib.read_tsv(path, header=True, skip_blank=True)
        _, header = next(rows)
        out = []
        for line, cells in rows:
            if len(cells) != len(header):
                raise RegistryError("%s:%d: %d cells, expected %d as in the header line"
                                    % (path, line, len(cells), len(header)))
            out.append(dict(zip(header, cells)))
        return out
    except OSError as e:
        raise RegistryError("%s: cannot read: %s" % (path, e.strerror or e))
    except genlib.TsvError as e:
        raise RegistryError("%s:%d: byte 0x%02x is not %s text" % (e.path, e.line, e.got, e.expected.upper()))


# The families that have a base family other than themselves, by debug name.
BASE_FAMILIES = {"BS": "MIRL", "NELVIC": "MIRL", "LUMOV": "PRENSK", "GAVROLT": "PRENSK"}


def run(main):
    """Runs a generator's main, turning a fault of the registry into its
    message and exit status 1."""
    try:
        main()
    except RegistryError as e:
        sys.stderr.write("catalogue registry error: %s\n" % e)
        sys.exit(1)

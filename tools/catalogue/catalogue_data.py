"""How the catalogue generators read a table of the product-data registry:
rows as dicts keyed by the header line."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402


def read_tsv(path):
    """The rows of a tab-separated table as dicts keyed by its header line;
    empty lines are skipped."""
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    return [dict(zip(header, cells)) for _, cells in rows]

"""What the generators under tools/ share: reading a tab-separated table of the
product-data registry, quoting a C string literal and writing a generated
source only when its text changes (so that the build does not recompile what
is the same). Standard library only.

A generator imports it with the tools directory on its path:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
    import genlib
"""

import os


class TsvError(Exception):
    """A fault of a table found while reading it. `kind` names the fault:

      'empty'    the file has no line where the header line is expected
      'header'   the header line is `got` (its cells), not `expected`
      'cr'       a carriage return in the file (line 0) or in row `line`
      'columns'  row `line` has `got` cells, not `expected`
      'encoding' line `line` holds the byte `got` (a number), which is not
                 text in the encoding `expected`

    Each generator words the message itself, so that its messages stay its
    own."""

    def __init__(self, kind, path, line, got=None, expected=None):
        super().__init__("%s:%d: %s" % (path, line, kind))
        self.kind = kind
        self.path = path
        self.line = line
        self.got = got
        self.expected = expected


def read_tsv(path, header=None, columns=None, encoding="utf-8", newline=None,
             skip_blank=False, skip_comments=False, carriage_return=None):
    """Yields the rows of the tab-separated table at `path` as (line number,
    cells), line numbers counting from 1. The file is read whole before the
    first row (an unreadable file raises OSError, text outside the encoding
    is an 'encoding' fault); the checks run row by row, so that a caller's
    own checks of earlier rows come first.

    header         None: the table has no header line. A list: the first line
                   must be exactly these cells ('empty', 'header'); it is not
                   yielded. True: the first line is the header, yielded as
                   line 1 unchecked (an empty file has the header [""]).
    columns        when given, every row must have this many cells ('columns').
    encoding, newline  as for open(); newline=None reads \\r\\n as a line end,
                   newline="" keeps every carriage return in the text.
    skip_blank     rows that are empty are skipped.
    skip_comments  rows that start with '#' are skipped.
    carriage_return  'file': a carriage return anywhere in the file is a fault
                   (line 0), found before the header; 'row': one in a row is a
                   fault of that row, found before its cell count.
    """
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode(encoding)
    except UnicodeDecodeError as e:
        raise TsvError("encoding", path, data.count(b"\n", 0, e.start) + 1, data[e.start], encoding)
    if newline is None:
        # Universal line ends, as open() reads them.
        text = text.replace("\r\n", "\n").replace("\r", "\n")
    if carriage_return == "file" and "\r" in text:
        raise TsvError("cr", path, 0)
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    first = 1
    if header is True:
        yield 1, (lines[0] if lines else "").split("\t")
        first = 2
    elif header is not None:
        if not lines:
            raise TsvError("empty", path, 1)
        got = lines[0].split("\t")
        if got != list(header):
            raise TsvError("header", path, 1, got, list(header))
        first = 2
    for lineno, line in enumerate(lines[first - 1:], first):
        if skip_blank and not line:
            continue
        if skip_comments and line.startswith("#"):
            continue
        if carriage_return == "row" and "\r" in line:
            raise TsvError("cr", path, lineno)
        cells = line.split("\t")
        if columns is not None and len(cells) != columns:
            raise TsvError("columns", path, lineno, len(cells), columns)
        yield lineno, cells


def c_string(text, escape_question=False, escape_bytes=False):
    """A C/C++ string literal of `text`: backslashes and double quotes are
    escaped. escape_question: '?' is written '\\?' too, so that no trigraph can
    form. escape_bytes: the literal holds the UTF-8 bytes of `text`, every byte
    outside printable ASCII written as a three-digit octal escape; without it
    the characters go in as they are."""
    if escape_bytes:
        chars = [chr(b) for b in text.encode("utf-8")]
    else:
        chars = text
    out = ['"']
    for c in chars:
        if c in '"\\':
            out.append("\\" + c)
        elif c == "?" and escape_question:
            out.append("\\?")
        elif escape_bytes and not 0x20 <= ord(c) < 0x7F:
            out.append("\\%03o" % ord(c))
        else:
            out.append(c)
    out.append('"')
    return "".join(out)


class TextPool:
    """The texts of a generated table kept in one character array, each once
    and ended by a NUL, so that the table's rows hold offsets into the array
    rather than pointers: a table of pointers needs a relocation for each,
    which the loader writes (copying the page) at every load.

        pool = TextPool()
        at = pool.offset("On")      # where the text begins in the array
        lines = pool.lines()        # the array's initialiser, one literal a text
    """

    def __init__(self):
        self._order = []
        self._at = {}
        self.size = 0

    def offset(self, text):
        if text not in self._at:
            self._at[text] = self.size
            self._order.append(text)
            self.size += len(text.encode("utf-8")) + 1
        return self._at[text]

    def lines(self, indent="    "):
        # One literal a text with its NUL written out: a literal holds no
        # octal escape that the next text's first digit could extend.
        return [indent + c_string(t)[:-1] + '\\0"' for t in self._order]


def write_if_changed(path, text, encoding="utf-8"):
    """Writes `text` to `path` unless the file already holds exactly it, so
    that an unchanged output keeps its time stamp and nothing is rebuilt. The
    text is encoded first (a text the encoding cannot hold raises before any
    file is touched), written to a temporary file beside `path` and moved over
    it, so that a reader never sees half a file. Returns whether it wrote."""
    data = text.encode(encoding)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    tmp = path + ".tmp"
    try:
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
    except BaseException:
        try:
            os.remove(tmp)
        except OSError:
            pass
        raise
    return True

// The baseline of the load benchmark: a shared library with nothing in it.

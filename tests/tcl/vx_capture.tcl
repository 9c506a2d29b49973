# The lines a script prints on stdout, taken from the channel itself (the
# package writes there, not through puts): [capture script] answers them.
namespace eval capture {
    variable text ""
    proc transform {command handle args} {
        variable text
        switch -- $command {
            initialize { return {initialize finalize write flush} }
            write { append text [lindex $args 0]; return "" }
            default { return "" }
        }
    }
}
proc capture {script} {
    set ::capture::text ""
    flush stdout
    chan push stdout ::capture::transform
    set code [catch {uplevel 1 $script} result options]
    chan pop stdout
    if {$code == 1} { return -options $options $result }
    return $::capture::text
}

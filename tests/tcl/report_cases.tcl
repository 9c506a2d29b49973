# The report cases of device_reports.test: for each golden file the property
# its name must have, as a script answering 1 when `name` has it. Sourced by
# the test and by make_report_goldens.tcl, which picks a name for each case
# from queries of the sample database (and the part registry, for parts that
# no listing shows) and writes the golden files.
namespace eval report_cases {
    proc part_traits {part} {
        set on {}
        foreach t {NOT_LISTED NO_POF NO_PIN_OUT ADVANCED_INFO NO_DATA_FILES} {
            if {[test_part_trait_of $part -trait $t]} { lappend on $t }
        }
        return $on
    }
    # True when the device's family has no installed part at all.
    proc in_family_without_installed_parts {device} {
        foreach f [get_family_list -all] {
            if {$device in [get_device_list -family $f -include_not_installed -include_hidden]} {
                return [expr {[get_part_list -family $f -include_hidden] eq {}}]
            }
        }
        return 0
    }
    # case -> {command property}
    variable cases {
        part_no_traits {report_part_info {expr {[part_traits $name] eq {}}}}
        part_advanced_only {report_part_info {expr {[part_traits $name] eq {ADVANCED_INFO}}}}
        part_not_listed_advanced {report_part_info {expr {[part_traits $name] eq {NOT_LISTED ADVANCED_INFO}}}}
        part_no_pof_only {report_part_info {expr {[part_traits $name] eq {NO_POF}}}}
        part_no_data_files {report_part_info {expr {"NO_DATA_FILES" in [part_traits $name]
                                                   && [get_part_info $name -resource IO] == 0}}}
        device_installed {report_device_info {expr {$name in [get_device_list]}}}
        device_not_installed {report_device_info {expr {$name ni [get_device_list -include_hidden]
                                                        && $name in [get_device_list -include_not_installed]
                                                        && ![in_family_without_installed_parts $name]}}}
        device_of_family_without_installed_parts {report_device_info {in_family_without_installed_parts $name}}
        family_pin_counts_as_text {report_family_info {
            set pins {}
            foreach p [get_part_list -family $name] { lappend pins [get_part_info $p -pin_count] }
            set pins [lsort -unique $pins]
            expr {[lsort -ascii $pins] ne [lsort -integer $pins]}}}
        family_without_installed_parts {report_family_info {expr {[get_part_list -family $name -include_hidden] eq {}}}}
    }
    proc has {case name} {
        variable cases
        return [eval [lindex [dict get $cases $case] 1]]
    }
    proc command {case} {
        variable cases
        return [lindex [dict get $cases $case] 0]
    }
}

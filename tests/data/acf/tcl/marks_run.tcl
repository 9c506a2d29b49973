# A script that only leaves a mark when it runs.
set ::marks_run_ran 1

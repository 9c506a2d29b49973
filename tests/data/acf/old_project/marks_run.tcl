set marks_run_ran 1

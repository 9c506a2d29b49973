"""Runs the routing-delay tour over the sample database and checks its key
lines: both loading routes give the same model and the same delays, every
delay shown is a positive number of picoseconds, and the multi-corner device
answers its fast-corner scaling factors; the tour writes into OUT_DIR only,
never into the sample database.

usage: test_dygr_tour.py TOUR DDB_DIR OUT_DIR
"""
import os
import re
import subprocess
import sys


def fail(msg, out):
    sys.stderr.write('%s\n--- output ---\n%s' % (msg, out))
    sys.exit(1)


def main():
    tour, ddb, out_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    before = sorted(os.path.join(d, f) for d, _, fs in os.walk(ddb) for f in fs)
    run = subprocess.run([tour, ddb, out_dir], stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
                         timeout=120)
    out = run.stdout + run.stderr
    if run.returncode != 0:
        fail('exit status %d' % run.returncode, out)
    if sorted(os.path.join(d, f) for d, _, fs in os.walk(ddb) for f in fs) != before:
        fail('the tour wrote into the sample database', out)
    lines = run.stdout.splitlines()
    heads = [i for i, l in enumerate(lines) if not l.startswith(' ')]
    if len(heads) != 3:
        fail('expected three sections', out)
    archive = re.match(r'(\S+), archive (\S+), segment normal_nominal_fdi: (\d+) element types$', lines[heads[0]])
    text = re.match(r'(\S+), FDI text (\S+_normal_nominal\.fdi): (\d+) element types$', lines[heads[1]])
    if not archive or not text:
        fail('unexpected section heads', out)
    if archive.group(1) != text.group(1) or archive.group(3) != text.group(3) or int(archive.group(3)) < 3:
        fail('the two routes load different models', out)
    by_archive = lines[heads[0] + 1:heads[1]]
    by_text = lines[heads[1] + 1:heads[2]]
    if by_archive != by_text or len(by_archive) != 6:
        fail('the two routes answer different delays', out)
    delay = re.compile(r'    (wire|switch) +\S+:\d+ +rise +(\d+\.\d\d) ps  fall +(\d+\.\d\d) ps')
    for line in by_archive:
        m = delay.match(line)
        if not m or float(m.group(2)) <= 0 or float(m.group(3)) <= 0:
            fail('not a positive delay: %r' % line, out)
    if not re.match(r'\S+, archive segments normal_nominal_fdi and fast_nominal_fdi$', lines[heads[2]]):
        fail('no multi-corner section', out)
    scaling = re.compile(r'    scaling, route type [01], fast corner: (\d\.\d{4}) \.\. (\d\.\d{4})$')
    factors = [scaling.match(l) for l in lines[heads[2] + 1:]]
    if len(factors) != 2 or not all(factors):
        fail('unexpected scaling lines', out)
    for m in factors:
        low, high = float(m.group(1)), float(m.group(2))
        if not 0 < low <= high < 1:
            fail('fast-corner factors not below 1: %s' % m.group(0), out)


if __name__ == '__main__':
    main()

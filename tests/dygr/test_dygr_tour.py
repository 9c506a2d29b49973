"""Runs the routing-delay tour over the sample database and checks its key
lines: both loading routes give the same model and the same delays, every
wire delay shown is a positive number of picoseconds and every switch delay a
number, the multi-corner device answers its fast-corner scaling factors, the
range-mode model's FDI cache lists its kinds by name with object counts, and
the rebuild from that cache gives the same FDI text; the tour writes into
OUT_DIR only, never into the sample database.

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
    if len(heads) != 5:
        fail('expected five sections', out)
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
    # A wire's delay is positive; a switch's is what its sampled routes leave
    # after their nodes' delays, of either sign.
    delay = re.compile(r'    (wire|switch) +\S+:\d+ +rise +(-?\d+\.\d\d) ps  fall +(-?\d+\.\d\d) ps')
    for line in by_archive:
        m = delay.match(line)
        if not m or (m.group(1) == 'wire' and (float(m.group(2)) <= 0 or float(m.group(3)) <= 0)):
            fail('not a delay (or a wire delay not positive): %r' % line, out)
    if [l.split()[0] for l in by_archive] != ['wire', 'switch'] * 3:
        fail('not three wire and switch pairs', out)
    if any(l.endswith('(to )') for l in by_archive):
        fail('a switch to no node', out)
    if not re.match(r'\S+, archive segments normal_nominal_fdi and fast_nominal_fdi$', lines[heads[2]]):
        fail('no multi-corner section', out)
    scaling = re.compile(r'    scaling, route type [01], fast corner: (\d\.\d{4}) \.\. (\d\.\d{4})$')
    factors = [scaling.match(l) for l in lines[heads[2] + 1:heads[3]]]
    if len(factors) != 2 or not all(factors):
        fail('unexpected scaling lines', out)
    for m in factors:
        low, high = float(m.group(1)), float(m.group(2))
        if not 0 < low <= high < 1:
            fail('fast-corner factors not below 1: %s' % m.group(0), out)
    if lines[heads[3]] != archive.group(1) + ', FDI cache in segment _fdi_cache:':
        fail('no cache section of the range-mode device', out)
    kind = re.compile(r'    (DYGR_FDI_CACHE_TYPE_[A-Z_]+) +(\d+) objects$')
    kinds = [kind.match(l) for l in lines[heads[3] + 1:heads[4]]]
    if not kinds or not all(kinds):
        fail('unexpected cache kind lines', out)
    names = [m.group(1) for m in kinds]
    if len(set(names)) != len(names) or 'DYGR_FDI_CACHE_TYPE_PREPARATION_DATA' not in names:
        fail('cache kinds repeated or the preparation data missing', out)
    if sum(int(m.group(2)) for m in kinds) == 0:
        fail('an empty cache', out)
    rebuilt = re.match(r'(\S+), rebuilt from the cache: (\S+_rebuilt\.fdi), (\d+) bytes, the same FDI text$',
                       lines[heads[4]])
    if not rebuilt or rebuilt.group(1) != archive.group(1) or len(lines) != heads[4] + 1:
        fail('no rebuild giving the same FDI text', out)
    made = os.path.join(out_dir, rebuilt.group(2))
    with open(made, 'rb') as f:
        if len(f.read()) != int(rebuilt.group(3)):
            fail('the rebuilt text is not in OUT_DIR', out)


if __name__ == '__main__':
    main()

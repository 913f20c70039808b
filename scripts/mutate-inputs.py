#!/usr/bin/env python3
"""Runs mutants of a text input through a program and sorts the outcomes.

  scripts/mutate-inputs.py KIND COUNT [--bin DIR] [--jobs N] [--seed S] [--keep DIR]

KIND is one of
  flaw    the penny's flaw description file, through
          kalvern -FEM -dat block.dat -flaw F -mat steel.mat
  model   the penny's ASCII model file, through kalvern -in m.afys -out o.afys
  growth  the penny's growth file, through kalvern -ZAM -f block.afys -c G -zam zam.txt
          with no solver on the search path (the run ends at the first step)

A mutant fails the check when the program reports a sanitizer finding,
ends on a signal, runs over 60 s, or exits 0 leaving a model file that
kalvern's own reader then refuses. Failing mutants are kept in --keep.
Bit-for-bit reproducible for a given seed.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PENNY = os.path.join(HERE, "..", "data", "penny")
NUMBER = re.compile(rb"[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?")
SPECIAL = [b"0", b"-1", b"1", b"2", b"7", b"8", b"65536", b"2147483647", b"-2147483648",
           b"2147483648", b"100000000", b"1e8", b"1e9", b"99999999999", b"1e30", b"-1e30",
           b"1e38", b"1e39", b"1e308", b"-1e308", b"nan", b"inf", b"-inf", b"0.5", b"-0.0",
           b"1e-45", b"20", b"x", b""]
SANITIZER = re.compile(r"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer")


def mutate(data, rng):
    lines = data.split(b"\n")
    op = rng.randrange(8)
    if op <= 2:  # a number replaced by a hostile value
        spans = [m.span() for m in NUMBER.finditer(data)]
        if spans:
            a, b = rng.choice(spans)
            return data[:a] + rng.choice(SPECIAL) + data[b:]
    if op == 3 and len(lines) > 1:  # a line deleted
        del lines[rng.randrange(len(lines))]
        return b"\n".join(lines)
    if op == 4 and len(lines) > 1:  # a line repeated
        i = rng.randrange(len(lines))
        lines.insert(i, lines[i])
        return b"\n".join(lines)
    if op == 5 and len(lines) > 2:  # two lines swapped
        i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
        lines[i], lines[j] = lines[j], lines[i]
        return b"\n".join(lines)
    if op == 6 and data:  # cut short
        return data[:rng.randrange(len(data))]
    if data:  # a byte changed
        i = rng.randrange(len(data))
        return data[:i] + bytes([rng.randrange(256)]) + data[i + 1:]
    return data


def run(cmd, cwd, env=None):
    try:
        p = subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=60)
        return p.returncode, p.stdout.decode("latin1")
    except subprocess.TimeoutExpired as e:
        return "hang", (e.stdout or b"").decode("latin1")


def one(kind, bin_dir, mutant):
    # A machine whose disk is full cannot run the mutant at all: counted
    # apart, not as an outcome of the program.
    try:
        return one_run(kind, bin_dir, mutant)
    except OSError as e:
        return "no-disk", str(e)


def one_run(kind, bin_dir, mutant):
    kalvern = os.path.join(bin_dir, "kalvern")
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env["ASAN_OPTIONS"] = "detect_leaks=1"
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    with tempfile.TemporaryDirectory(prefix="kalv-mut-") as d:
        if kind == "flaw":
            for f in ("block.dat", "steel.mat"):
                shutil.copy(os.path.join(PENNY, f), d)
            open(os.path.join(d, "F"), "wb").write(mutant)
            cmd = [kalvern, "-FEM", "-dat", "block.dat", "-flaw", "F", "-mat", "steel.mat"]
            written = "block.fys"
        elif kind == "model":
            open(os.path.join(d, "m.afys"), "wb").write(mutant)
            cmd = [kalvern, "-in", "m.afys", "-out", "o.afys"]
            written = "o.afys"
        else:
            for f in ("block.afys", "zam.txt"):
                shutil.copy(os.path.join(PENNY, f), d)
            open(os.path.join(d, "G"), "wb").write(mutant)
            cmd = [kalvern, "-ZAM", "-f", "block.afys", "-c", "G", "-zam", "zam.txt"]
            env["PATH"] = "/usr/bin:/bin"  # no solver: the loop ends at its first run
            written = None
        rc, out = run(cmd, d, env)
        if SANITIZER.search(out):
            return "sanitizer", out
        if rc == "hang":
            return "hang", out
        if rc < 0 or rc >= 128:
            return "signal", out
        if rc == 0 and written and os.path.exists(os.path.join(d, written)):
            ext = written.rsplit(".", 1)[1]
            rc2, out2 = run([kalvern, "-in", written, "-out", "again." + ext], d, env)
            if rc2 != 0 or SANITIZER.search(out2):
                return "refused", out + out2
            return "ok0", out
        return "status%d" % rc, out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("kind", choices=["flaw", "model", "growth"])
    ap.add_argument("count", type=int)
    ap.add_argument("--bin", default=os.path.join(HERE, "..", "build", "test", "bin"))
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", default=None)
    a = ap.parse_args()
    source = {"flaw": "penny.flaw", "model": "block.afys", "growth": "growth.txt"}[a.kind]
    data = open(os.path.join(PENNY, source), "rb").read()
    rng = random.Random(a.seed)
    mutants = []
    for _ in range(a.count):
        m = data
        for _ in range(1 + rng.randrange(3)):
            m = mutate(m, rng)
        mutants.append(m)
    tally, bad = {}, []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for i, (what, out) in enumerate(pool.map(lambda m: one(a.kind, a.bin, m), mutants)):
            tally[what] = tally.get(what, 0) + 1
            if what in ("sanitizer", "hang", "signal", "refused"):
                bad.append((i, what, out))
    for k in sorted(tally):
        print("%s: %d" % (k, tally[k]))
    if a.keep and bad:
        os.makedirs(a.keep, exist_ok=True)
        for i, what, out in bad:
            open(os.path.join(a.keep, "%s_%04d" % (what, i)), "wb").write(mutants[i])
            open(os.path.join(a.keep, "%s_%04d.out" % (what, i)), "w").write(out[-4000:])
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

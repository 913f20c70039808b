#!/usr/bin/env python3
"""Runs mutants of an input file through the sanitized programs of a test
build and sorts the outcomes.

  scripts/mutate-inputs.py KIND COUNT [--bin DIR] [--input FILE] [--model M.fys]
                           [--jobs N] [--seed S] [--keep DIR]

KIND (the input mutated, by default the sample's own file) is one of
  command  a solver command file (data/cube.zam), through cge_zam -file; when
           it exits 0 the results it wrote must be taken by the solver's own
           reader (cge_zam -dump -linear).
  results  a solver results file (.l.zamout, --input) with the model it
           belongs to (--model), through kalvern -sifs; when it exits 0 the
           .SIFs it wrote must be there and hold only finite numbers.
  params   a solver parameter file (data/penny/zam.txt), through the
           sanitized reader replay_zam_params, which aborts when a file read
           whole holds a value outside its range.
  flaw     the penny's flaw description file (data/penny/penny.flaw), through
           kalvern -FEM -dat block.dat -flaw F -mat steel.mat; the model it
           writes must be read back by kalvern.
  model    the penny's ASCII model file (data/penny/block.afys), through
           kalvern -in m.afys -out o.afys; the model written must be read back.
  growth   the penny's growth file (data/penny/growth.txt), through
           kalvern -ZAM -f block.afys -c G -zam zam.txt with no solver on the
           search path (the run ends at the first step).

A finding is a sanitizer report, a signal, a run over 60 s, a status other
than 0 or 1, or exit 0 with a file the program's own reader then refuses.
Prints the outcomes counted, the slowest run and the largest resident size;
the findings (the mutant and the end of its output) go to --keep (default
<bin>/../mutants/<kind>). Mutant i depends only on the input, --seed and i,
so a run is reproducible and a mutant can be made again alone. Exit 1 when
there is a finding.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "data"))
PENNY = os.path.join(DATA, "penny")
DEFAULT_INPUT = {
    "command": os.path.join(DATA, "cube.zam"),
    "params": os.path.join(PENNY, "zam.txt"),
    "flaw": os.path.join(PENNY, "penny.flaw"),
    "model": os.path.join(PENNY, "block.afys"),
    "growth": os.path.join(PENNY, "growth.txt"),
}
KINDS = ["command", "results", "params", "flaw", "model", "growth"]
LIMIT = 60  # seconds a run may take

NUMBER = re.compile(rb"[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?")
SPECIAL = [b"0", b"-1", b"1", b"2", b"5", b"7", b"8", b"20", b"65536", b"1000000", b"99999999",
           b"100000000", b"2147483647", b"-2147483648", b"2147483648", b"4294967296",
           b"99999999999", b"1e8", b"1e9", b"1e30", b"-1e30", b"1e38", b"1e39", b"1e308",
           b"-1e308", b"1e-45", b"1e-320", b"0.5", b"-0.0", b"nan", b"inf", b"-inf", b"x", b""]
SANITIZER = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
FINDINGS = ("sanitizer", "hang", "signal", "status", "refused")


def mutate(data, rng):
    """One change: numbers replaced by hostile values, lines dropped,
    repeated or swapped, the file cut, bytes changed or inserted."""
    lines = data.split(b"\n")
    op = rng.randrange(10)
    if op <= 2:  # one to three numbers replaced by hostile values
        spans = [m.span() for m in NUMBER.finditer(data)]
        if spans:
            out = data
            for a, b in sorted(rng.sample(spans, min(len(spans), rng.randint(1, 3))),
                               reverse=True):
                out = out[:a] + rng.choice(SPECIAL) + out[b:]
            return out
    if op == 3 and len(lines) > 1:  # lines dropped
        i = rng.randrange(len(lines))
        del lines[i:i + rng.randint(1, 5)]
        return b"\n".join(lines)
    if op == 4 and lines:  # lines repeated
        i = rng.randrange(len(lines))
        j = min(len(lines), i + rng.randint(1, 8))
        lines[i:i] = lines[i:j] * rng.randint(1, 4)
        return b"\n".join(lines)
    if op == 5 and len(lines) > 1:  # two lines swapped
        i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
        lines[i], lines[j] = lines[j], lines[i]
        return b"\n".join(lines)
    if op == 6:  # cut short
        return data[:rng.randrange(len(data) + 1)]
    if op == 7:  # bytes inserted
        at = rng.randrange(len(data) + 1)
        return data[:at] + bytes(rng.randrange(256) for _ in range(rng.randint(1, 16))) + data[at:]
    if data:  # bytes changed
        b = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            b[rng.randrange(len(b))] = rng.randrange(256)
        return bytes(b)
    return data


def mutant(data, seed, i):
    rng = random.Random(seed * 1000003 + i)
    m = data
    for _ in range(1 + rng.randrange(3)):
        m = mutate(m, rng)
    return m


def run(argv, cwd, env):
    """Status ("hang" past the limit), output, seconds and the largest
    resident size in KB (from GNU time when it is there)."""
    rss_file = os.path.join(cwd, ".rss")
    timed = os.path.exists("/usr/bin/time")
    if timed:
        argv = ["/usr/bin/time", "-f", "%M", "-o", rss_file] + argv
    start = time.time()
    # A session of its own, so that a run past the limit is ended with
    # everything it started.
    # The output goes to a file, of which the last megabyte is kept (a
    # sanitizer report ends the run).
    log = os.path.join(cwd, ".out")
    with open(log, "wb") as sink:
        p = subprocess.Popen(argv, cwd=cwd, env=env, stdout=sink, stderr=subprocess.STDOUT,
                             start_new_session=True)
        try:
            rc = p.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            rc = "hang"
    secs = time.time() - start
    with open(log, "rb") as f:
        f.seek(max(0, os.path.getsize(log) - (1 << 20)))
        out = f.read()
    os.remove(log)
    rss = 0
    if timed:
        try:
            rss = int(open(rss_file).read().split()[-1])
        except (OSError, ValueError, IndexError):
            pass
    # GNU time reports a signal as "Command terminated by signal N" and
    # exits 128 + N.
    return rc, out.decode("latin-1"), secs, rss


class Runs:
    """The runs of one mutant: outcome and output of the last, the slowest
    time and largest size of all."""

    def __init__(self, d, env):
        self.d, self.env, self.secs, self.rss = d, env, 0.0, 0

    def __call__(self, argv):
        rc, out, secs, rss = run(argv, self.d, self.env)
        self.secs, self.rss = max(self.secs, secs), max(self.rss, rss)
        return rc, out


def outcome(rc, out):
    """The finding of a run, or None."""
    if SANITIZER.search(out):
        return "sanitizer"
    if rc == "hang":
        return "hang"
    if rc < 0 or rc >= 128:
        return "signal"
    if rc not in (0, 1):
        return "status"
    return None


def one_run(a, m, d):
    bin_dir = a.bin
    kalvern = os.path.join(bin_dir, "kalvern")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1",
               OPENBLAS_NUM_THREADS="1", ZAM_NUM_THREADS="1")
    env.pop("DISPLAY", None)
    runs = Runs(d, env)
    reread = None  # the program's own reader of what a run that exits 0 wrote
    if a.kind == "command":
        open(os.path.join(d, "m.zam"), "wb").write(m)
        rc, out = runs([os.path.join(bin_dir, "cge_zam"), "-file", "m"])
        reread = [os.path.join(bin_dir, "cge_zam"), "-dump", "-linear", "-file", "m"]
    elif a.kind == "results":
        shutil.copy(a.model, os.path.join(d, "m.fys"))
        open(os.path.join(d, "m.l.zamout"), "wb").write(m)
        rc, out = runs([kalvern, "-sifs", "m.fys", "-zam", "m.l.zamout"])
    elif a.kind == "params":
        open(os.path.join(d, "p.txt"), "wb").write(m)
        rc, out = runs([os.path.join(bin_dir, "replay_zam_params"), d])
    elif a.kind == "flaw":
        for f in ("block.dat", "steel.mat"):
            shutil.copy(os.path.join(PENNY, f), d)
        open(os.path.join(d, "F"), "wb").write(m)
        rc, out = runs([kalvern, "-FEM", "-dat", "block.dat", "-flaw", "F", "-mat", "steel.mat"])
        if os.path.exists(os.path.join(d, "block.fys")):
            reread = [kalvern, "-in", "block.fys", "-out", "again.fys"]
    elif a.kind == "model":
        open(os.path.join(d, "m.afys"), "wb").write(m)
        rc, out = runs([kalvern, "-in", "m.afys", "-out", "o.afys"])
        if os.path.exists(os.path.join(d, "o.afys")):
            reread = [kalvern, "-in", "o.afys", "-out", "again.afys"]
    else:
        for f in ("block.afys", "zam.txt"):
            shutil.copy(os.path.join(PENNY, f), d)
        open(os.path.join(d, "G"), "wb").write(m)
        env["PATH"] = "/usr/bin:/bin"  # no solver: the loop ends at its first run
        rc, out = runs([kalvern, "-ZAM", "-f", "block.afys", "-c", "G", "-zam", "zam.txt"])
    what = outcome(rc, out)
    if what is None and rc == 0:
        what = "exit0"
        if reread:
            rc2, out2 = runs(reread)
            if outcome(rc2, out2) or rc2 != 0:
                # A reader that hangs or crashes is that finding, else a refusal.
                what, out = outcome(rc2, out2) or "refused", out + out2
        elif a.kind == "results":
            sifs = os.path.join(d, "m.SIFs")
            text = open(sifs, "rb").read() if os.path.exists(sifs) else b""
            if not text or re.search(rb"nan|inf", text, re.I):
                what = "refused"
                out += "\nexit 0 with a .SIFs file that is missing or not finite\n"
    elif what is None:
        what = "exit1"
    return what, out, runs.secs, runs.rss


def one(a, m):
    # A machine whose disk is full cannot run the mutant at all: counted
    # apart, not as an outcome of the program.
    try:
        with tempfile.TemporaryDirectory(prefix="kalv-mut-", dir=a.scratch) as d:
            return one_run(a, m, d)
    except OSError as e:
        return "no-disk", str(e), 0.0, 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("kind", choices=KINDS)
    ap.add_argument("count", type=int)
    ap.add_argument("--bin", default=os.path.join(HERE, "..", "build", "test", "bin"))
    ap.add_argument("--input", help="the file mutated (required for results)")
    ap.add_argument("--model", help="the model of the results (results only)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="where findings go")
    ap.add_argument("--scratch", help="where the mutants run (default the system's temp folder)")
    a = ap.parse_args()
    a.bin = os.path.abspath(a.bin)
    if a.scratch:
        a.scratch = os.path.abspath(a.scratch)
    source = a.input or DEFAULT_INPUT.get(a.kind)
    if source is None or (a.kind == "results" and not a.model):
        ap.error("results needs --input (a .l.zamout) and --model (its model file)")
    if a.model:
        a.model = os.path.abspath(a.model)
    keep = a.keep or os.path.join(a.bin, "..", "mutants", a.kind)
    data = open(source, "rb").read()
    mutants = [mutant(data, a.seed, i) for i in range(a.count)]
    tally, bad, slowest, largest = {}, [], 0.0, 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for i, (what, out, secs, rss) in enumerate(pool.map(lambda m: one(a, m), mutants)):
            tally[what] = tally.get(what, 0) + 1
            slowest, largest = max(slowest, secs), max(largest, rss)
            if what in FINDINGS:
                bad.append((i, what, out))
    print("%s: %d mutants of %s, %s; slowest %.1f s, largest %.0f MB" % (
        a.kind, a.count, os.path.basename(source),
        ", ".join("%s %d" % kv for kv in sorted(tally.items())), slowest, largest / 1024.0))
    if bad:
        os.makedirs(keep, exist_ok=True)
        for i, what, out in bad:
            open(os.path.join(keep, "%s_%04d" % (what, i)), "wb").write(mutants[i])
            open(os.path.join(keep, "%s_%04d.out" % (what, i)), "w").write(out[-4000:])
        print("findings %d, kept in %s" % (len(bad), keep))
        for i, what, _ in bad[:10]:
            print("  mutant %d: %s" % (i, what))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Mutants of the files the solver loop passes around, run through the
sanitized programs of a test build.

  scripts/mutate-hostile.py <test build> <kind> <seed file> [count] [--model M.fys]

kind:
  command   a solver command file (.zam): cge_zam -file; when it exits 0 the
            results it wrote are read back by the solver's own reader
            (cge_zam -dump -linear), which must take them.
  results   a solver results file (.l.zamout) with the model it belongs to
            (--model): kalvern -sifs; when it exits 0 the .SIFs it wrote must
            hold only finite numbers.
  params    a solver parameter file: the sanitized reader (replay_zam_params),
            which aborts when a file read whole holds a value outside 0..1.

A finding is a sanitizer report, a signal, a run over 60 s, a status other
than 0 or 1, or exit 0 with a file the reader then refuses. Prints the
counts, the slowest run and the largest memory; failing inputs are kept in
<test build>/mutants/<kind>/.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

EXTREMES = [b"-1", b"0", b"2", b"5", b"1000000", b"2147483647", b"-2147483648", b"4294967296",
            b"1e308", b"-1e308", b"nan", b"inf", b"1e-320", b"99999999", b"x", b""]


def mutate(data, rng):
    lines = data.split(b"\n")
    op = rng.randrange(9)
    if op == 0 and data:  # flip bytes
        b = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            b[rng.randrange(len(b))] = rng.randrange(256)
        return bytes(b)
    if op == 1:  # cut the file
        return data[:rng.randrange(len(data) + 1)]
    if op == 2 and len(lines) > 1:  # drop lines
        i = rng.randrange(len(lines))
        del lines[i:i + rng.randint(1, 5)]
        return b"\n".join(lines)
    if op == 3 and lines:  # repeat lines
        i = rng.randrange(len(lines))
        j = min(len(lines), i + rng.randint(1, 8))
        lines[i:i] = lines[i:j] * rng.randint(1, 4)
        return b"\n".join(lines)
    if op == 4 and len(lines) > 1:  # swap lines
        i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
        lines[i], lines[j] = lines[j], lines[i]
        return b"\n".join(lines)
    if op == 5:  # insert bytes
        at = rng.randrange(len(data) + 1)
        junk = bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
        return data[:at] + junk + data[at:]
    # replace some numbers by extreme values
    nums = list(re.finditer(rb"-?\d+(\.\d*)?([eE][-+]?\d+)?", data))
    if not nums:
        return data + b"\n0"
    out = bytearray(data)
    for m in sorted(rng.sample(nums, min(len(nums), rng.randint(1, 3))), key=lambda m: -m.start()):
        out[m.start():m.end()] = rng.choice(EXTREMES)
    return bytes(out)


def run(argv, cwd, env, limit=60):
    """Status, standard error, seconds, whether it ran over the limit, and
    the largest resident size in KB (from GNU time; a signal gives 128 + it)."""
    start = time.time()
    rss_file = os.path.join(cwd, ".rss")
    p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file] + argv, cwd=cwd, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        _, err = p.communicate(timeout=limit)
        hang = False
    except subprocess.TimeoutExpired:
        p.kill()
        _, err = p.communicate()
        hang = True
    rss = 0
    try:
        rss = int(open(rss_file).read().split()[-1])
    except (OSError, ValueError, IndexError):
        pass
    return p.returncode, err.decode("latin-1"), time.time() - start, hang, rss


def sanitizer(err):
    return "Sanitizer" in err or "runtime error:" in err


def one(kind, build, seed, model, i, rng_seed):
    rng = random.Random(rng_seed)
    data = mutate(seed, rng)
    if rng.random() < 0.3:
        data = mutate(data, rng)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1", OPENBLAS_NUM_THREADS="1",
               ZAM_NUM_THREADS="1", UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    env.pop("DISPLAY", None)
    d = tempfile.mkdtemp(prefix="kalv-mut-")
    why = None
    try:
        if kind == "command":
            open(os.path.join(d, "m.zam"), "wb").write(data)
            rc, err, secs, hang, rss = run([build + "/bin/cge_zam", "-file", "m"], d, env)
            if rc == 0 and not hang and not sanitizer(err):
                rc2, err2, s2, hang2, rss2 = run(
                    [build + "/bin/cge_zam", "-dump", "-linear", "-file", "m"], d, env)
                secs, rss = max(secs, s2), max(rss, rss2)
                if hang2 or sanitizer(err2) or rc2 != 0:
                    why = "results refused by the solver's reader (status %s)" % rc2
                    err = err2
        elif kind == "results":
            shutil.copy(model, os.path.join(d, "m.fys"))
            open(os.path.join(d, "m.l.zamout"), "wb").write(data)
            rc, err, secs, hang, rss = run(
                [build + "/bin/kalvern", "-sifs", "m.fys", "-zam", "m.l.zamout"], d, env)
            if rc == 0 and not hang and not sanitizer(err):
                sifs = os.path.join(d, "m.SIFs")
                text = open(sifs, "rb").read() if os.path.exists(sifs) else b""
                if not text or re.search(rb"nan|inf", text, re.I):
                    why = "exit 0 with a SIFs file that is missing or not finite"
        else:
            open(os.path.join(d, "p.txt"), "wb").write(data)
            rc, err, secs, hang, rss = run([build + "/bin/replay_zam_params", d], d, env)
        if why is None:
            if hang:
                why = "over 60 s"
            elif sanitizer(err):
                why = "sanitizer report"
            elif rc is None or rc < 0:
                why = "signal %s" % (-rc if rc else "?")
            elif rc not in (0, 1):
                why = "status %d" % rc
        if why:
            keep = os.path.join(build, "mutants", kind)
            os.makedirs(keep, exist_ok=True)
            open(os.path.join(keep, "mutant_%04d" % i), "wb").write(data)
            open(os.path.join(keep, "mutant_%04d.why" % i), "w").write(why + "\n" + err[-4000:])
        return rc, secs, rss, why
    finally:
        shutil.rmtree(d, ignore_errors=True)


def main():
    args = sys.argv[1:]
    model = None
    if "--model" in args:
        k = args.index("--model")
        model = os.path.abspath(args[k + 1])
        del args[k:k + 2]
    build, kind, seed_path = os.path.abspath(args[0]), args[1], args[2]
    count = int(args[3]) if len(args) > 3 else 1500
    seed = open(seed_path, "rb").read()
    jobs = int(os.environ.get("MUTATE_JOBS", "6"))
    with ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda i: one(kind, build, seed, model, i, 1000003 * i + 17),
                                range(count)))
    status = {}
    for rc, _, _, _ in results:
        status[rc] = status.get(rc, 0) + 1
    findings = [r for r in results if r[3]]
    print("%s: %d mutants, status counts %s, findings %d, slowest %.1f s, largest %.0f MB" % (
        kind, count, dict(sorted(status.items(), key=lambda kv: str(kv[0]))), len(findings),
        max(r[1] for r in results), max(r[2] for r in results) / 1024.0))
    for r in findings[:10]:
        print("  finding:", r[3])
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""kaldren-cli's column commands on delimited text too long for a text table, against numpy.

Writes a CSV of 150,000 rows (a header and three columns of numbers written in several
ways, some cells missing) to a temporary directory, and compares:
  column: the file's own values, exactly as numpy parses the same cells;
  stats:  count, mean, rms, std, min, max, pp, integral (0.5 s a row) within 1e-12
          relative, also between --from and --to;
  lsm:    Polynomial.fit on the row index, degrees 1, 4 and 10, within 1e-9 of the
          largest value;
  spline: refused with the count and the limit.
Exits 1 when one is off.

usage: check_long.py PATH/TO/kaldren-cli
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from numpy.polynomial import Polynomial

ROWS = 150_000
STATS_TOL = 1e-12
LSM_TOL = 1e-9


def run(cli, *args, ok=True):
    env = dict(os.environ, LC_ALL="C")
    res = subprocess.run([cli, *args], capture_output=True, text=True, env=env)
    if ok and res.returncode != 0:
        raise RuntimeError(f"kaldren-cli {' '.join(args)} failed: {res.stderr.strip()}")
    return res


def write_file(path):
    rng = np.random.default_rng(23)
    k = np.arange(ROWS)
    drift = 230 + 1e-4 * k + 2 * np.sin(k / 3000) + rng.normal(0, 0.5, ROWS)
    small = rng.normal(0, 1, ROWS) * 1e-3
    counts = rng.integers(-10**6, 10**6, ROWS)
    cells = [[f"{v:.4f}" for v in drift], [f"{v:.6e}" for v in small],
             [str(v) for v in counts]]
    # Quotes and blanks around some numbers; missing cells at the end of one column.
    for r in range(11, ROWS, 997):
        cells[0][r] = f'"{cells[0][r]}"'
        cells[2][r] = f" {cells[2][r]} "
    for r in range(ROWS - 5, ROWS):
        cells[1][r] = "NaN" if r % 2 else ""
    with open(path, "w", newline="") as f:
        f.write("drift,small,count\r\n")
        for row in zip(*cells):
            f.write(",".join(row) + "\r\n")
    values = [np.array([float(c.strip().strip('"')) if c.strip() not in ("", "NaN") else np.nan
                        for c in col]) for col in cells]
    return values


def stats_of(v, step=0.5):
    t = np.arange(v.size) * step
    return {"count": v.size, "mean": v.mean(), "rms": np.sqrt((v * v).mean()), "std": v.std(),
            "min": v.min(), "max": v.max(), "pp": v.max() - v.min(), "integral": np.trapz(v, t)}


def parse_stats(text):
    return {k: float(v) for k, v in (w.split("=") for w in text.split())}


def main():
    cli = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "long.csv")
        values = write_file(path)

        for c in range(3):
            out = run(cli, "column", path, str(c)).stdout.split()
            got = np.array([float(w) for w in out])
            want = values[c][~np.isnan(values[c])]
            if got.shape != want.shape or not np.array_equal(got, want):
                failures.append(f"column {c}: not the file's own values")

        for c, args in [(0, []), (1, []), (2, ["--from", "1000.5", "--to", "60000"])]:
            v = values[c][~np.isnan(values[c])]
            if args:
                t = np.arange(v.size) * 0.5
                v = v[(t >= 1000.5) & (t <= 60000)]
            want = stats_of(v)
            got = parse_stats(run(cli, "stats", path, str(c), *args).stdout)
            for key, ref in want.items():
                err = abs(got[key] - ref) / max(abs(ref), 1e-300)
                if err > STATS_TOL:
                    failures.append(f"stats {c} {key}: {got[key]!r} against {ref!r} ({err:.2e})")

        v = values[0]
        k = np.arange(v.size, dtype=float)
        for m in (1, 4, 10):
            out = np.loadtxt(run(cli, "lsm", path, "0", str(m)).stdout.splitlines(), ndmin=2)
            ref = Polynomial.fit(k, v, m)(k)
            err = np.max(np.abs(out[:, 0] - ref)) / np.max(np.abs(ref))
            if out.shape[0] != v.size or err > LSM_TOL:
                failures.append(f"lsm degree {m}: {err:.2e} of the largest value")

        res = run(cli, "spline", path, "0", ok=False)
        if res.returncode == 0 or "150000" not in res.stderr or "1311" not in res.stderr:
            failures.append(f"spline: {res.stderr.strip()!r}")

    for f in failures:
        print(f)
    print("long file checks:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Independent check of kaldren-cli's smoothing against numpy and scipy.

Writes a few realistic signals as .txt columns to a temporary directory, runs
`kaldren-cli lsm FILE 0 M` (M = 1 .. 10) and `kaldren-cli spline FILE 0` on them and
compares with numpy's Polynomial.fit and scipy's natural CubicSpline on the same
doubles. Errors are relative to each reference curve's largest absolute value.
Prints the worst figures; exits 1 when one is over its tolerance.

usage: check_reference.py PATH/TO/kaldren-cli
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from numpy.polynomial import Polynomial
from scipy.interpolate import CubicSpline

LSM_VALUE_TOL = 1e-8
LSM_DERIV_TOL = 1e-7
SPLINE_TOL = 1e-9
MAX_SPLINE_SAMPLES = 1311


def signals():
    rng = np.random.default_rng(20240611)
    k = np.arange(1000.0)
    yield "noisy_sine", 5 + 3 * np.sin(2 * np.pi * k / 250) + rng.normal(0, 0.3, k.size)

    k = np.arange(500.0)
    levels = rng.uniform(-2, 8, 6)
    yield "steps", levels[np.minimum((k // 90).astype(int), 5)] + rng.normal(0, 0.02, k.size)

    # A slowly drifting measurement far from zero.
    k = np.arange(65535.0)
    yield "long_column", (230 + 1e-4 * k + 2 * np.sin(k / 3000) + 0.7 * np.sin(k / 411)
                          + rng.normal(0, 0.5, k.size))

    k = np.arange(1311.0)
    yield "chirp_1311", np.sin(k * k / 40000) * (1 + k / 1311) + rng.normal(0, 0.05, k.size)

    k = np.arange(12.0)
    yield "short", rng.normal(0, 1, k.size)


def run(cli, *args):
    env = dict(os.environ, LC_ALL="C")
    res = subprocess.run([cli, *args], capture_output=True, text=True, env=env)
    if res.returncode != 0:
        raise RuntimeError(f"kaldren-cli {' '.join(args)} failed: {res.stderr.strip()}")
    data = np.loadtxt(res.stdout.splitlines(), ndmin=2)
    return data[:, 0], data[:, 1]


def rel_err(got, ref):
    if got.shape != ref.shape:
        return float("inf")
    scale = np.max(np.abs(ref))
    return float(np.max(np.abs(got - ref)) / scale) if scale > 0 else float(np.max(np.abs(got)))


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    cli = sys.argv[1]
    failed = False
    worst = {"lsm values": 0.0, "lsm derivs": 0.0, "spline values": 0.0, "spline derivs": 0.0}
    with tempfile.TemporaryDirectory() as tmp:
        for name, y in signals():
            path = os.path.join(tmp, name + ".txt")
            with open(path, "w") as f:
                f.write("U\n")
                f.write("".join(repr(float(v)) + "\n" for v in y))
            x = np.arange(y.size, dtype=float)

            for m in range(1, 11):
                p = Polynomial.fit(x, y, m)
                values, derivs = run(cli, "lsm", path, "0", str(m))
                ev, ed = rel_err(values, p(x)), rel_err(derivs, p.deriv()(x))
                worst["lsm values"] = max(worst["lsm values"], ev)
                worst["lsm derivs"] = max(worst["lsm derivs"], ed)
                bad = ev > LSM_VALUE_TOL or ed > LSM_DERIV_TOL
                failed |= bad
                print(f"{'FAIL' if bad else 'ok  '} lsm    {name:12s} N={y.size:5d} m={m:2d}"
                      f"  values {ev:.2e}  derivs {ed:.2e}")

            if y.size <= MAX_SPLINE_SAMPLES:
                cs = CubicSpline(x, y, bc_type="natural")
                # The program's points: j * 0.02 + (i - 1), j = 1 .. 50, i = 1 .. N-1.
                j = np.arange(1, 51, dtype=float)
                xe = (j[None, :] * 0.02 + np.arange(y.size - 1, dtype=float)[:, None]).ravel()
                values, derivs = run(cli, "spline", path, "0")
                ev, ed = rel_err(values, cs(xe)), rel_err(derivs, cs(xe, 1))
                worst["spline values"] = max(worst["spline values"], ev)
                worst["spline derivs"] = max(worst["spline derivs"], ed)
                bad = ev > SPLINE_TOL or ed > SPLINE_TOL
                failed |= bad
                print(f"{'FAIL' if bad else 'ok  '} spline {name:12s} N={y.size:5d}"
                      f"       values {ev:.2e}  derivs {ed:.2e}")

    print("worst: " + ", ".join(f"{k} {v:.2e}" for k, v in worst.items()))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

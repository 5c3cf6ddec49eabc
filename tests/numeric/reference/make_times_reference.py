#!/usr/bin/env python3
"""Writes fits_on_times.txt: the least-squares fits and natural splines of a few columns
sampled at uneven times, as numpy and scipy compute them, for the fits' test
(tests/numeric/fits_on_times_test.cpp) to hold the program's own against.

The columns have the shapes of real logs: a logger whose timestamps jitter around a
20 ms step, a log paused for half a minute, a dozen hand-read values. Times are
seconds from the first row. numpy's Polynomial.fit(t, y, m) maps the times onto
[-1, 1] as the program does; its values and derivatives (per second) are taken at
every sample. scipy's CubicSpline(t, y, bc_type='natural') is taken, with its first
derivative, at the program's points t_(i-1) + j * 0.02 * (t_i - t_(i-1)), j = 1 .. 49,
and at t_i.

Format: "samples NAME N" and N lines "t y"; then "lsm NAME M" or "spline NAME", each
followed by one line "value derivative" per point. Inputs are written so that they
read back as the same doubles.

usage: make_times_reference.py [OUTPUT]   (default: fits_on_times.txt beside it)
"""
import os
import sys

import numpy as np
from numpy.polynomial import Polynomial
from scipy.interpolate import CubicSpline


def columns():
    rng = np.random.default_rng(20270101)

    n = 120
    t = np.arange(n) * 0.02 + rng.uniform(-0.002, 0.002, n)
    t[0] = 0.0
    y = (230 + 2 * np.sin(2 * np.pi * t / 1.7) + 0.7 * np.sin(2 * np.pi * t / 0.45)
         + rng.normal(0, 0.05, n))
    yield "jittered_logger", t, y, "lsm"

    # 50 rows at 0.1 s, a pause of 31.7 s, 30 rows more.
    t = np.concatenate([np.arange(50) * 0.1, 4.9 + 31.7 + np.arange(30) * 0.1])
    y = 20 + 0.05 * t + 0.8 * np.sin(t / 3) + rng.normal(0, 0.02, t.size)
    yield "paused_log", t, y, "lsm"

    t = np.cumsum(np.concatenate([[0.0], rng.uniform(0.5, 9.0, 12)]))
    y = rng.normal(0, 1, t.size) * 1e-3
    yield "hand_read", t, y, "lsm spline"

    # A spline through a pause: intervals of 0.1 s, then 12.5 s, then 0.3 s.
    t = np.concatenate([np.arange(10) * 0.1, 0.9 + 12.5 + np.arange(10) * 0.3])
    y = np.cos(t) + rng.normal(0, 0.1, t.size)
    yield "spline_pause", t, y, "spline"

    t = np.array([0.0, 0.25, 1.0, 1.1, 3.0, 3.05, 7.5, 8.0])
    y = np.array([1.0, 5.0, 2.0, -1.0, 4.0, 4.5, 0.0, 2.5])
    yield "spline_short", t, y, "spline"


def spline_points(t):
    x = []
    for i in range(1, t.size):
        length = t[i] - t[i - 1]
        x.extend(t[i - 1] + j * 0.02 * length for j in range(1, 50))
        x.append(t[i])
    return np.array(x)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "fits_on_times.txt")
    lines = [f"# numpy {np.__version__}, scipy {__import__('scipy').__version__}; "
             "made by make_times_reference.py"]
    for name, t, y, fits in columns():
        lines.append(f"samples {name} {t.size}")
        lines.extend(f"{float(a)!r} {float(b)!r}" for a, b in zip(t, y))
        if "lsm" in fits:
            for m in range(1, 11):
                if t.size <= m:
                    continue
                p = Polynomial.fit(t, y, m)
                lines.append(f"lsm {name} {m}")
                lines.extend(f"{v:.15e} {d:.15e}" for v, d in zip(p(t), p.deriv()(t)))
        if "spline" in fits:
            cs = CubicSpline(t, y, bc_type="natural")
            x = spline_points(t)
            lines.append(f"spline {name}")
            lines.extend(f"{v:.15e} {d:.15e}" for v, d in zip(cs(x), cs(x, 1)))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the sample measurement files in examples/ (run once from the repository root).

Text database (.ksdb): column count, row count (title row included), then each column's
title followed by its values. Plain text (.txt): a title line and one value per line.
'.' is the decimal separator; lines end with CR LF as the Windows tools write them.
"""
import math
import random


def fmt(v, decimals):
    s = f"{v:.{decimals}f}"
    return "0" if s.strip("-0.") == "" else s  # no "-0.0000"


def write_ksdb(path, columns, encoding="utf-8"):
    rows = max(len(values) for _, values in columns) + 1
    lines = [str(len(columns)), str(rows)]
    for title, values in columns:
        lines.append(title)
        lines.extend(values)
    with open(path, "w", encoding=encoding, newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def write_txt(path, title, values):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join([title] + values) + "\r\n")


def engine_test(rng):
    # A bench run: the engine warms up, the intake pressure follows the load cycle, the
    # vibration carries the firing frequency and a slow resonance.
    n = 1200
    time, temp, pressure, vibration = [], [], [], []
    for i in range(n):
        t = i * 0.5
        load = 0.5 + 0.4 * math.sin(2 * math.pi * t / 150.0)
        time.append(fmt(t, 1))
        temp.append(fmt(20 + 68 * (1 - math.exp(-t / 180.0)) + 3 * load + rng.gauss(0, 0.4), 2))
        pressure.append(fmt(1.02 + 0.85 * load + rng.gauss(0, 0.015), 4))
        vibration.append(fmt((2.5 + 2 * load) * math.sin(2 * math.pi * 0.37 * t)
                             + 0.8 * math.sin(2 * math.pi * 0.031 * t) + rng.gauss(0, 0.3), 4))
    write_ksdb("examples/engine_test.ksdb", [("Time", time), ("Temperature", temp),
                                             ("Pressure", pressure), ("Vibration", vibration)])


def pendulum(rng):
    # A damped pendulum released at 60 degrees, integrated finely and sampled every 0.05 s;
    # the sensor adds a little noise to both readings.
    g_over_l, damping, dt, steps_per_sample = 9.81 / 0.75, 0.12, 0.0005, 100
    theta, omega = math.radians(60), 0.0
    angle, velocity = [], []
    for _ in range(900):
        angle.append(fmt(math.degrees(theta) + rng.gauss(0, 0.05), 3))
        velocity.append(fmt(math.degrees(omega) + rng.gauss(0, 0.3), 3))
        for _ in range(steps_per_sample):
            alpha = -g_over_l * math.sin(theta) - damping * omega
            omega += alpha * dt
            theta += omega * dt
    write_ksdb("examples/pendulum.ksdb", [("Angle", angle), ("Angular velocity", velocity)])


def voltage(rng):
    # A supply output: slow drift, a ripple and the step of a load switched on.
    values = []
    for i in range(600):
        t = i * 0.5
        step = -0.35 if 200 <= t < 230 else 0.0
        values.append(fmt(12.0 + 0.002 * t + 0.08 * math.sin(2 * math.pi * t / 9.0) + step
                          + rng.gauss(0, 0.02), 4))
    write_txt("examples/voltage.txt", "Voltage", values)


def furnace_ru(rng):
    # Russian titles in Windows-1251, as the older logging software writes them.
    n = 500
    time, temp, power = [], [], []
    for i in range(n):
        t = i * 0.5
        target = 650 if t < 120 else 720
        temp.append(fmt(target - (target - 25) * math.exp(-t / 40.0) + rng.gauss(0, 1.5), 1))
        power.append(fmt(max(0.0, 18 * math.exp(-t / 60.0) + (6 if t >= 120 else 4)
                             + rng.gauss(0, 0.3)), 2))
        time.append(fmt(t, 1))
    write_ksdb("examples/furnace_cp1251.ksdb",
               [("Время", time), ("Температура", temp), ("Мощность", power)], encoding="cp1251")


if __name__ == "__main__":
    rng = random.Random(2024)
    engine_test(rng)
    pendulum(rng)
    voltage(rng)
    furnace_ru(rng)

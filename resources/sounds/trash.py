#!/usr/bin/env python3
"""Synthesises trash.wav, the sound of blocks thrown on the trash, next to this script.

A crumple and a thud, 0.4 s, 44100 Hz, 16-bit mono: bursts of noise through a low-pass filter that closes
as the sound goes on, each burst decaying fast, over a low sine that drops in pitch as the lid falls.
The noise comes from a fixed linear congruential generator, so the file is the same on every machine.
"""

import math
import os
import struct
import wave

RATE = 44100
LENGTH = 0.4
HERE = os.path.dirname(os.path.abspath(__file__))


def noise():
    state = 20240601
    while True:
        state = (1103515245 * state + 12345) % 2**31
        yield state / 2**30 - 1.0


def samples():
    source = noise()
    low = 0.0
    thud_phase = 0.0
    # Crackles of the crumple: start times in seconds and loudness.
    bursts = [(0.000, 1.0), (0.035, 0.7), (0.060, 0.8), (0.100, 0.5), (0.140, 0.6), (0.185, 0.35), (0.230, 0.25)]
    for n in range(int(RATE * LENGTH)):
        t = n / RATE
        crumple = sum(level * math.exp(-(t - start) * 90) for start, level in bursts if t >= start)
        cutoff = 6000 * math.exp(-t * 6) + 400
        low += (1 - math.exp(-2 * math.pi * cutoff / RATE)) * (next(source) - low)
        thud_start = 0.15
        thud = 0.0
        if t >= thud_start:
            dt = t - thud_start
            thud_phase += 2 * math.pi * (70 + 50 * math.exp(-dt * 30)) / RATE
            thud = math.sin(thud_phase) * math.exp(-dt * 18) * min(1.0, dt * 400)
        fade = min(1.0, (LENGTH - t) * 50)
        yield (0.55 * crumple * low + 0.5 * thud) * fade


def main():
    values = list(samples())
    peak = max(abs(v) for v in values)
    scale = 0.8 * 32767 / peak
    with wave.open(os.path.join(HERE, "trash.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(v * scale)) for v in values))


if __name__ == "__main__":
    main()

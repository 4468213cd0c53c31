#!/usr/bin/env python3
"""Synthesises the game's sound effects into data/ (python3 standard library only).

Every sound is built from additive tones, filtered noise and a small room
reverb, then trimmed with short raised-cosine fades (no clicks) and scaled so
its peak sits at -3 dBFS. Output: WAV, PCM 16-bit, mono, 44100 Hz.
Noise comes from fixed seeds, so re-running gives identical files.

Usage: python3 art/sounds.py REPO_ROOT
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK_DBFS = -3.0
FADE_S = 0.006  # fade in/out at the very ends, seconds

TWO_PI = 2.0 * math.pi


def note(name):
    """Frequency in Hz of a note name like 'C5', 'F#4', 'Bb3' (A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buf, start_s, samples, gain=1.0):
    """Adds `samples` into `buf` from `start_s` seconds on (buf must be long enough)."""
    i0 = int(round(start_s * RATE))
    for i, v in enumerate(samples):
        j = i0 + i
        if j >= len(buf):
            break
        buf[j] += v * gain


# --- Voices -------------------------------------------------------------------


def bell(freq, seconds, decay=0.35, partials=((1.0, 1.0), (2.0, 0.45), (3.01, 0.18), (4.17, 0.12)),
         detune=0.0):
    """Struck metal: a few partials, the higher ones dying faster.
    `detune` adds a twin a few cents up so the tone shimmers."""
    n = int(seconds * RATE)
    out = [0.0] * n
    twins = (0.0,) if detune == 0.0 else (0.0, detune)
    for mult, amp in partials:
        f0 = freq * mult
        if f0 > RATE * 0.45:
            continue
        tau = decay / (mult ** 0.7)
        for cents in twins:
            f = f0 * 2.0 ** (cents / 1200.0)
            w = TWO_PI * f / RATE
            a = amp / len(twins)
            k = math.exp(-1.0 / (tau * RATE))
            env = a
            for i in range(n):
                out[i] += env * math.sin(w * i)
                env *= k
    attack = int(0.002 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    return out


def brass(freq, seconds, release=0.09, vibrato=True, brightness=0.33):
    """Brass-like tone: band-limited sawtooth whose upper harmonics bloom
    after the attack; gentle vibrato on long notes."""
    total = seconds + release
    n = int(total * RATE)
    out = [0.0] * n
    harmonics = max(1, min(14, int(7000.0 / freq)))
    attack = 0.028
    phase = 0.0
    # Envelope, brightness and vibrato are worked out sample by sample.
    for i in range(n):
        t = i / RATE
        if t < attack:
            env = (t / attack) ** 1.5 * 1.15
            bright = brightness * 1.8
        elif t < attack + 0.06:
            u = (t - attack) / 0.06
            env = 1.15 - 0.2 * u
            bright = brightness * (1.8 - 0.8 * u)
        elif t < seconds:
            env = 0.95
            bright = brightness
        else:
            u = (t - seconds) / release
            env = 0.95 * (1.0 - u) ** 2
            bright = brightness * (1.0 + 1.5 * u)
        vib = 0.0
        if vibrato and t > 0.22:
            depth = min(1.0, (t - 0.22) / 0.2) * 0.004
            vib = depth * math.sin(TWO_PI * 5.4 * t)
        phase += TWO_PI * freq * (1.0 + vib) / RATE
        s = 0.0
        roll = math.exp(-bright)
        a = 1.0
        for h in range(1, harmonics + 1):
            s += a / h * math.sin(h * phase)
            a *= roll
        out[i] = env * s
    return out


def soft_key(freq, seconds, release=0.35):
    """Mellow keyboard tone for the sad phrase: sine with a touch of second
    and third harmonic that fade quicker than the fundamental."""
    total = seconds + release
    n = int(total * RATE)
    out = [0.0] * n
    w = TWO_PI * freq / RATE
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.012) * math.exp(-t / 1.1)
        if t > seconds:
            env *= math.exp(-(t - seconds) / (release / 4))
        h2 = 0.32 * math.exp(-t / 0.25)
        h3 = 0.12 * math.exp(-t / 0.12)
        out[i] = env * (math.sin(w * i) + h2 * math.sin(2 * w * i) + h3 * math.sin(3 * w * i))
    return out


def pad(freqs, seconds, fade=0.12):
    """Quiet sustained chord with slow swell, for under a melody."""
    n = int((seconds + fade) * RATE)
    out = [0.0] * n
    for f in freqs:
        for cents in (-4.0, 4.0):
            w = TWO_PI * f * 2.0 ** (cents / 1200.0) / RATE
            for i in range(n):
                out[i] += 0.5 * (math.sin(w * i) + 0.15 * math.sin(2 * w * i))
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / fade)
        if t > seconds:
            env *= max(0.0, 1.0 - (t - seconds) / fade)
        out[i] *= env / len(freqs)
    return out


def timpani(freq, seconds=0.9, gain=1.0, seed=1):
    """Kettle drum: a pitched boom that sags slightly, with a felt-mallet thump."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    lp = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1.0 + 0.06 * math.exp(-t / 0.05))
        phase += TWO_PI * f / RATE
        tone = math.sin(phase) + 0.35 * math.sin(1.5 * phase) * math.exp(-t / 0.12)
        noise = rng.uniform(-1.0, 1.0)
        lp += 0.08 * (noise - lp)
        thump = lp * 3.0 * math.exp(-t / 0.015)
        out[i] = gain * (tone * math.exp(-t / 0.35) * min(1.0, t / 0.003) + thump)
    return out


def cymbal(seconds=1.8, gain=1.0, seed=2):
    """Crash: high-passed noise with a long shimmering decay."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    prev = 0.0
    lp = 0.0
    for i in range(n):
        t = i / RATE
        x = rng.uniform(-1.0, 1.0)
        hp = x - prev  # first difference: tilts the noise to the top end
        prev = x
        lp += 0.6 * (hp - lp)  # ...but not to a harsh hiss
        env = min(1.0, t / 0.004) * (0.6 * math.exp(-t / 0.25) + 0.4 * math.exp(-t / 0.9))
        out[i] = gain * lp * env
    return out


def snare_roll(seconds, rate_hz=22.0, gain=1.0, seed=3):
    """Quick crescendo of soft snare strokes."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    strokes = int(seconds * rate_hz)
    for k in range(strokes):
        start = int(k / rate_hz * RATE)
        level = 0.25 + 0.75 * (k / max(1, strokes - 1)) ** 1.5
        lp = 0.0
        for i in range(int(0.06 * RATE)):
            j = start + i
            if j >= n:
                break
            x = rng.uniform(-1.0, 1.0)
            lp += 0.45 * (x - lp)
            out[j] += gain * level * lp * math.exp(-i / (0.012 * RATE))
    return out


# --- Effects --------------------------------------------------------------------


def lowpass(buf, cutoff_hz):
    a = 1.0 - math.exp(-TWO_PI * cutoff_hz / RATE)
    out = [0.0] * len(buf)
    y = 0.0
    for i, x in enumerate(buf):
        y += a * (x - y)
        out[i] = y
    return out


def highpass(buf, cutoff_hz):
    low = lowpass(buf, cutoff_hz)
    return [x - l for x, l in zip(buf, low)]


def reverb(buf, wet=0.25, room=0.8, damp=0.3):
    """Small room: four damped comb filters in parallel, then two all-passes."""
    combs = (1116, 1188, 1277, 1356)
    allpasses = (556, 441)
    n = len(buf)
    acc = [0.0] * n
    for d in combs:
        line = [0.0] * d
        idx = 0
        store = 0.0
        for i in range(n):
            y = line[idx]
            store = y * (1.0 - damp) + store * damp
            line[idx] = buf[i] + store * room
            idx += 1
            if idx == d:
                idx = 0
            acc[i] += y
    for d in allpasses:
        line = [0.0] * d
        idx = 0
        for i in range(n):
            y = line[idx]
            x = acc[i]
            line[idx] = x + y * 0.5
            acc[i] = y - x
            idx += 1
            if idx == d:
                idx = 0
    scale = wet / len(combs)
    return [x + scale * r for x, r in zip(buf, acc)]


def finish(buf, tail_fade=None):
    """Removes DC, fades both ends (raised cosine), scales the peak to -3 dBFS."""
    buf = highpass(buf, 18.0)
    n = len(buf)
    fade_in = int(FADE_S * RATE)
    fade_out = int((tail_fade if tail_fade else FADE_S) * RATE)
    for i in range(fade_in):
        buf[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
    for i in range(fade_out):
        buf[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_out)
    peak = max(abs(x) for x in buf)
    target = 10.0 ** (PEAK_DBFS / 20.0)
    return [x * target / peak for x in buf]


def write_wav(path, buf):
    frames = bytearray()
    for x in buf:
        v = int(round(x * 32767.0))
        frames += struct.pack("<h", max(-32768, min(32767, v)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


# --- The sounds -------------------------------------------------------------------


def bonus_chime():
    """A bonus block appears: quick rising sparkle of bells, ~0.6 s."""
    buf = silence(0.62)
    notes = ("C6", "E6", "G6", "C7", "E7", "G7")
    for k, name in enumerate(notes):
        tone = bell(note(name), 0.62 - k * 0.045, decay=0.28, detune=7.0)
        mix_into(buf, k * 0.045, tone, 0.55 + 0.08 * k)
    # Shimmer: a light fast tremolo that fades away.
    for i in range(len(buf)):
        t = i / RATE
        buf[i] *= 1.0 - 0.18 * (0.5 + 0.5 * math.sin(TWO_PI * 17.0 * t)) * min(1.0, t / 0.15)
    buf = reverb(buf, wet=0.18, room=0.7)
    return finish(buf, tail_fade=0.12)


def crash_crumble():
    """A block hits the ground and crumbles: soft low thud, then a patter of
    small crumbs, ~0.4 s."""
    rng = random.Random(9)
    buf = silence(0.42)
    # Thud: a sine that drops in pitch, plus a muffled noise body.
    phase = 0.0
    lp = 0.0
    for i in range(int(0.3 * RATE)):
        t = i / RATE
        f = 55.0 + 95.0 * math.exp(-t / 0.03)
        phase += TWO_PI * f / RATE
        body = math.sin(phase) * math.exp(-t / 0.075)
        lp += 0.05 * (rng.uniform(-1.0, 1.0) - lp)
        buf[i] += (body + 2.5 * lp * math.exp(-t / 0.025)) * min(1.0, t / 0.002)
    # Crumbs: short bursts of band-limited noise, thinning out over time.
    for k in range(26):
        start = 0.025 + 0.33 * (rng.random() ** 1.7)
        length = rng.uniform(0.004, 0.012)
        level = 0.32 * (1.0 - start / 0.4) * rng.uniform(0.5, 1.0)
        cut = rng.uniform(0.12, 0.3)
        grain = []
        a = b = 0.0
        for i in range(int(length * RATE)):
            x = rng.uniform(-1.0, 1.0)
            a += cut * (x - a)
            b += 0.04 * (a - b)
            grain.append((a - b) * math.exp(-i / (length * RATE / 3.0)))
        mix_into(buf, start, grain, level)
    buf = lowpass(buf, 5000.0)
    return finish(buf, tail_fade=0.06)


def right_answer():
    """Right answer: bright rising three-note chime, ~0.7 s."""
    buf = silence(0.72)
    partials = ((1.0, 1.0), (2.0, 0.3), (3.0, 0.08), (4.0, 0.1))
    for start, name, level in ((0.0, "C6", 0.8), (0.09, "E6", 0.85), (0.18, "G6", 1.0)):
        tone = bell(note(name), 0.72 - start, decay=0.42, partials=partials, detune=4.0)
        mix_into(buf, start, tone, level)
    # An octave sparkle on the last note.
    mix_into(buf, 0.18, bell(note("G7"), 0.4, decay=0.12, partials=((1.0, 1.0),)), 0.18)
    buf = reverb(buf, wet=0.16, room=0.7)
    return finish(buf, tail_fade=0.1)


def wrong_buzzer():
    """Wrong answer: a short, dull buzzer of two slightly detuned reedy
    oscillators, ~0.5 s."""
    n = int(0.5 * RATE)
    buf = [0.0] * n
    on = 0.44
    p1 = p2 = 0.0
    # Band-limited sawtooth weights, odd harmonics a little stronger: reedy.
    weights = [(h, (1.3 if h % 2 else 1.0) / h) for h in range(1, 30) if 121.0 * h < 4000.0]
    for i in range(n):
        t = i / RATE
        p1 += TWO_PI * 118.0 / RATE
        p2 += TWO_PI * 124.5 / RATE
        s = 0.0
        for h, w in weights:
            s += w * (math.sin(h * p1) + 0.8 * math.sin(h * p2))
        env = min(1.0, t / 0.012)
        if t > on:
            env *= max(0.0, 1.0 - (t - on) / 0.05) ** 2
        buf[i] = s * env
    buf = lowpass(buf, 2200.0)
    return finish(buf)


def brass_line(buf, line, gain, brightness=0.33):
    for start, name, dur in line:
        mix_into(buf, start, brass(note(name), dur, brightness=brightness), gain)


def stage_fanfare():
    """Stage cleared: short brass fanfare in C ending on a held chord, ~2.7 s."""
    buf = silence(2.75)
    lead = (
        (0.00, "G4", 0.10), (0.12, "C5", 0.10), (0.24, "E5", 0.10),
        (0.36, "G5", 0.32), (0.72, "E5", 0.12), (0.88, "G5", 1.45),
    )
    second = (
        (0.00, "E4", 0.10), (0.12, "G4", 0.10), (0.24, "C5", 0.10),
        (0.36, "E5", 0.32), (0.72, "C5", 0.12), (0.88, "E5", 1.45),
    )
    low = (
        (0.36, "C4", 0.32), (0.36, "G3", 0.32),
        (0.88, "C4", 1.45), (0.88, "G3", 1.45), (0.88, "C3", 1.45),
    )
    brass_line(buf, lead, 0.50)
    brass_line(buf, second, 0.32)
    brass_line(buf, low, 0.22, brightness=0.5)
    mix_into(buf, 0.36, timpani(note("G2"), 0.5, seed=11), 0.45)
    mix_into(buf, 0.88, timpani(note("C3"), 1.2, seed=12), 0.6)
    mix_into(buf, 0.88, cymbal(1.8, seed=13), 0.16)
    buf = reverb(buf, wet=0.22, room=0.78)
    return finish(buf, tail_fade=0.35)


def game_fanfare():
    """Whole game cleared: longer, fuller fanfare with drum roll, timpani and
    a final crash, ~4.3 s."""
    buf = silence(4.35)
    s = 0.5  # the roll leads in for half a second
    lead = (
        (0.00, "G4", 0.10), (0.12, "G4", 0.10), (0.24, "G4", 0.10), (0.36, "C5", 0.30),
        (0.70, "G4", 0.13), (0.86, "C5", 0.13), (1.02, "E5", 0.30),
        (1.36, "D5", 0.13), (1.52, "E5", 0.13), (1.68, "F5", 0.13), (1.84, "G5", 0.13),
        (2.02, "C6", 1.55),
    )
    second = (
        (0.00, "E4", 0.10), (0.12, "E4", 0.10), (0.24, "E4", 0.10), (0.36, "G4", 0.30),
        (0.70, "E4", 0.13), (0.86, "G4", 0.13), (1.02, "C5", 0.30),
        (1.36, "B4", 0.13), (1.52, "C5", 0.13), (1.68, "D5", 0.13), (1.84, "B4", 0.13),
        (2.02, "G5", 1.55),
    )
    third = (
        (0.36, "E4", 0.30), (1.02, "G4", 0.30), (1.36, "G4", 0.61), (2.02, "E5", 1.55),
    )
    low = (
        (0.36, "C3", 0.30), (1.02, "C3", 0.30), (1.36, "G2", 0.61),
        (2.02, "C3", 1.55), (2.02, "G3", 1.55), (2.02, "C4", 1.55),
    )
    shift = lambda line: tuple((s + t, n, d) for t, n, d in line)
    brass_line(buf, shift(lead), 0.45)
    brass_line(buf, shift(second), 0.30)
    brass_line(buf, shift(third), 0.22)
    brass_line(buf, shift(low), 0.24, brightness=0.55)
    mix_into(buf, 0.0, snare_roll(0.5, seed=21), 0.35)
    for t, name in ((0.36, "C3"), (1.02, "C3"), (1.36, "G2"), (1.84, "G2")):
        mix_into(buf, s + t, timpani(note(name), 0.6, seed=int(t * 100)), 0.5)
    # Timpani roll into the final chord, then a crash on it.
    for k in range(8):
        mix_into(buf, s + 1.86 + k * 0.02, timpani(note("C3"), 0.4, gain=0.3 + 0.05 * k, seed=40 + k), 0.35)
    mix_into(buf, s + 2.02, timpani(note("C3"), 1.5, seed=60), 0.7)
    mix_into(buf, s + 2.02, cymbal(1.8, seed=61), 0.22)
    buf = reverb(buf, wet=0.25, room=0.8)
    return finish(buf, tail_fade=0.45)


def game_over():
    """Game over: a gentle falling phrase in A minor over a soft pad, ~2.8 s."""
    buf = silence(2.85)
    melody = (
        (0.00, "E5", 0.42), (0.45, "D5", 0.42), (0.90, "C5", 0.42),
        (1.35, "B4", 0.42), (1.80, "A4", 0.70),
    )
    for start, name, dur in melody:
        mix_into(buf, start, soft_key(note(name), dur), 0.55)
    chords = (
        (0.00, ("A3", "C4", "E4"), 0.90),
        (0.90, ("F3", "A3", "C4"), 0.45),
        (1.35, ("E3", "G#3", "B3"), 0.45),
        (1.80, ("A3", "C4", "E4"), 0.75),
    )
    for start, names, dur in chords:
        mix_into(buf, start, pad([note(n) for n in names], dur), 0.22)
    buf = lowpass(buf, 6000.0)
    buf = reverb(buf, wet=0.35, room=0.82, damp=0.4)
    return finish(buf, tail_fade=0.5)


SOUNDS = (
    ("bonus2.wav", bonus_chime),
    ("impact09.wav", crash_crumble),
    ("seikai.wav", right_answer),
    ("buzz02.wav", wrong_buzzer),
    ("fanfare4.wav", stage_fanfare),
    ("fanfare5.wav", game_fanfare),
    ("ending1.wav", game_over),
)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: sounds.py REPO_ROOT")
    data = os.path.join(sys.argv[1], "data")
    os.makedirs(data, exist_ok=True)
    for name, make in SOUNDS:
        write_wav(os.path.join(data, name), make())
        print("wrote data/" + name)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Synthesises the game's sound effects (assets/Sound/*.wav) and its music loop (assets/Sound/music.ogg).

Run from the repository root:  python3 tools/make_sounds.py [NAME ...]
Effects: 16-bit mono 44.1 kHz. Music: 16-bit mono 22.05 kHz, a seamless loop (rendered on a ring
buffer, so note tails and echoes that run past the end sound again at the start). Standard library
only; every noise source has a fixed seed, so the output is the same bytes on every run.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

OUT_DIR = kit.asset_dir("Sound")
SR = 44100
MUSIC_SR = 22050
TAU = 2.0 * math.pi

SOUNDS = kit.Makers()
sound = SOUNDS.register


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


# ----------------------------------------------------------------------------------------------------
# Building blocks. A signal is a list of floats.


def silence(seconds, sr=SR):
    return [0.0] * int(round(seconds * sr))


def mix_into(dst, src, start, gain=1.0, wrap=False):
    """Add src into dst from sample `start`; with wrap, samples past the end go round to the front."""
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def env_ad(n, sr, attack, decay_tau, release=0.004):
    """Linear attack, exponential decay with time constant decay_tau, short release to zero at the end."""
    a = max(1, int(attack * sr))
    r = max(1, int(release * sr))
    out = []
    for i in range(n):
        t = i / sr
        e = (i / a) if i < a else math.exp(-(t - attack) / decay_tau)
        if i >= n - r:
            e *= (n - 1 - i) / r
        out.append(e)
    return out


def tone(freq, seconds, partials=((1.0, 1.0, 1.0),), attack=0.003, decay=0.15, sr=SR,
         glide_to=None, vibrato=0.0, phase_seed=0.0):
    """Additive tone. partials: (frequency multiple, amplitude, decay multiple). With glide_to the
    pitch slides exponentially from freq to glide_to over the whole length."""
    n = int(round(seconds * sr))
    env = env_ad(n, sr, attack, decay)
    out = [0.0] * n
    for mult, amp, dmul in partials:
        ph = phase_seed * mult
        for i in range(n):
            t = i / sr
            f = freq if glide_to is None else freq * (glide_to / freq) ** (i / n)
            if vibrato:
                f *= 1.0 + vibrato * math.sin(TAU * 5.5 * t)
            ph += TAU * f * mult / sr
            pe = math.exp(-t / (decay * dmul)) if dmul != 1.0 else 1.0
            out[i] += amp * pe * math.sin(ph)
    return [v * e for v, e in zip(out, env)]


def noise(seconds, rnd, sr=SR):
    return [rnd.uniform(-1.0, 1.0) for _ in range(int(round(seconds * sr)))]


def one_pole_lp(sig, cutoff, sr=SR):
    k = 1.0 - math.exp(-TAU * cutoff / sr)
    y = 0.0
    out = []
    for v in sig:
        y += k * (v - y)
        out.append(y)
    return out


def one_pole_hp(sig, cutoff, sr=SR):
    lp = one_pole_lp(sig, cutoff, sr)
    return [a - b for a, b in zip(sig, lp)]


def bandpass(sig, centre, q, sr=SR):
    """State-variable band-pass; centre may be a number or a function of the sample index."""
    low = band = 0.0
    out = []
    damp = 1.0 / q
    for i, v in enumerate(sig):
        fc = centre(i) if callable(centre) else centre
        f = 2.0 * math.sin(math.pi * min(fc, sr * 0.22) / sr)
        high = v - low - damp * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def shape(sig, envelope):
    return [v * e for v, e in zip(sig, envelope)]


def soft_clip(sig, drive=1.0):
    return [math.tanh(v * drive) / math.tanh(drive) for v in sig]


def fade_edges(sig, sr=SR, fade_in=0.001, fade_out=0.006):
    n = len(sig)
    fi, fo = max(1, int(fade_in * sr)), max(1, int(fade_out * sr))
    out = list(sig)
    for i in range(min(fi, n)):
        out[i] *= i / fi
    for i in range(min(fo, n)):
        out[n - 1 - i] *= i / fo
    return out


def normalise(sig, peak):
    m = max(1e-9, max(abs(v) for v in sig))
    return [v * peak / m for v in sig]


def write_wav(path, sig, sr):
    frames = bytearray()
    for v in sig:
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(bytes(frames))


# Long sounds are stored as Ogg Vorbis (a tenth of the size); short effects stay WAV, which plays
# without decoding.
COMPRESSED = {"music"}


def write_ogg(path, sig, sr):
    """Encodes through oggenc (Debian's vorbis-tools) from a WAV written first. A fixed stream serial
    number makes the output the same bytes on every run; an older .wav of the sound is removed."""
    encoder = shutil.which("oggenc")
    if not encoder:
        sys.exit("make_sounds: oggenc is missing (scripts/setup.sh installs vorbis-tools)")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, sig, sr)
        part = "%s.%d.part" % (path, os.getpid())
        subprocess.run([encoder, "--quiet", "--quality", "6", "--serial", "1", "--discard-comments", "-o", part, wav],
                       check=True)
    os.replace(part, path)
    old = path[:-4] + ".wav"
    if os.path.exists(old):
        os.remove(old)


BELL = ((1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.0, 0.12, 0.4), (4.2, 0.06, 0.25))
CHIME = ((1.0, 1.0, 1.0), (2.0, 0.5, 0.5), (3.01, 0.25, 0.35), (5.43, 0.1, 0.2))
BRASS = ((1.0, 1.0, 1.0), (2.0, 0.55, 0.9), (3.0, 0.4, 0.8), (4.0, 0.22, 0.7), (5.0, 0.14, 0.6),
         (6.0, 0.08, 0.5))


# ----------------------------------------------------------------------------------------------------
# Effects.


@sound("tap")
def tap():
    rnd = random.Random(101)
    out = silence(0.06)
    body = tone(620.0, 0.06, ((1.0, 1.0, 1.0), (2.0, 0.25, 0.5)), attack=0.0015, decay=0.018,
                glide_to=300.0)
    mix_into(out, body, 0, 0.9)
    click = shape(one_pole_hp(noise(0.006, rnd), 2500.0), env_ad(int(0.006 * SR), SR, 0.0005, 0.0015))
    mix_into(out, click, 0, 0.35)
    return normalise(fade_edges(out), 0.7)


@sound("tab")
def tab():
    rnd = random.Random(202)
    out = silence(0.05)
    mix_into(out, tone(1850.0, 0.05, ((1.0, 1.0, 1.0), (2.7, 0.3, 0.4)), attack=0.001, decay=0.009), 0)
    tick = shape(bandpass(noise(0.01, rnd), 5000.0, 2.0), env_ad(int(0.01 * SR), SR, 0.0003, 0.002))
    mix_into(out, tick, 0, 0.8)
    return normalise(fade_edges(out), 0.55)


@sound("ticking")
def ticking():
    rnd = random.Random(303)
    out = silence(0.08)
    knock = tone(1250.0, 0.08, ((1.0, 1.0, 1.0), (2.76, 0.4, 0.5), (5.4, 0.2, 0.3)),
                 attack=0.0008, decay=0.012)
    mix_into(out, knock, 0, 0.8)
    click = shape(bandpass(noise(0.012, rnd), 3200.0, 3.0), env_ad(int(0.012 * SR), SR, 0.0003, 0.0025))
    mix_into(out, click, 0, 1.2)
    # a faint second click gives the tick-tock escapement feel
    mix_into(out, [v * 0.35 for v in click], int(0.022 * SR))
    return normalise(fade_edges(out), 0.6)


@sound("pick")
def pick():
    out = silence(0.2)
    mix_into(out, tone(midi_hz(81), 0.12, CHIME, attack=0.002, decay=0.05), 0, 0.7)      # A5
    mix_into(out, tone(midi_hz(88), 0.13, CHIME, attack=0.002, decay=0.06), int(0.07 * SR), 0.8)  # E6
    mix_into(out, tone(midi_hz(93), 0.1, BELL, attack=0.002, decay=0.04), int(0.1 * SR), 0.25)   # A6
    return normalise(fade_edges(out), 0.75)


@sound("coin")
def coin():
    out = silence(0.25)
    mix_into(out, tone(midi_hz(83), 0.07, BELL, attack=0.001, decay=0.05), 0, 0.6)         # B5
    ring = tone(midi_hz(88), 0.2, CHIME, attack=0.001, decay=0.08, vibrato=0.002)           # E6
    mix_into(out, ring, int(0.055 * SR), 0.9)
    sparkle = tone(midi_hz(100), 0.15, ((1.0, 1.0, 1.0), (1.5, 0.5, 0.6)), attack=0.001, decay=0.03)
    mix_into(out, sparkle, int(0.06 * SR), 0.18)
    mix_into(out, sparkle, int(0.11 * SR), 0.1)
    return normalise(fade_edges(out), 0.75)


@sound("cut")
def cut():
    rnd = random.Random(404)
    n = int(0.15 * SR)
    src = noise(0.15, rnd)

    def centre(i):
        t = i / n
        return 600.0 + 3000.0 * math.sin(math.pi * min(1.0, t * 1.15)) ** 1.5

    swish = one_pole_lp(bandpass(src, centre, 2.2), 9000.0)
    env = [math.sin(math.pi * min(1.0, (i / n) ** 0.6)) ** 2 for i in range(n)]
    out = shape(swish, env)
    shing = tone(3400.0, 0.1, ((1.0, 1.0, 1.0), (1.48, 0.6, 0.7), (2.13, 0.4, 0.5)),
                 attack=0.002, decay=0.025)
    mix_into(out, shing, int(0.04 * SR), 0.18)
    return normalise(fade_edges(soft_clip(out, 1.5)), 0.8)


@sound("unlock")
def unlock():
    out = silence(0.8)
    notes = [(0.0, 72), (0.09, 76), (0.18, 79)]            # C5 E5 G5 pickup
    for t, m in notes:
        mix_into(out, tone(midi_hz(m), 0.16, BRASS, attack=0.008, decay=0.08, vibrato=0.003),
                 int(t * SR), 0.5)
    for m in (72, 76, 79, 84):                              # held C major chord with C6 on top
        mix_into(out, tone(midi_hz(m), 0.52, BRASS, attack=0.012, decay=0.28, vibrato=0.004),
                 int(0.27 * SR), 0.32)
    for k, m in enumerate((96, 100, 103, 108)):             # sparkle run
        mix_into(out, tone(midi_hz(m), 0.2, BELL, attack=0.001, decay=0.05), int((0.3 + 0.05 * k) * SR), 0.12)
    out = one_pole_lp(out, 7000.0)
    return normalise(fade_edges(soft_clip(out, 1.2), fade_out=0.05), 0.8)


@sound("win")
def win():
    out = silence(1.2)
    arp = [72, 76, 79, 84, 88, 91]                          # C5 E5 G5 C6 E6 G6
    for k, m in enumerate(arp):
        mix_into(out, tone(midi_hz(m), 0.4, BELL, attack=0.002, decay=0.14), int(k * 0.09 * SR), 0.45)
    for m in (60, 64, 67, 72, 76):                          # final chord, bright and round
        mix_into(out, tone(midi_hz(m), 0.66, BRASS, attack=0.015, decay=0.3, vibrato=0.004),
                 int(0.54 * SR), 0.22)
    mix_into(out, tone(midi_hz(96), 0.6, CHIME, attack=0.002, decay=0.2), int(0.56 * SR), 0.15)
    out = one_pole_lp(out, 8000.0)
    return normalise(fade_edges(soft_clip(out, 1.2), fade_out=0.08), 0.8)


# ----------------------------------------------------------------------------------------------------
# Music: four bars in C major (C, G, Am, F) at 100 beats per minute, 9.6 s, seamless loop.

BPM = 100
EIGHTH = int(round(60.0 / BPM / 2 * MUSIC_SR))          # samples per eighth note (6615)
BARS = 4
CHORDS = [(60, 64, 67), (59, 62, 67), (57, 60, 64), (57, 60, 65)]   # voicings near middle C
ROOTS = [36, 43, 45, 41]                                 # C2 G2 A2 F2
# melody: (start eighth within the loop, length in eighths, midi note)
MELODY = [
    (0, 1, 76), (1, 2, 79), (3, 1, 76), (4, 1, 72), (5, 1, 74), (6, 2, 76),
    (8, 2, 74), (10, 1, 71), (11, 1, 74), (12, 2, 79), (14, 1, 77), (15, 1, 76),
    (16, 1, 72), (17, 2, 76), (19, 1, 81), (20, 1, 79), (21, 1, 76), (22, 2, 72),
    (24, 1, 69), (25, 1, 72), (26, 2, 77), (28, 2, 76), (30, 2, 74),
]


def kick(rnd):
    n = int(0.22 * MUSIC_SR)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / MUSIC_SR
        f = 48.0 + 110.0 * math.exp(-t / 0.03)
        ph += TAU * f / MUSIC_SR
        out.append(math.sin(ph) * math.exp(-t / 0.09))
    return fade_edges(out, MUSIC_SR)


def snare(rnd):
    n = int(0.16 * MUSIC_SR)
    body = tone(190.0, 0.16, ((1.0, 1.0, 1.0),), attack=0.001, decay=0.03, sr=MUSIC_SR)
    hiss = bandpass(noise(0.16, rnd, MUSIC_SR), 3000.0, 0.8, MUSIC_SR)
    hiss = shape(hiss, env_ad(n, MUSIC_SR, 0.001, 0.045))
    return fade_edges([a * 0.6 + b * 1.1 for a, b in zip(body, hiss)], MUSIC_SR)


def hat(rnd, length):
    n = int(length * MUSIC_SR)
    h = one_pole_hp(noise(length, rnd, MUSIC_SR), 6000.0, MUSIC_SR)
    return fade_edges(shape(h, env_ad(n, MUSIC_SR, 0.0005, length / 4)), MUSIC_SR)


def pluck(m, seconds, bright=1.0):
    """Marimba-like pluck for the off-beat chords."""
    parts = ((1.0, 1.0, 1.0), (2.0, 0.25 * bright, 0.5), (4.0, 0.12 * bright, 0.25))
    return tone(midi_hz(m), seconds, parts, attack=0.004, decay=0.09, sr=MUSIC_SR)


def bass_note(m, seconds):
    parts = ((1.0, 1.0, 1.0), (2.0, 0.35, 0.8), (3.0, 0.12, 0.6))
    t = tone(midi_hz(m), seconds, parts, attack=0.006, decay=0.35, sr=MUSIC_SR)
    return soft_clip(t, 1.4)


def lead_note(m, seconds):
    parts = ((1.0, 1.0, 1.0), (2.0, 0.3, 0.7), (3.0, 0.18, 0.5), (4.0, 0.05, 0.4))
    return tone(midi_hz(m), seconds, parts, attack=0.01, decay=0.35, sr=MUSIC_SR, vibrato=0.004)


def echo_ring(sig, delay, feedback, passes=4):
    """Feedback echo on a ring buffer: after a few passes the loop point carries its own echoes."""
    n = len(sig)
    y = list(sig)
    for _ in range(passes):
        for i in range(n):
            y[i] = sig[i] + feedback * y[(i - delay) % n]
    return y


@sound("music")
def music():
    rnd = random.Random(505)
    n = EIGHTH * 8 * BARS
    drums = [0.0] * n
    bass = [0.0] * n
    chords = [0.0] * n
    lead = [0.0] * n
    k = kick(rnd)
    sn = snare(rnd)
    hats = [hat(rnd, 0.05) for _ in range(8)]
    open_hat = hat(rnd, 0.2)
    for bar in range(BARS):
        b0 = bar * 8 * EIGHTH
        for e in range(8):
            pos = b0 + e * EIGHTH
            if e in (0, 4) or (bar == BARS - 1 and e == 7):
                mix_into(drums, k, pos, 0.9 if e != 7 else 0.6, wrap=True)
            if e in (2, 6):
                mix_into(drums, sn, pos, 0.38, wrap=True)
            if bar == BARS - 1 and e == 7:
                mix_into(drums, open_hat, pos, 0.18, wrap=True)
            else:
                mix_into(drums, hats[(bar * 8 + e) % 8], pos, 0.12 if e % 2 else 0.07, wrap=True)
        root = ROOTS[bar]
        for e, length, step in ((0, 3, 0), (3, 1, 0), (4, 2, 7), (6, 1, 12), (7, 1, 7)):
            note = bass_note(root + step, length * EIGHTH / MUSIC_SR * 0.95)
            mix_into(bass, note, b0 + e * EIGHTH, 0.55, wrap=True)
        for e in (1, 3, 5, 7):
            for m in CHORDS[bar]:
                mix_into(chords, pluck(m, 0.28, 1.0 if e != 7 else 1.4), b0 + e * EIGHTH, 0.16, wrap=True)
    for start, length, m in MELODY:
        mix_into(lead, lead_note(m, length * EIGHTH / MUSIC_SR + 0.12), start * EIGHTH, 0.32, wrap=True)
    lead = echo_ring(lead, EIGHTH * 3, 0.28)
    chords = one_pole_lp(chords + chords, 3500.0, MUSIC_SR)[n:]    # run twice round: seamless filter state
    out = [d + b + c + l for d, b, c, l in zip(drums, bass, chords, lead)]
    return normalise(soft_clip(out, 1.1), 0.5)


# ----------------------------------------------------------------------------------------------------


def main(argv):
    names = kit.chosen_names(argv, SOUNDS, "sound")
    if names is None:
        return 2
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in names:
        sr = MUSIC_SR if name == "music" else SR
        sig = SOUNDS[name]()
        if name in COMPRESSED:
            path = os.path.join(OUT_DIR, name + ".ogg")
            write_ogg(path, sig, sr)
        else:
            path = os.path.join(OUT_DIR, name + ".wav")
            write_wav(path, sig, sr)
        print("%-12s %6.3f s  %5d Hz  %7d bytes" % (os.path.basename(path), len(sig) / sr, sr, os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

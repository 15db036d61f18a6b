#!/usr/bin/env python3
"""Synthesises the game's sounds from tools/sound/sounds.json into
resources/Audio/*.wav (mono, 16-bit) and writes their records into the audio
section of resources/RawData/asset_manifest.json (the other sections are left
as they are; tools/art writes those).

Run from anywhere:  python3 tools/sound/make_sounds.py
The output is committed; run it again after changing the description.
"""
import json
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
AUDIO = os.path.join(ROOT, "resources", "Audio")
MANIFEST = os.path.join(ROOT, "resources", "RawData", "asset_manifest.json")
MUSIC_RATE = 16000

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def chord_tones(name):
    """Root, third, fifth, octave of a chord name such as "Am", "Bb", "C"."""
    root = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("b"):
        root -= 1
        rest = rest[1:]
    elif rest.startswith("#"):
        root += 1
        rest = rest[1:]
    third = 3 if rest.startswith("m") else 4
    return [root, root + third, root + 7, root + 12]


def midi_freq(semitone_from_c, octave):
    n = 12 * (octave + 1) + semitone_from_c
    return 440.0 * 2 ** ((n - 69) / 12)


def osc(wave_name, phase, rng):
    if wave_name == "noise":
        return rng.uniform(-1.0, 1.0)
    p = phase % 1.0
    if wave_name == "sine":
        return math.sin(2 * math.pi * p)
    if wave_name == "triangle":
        return 4 * abs(p - 0.5) - 1
    if wave_name == "square":
        return 1.0 if p < 0.5 else -1.0
    if wave_name == "saw":
        return 2 * p - 1
    raise ValueError(wave_name)


def envelope(t, length, env):
    attack, decay, sustain, release = env
    if t < attack:
        return t / attack if attack > 0 else 1.0
    t2 = t - attack
    level = sustain + (1 - sustain) * math.exp(-t2 / decay) if decay > 0 else sustain
    hold_end = max(length - release, attack)
    if t > hold_end:
        level *= max(0.0, 1 - (t - hold_end) / release) if release > 0 else 0.0
    return level


def render_layer(out, rate, start, length, layer, f0, f1, rng, wrap):
    """Adds one voice to out from sample `start` for `length` seconds."""
    n = int(length * rate)
    phase = 0.0
    lp = layer.get("lowpass")
    alpha = 1 - math.exp(-2 * math.pi * lp / rate) if lp else 1.0
    y = 0.0
    vib = layer.get("vibrato")
    trem = layer.get("tremolo")
    gain = layer.get("gain", 0.5)
    env = layer.get("env", [0.01, 0.2, 0.5, 0.2])
    wave_name = layer.get("wave", "sine")
    for i in range(n):
        t = i / rate
        k = t / length if length > 0 else 0
        f = f0 * (f1 / f0) ** k if f0 > 0 and f1 > 0 else f0
        if vib:
            f *= 2 ** (vib[1] * math.sin(2 * math.pi * vib[0] * t) / 12)
        phase += f / rate
        s = osc(wave_name, phase, rng)
        y += alpha * (s - y)
        a = envelope(t, length, env) * gain
        if trem:
            a *= 1 - trem[1] * (0.5 + 0.5 * math.sin(2 * math.pi * trem[0] * t))
        j = start + i
        if wrap:
            out[j % len(out)] += y * a
        elif j < len(out):
            out[j] += y * a


def normalise(samples, peak=0.85):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def write_wav(path, samples, rate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def make_effect(entry, rate):
    rng = random.Random(entry["id"])
    loop = entry.get("loop", False)
    n = int(entry["duration"] * rate)
    # A loop is rendered a little longer and its overhang faded into its start,
    # so the end runs on into the beginning without a click.
    overlap = int(0.12 * rate) if loop else 0
    out = [0.0] * (n + overlap)
    for layer in entry["layers"]:
        f0, f1 = layer.get("freq", [0, 0])
        delay = layer.get("delay", 0.0)
        length = entry["duration"] + overlap / rate - delay
        render_layer(out, rate, int(delay * rate), length, layer, f0, f1, rng, False)
    if loop:
        for i in range(overlap):
            k = i / overlap
            out[i] = out[i] * k + out[n + i] * (1 - k)
        out = out[:n]
    else:  # a short fade so no clip ends on a click
        fade = int(0.01 * rate)
        for i in range(fade):
            out[-1 - i] *= i / fade
    return normalise(out)


def make_music(entry, rate):
    rng = random.Random(entry["id"])
    beat = 60.0 / entry["tempo"]
    bar = 4 * beat
    step = bar / 8
    out = [0.0] * int(bar * len(entry["chords"]) * rate)
    for voice in entry["voices"]:
        pattern = voice["pattern"].split()
        for b, chord in enumerate(entry["chords"]):
            tones = chord_tones(chord)
            for k, token in enumerate(pattern):
                if token == "-":
                    continue
                # a note lasts until the next note of its voice
                dur = 1
                while k + dur < len(pattern) and pattern[k + dur] == "-":
                    dur += 1
                start = int((b * bar + k * step) * rate)
                length = dur * step
                if voice.get("wave") == "noise":
                    f0 = f1 = 0
                else:
                    tone = tones[0] if token == "x" else tones[int(token) % 4] + 12 * (int(token) // 4)
                    f0 = midi_freq(tone, voice.get("octave", 4))
                    f1 = f0 * voice.get("drop", 1.0)
                render_layer(out, rate, start, length, voice, f0, f1, rng, True)
    return normalise(out, 0.8)


def main():
    with open(os.path.join(HERE, "sounds.json")) as f:
        desc = json.load(f)
    rate = desc["sampleRate"]
    records = []
    written = set()
    for entry in desc["effects"]:
        rel = f"Audio/{entry['id']}.wav"
        write_wav(os.path.join(ROOT, "resources", rel), make_effect(entry, rate), rate)
        written.add(rel)
        records.append({"name": entry["id"], "assetPath": rel, "loadType": "DecompressOnLoad",
                        "compressionFormat": "PCM", "forceToMono": True, "quality": 1.0,
                        "defaultVolume": entry["volume"], "isLoop": entry.get("loop", False), "isBgm": False})
    for entry in desc["music"]:
        source = entry.get("same", entry["id"])
        rel = f"Audio/Music/{source}.wav"
        if rel not in written:
            write_wav(os.path.join(ROOT, "resources", rel), make_music(entry, MUSIC_RATE), MUSIC_RATE)
            written.add(rel)
        records.append({"name": entry["id"], "assetPath": rel, "loadType": "Streaming",
                        "compressionFormat": "PCM", "forceToMono": True, "quality": 1.0,
                        "defaultVolume": entry["volume"], "isLoop": True, "isBgm": True})
    for dirpath, _, names in os.walk(AUDIO):
        for n in names:
            rel = os.path.relpath(os.path.join(dirpath, n), os.path.join(ROOT, "resources"))
            if n.endswith(".wav") and rel not in written:
                os.remove(os.path.join(dirpath, n))
    with open(MANIFEST) as f:
        manifest = json.load(f)
    manifest["audio"] = records
    with open(MANIFEST, "w") as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)
        f.write("\n")
    size = sum(os.path.getsize(os.path.join(ROOT, "resources", r)) for r in written)
    print(f"{len(records)} clips, {len(written)} files, {size // 1024} KiB")


if __name__ == "__main__":
    main()

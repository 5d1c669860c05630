#!/usr/bin/python3
"""Sound effects (sox synthesis) and looping music (our own note lists,
played by fluidsynth with the General MIDI sound font), encoded to MP3.

Effects: content/sound/effects/<name>.mp3, mono.  Music: content/sound/<name>.mp3.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import CONTENT  # noqa: E402

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100


def hz(note):
    """Note name such as "C5", "F#4", "Bb3" to Hz."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    n = names[note[0]]
    rest = note[1:]
    if rest[0] == "#":
        n += 1
        rest = rest[1:]
    elif rest[0] == "b":
        n -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + n
    return 440.0 * 2 ** ((midi - 69) / 12)


def tone(dur, wave, f0, f1=None, vol=0.7, fade_in=0.005, fade_out=None, extra=""):
    """One synthesized segment as sox arguments (after the output file)."""
    f = f"{hz(f0) if isinstance(f0, str) else f0:.2f}"
    if f1 is not None:
        f += f":{hz(f1) if isinstance(f1, str) else f1:.2f}"
    fo = dur * 0.6 if fade_out is None else fade_out
    return f"synth {dur} {wave} {f} fade q {fade_in} {dur} {fo} vol {vol} {extra}".strip()


def noise(dur, kind="whitenoise", vol=0.5, band=None, fade_out=None, extra=""):
    fo = dur * 0.7 if fade_out is None else fade_out
    filt = f"sinc {band[0]}-{band[1]}" if band else ""
    return f"synth {dur} {kind} {filt} fade q 0.003 {dur} {fo} vol {vol} {extra}".strip()


def seq(*parts):
    return ("seq", list(parts))


def mix(*parts):
    return ("mix", list(parts))


def rest(dur):
    return f"synth {dur} sine 100 vol 0"


def arpeggio(notes, step, wave="sine", vol=0.6, tail=None):
    parts = []
    for k, n in enumerate(notes):
        d = tail if (tail and k == len(notes) - 1) else step
        parts.append(tone(d, wave, n, vol=vol))
    return seq(*parts)


EFFECTS = {
    "button_click": tone(0.06, "square", 1400, 900, vol=0.35, fade_out=0.05),
    "dialog_open": seq(tone(0.08, "sine", "G5", "C6", vol=0.5), tone(0.14, "sine", "E6", "G6", vol=0.5)),
    "apple_start": arpeggio(["C5", "E5", "G5", "C6"], 0.07, "triangle", tail=0.3),
    "find_da_zui": seq(tone(0.1, "triangle", "A5", vol=0.5), tone(0.18, "triangle", "D6", vol=0.5)),
    "find_hao_kuai": arpeggio(["E5", "G#5", "B5", "E6"], 0.06, "square", vol=0.3, tail=0.25),
    "find_right": mix(tone(0.22, "sine", "C6", "G6", vol=0.55), tone(0.22, "triangle", "E6", vol=0.25)),
    "find_shen_su": arpeggio(["G5", "B5", "D6", "G6", "B6"], 0.05, "square", vol=0.3, tail=0.3),
    "find_wrong": mix(tone(0.3, "sawtooth", 220, 140, vol=0.35), tone(0.3, "square", 233, 150, vol=0.2)),
    "game_321": seq(tone(0.12, "square", "A5", vol=0.35), rest(0.18)),
    "get_coin": seq(tone(0.07, "square", "B5", vol=0.3), tone(0.3, "square", "E6", vol=0.3)),
    "get_star_1": arpeggio(["C6", "G6"], 0.08, "triangle", tail=0.35),
    "get_star_2": arpeggio(["D6", "A6"], 0.08, "triangle", tail=0.35),
    "get_star_3": arpeggio(["E6", "B6", "E7"], 0.08, "triangle", tail=0.45),
    "item_bomb": mix(noise(1.2, "brownnoise", vol=0.9, fade_out=1.0), tone(0.9, "sine", 90, 30, vol=0.8)),
    "item_coin": seq(tone(0.06, "square", "B5", vol=0.3), tone(0.25, "square", "E6", vol=0.3)),
    "item_fire": mix(noise(0.9, "pinknoise", vol=0.6, band=(300, 3000), fade_out=0.5, extra="tremolo 18 60"),
                     tone(0.9, "sine", 200, 500, vol=0.2)),
    "item_huang_gua": seq(tone(0.12, "sine", 300, 600, vol=0.5), tone(0.12, "sine", 600, 300, vol=0.5),
                          tone(0.2, "sine", 400, 800, vol=0.5)),
    "item_jie_cao": seq(tone(0.15, "square", "C5", "C4", vol=0.3), tone(0.3, "square", "G4", "C4", vol=0.3)),
    "item_ju_hua": arpeggio(["F5", "A5", "C6", "F6", "A6"], 0.08, "sine", tail=0.4),
    "item_lan_ping": seq(tone(0.25, "square", 440, vol=0.3, fade_out=0.01), rest(0.05),
                         tone(0.4, "square", 330, vol=0.3)),
    "item_lei_feng": seq(tone(0.12, "triangle", "G5", vol=0.5), tone(0.12, "triangle", "C6", vol=0.5),
                         tone(0.12, "triangle", "E6", vol=0.5), tone(0.4, "triangle", "G6", vol=0.5)),
    "item_phone": mix(noise(0.5, "whitenoise", vol=0.6, band=(2000, 9000), fade_out=0.45),
                      tone(0.5, "square", 1800, 600, vol=0.2)),
    "item_shit": seq(tone(0.2, "sawtooth", 180, 90, vol=0.4), tone(0.3, "sine", 120, 60, vol=0.5)),
    "item_time": seq(tone(0.05, "square", 2000, vol=0.3, fade_out=0.04), rest(0.1),
                     tone(0.05, "square", 1600, vol=0.3, fade_out=0.04), rest(0.1),
                     tone(0.3, "sine", "C6", "C7", vol=0.5)),
    "item_wu_yun": mix(noise(1.4, "brownnoise", vol=0.7, fade_out=1.0), tone(1.4, "sine", 70, 50, vol=0.4)),
    "item_yao_shui": arpeggio(["C6", "D#6", "G6", "A#6", "D7"], 0.06, "sine", vol=0.45, tail=0.4),
    "item_box": seq(tone(0.1, "triangle", "G4", vol=0.5), tone(0.25, "triangle", "D5", vol=0.5)),
    "lock_close": seq(noise(0.04, vol=0.6, band=(1000, 6000)), rest(0.05), tone(0.12, "square", 700, 500, vol=0.3)),
    "lock_open": seq(tone(0.1, "square", 500, 700, vol=0.3), rest(0.04), noise(0.06, vol=0.6, band=(1500, 7000)),
                     tone(0.3, "sine", "C6", vol=0.4)),
    "map_award": arpeggio(["C5", "E5", "G5", "C6", "E6", "G6"], 0.07, "triangle", tail=0.5),
    "map_bomb": mix(noise(0.5, "pinknoise", vol=0.8, fade_out=0.45), tone(0.3, "sine", 160, 60, vol=0.6)),
    "map_first_open": noise(0.6, "pinknoise", vol=0.4, band=(500, 5000), fade_out=0.4, extra="tremolo 6 40"),
    "map_gua_gua": noise(0.2, "whitenoise", vol=0.35, band=(2000, 8000), fade_out=0.1),
    "map_open_theme_box": arpeggio(["G4", "C5", "E5", "G5", "C6"], 0.1, "square", vol=0.3, tail=0.6),
    "map_open_yin_cang_box": arpeggio(["A4", "C5", "E5", "A5", "E6"], 0.1, "triangle", tail=0.6),
    "map_new_level": seq(tone(0.4, "sawtooth", 150, 250, vol=0.25), tone(0.3, "sine", "G5", "C6", vol=0.4)),
    "map_open_yin_cang": seq(tone(0.6, "sawtooth", 90, 140, vol=0.3, extra="tremolo 12 50"),
                             tone(0.3, "triangle", "E5", "A5", vol=0.4)),
    "map_role_move": seq(tone(0.08, "sine", 500, 700, vol=0.4), rest(0.07), tone(0.08, "sine", 500, 700, vol=0.4)),
    "map_star": tone(0.3, "triangle", "E6", "A6", vol=0.45),
    "map_yao_yao": seq(noise(0.1, vol=0.4, band=(3000, 9000)), rest(0.05), noise(0.1, vol=0.4, band=(3000, 9000)),
                       rest(0.05), noise(0.1, vol=0.4, band=(3000, 9000))),
    "map_za_za_za": mix(noise(0.15, "pinknoise", vol=0.6, band=(200, 4000)), tone(0.15, "square", 300, 150, vol=0.2)),
    "map_za_za_pen": mix(noise(0.6, "whitenoise", vol=0.6, band=(1000, 8000), fade_out=0.5),
                         tone(0.6, "triangle", "C6", "C7", vol=0.3)),
    "menu_mei_mei": seq(tone(0.15, "sine", "E5", "G5", vol=0.5), tone(0.25, "sine", "G5", "E5", vol=0.5)),
    "skill_clean": noise(0.7, "pinknoise", vol=0.6, band=(800, 6000), fade_out=0.3, extra="tremolo 9 70"),
    "skill_eye": seq(tone(0.1, "sine", "A5", vol=0.4), tone(0.35, "sine", "E6", "A6", vol=0.4)),
    "start_jie_cao": seq(tone(0.15, "sine", 600, 1200, vol=0.4), tone(0.2, "sine", 1200, 400, vol=0.4)),
    "time_warning": seq(tone(0.1, "sine", 80, 60, vol=0.9, fade_out=0.08), rest(0.08),
                        tone(0.12, "sine", 80, 55, vol=0.9, fade_out=0.1), rest(0.3)),
}


def run(cmd):
    subprocess.run(cmd, check=True)


def render(recipe, out, tmp):
    """Renders a recipe to a mono wav file."""
    if isinstance(recipe, str):
        run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", out] + recipe.split())
        return
    kind, parts = recipe
    files = []
    for k, part in enumerate(parts):
        f = os.path.join(tmp, f"{os.path.basename(out)}.{k}.wav")
        render(part, f, tmp)
        files.append(f)
    if kind == "seq":
        run(["sox", "-R"] + files + [out])
    else:
        run(["sox", "-R", "-m"] + files + [out, "norm", "-3"])


# --- music: a tiny MIDI writer and the note lists ------------------------------

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_note(name):
    n = NOTE[name[0]]
    rest_ = name[1:]
    if rest_[0] == "#":
        n += 1
        rest_ = rest_[1:]
    elif rest_[0] == "b":
        n -= 1
        rest_ = rest_[1:]
    return 12 * (int(rest_) + 1) + n


def track(channel, program, notes, velocity):
    """notes: list of (start beat, length in beats, note name or list of names)."""
    tpq = 480
    events = []
    for start, length, names in notes:
        for name in names if isinstance(names, list) else [names]:
            if name == "r":
                continue
            m = midi_note(name)
            events.append((int(start * tpq), 1, bytes([0x90 | channel, m, velocity])))
            events.append((int((start + length) * tpq) - 10, 0, bytes([0x80 | channel, m, 0])))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    data = bytes([0, 0xC0 | channel, program])
    now = 0
    for t, _, ev in events:
        data += vlq(t - now) + ev
        now = t
    data += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def melody_line(text, start=0.0):
    """"C5:1 E5:0.5 r:0.5 ..." -> note list."""
    out = []
    t = start
    for tok in text.split():
        name, length = tok.split(":")
        length = float(length)
        out.append((t, length, name.split("+")))
        t += length
    return out


def write_midi(path, bpm, parts):
    tempo = int(60_000_000 / bpm)
    head = b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big") + b"\x00\xff\x2f\x00"
    tracks = [b"MTrk" + struct.pack(">I", len(head)) + head]
    for channel, (program, velocity, notes) in enumerate(parts):
        ch = 9 if program == "drums" else channel
        tracks.append(track(ch, 0 if program == "drums" else program, notes, velocity))
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), 480) + b"".join(tracks))


def chords(progression, beats, voicing_octave=4, repeat=1):
    out = []
    t = 0.0
    for _ in range(repeat):
        for ch in progression:
            root = ch[0] + (ch[1] if len(ch) > 1 and ch[1] in "#b" else "")
            minor = ch.endswith("m")
            r = midi_note(root + str(voicing_octave))
            names = [r, r + (3 if minor else 4), r + 7]
            out.append((t, beats, [name_of(n) for n in names]))
            out.append((t, beats, [name_of(r - 12)]))
            t += beats
    return out


def name_of(m):
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    return f"{names[m % 12]}{m // 12 - 1}"


def beat_drums(bars, pattern="pop"):
    notes = []
    for b in range(bars):
        base = b * 4
        notes += [(base, 0.5, "C2"), (base + 2, 0.5, "C2")]          # kick (36)
        notes += [(base + 1, 0.5, "D2"), (base + 3, 0.5, "D2")]      # snare (38)
        for k in range(8):
            notes.append((base + k * 0.5, 0.25, "F#2"))               # closed hat (42)
    return notes


SONGS = {
    # the start menu and map: light and bouncy, 8 bars in C
    "start": (118, [
        (0, 90, melody_line("E5:1 G5:0.5 A5:0.5 G5:1 E5:1 D5:1 E5:0.5 G5:0.5 C5:2 "
                            "A4:1 C5:0.5 D5:0.5 E5:1 G5:1 F5:1 E5:0.5 D5:0.5 C5:2 "
                            "E5:1 G5:0.5 A5:0.5 C6:1 A5:1 G5:1 E5:0.5 D5:0.5 E5:2 "
                            "D5:1 E5:0.5 F5:0.5 E5:1 D5:1 C5:3 r:1")),
        (33, 70, chords(["C", "Am", "F", "G", "C", "Am", "F", "G"], 4)),
        ("drums", 60, beat_drums(8)),
    ]),
    # the round: busier, minor-tinted, keeps the pulse
    "find": (132, [
        (11, 85, melody_line("A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5:1 E5:1 F5:0.5 E5:0.5 D5:0.5 C5:0.5 D5:2 "
                             "C5:0.5 D5:0.5 E5:0.5 G5:0.5 A5:1 G5:1 E5:0.5 D5:0.5 C5:0.5 D5:0.5 E5:2 "
                             "A4:0.5 C5:0.5 E5:0.5 A5:0.5 C6:1 B5:1 A5:0.5 G5:0.5 E5:0.5 G5:0.5 A5:2 "
                             "G5:0.5 E5:0.5 D5:0.5 C5:0.5 D5:1 E5:1 A4:3 r:1")),
        (32, 75, chords(["Am", "F", "C", "G", "Am", "F", "G", "Am"], 4)),
        ("drums", 55, beat_drums(8)),
    ]),
    # pass dialog: a bright fanfare loop
    "game_win": (126, [
        (56, 90, melody_line("C5:0.5 E5:0.5 G5:0.5 C6:1.5 A5:0.5 C6:0.5 D6:2 r:1 "
                             "E6:0.5 D6:0.5 C6:0.5 A5:0.5 G5:1 E5:1 C6:3 r:1")),
        (0, 70, chords(["C", "F", "G", "C"], 4)),
        ("drums", 55, beat_drums(4)),
    ]),
    # fail dialog: slow and a little sad, still friendly
    "game_lose": (84, [
        (71, 80, melody_line("E5:1 D5:1 C5:1 B4:1 A4:2 C5:1 B4:1 A4:1 G4:1 F4:1 E4:1 D4:2 E4:2")),
        (0, 60, chords(["Am", "F", "Dm", "E"], 4)),
    ]),
}


def render_music(name, bpm, parts, tmp):
    mid = os.path.join(tmp, name + ".mid")
    write_midi(mid, bpm, [(prog, vel, notes) for prog, vel, notes in parts])
    raw = os.path.join(tmp, name + ".raw.wav")
    run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", raw, SOUNDFONT, mid])
    bars_beats = max(start + length for _, _, notes in parts for start, length, _ in notes)
    loop_seconds = bars_beats * 60.0 / bpm
    wav = os.path.join(tmp, name + ".wav")
    # Cut to the exact loop length with short fades so the loop point does not click.
    run(["sox", "-R", raw, wav, "trim", "0", f"{loop_seconds:.4f}", "fade", "q", "0.01", f"{loop_seconds:.4f}", "0.05",
         "norm", "-1"])
    return wav


def encode(wav, out, bitrate, mono):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    cmd = ["lame", "--silent", "--noreplaygain", "-b", str(bitrate), "--cbr"]
    if mono:
        cmd += ["-m", "m"]
    run(cmd + [wav, out])


def main():
    for tool in ("sox", "lame", "fluidsynth"):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is missing")
    with tempfile.TemporaryDirectory() as tmp:
        for name, recipe in sorted(EFFECTS.items()):
            wav = os.path.join(tmp, name + ".wav")
            render(recipe, wav, tmp)
            norm = os.path.join(tmp, name + ".n.wav")
            run(["sox", "-R", wav, "-r", "22050", norm, "norm", "-2"])
            encode(norm, os.path.join(CONTENT, "sound", "effects", name + ".mp3"), 48, True)
        for name, (bpm, parts) in sorted(SONGS.items()):
            wav = render_music(name, bpm, parts, tmp)
            encode(wav, os.path.join(CONTENT, "sound", name + ".mp3"), 96, False)
    print(f"sounds: {len(EFFECTS)} effects, {len(SONGS)} music loops")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Pairs the sounds a game asked for (sound_events) with those heard at the sink
(onset_recorder): each sound heard belongs to the latest request asked before it began
(a later request would have cut it), however late it came; the recorder may read a
sound's start up to 20 ms early. Prints one line per request: the file, its order in the
run, the delay from the event to the first sound sample heard, and whether the sound was
heard whole (its non-silent span, as the file has it, within 5 ms) or lost.

Usage: pair_sounds.py DATA_DIR EVENTS_FILE RECORDING_FILE
"""
import re
import sys
import wave
import array
import os


def span_ms(path):
    """Milliseconds from the file's first to its last sample above the recorder's
    silence (magnitude 2)."""
    with wave.open(path) as w:
        frames = array.array("h", w.readframes(w.getnframes()))
        rate, channels = w.getframerate(), w.getnchannels()
    loud = [i // channels for i, v in enumerate(frames) if abs(v) > 2]
    return (loud[-1] - loud[0]) * 1000.0 / rate if loud else 0.0


def main(data, events_file, recording_file):
    events = [(m.group(1), float(m.group(2))) for m in re.finditer(r"sound=(\S+) event_ms=([\d.]+)", open(events_file).read())]
    heard = [(float(a), float(b)) for a, b in re.findall(r"onset_ms=([\d.]+) end_ms=([\d.]+)", open(recording_file).read())]
    spans = {}
    owned = {}
    for onset, end in heard:
        owner = None
        for order, (_, at) in enumerate(events):
            if at - 20 <= onset:
                owner = order
        if owner is not None and owner not in owned:
            owned[owner] = (onset, end)
    for order, (name, at) in enumerate(events):
        if name not in spans:
            spans[name] = span_ms(os.path.join(data, name))
        if order in owned:
            onset, end = owned[order]
            whole = "whole" if end - onset >= spans[name] - 5 else "cut(%.0f of %.0f ms)" % (end - onset, spans[name])
            print("sound=%s order=%d delay_ms=%.1f %s" % (name, order, onset - at, whole))
        else:
            print("sound=%s order=%d lost" % (name, order))


if __name__ == "__main__":
    main(*sys.argv[1:4])

#!/usr/bin/env bash
# The study files at a verdict and at a question's start (Google Benchmark): the frame of a
# verdict with its repaint, with no study files, with the note into a notebook of 150
# entries, and with a progress record of 10,000 idioms and a day log of a year beside it;
# a verdict's change and a note until they are on the disk, and their parts; the click that
# starts a question, drawn from the pool or picked for review from that record, and with
# the dictionary pack unchecked, checked, and read at the first click after it; each study
# window opened from its menu item over that record and a notebook of 10,000 entries, until
# its first paint is done, and its model alone. Every round
# runs every benchmark once, so the cases compared take turns on the shared machine; a
# figure is the median of the rounds. The files go to a folder of the build's disk. Writes
# the README's bench:notebook table.
# Usage: bash bench/notebook.sh [ROUNDS]   (after a build; 5 rounds unless told)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-5}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for r in $(seq "$rounds"); do
  QT_QPA_PLATFORM=offscreen "$root/build/bench/notebook_bench" "$root/build" --benchmark_format=json \
    2>/dev/null >"$out/$r.json"
done
load="$(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$out" "$rounds" "$load" >"$out/table.md" <<'PY'
import glob, json, statistics, sys
out, rounds, load = sys.argv[1], int(sys.argv[2]), sys.argv[3]
runs = {}
for path in glob.glob(out + "/*.json"):
    for b in json.load(open(path))["benchmarks"]:
        runs.setdefault(b["run_name"], []).append(b)
        if b.get("error_occurred"):
            sys.exit("%s: %s" % (b["run_name"], b.get("error_message")))
# In ms: the times in their unit, the counter cpu_ms as it is.
def median(name, key="real_time"):
    # Timed from outside the loop (real time) or by the benchmark itself (manual time).
    bs = runs.get(name + "/real_time") or runs[name + "/manual_time"]
    scale = 1.0 if key == "cpu_ms" else {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[bs[0]["time_unit"]]
    return statistics.median(b[key] * scale for b in bs)
ms = lambda name: "%.2f ms" % median(name)
us = lambda name: "%.0f µs" % (median(name) * 1000)
# The game's thread's own CPU time, beside the time until the frame is drawn.
frame = lambda name: "%.2f ms (%.2f ms of the game's thread's CPU)" % (median(name), median(name, "cpu_time"))
change = lambda name: "%.2f ms (%.1f ms of CPU)" % (median(name), median(name, "cpu_ms"))
print("| figure (median of %d rounds, 2 cores shared, the build folder's disk; load %s at the end) | value | goal |" % (rounds, load))
print("|---|---|---|")
print("| the frame of a block off the board with its repaint, offscreen, its note failing at once | %s | (baseline) |" % frame("VerdictFrame/0"))
print("| the same frame, noting the miss in a notebook of 150 entries | %s | within 1 ms of the baseline |" % frame("VerdictFrame/1"))
print("| the same frame, with that notebook, a progress record of 10,000 idioms and a day log of 365 days | %s | within 1 ms of the baseline |" % frame("VerdictFrame/2"))
print("| a right answer's change until it is on the disk, beside the game's thread: that record and day log read and written | %s | never waited for in play |" % change("ChangeAtVerdict/0"))
print("| a miss's change until it is on the disk: the same and the notebook of 150 entries | %s | never waited for in play |" % change("ChangeAtVerdict/1"))
# These two run after the window's benchmarks, whose memory the process keeps: alone in a
# fresh process the parse takes some 10 ms more, in first touches of fresh pages (see the
# bank table's cost of one).
print("| of which parsing the record of 10,000 idioms (0.6 MB), in memory the process already has | %s | |" % ms("ParseRecord/10000"))
print("| of which the record's text to write, the same | %s | |" % ms("RecordToText/10000"))
for n in (10, 150, 1000):
    print("| a note until it is on the disk, beside the game's thread, %d entries | %s | never waited for in play |" % (n, ms("NoteAtVerdict/%d" % n)))
for n in (150, 1000):
    print("| of which reading the notebook back, %d entries | %s | |" % (n, us("ReadNotebook/%d" % n)))
print("| of which the atomic write with its flush, 150 entries | %s | |" % ms("WriteNotebookAtomically/150"))
print("| the click that starts a question, with its repaint, offscreen, 10,000 added questions, 復習 off | %s | (baseline) |" % ms("QuestionStart/0"))
print("| the same click with 復習 on: the question picked from that record, 2,000 idioms in review | %s | within a few ms of the baseline |" % ms("QuestionStart/1"))
print("| of which the pick | %s | |" % us("PickReview/10000"))
print("| the same click at once after a verdict, before its change has started: the record read with it | %s | (rare: a click within 100 ms) |" % ms("QuestionStart/2"))
print("| the click that starts a question, the 150 built-in idioms alone, 辞書の四字熟語 unchecked (the pack never read) | %s | (baseline) |" % ms("PackQuestionStart/0"))
print("| the same with 辞書の四字熟語 checked, its %s idioms in the pool | %s | within 1 ms of the baseline (an English meaning is longer to lay out) |" % ("3,000", ms("PackQuestionStart/1")))
print("| the first click after it was checked: the pack read (0.26 MB) and joined | %s | once a run |" % ms("PackQuestionStart/2"))
print("| the notebook window from its menu item until its first paint is done, offscreen: 10,000 entries (a fourth of their meanings on two lines) over that record | %s | well under 100 ms |" % ms("OpenStudyWindow/0"))
print("| of which its model: the notebook read, and the record's rows in review as last read | %s | |" % ms("StudyWindowModel/0"))
print("| 学習の記録 from its menu item until its first paint is done, offscreen: that record and day log, today's count from the 10,000 added questions | %s | well under 100 ms |" % ms("OpenStudyWindow/1"))
print("| of which its model: the record and the day log read, the totals, the forecast and the most missed | %s | |" % ms("StudyWindowModel/1"))
PY
tee /dev/stderr <"$out/table.md" | python3 "$root/bench/readme_table.py" notebook

#!/usr/bin/env python3
"""The benchmarks' table, made from the JSON files of the groups' runs given
on the command line: one row per comparison that the groups declared in
their JSON context (ravelox.rows), then their notes and errors. Each figure
is a median over the repetitions, each ratio the median of the ratios of the
same repetition, and its quartiles those of the same ratios. Exits 1 when a
group reported an error or left no results."""
import json, statistics, sys

runs, rows, notes, errors = {}, [], [], []
for path in sys.argv[1:]:
    try:
        f = open(path)
    except OSError:
        errors.append(f"no results in {path}: the group ended early")
        continue
    with f:
        result = json.load(f)
    context = result["context"]
    rows += json.loads(context.get("ravelox.rows", "[]"))
    notes += json.loads(context.get("ravelox.notes", "[]"))
    errors += json.loads(context.get("ravelox.errors", "[]"))
    for run in result["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"].split("/iterations:")[0]
        if run.get("error_occurred"):
            errors.append(f"{name}: {run.get('error_message')}")
        else:
            runs.setdefault(name, {})[run.get("repetition_index", 0)] = run

SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
def value(run, key):
    if key == "time":
        return run["real_time"] * SECONDS[run["time_unit"]]
    return run.get(key) if key == "label" else run[key]

def seconds(s):
    ms = s * 1000
    return f"{ms:.{3 if ms < 10 else 2 if ms < 100 else 1}f} ms"

def show(kind, name, key):
    reps = runs[name].values()
    if key == "label" or kind == "calls":
        calls = statistics.median(r["calls"] for r in reps)
        return f"{calls:.2f}".rstrip("0").rstrip(".") + f" ({next(iter(reps)).get('label', '')})"
    middle = statistics.median(value(r, key) for r in reps)
    if kind == "bytes":
        return f"{middle / 2**20:.1f} MiB"
    text = seconds(middle)
    if kind == "rate":
        text += f" ({statistics.median(r['bytes_per_second'] for r in reps) / 2**20:.0f} MiB/s)"
    return text

def ratioText(ratio):
    return f"1/{1 / ratio:.0f}" if 0 < ratio < 0.01 else f"{ratio:.2f}"

table = [("Group", "Case", "Measured", "Reference", "Ratio", "Quartiles", "Goal", "Status")]
for row in rows:
    if row["notMeasured"]:
        table.append((row["group"], row["case"], "-", "-", "-", "-", "-", "n/a"))
        continue
    measured, reference = row["measured"].split("|"), row["reference"].split("|")
    if any(name not in runs for name in measured + reference):
        table.append((row["group"], row["case"], "-", "-", "-", "-", row["goal"], "n/a"))
        continue
    if row["show"] == "same":
        same = all(runs[m][0].get("label") == runs[r][0].get("label")
                   for m, r in zip(measured, reference))
        table.append((row["group"], row["case"], "same counts" if same else "differs", "-",
                      "-", "-", row["goal"], "pass" if same else "miss"))
        continue
    m, r = runs[measured[0]], runs[reference[0]]
    key, refKey = row["value"], row["referenceValue"]
    quartiles = "-"
    if key == "label":
        met, ratio = all(m[i].get("label") == r[i].get("label") for i in m if i in r), "-"
    else:
        middle = statistics.median(value(x, key) for x in m.values())
        if m.keys() == r.keys():
            ratios = [value(m[i], key) / value(r[i], refKey) for i in m]
            ratio = statistics.median(ratios)
            # How far the repetitions' own ratios spread: a ratio whose
            # quartiles straddle its goal is within this run's noise.
            if len(ratios) >= 3:
                low, _, high = statistics.quantiles(ratios, n=4, method="inclusive")
                quartiles = f"{ratioText(low)}-{ratioText(high)}"
        else:  # a reference measured once: against the median
            ratio = middle / statistics.median(value(x, refKey) for x in r.values())
        met = (row["ratioAtMost"] == 0 or ratio <= row["ratioAtMost"]) and \
            (row["measuredAtMost"] == 0 or middle <= row["measuredAtMost"])
        ratio = ratioText(ratio) + "x"
    status = ("pass" if met else "miss") if row["goal"] != "-" else "info"
    table.append((row["group"], row["case"], show(row["show"], measured[0], key),
                  show(row["show"], reference[0], refKey), ratio, quartiles, row["goal"], status))

widths = [max(len(line[c]) for line in table) for c in range(len(table[0]))]
for n, line in enumerate(table):
    print("| " + " | ".join(cell.ljust(w) for cell, w in zip(line, widths)) + " |")
    if n == 0:
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
print("\nNotes:")
for text in notes + [f"ERROR: {e}" for e in errors]:
    print(f"- {text}")
sys.exit(1 if errors else 0)

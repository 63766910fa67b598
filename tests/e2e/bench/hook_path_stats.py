#!/usr/bin/env python3
"""Figures of one hook-path run: the program's hook profile and the target's receipts.

Usage: hook_path_stats.py CASE HOOK_PROFILE RECEIPTS KEY_DOWNS [SENT]

The run's keys are the last KEY_DOWNS key-downs the user pressed (not injected) that
the hook saw. For each of them:
  hook:    from the key event (the event's own time stamp, whole milliseconds of the
           tick count, which the performance counter follows to the millisecond) to
           the hook's return: "queued" (the event's stamp to the hook's entry: the X
           event read by the thread whose window has the X focus, handed to the hook's
           thread through the Wine server) plus "in hook" (entry to return);
  receipt: from the key event to the target's receipt of the first key-down that came
           of it: the key itself when the hook let it pass, else the first key the
           program sent in its place (sent once the hook call has returned; the
           profile gives each key pressed a number and each key the program sent the
           number of the key it came of. An older profile has no numbers: its keys
           were sent inside the hook call, whose own hook calls ran nested in it).
The program marks the keys it sends (their extra information) while the profile is on,
and the target stamps each key message with it: a sent key is matched to its stamp by
the mark. Keys the hook let pass are matched in order among the unmarked stamps of the
same key; a key-down that never came (it went to another window) is skipped when no
stamp follows it before the next press of that key (or within a second). With an older profile or target (no marks) every
key is matched in order that way.
Prints the line of figures, then a line of where the time of the slowest keys went
(and how many of the keys the program sent the target received).
With SENT (xtest_typer.py's stamps: the moment each key-down left the typer, in the
microseconds of the clock Wine's performance counter follows), one more line gives the
same figures measured from there instead of from the event's stamp: a second reading
that owes nothing to Wine's stamp (whole milliseconds of a tick count that is only as
fresh as the last wake of Wine's server), and includes the X server's part.
"""
import sys

KEY_DOWNS = {0x100, 0x104}
INJECTED = 0x10
WM_KEYDOWN = 0x100
LOST_AFTER_US = 1_000_000
PARTS = ("modifiers", "take", "send", "next")


class Sample:
    __slots__ = ("event_ms", "entry_tick", "entry_us", "exit_us", "vk", "injected", "swallowed", "parts",
                 "mark", "ours", "queued_ms", "key")


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    rank = max(0, min(len(ordered) - 1, -(-len(ordered) * p // 100) - 1))
    return ordered[int(rank)]


def read_hook_profile(path):
    """Key-down samples in the order recorded (a call is recorded as it returns)."""
    samples = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) < 8 or not fields[0].isdigit():
                continue
            v = [int(x) for x in fields]
            if v[5] not in KEY_DOWNS:
                continue
            s = Sample()
            s.event_ms, s.entry_tick, s.entry_us, s.exit_us, s.vk = v[0], v[1], v[2], v[3], v[4]
            s.injected, s.swallowed = bool(v[6] & INJECTED), bool(v[7])
            s.parts = v[8:12] if len(v) >= 15 else None
            s.mark = v[13] if len(v) >= 15 else 0
            s.ours = bool(v[14]) if len(v) >= 15 else None
            s.key = v[15] if len(v) >= 16 else None
            # The tick count and the event stamp share the system's milliseconds.
            q = (s.entry_tick - s.event_ms) & 0xFFFFFFFF
            s.queued_ms = 0 if q > 0x7FFFFFFF else q
            samples.append(s)
    return samples


def read_key_receipts(path):
    """WM_KEYDOWN stamps in order: (time_us, vk, mark or None)."""
    try:
        with open(path, encoding="utf-8") as f:
            rows = [line.split() for line in f if line.strip()]
    except FileNotFoundError:
        return []
    return [(int(r[0]), int(r[2]), int(r[3]) if len(r) > 3 else None) for r in rows if int(r[1]) == WM_KEYDOWN]


def outputs_by_key(samples):
    """The key-downs the program sent, by the number of the key they came of."""
    by_key = {}
    for s in samples:
        if s.injected and not s.swallowed and s.key:
            by_key.setdefault(s.key, []).append(s)
    return by_key


def outputs_of(samples, i, by_key):
    """The key-downs that came of physical key i: itself when passed, else the keys
    sent for it (by its number; in an older profile, those sent during its call)."""
    p = samples[i]
    if not p.swallowed:
        return [p]
    if p.key is not None:
        return sorted(by_key.get(p.key, []), key=lambda s: s.entry_us)
    nested = []
    j = i - 1
    while j >= 0 and samples[j].entry_us >= p.entry_us:
        if samples[j].injected and not samples[j].swallowed and samples[j].exit_us <= p.exit_us:
            nested.append(samples[j])
        j -= 1
    return sorted(nested, key=lambda s: s.entry_us)


def match_in_order(wanted, receipts, bounded=False):
    """Receipt times of the wanted samples, matched in order; dict id -> us. Bounded:
    a receipt after the next wanted sample's hook entry is that one's, not this one's."""
    got, r = {}, 0
    for n, s in enumerate(wanted):
        k = r
        while k < len(receipts) and receipts[k][0] < s.entry_us:
            k += 1
        late = receipts[k][0] - s.exit_us >= LOST_AFTER_US if k < len(receipts) else True
        if not late and bounded and n + 1 < len(wanted) and receipts[k][0] >= wanted[n + 1].entry_us:
            late = True
        if not late:
            got[id(s)] = receipts[k][0]
            r = k + 1
    return got


def window_vk(vk):
    """The key code a window's WM_KEYDOWN carries for the hook's key: the left and
    right Shift, Ctrl and Alt come as the one key."""
    return {160: 16, 161: 16, 162: 17, 163: 17, 164: 18, 165: 18}.get(vk, vk)


def receipt_times(samples, receipts):
    marked = any(r[2] for r in receipts) and any(s.mark for s in samples)
    passed = [s for s in samples if not s.swallowed]
    if not marked:
        return match_in_order(passed, receipts)
    by_mark = {}
    for t, _, mark in receipts:
        if mark:
            by_mark.setdefault(mark, t)
    got = {id(s): by_mark[s.mark] for s in passed if s.mark and s.mark in by_mark}
    unmarked_receipts = [r for r in receipts if not r[2]]
    for vk in {window_vk(s.vk) for s in passed if not s.mark}:
        got.update(match_in_order([s for s in passed if not s.mark and window_vk(s.vk) == vk],
                                  [r for r in unmarked_receipts if r[1] == vk], bounded=True))
    return got


def figures(hook, receipt):
    """p50, p99 and max of the hook times and of the receipt times (with their count)."""
    nan = float("nan")
    return "hook p50 %6.2f p99 %7.2f max %7.2f  |  receipt (%5d) p50 %6.2f p99 %7.2f max %7.2f" % (
        percentile(hook, 50), percentile(hook, 99), max(hook or [nan]),
        len(receipt), percentile(receipt, 50), percentile(receipt, 99), max(receipt or [nan]))


# The key code the hook sees for each key-down the typer sends.
SENT_VK = {"space": 0x20, "Return": 0x0D, "Shift_L": 0xA0}


def read_sent(path):
    """(microseconds, key code) of each key-down the typer sent, in order."""
    sent = []
    with open(path, encoding="ascii") as f:
        for line in f:
            us, name = line.split()
            sent.append((int(us), SENT_VK.get(name, ord(name.upper()) if len(name) == 1 else -1)))
    return sent


def sent_times(samples, physical, sent):
    """Each physical key-down with the moment its key left the typer: the n-th key-down
    of a key code is the n-th the typer sent of it (keys read by two threads, the
    target's and the program's own, can reach the hook out of the order they were
    sent in, but a key code's own keys keep theirs). None when the keys differ."""
    by_vk = {}
    for us, vk in sent:
        by_vk.setdefault(vk, []).append(us)
    taken = {}
    pairs = []
    for i in physical:
        vk = samples[i].vk
        n = taken.get(vk, 0)
        if n >= len(by_vk.get(vk, [])):
            return None
        taken[vk] = n + 1
        pairs.append((i, by_vk[vk][n]))
    return pairs if len(pairs) == len(sent) else None


def print_from_sending(samples, physical, got, by_key, sent_path):
    """The figures measured from the moment each key left the typer."""
    sent = read_sent(sent_path)
    pairs = sent_times(samples, physical, sent)
    if pairs is None:
        print("%-11s from the key's sending: the typer's %d key-downs do not match the hook's %d" % (
            "", len(sent), len(physical)))
        return
    hook, receipt = [], []
    for i, us in pairs:
        s = samples[i]
        hook.append((s.exit_us - us) / 1000.0)
        times = [got[id(o)] for o in outputs_of(samples, i, by_key) if id(o) in got]
        if times:
            receipt.append((min(times) - us) / 1000.0)
    print("%-11s from the key's sending: %s" % ("", figures(hook, receipt)))


def main():
    case, hook_path, receipts_path, key_downs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    sent_path = sys.argv[5] if len(sys.argv) > 5 else None
    samples = read_hook_profile(hook_path)
    physical = [i for i, s in enumerate(samples) if not s.injected][-key_downs:]
    got = receipt_times(samples, read_key_receipts(receipts_path))
    by_key = outputs_by_key(samples)
    hook, receipt, rows = [], [], []
    for i in physical:
        s = samples[i]
        in_hook = (s.exit_us - s.entry_us) / 1000.0
        hook.append(s.queued_ms + in_hook)
        times = [got[id(o)] for o in outputs_of(samples, i, by_key) if id(o) in got]
        if times:
            receipt.append(s.queued_ms + (min(times) - s.entry_us) / 1000.0)
        rows.append((s.queued_ms + in_hook, s))
    print("%-11s keys %5d  %s" % (case, len(hook), figures(hook, receipt)))
    # Where the time of the slowest 1 % went.
    rows.sort(key=lambda r: r[0])
    slow = [s for _, s in rows[-max(1, len(rows) // 100):]]
    if not slow:
        return
    mean = lambda xs: sum(xs) / len(xs)
    detail = "%-11s slowest %d: queued %.1f ms, in hook %.1f ms" % (
        "", len(slow), mean([s.queued_ms for s in slow]), mean([(s.exit_us - s.entry_us) / 1000.0 for s in slow]))
    if slow[0].parts is not None:
        detail += " (" + ", ".join("%s %.1f" % (name, mean([s.parts[k] / 1000.0 for s in slow]))
                                   for k, name in enumerate(PARTS)) + ")"
        detail += "; a window of the program in front: %d of %d" % (sum(1 for s in slow if s.ours), len(slow))
        # Every key the program sent for the run's keys, and how many the target took.
        sent = [o for i in physical for o in outputs_of(samples, i, by_key) if o.mark]
        detail += "; keys sent %d, received %d" % (len(sent), sum(1 for o in sent if id(o) in got))
    print(detail)
    print_by_window(rows)
    if sent_path:
        print_from_sending(samples, physical, got, by_key, sent_path)


def print_by_window(rows):
    """The keys the target had in front and those a window of the program had, as
    two figures, when the program's windows took any: under Wine a key for a window
    of the program is read by the program's GUI thread before any hook sees it, so
    it waits for that thread; on Windows the hook does not wait for it."""
    if not rows or rows[0][1].ours is None:
        return
    ours = [h for h, s in rows if s.ours]
    if not ours:
        return
    target = [h for h, s in rows if not s.ours]
    nan = float("nan")
    figures = lambda hs: "keys %5d  hook p50 %6.2f p99 %7.2f max %7.2f" % (
        len(hs), percentile(hs, 50), percentile(hs, 99), max(hs or [nan]))
    print("%-11s the target in front:             %s" % ("", figures(target)))
    print("%-11s a window of the program in front: %s (a window of the program took the focus: under Wine"
          " its GUI thread reads the keys for it before any hook sees them; on Windows the hook does not"
          " wait for that thread)" % ("", figures(ours)))


if __name__ == "__main__":
    main()

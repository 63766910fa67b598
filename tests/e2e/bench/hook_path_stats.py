#!/usr/bin/env python3
"""Figures of one hook-path run: the program's hook profile and the target's receipts.

Usage: hook_path_stats.py CASE HOOK_PROFILE RECEIPTS KEY_DOWNS

The run's keys are the last KEY_DOWNS key-downs the user pressed (not injected) that
the hook saw. For each of them:
  hook:    from the key event (the hook's own time stamp, whole milliseconds) to the
           hook's return;
  receipt: from the key event to the target's receipt of the first key-down that came
           of it (the key itself when the hook let it pass, else the first key the
           program sent in its place).
Key-downs the hook let pass reach the target in the order the hook saw them, so they
are matched to the target's WM_KEYDOWN stamps in order; a key-down that never came
(it went to another window) is skipped when no stamp follows it within a second.
Prints one line: the case, the keys, p50/p99/max of both in milliseconds.
"""
import sys

KEY_DOWNS = {0x100, 0x104}
INJECTED = 0x10
WM_KEYDOWN = 0x100
LOST_AFTER_US = 1_000_000


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    rank = max(0, min(len(ordered) - 1, -(-len(ordered) * p // 100) - 1))
    return ordered[int(rank)]


def read_hook_profile(path):
    """Key-down samples in order: (entry_us, exit_us, queued_ms, injected, swallowed)."""
    samples = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) != 8 or not fields[0].isdigit():
                continue
            event_ms, entry_tick, entry_us, exit_us, _, message, flags, swallowed = (int(x) for x in fields)
            if message not in KEY_DOWNS:
                continue
            # The tick count and the event stamp share the system's milliseconds.
            queued_ms = (entry_tick - event_ms) & 0xFFFFFFFF
            if queued_ms > 0x7FFFFFFF:
                queued_ms = 0
            samples.append((entry_us, exit_us, queued_ms, bool(flags & INJECTED), bool(swallowed)))
    return samples


def read_key_receipts(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [int(line.split()[0]) for line in f if line.strip() and int(line.split()[1]) == WM_KEYDOWN]
    except FileNotFoundError:
        return []


def receipts_of_passed_keys(samples, receipts):
    """The receipt time of each sample the hook let pass (None when it never came)."""
    got = {}
    r = 0
    for i, (entry_us, exit_us, _, _, swallowed) in enumerate(samples):
        if swallowed:
            continue
        k = r
        while k < len(receipts) and receipts[k] < entry_us:
            k += 1
        if k < len(receipts) and receipts[k] - exit_us < LOST_AFTER_US:
            got[i] = receipts[k]
            r = k + 1
    return got


def main():
    case, hook_path, receipts_path, key_downs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    samples = read_hook_profile(hook_path)
    physical = [i for i, s in enumerate(samples) if not s[3]][-key_downs:]
    passed = receipts_of_passed_keys(samples, read_key_receipts(receipts_path))
    hook, receipt = [], []
    for n, i in enumerate(physical):
        entry_us, exit_us, queued_ms, _, _ = samples[i]
        hook.append(queued_ms + (exit_us - entry_us) / 1000.0)
        end = physical[n + 1] if n + 1 < len(physical) else len(samples)
        first = next((j for j in range(i, end) if j in passed), None)
        if first is not None:
            receipt.append(queued_ms + (passed[first] - entry_us) / 1000.0)
    nan = float("nan")
    print("%-11s keys %5d  hook p50 %6.2f p99 %7.2f max %7.2f  |  receipt (%5d) p50 %6.2f p99 %7.2f max %7.2f" % (
        case, len(hook), percentile(hook, 50), percentile(hook, 99), max(hook or [nan]),
        len(receipt), percentile(receipt, 50), percentile(receipt, 99), max(receipt or [nan])))


if __name__ == "__main__":
    main()

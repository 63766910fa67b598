#!/usr/bin/env python3
"""Figures of one hook-path run: the program's hook profile and the target's receipts.

For every key the user pressed (a key-down the hook saw that was not injected):
  hook:    from the key event (the hook's own time stamp) to the hook's return;
  receipt: from the key event to the target's first key message after the hook began.
Prints one line: the case, the keys, p50/p99/max of both in milliseconds.
"""
import sys

KEY_DOWNS = {0x100, 0x104}
INJECTED = 0x10


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    rank = max(0, min(len(ordered) - 1, int(round(p / 100.0 * len(ordered) + 0.5)) - 1))
    return ordered[rank]


def read_hook_profile(path):
    keys = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) != 8 or not fields[0].isdigit():
                continue
            event_ms, entry_tick, entry_us, exit_us, vk, message, flags, _ = (int(x) for x in fields)
            if message in KEY_DOWNS and not flags & INJECTED:
                # The tick count and the event stamp share the system's milliseconds; a
                # stamp a tick ahead of the entry is rounding.
                queued_ms = (entry_tick - event_ms) & 0xFFFFFFFF
                if queued_ms > 0x7FFFFFFF:
                    queued_ms = 0
                keys.append((entry_us, exit_us, queued_ms + (exit_us - entry_us) / 1000.0, queued_ms))
    return keys


def read_receipts(path):
    try:
        with open(path, encoding="utf-8") as f:
            return sorted(int(line.split()[0]) for line in f if line.strip())
    except FileNotFoundError:
        return []


def main():
    case, hook_path, receipts_path = sys.argv[1:4]
    keys = read_hook_profile(hook_path)
    receipts = read_receipts(receipts_path)
    hook = [k[2] for k in keys]
    received = []
    r = 0
    for i, (entry_us, _, _, queued_ms) in enumerate(keys):
        # A key whose text never came (it went to another window) has no receipt:
        # the first one after it then belongs to the next key.
        next_exit = keys[i + 1][1] if i + 1 < len(keys) else None
        while r < len(receipts) and receipts[r] < entry_us:
            r += 1
        if r < len(receipts) and (next_exit is None or receipts[r] < next_exit):
            received.append(queued_ms + (receipts[r] - entry_us) / 1000.0)
    fmt = lambda v: "%7.2f" % v
    print(
        "%-16s keys %5d  hook p50 %s p99 %s max %s  |  receipt (%5d) p50 %s p99 %s max %s"
        % (case, len(hook), fmt(percentile(hook, 50)), fmt(percentile(hook, 99)), fmt(max(hook or [float("nan")])),
           len(received), fmt(percentile(received, 50)), fmt(percentile(received, 99)),
           fmt(max(received or [float("nan")])))
    )


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks hook_path_stats.py's reading from the typer's stamps on a made-up run."""
import os
import subprocess
import sys
import tempfile
import unittest

STATS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hook_path_stats.py")
HEADER = "Kovira hook profile: event_ms entry_tick_ms entry_us exit_us vk message flags swallowed " \
         "modifiers_us take_us send_us next_us scan extra foreground_ours key\n"


def key_down(vk, entry_us, exit_us, number):
    """A key-down the user pressed and the hook let pass."""
    ms = entry_us // 1000
    return "%d %d %d %d %d 256 0 0 0 0 0 0 30 0 0 %d\n" % (ms, ms, entry_us, exit_us, vk, number)


class FromSending(unittest.TestCase):
    def run_stats(self, profile, sent):
        with tempfile.TemporaryDirectory() as folder:
            paths = [os.path.join(folder, name) for name in ("profile", "receipts", "sent")]
            for path, text in zip(paths, (HEADER + "".join(profile), "", "".join(sent))):
                with open(path, "w", encoding="ascii") as f:
                    f.write(text)
            out = subprocess.run([sys.executable, STATS, "case", paths[0], paths[1], str(len(profile)), paths[2]],
                                 check=True, capture_output=True, text=True).stdout
        return [line for line in out.splitlines() if "from the key's sending" in line][0]

    def test_each_key_is_measured_from_its_own_sending_though_the_hook_saw_them_out_of_order(self):
        # "a" sent at 1.0 ms and "b" at 2.0 ms; "b" reached the hook first (read by
        # another thread), then "a".
        line = self.run_stats([key_down(0x42, 2500, 2600, 1), key_down(0x41, 3000, 3100, 2)],
                              ["1000 a\n", "2000 b\n"])
        self.assertIn("hook p50   0.60 p99    2.10 max    2.10", line)

    def test_keys_that_differ_from_the_typers_are_said_to_and_not_measured(self):
        line = self.run_stats([key_down(0x41, 2500, 2600, 1), key_down(0x41, 3000, 3100, 2)],
                              ["1000 a\n", "2000 b\n"])
        self.assertIn("do not match", line)


if __name__ == "__main__":
    unittest.main()

"""Writing or checking the files a generator under tools/ makes from its tables.

    generated_files.write_or_check(argv, default_out, outputs, tool)

argv is the generator's arguments: "--check" and an optional OUTPUT_DIR
(default_out without one). outputs yields (file name, bytes). Without --check
every file is written whole; with it nothing is written and each file that is
missing or differs from its bytes is named. Returns the exit status: 1 when a
file differs, 0 otherwise.
"""
import os
import sys


def _same_bytes(path, data):
    try:
        with open(path, "rb") as f:
            return f.read() == data
    except OSError:
        return False


def write_or_check(argv, default_out, outputs, tool):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    out_dir = args[0] if args else default_out
    stale = []
    for name, data in outputs:
        path = os.path.join(out_dir, name)
        if check:
            if not _same_bytes(path, data):
                stale.append(path)
            continue
        os.makedirs(out_dir, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for path in stale:
        print(f"differs from what {tool} writes: {path}", file=sys.stderr)
    return 1 if stale else 0

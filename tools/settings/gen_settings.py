#!/usr/bin/env python3
"""Writes the Settings window's installed files from settings_table.py.

    python3 tools/settings/gen_settings.py [--check] [OUTPUT_DIR]

OUTPUT_DIR defaults to the typing data folder of the data tree. With --check
nothing is written: the program fails when a file there differs from what it
would write.

Files: UTF-8 with a byte-order mark, CR LF between lines, no line break after
the last line.
  Settings-Headers.txt  a title line, then line N = the key name of setting N
  Settings-Prompts.txt  a title line, then line N = the prompt of setting N
  Settings-Choices.txt  a title line, then per setting an empty line, the key
                        line (five backquotes and the key name) and its choices
  Tools.txt             a title line, then line N + 1 = tool number N
  Settings.txt          a title line, the main window's keys, then from
                        "TopTool Fixed" on the installed choice numbers
  Settings - Floater.txt  a title line, then the LFKs floater's ten keys
  Settings - General.txt  a title line, then the starting LFK row, the tab
                        and the theme
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402
import settings_table  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "data", "Kuvo", "Verur Erirer Ivori")
MARK = "`````"


def numbered(number, text):
    """A choice text that starts with its number: two characters, then text."""
    return ("%d " % number).ljust(3) + text if number < 10 else "%d %s" % (number, text)


def choices_of(setting):
    return [numbered(i, text) for i, text in enumerate(setting[3])]


def marked(title, keys):
    """A title line, then each key line with its value line."""
    lines = [title]
    for key, value in keys:
        lines += [MARK + key, value]
    return lines


def files():
    s = settings_table.SETTINGS
    headers = ["Headers of the numbered settings"] + [k for k, _, _, _ in s]
    prompts = ["Setting choices"] + [p for _, p, _, _ in s]
    choices = ["Choices of the numbered settings"]
    for setting in s:
        choices += ["", MARK + setting[0]] + choices_of(setting)
    tools = ["Tools of Kovira++"] + [numbered(i, t) for i, t in enumerate(settings_table.TOOLS)]
    main = ["Settings of Kovira++"]
    for key, value in settings_table.MAIN_KEYS:
        main += [MARK + key, value]
    for key, _, default, options in s:
        assert 0 <= default < len(options), key
        main += [MARK + key, str(default)]
    return {
        "Settings - Floater.txt": marked("Settings of the LFKs floater", settings_table.FLOATER_KEYS),
        "Settings - General.txt": marked("General settings of Kovira++", settings_table.GENERAL_KEYS),
        "Settings-Headers.txt": headers,
        "Settings-Prompts.txt": prompts,
        "Settings-Choices.txt": choices,
        "Tools.txt": tools,
        "Settings.txt": main,
    }


def encode(lines):
    return b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8")


def main(argv):
    outputs = ((name, encode(lines)) for name, lines in files().items())
    return generated_files.write_or_check(argv, DEFAULT_OUT, outputs, "tools/settings/gen_settings.py")

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Types a text into the window with the X focus through the XTEST extension, as
`xdotool type --delay DELAY` does (each key down, DELAY/2 ms, up, DELAY/2 ms; a capital
with Shift held around it), and notes the moment each key went down.

Usage: xtest_typer.py DELAY_MS STAMPS < TEXT

STAMPS gets one line per key-down, in the order sent: "MICROSECONDS KEYSYM", the
microseconds read from CLOCK_MONOTONIC_RAW just before the key's request left for the X
server. Wine's performance counter follows that clock, so the program's hook profile and
the target's receipts can be measured from the moment the key was pressed, to the
microsecond, without Wine's own stamp of the event (whole milliseconds of a tick count
that is only as fresh as the last wake of Wine's server).
Letters, digits, space and newline (Return) are typed; any other character is an error.
"""
import ctypes
import ctypes.util
import sys
import time

SHIFT = "Shift_L"
NAMED = {" ": "space", "\n": "Return"}


def load(name, soname):
    path = ctypes.util.find_library(name) or soname
    try:
        return ctypes.CDLL(path)
    except OSError as e:
        sys.exit("xtest_typer: cannot load %s (%s)" % (soname, e))


def keysym_name(ch):
    if ch in NAMED:
        return NAMED[ch]
    if ch.isascii() and ch.isalnum():
        return ch.lower()
    sys.exit("xtest_typer: cannot type %r" % ch)


def now_us():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW) // 1000


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    half = float(sys.argv[1]) / 2000.0
    text = sys.stdin.read()
    x11 = load("X11", "libX11.so.6")
    xtst = load("Xtst", "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xtest_typer: cannot open the X display")

    codes = {}

    def keycode(name):
        if name not in codes:
            code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
            if not code:
                sys.exit("xtest_typer: the X display has no key for %s" % name)
            codes[name] = code
        return codes[name]

    stamps = []

    def press(name, down):
        if down:
            stamps.append((now_us(), name))
        xtst.XTestFakeKeyEvent(display, keycode(name), 1 if down else 0, 0)
        x11.XFlush(display)

    for ch in text:
        name = keysym_name(ch)
        shifted = ch.isalpha() and ch.isupper()
        if shifted:
            press(SHIFT, True)
        press(name, True)
        time.sleep(half)
        press(name, False)
        if shifted:
            press(SHIFT, False)
        time.sleep(half)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    with open(sys.argv[2], "w", encoding="ascii") as f:
        for us, name in stamps:
            f.write("%d %s\n" % (us, name))


if __name__ == "__main__":
    main()

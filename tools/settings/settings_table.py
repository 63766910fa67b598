"""The numbered settings of the Settings window, in row order, and the tools.

Each setting: (key name = header, prompt, installed choice number, choices).
Every choice text starts with its own number, the choices counted from 0 in
the order given; a one-digit number is followed by two blanks so that the
first two characters, trimmed, are the number.

The key names are also the headers: the loader finds a setting's row as the
first header that the key name contains (letter case ignored), so no header
may be part of a later key name.
"""

# The text tools in the order of the Tools menu; 0 is "no fixed tool".
TOOLS = [
    "None: the tool chosen last",
    "Tamil Fonts Converter",
    "Sanskrit Tamil Colorizer",
    "(separator, no tool)",
    "Diz Izozoravuruzid",
    "Veri Redovozevidizo",
    "Reverse Transliterator",
    "Devi Vevodu Rovezedozudiri",
    "(separator, no tool)",
    "Fonts Viewer",
    "Ravid Oredi Deruvi",
    "Fonts and Styles Info",
    "Unicode Fonts Viewer",
    "All Unicode Characters Viewer",
    "(separator, no tool)",
    "URL Normalizer",
]

NO_YES = ["No", "Yes"]

SETTINGS = [
    ("TopTool Fixed", "Top tool of the main window", 0, TOOLS),
    ("StartKovira++ WithWindows", "Start Kovira++ with Windows", 0,
     ["No", "Yes: a link in the Startup folder starts Kovira++ when you log on"]),
    ("Startup Screen", "What Kovira++ shows when it starts", 1,
     ["Nothing: the main window stays hidden",
      "The main window",
      "The main window and the top tool",
      "The main window and the tool chosen last",
      "The top tool alone",
      "The tool chosen last alone"]),
    ("Tool Opening", "Other windows when a tool opens", 0,
     ["Leave them open",
      "Close the other windows",
      "Hide the main window and close the other windows"]),
    ("TrayIcon DoubleClick", "Double click on the notification-area icon", 1,
     ["Does nothing", "Opens the top tool", "Opens the tool chosen last"]),
    ("CloseButton Click", "The main window's close button", 2,
     ["Exits Kovira++",
      "Hides Kovira++ in the notification area",
      "Asks what to do"]),
    ("TrayNote OnHide", "Note when Kovira++ goes to the notification area", 1,
     ["No note", "Show a note"]),
    ("Confirm Exit", "Exit from the notification-area menu", 1,
     ["Exits at once", "Asks first"]),
    ("TrayIcon SingleClick", "Clicks on the notification-area icon", 0,
     ["Left click shows or hides, middle click starts or stops typing",
      "Left click starts or stops typing, middle click shows or hides",
      "Left and middle click show or hide"]),
    ("PrtScr Hotkey", "PrtScr key as LFK hotkey key", 1, NO_YES),
    ("CapsLock Hotkey", "CapsLock key as LFK hotkey key", 0, NO_YES),
    ("Modifier Hotkey", "Modifier key as LFK hotkey key", 0,
     ["None", "Left Ctrl", "Left Alt", "Left Shift", "Left Windows key",
      "Right Ctrl", "Right Alt", "Right Shift", "Right Windows key"]),
    ("Notes AllApps", "Notes when typing is for all applications", 3,
     ["No notes", "A note when typing starts", "A note when typing stops",
      "A note when typing starts and when it stops"]),
    ("Notes OneApp", "Notes when typing is for one application", 3,
     ["No notes", "A note when typing starts", "A note when typing stops",
      "A note when typing starts and when it stops"]),
    ("Note Seconds", "Seconds a note stays on the screen", 3,
     ["Closes at once"] + ["%d second%s" % (n, "" if n == 1 else "s") for n in range(1, 11)]),
    ("Notifier Sound", "Sound of the notes", 2,
     ["No sound", "The Windows sound", "The sound of Kovira++",
      "The sound chosen in the notifier sounds list"]),
    ("Floater HookMessage", "Message when the floater hooks a window", 2,
     ["No", "Yes", "As the notes when typing starts in one application"]),
    ("Floater UnhookMessage", "Message when the floater unhooks a window", 2,
     ["No", "Yes", "When the notes do not tell that typing starts in one application"]),
    ("Hotkey Digits", "LFKs that hotkey digits can choose", 0,
     ["Only the LFKs shown in the floater", "Every LFK in the list"]),
    ("MainGrid Columns", "Main window's LFK columns follow the floater's", 1, NO_YES),
    ("Help Column", "Main window's HELP column", 0, ["Shown", "Hidden"]),
]

# The main window's own keys of "Settings.txt", before the numbered settings.
MAIN_KEYS = [
    ("Fast Editing", "0"),
    ("Present Hotkey", "Ctrl+Alt+K"),
    ("Include Hotkeys", "0"),
    ("Global Typing", "1"),
    ("Instant Typing", "0"),
    ("Extended Mappings", "0"),
    ("Alternate Mappings", "0"),
    ("Smart Editing", "1"),
    ("CopyPaste Editing", "0"),
    ("TopTool Selected", "1"),
]

# "Settings - Floater.txt": the ticks of the LFKs floater's nine options, in the
# order of its options list, then whether the list is shown. The program reads and
# writes the values by position; "Hook the Typing Window" is always stored as 0.
FLOATER_KEYS = [
    ("Follow the Typing", "0"),
    ("Always on Top", "1"),
    ("Hide the Hotkeys Info", "0"),
    ("Hide Languages", "0"),
    ("Hide Font Encodings", "0"),
    ("Hide Keyboards Info", "0"),
    ("Hook the Typing Window", "0"),
    ("AutoFocus Typing Window", "1"),
    ("Start with Kovira++", "0"),
    ("Options Shown", "1"),
]

# "Settings - General.txt": the starting LFK row, the main window's tab and its
# theme, read and written by position.
GENERAL_KEYS = [
    ("Starting LFK Row", "1"),
    ("Selected Tab", "0"),
    ("Theme", "0"),
]

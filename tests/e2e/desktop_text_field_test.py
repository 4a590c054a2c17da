#!/usr/bin/env python3
"""The demo window's text fields on a real X server (Xvfb), driven by real X key and pointer events (xdotool).

Checks that the pointer shows the I-beam over a text field (the name of the X cursor under it, read through the
XFixes extension) and not elsewhere; that Home, End, Page Up, Page Down, Insert and a function key type nothing
and that the first four move the caret; that Ctrl+Z undoes the typing in the field and Ctrl+Shift+Z redoes it
while the window's own last step (a move of the handle) stays; that the Undo menu item names the field's step
meanwhile; that Tab takes the keys to the second field; that a double click's selection is the primary selection,
which a middle click pastes; and that Ctrl+Q quits with status 0.

usage: desktop_text_field_test.py BRIMTONE ARTIFACT_DIR
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_demo_window_test import (  # noqa: E402
    STEP_TIMEOUT, DemoApp, Failure, Screen, Xvfb, check_quit, drag, run, stop)

IBEAM_NAMES = {"xterm", "text", "ibeam"}
# A cursor theme with named cursors, so that the X server knows which cursor Qt set.
CURSOR_THEME = "Adwaita"


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class CursorNames:
    """Reads the name of the cursor that the X server shows, through libX11 and libXfixes."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                   ctypes.POINTER(ctypes.c_int)]
        self.xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
        self.xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        self.connection = self.x11.XOpenDisplay(display.encode())
        if not self.connection:
            raise Failure(f"couldn't open the display {display}")
        major, minor = ctypes.c_int(6), ctypes.c_int(0)
        # Cursor names come with version 2; asking for the version is what switches them on.
        if not self.xfixes.XFixesQueryVersion(self.connection, ctypes.byref(major), ctypes.byref(minor)) \
                or major.value < 2:
            raise Failure("the X server has no XFixes extension that names cursors")

    def current(self):
        image = self.xfixes.XFixesGetCursorImage(self.connection)
        if not image:
            raise Failure("XFixes gave no cursor image")
        name = (image.contents.name or b"").decode()
        self.x11.XFree(image)
        return name

    def close(self):
        self.x11.XCloseDisplay(self.connection)


def wait_for_cursor(screen, cursors, point, description, accept):
    screen.xdotool("mousemove", str(int(point[0])), str(int(point[1])))
    deadline = time.monotonic() + STEP_TIMEOUT
    name = cursors.current()
    while not accept(name):
        if time.monotonic() > deadline:
            raise Failure(f"the cursor {description} is {name!r}")
        time.sleep(0.1)
        name = cursors.current()
    return name


def check_ibeam_over_the_field(screen, cursors, state):
    x, y, width, height = state["cards"][:4]
    wait_for_cursor(screen, cursors, (x + width / 2, y + height / 2), "over the cards",
                    lambda name: name and name not in IBEAM_NAMES)
    wait_for_cursor(screen, cursors, state["field"], "over the text field", lambda name: name in IBEAM_NAMES)


def move_handle(screen, app, state):
    """A step of the window's own, which the field's undo must leave alone."""
    start = state["handle"]
    end = (start[0] + 60, start[1] - 40)
    drag(screen, start, end)
    app.wait_for("the handle moved", lambda s: s["handle"] == [end[0], end[1]] and s["undo"] == "Undo Move Handle")
    return [end[0], end[1]]


def keys(screen, *names):
    for name in names:
        screen.xdotool("key", name)


def check_keys_that_type_nothing(screen, app, state):
    x, y = state["field"]
    screen.xdotool("mousemove", str(int(x)), str(int(y)), "click", "1")
    keys(screen, "ctrl+a")
    screen.xdotool("type", "--delay", "20", "Hello")
    app.wait_for("the typed caption", lambda s: s["caption"] == "Hello" and s["undo"] == "Undo Typing")
    # Each key that types nothing comes before a letter, so anything it typed would show in the caption.
    steps = [(("Home", "Insert", "F5"), "X", "XHello"),
             (("End", "Pause"), "Y", "XHelloY"),
             (("Prior",), "1", "1XHelloY"),
             (("Next", "Menu"), "2", "1XHelloY2")]
    for moves, letter, caption in steps:
        keys(screen, *moves)
        screen.xdotool("type", letter)
        app.wait_for(f"the caption {caption!r}", lambda s, c=caption: s["caption"] == c)
    screen.shot("text-field-after-keys.png")


def check_undo_of_typing(screen, app, handle):
    for shortcut, caption in [("ctrl+z", "1XHelloY"), ("ctrl+z", "XHelloY"), ("ctrl+shift+z", "1XHelloY")]:
        keys(screen, shortcut)
        state = app.wait_for(f"{shortcut} to leave {caption!r}", lambda s, c=caption: s["caption"] == c)
        if state["handle"] != handle:
            raise Failure(f"{shortcut} in the text field moved the handle back: {state['handle']} != {handle}")


def check_tab_to_the_second_field(screen, app):
    keys(screen, "Tab")
    screen.xdotool("type", "W")
    app.wait_for("the second field to take the keys", lambda s: s["focus"] == [2] and s["caption"] == "1XHelloY")


def check_middle_click_pastes_the_selection(screen, app, state):
    """A double click selects the caption, which becomes the primary selection; a middle click pastes it."""
    x, y = state["field"]
    screen.xdotool("mousemove", str(int(x)), str(int(y)), "click", "--repeat", "2", "1")
    screen.xdotool("click", "2")
    app.wait_for("the caption pasted after itself", lambda s: s["caption"] == "1XHelloY1XHelloY" and s["focus"] == [1])


def main():
    brimtone, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="brimtone-e2e-") as runtime, Xvfb((1280, 800)) as xvfb:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, DISPLAY=xvfb.display, XCURSOR_THEME=CURSOR_THEME)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("QT_SCALE_FACTOR", None)
        run(["xdpyinfo"], env=env)
        screen = Screen(env, artifacts, 1, "")
        cursors = CursorNames(xvfb.display)
        app = DemoApp(brimtone, env, screen.artifact("text-field-app-stderr.txt"))
        try:
            state = dict(app.wait_for("the window's first report", lambda s: "caption" in s))
            window_id = run(["xdotool", "search", "--onlyvisible", "--name", "Brim Tone Demo"], env=env)
            screen.xdotool("windowfocus", "--sync", window_id.stdout.split()[0])
            check_ibeam_over_the_field(screen, cursors, state)
            handle = move_handle(screen, app, state)
            check_keys_that_type_nothing(screen, app, state)
            check_undo_of_typing(screen, app, handle)
            check_tab_to_the_second_field(screen, app)
            check_middle_click_pastes_the_selection(screen, app, state)
            check_quit(screen, app)
        finally:
            cursors.close()
            stop(app.process)
    print("I-beam over the field; keys that type nothing moved the caret; typing undone and redone, the handle kept;"
          " Tab to the second field; the primary selection pasted; quit")


if __name__ == "__main__":
    try:
        main()
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)

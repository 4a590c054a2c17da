#!/usr/bin/env python3
"""Selecting and deleting blocks in a real window on an X server (Xvfb), driven by real X input events.

`brimtone demo-canvases` shows two windows of one document. Checks that a rubber band drawn with the pointer on
the first canvas's empty panel selects the blocks it touches; that Delete asks first, in a sheet over the window,
and that Return then deletes them; that Ctrl+Z brings them back; that BackSpace asks too and Escape keeps the
blocks; that a block dropped on the trash goes and Ctrl+Z brings it back; and that Ctrl+Q quits with status 0.
All of it at one and at two pixels per point. Screenshots are kept in the artefact folder.

usage: desktop_selection_test.py BRIMTONE ARTIFACT_DIR
"""

import os
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_demo_window_test import (  # noqa: E402
    FOREIGN_SETTINGS, DemoApp, Failure, Screen, Xvfb, check_quit, run, stop)
from desktop_drag_test import ROUNDS, blocks, counts, fill_point, press_and_move, wait_for_pixel  # noqa: E402

# Below a block's centre by this many points lies the canvas's empty panel, clear of the block.
BELOW_BLOCK = 33
FIRST_WINDOW = "Brim Tone Canvases 1"


def selected(state):
    return [int(i) for i in state["selected1"]]


def sheets(state):
    return int(state["sheet"][0])


def move(screen, point):
    screen.xdotool("mousemove", str(int(point[0])), str(int(point[1])))


def focus_first_window(screen):
    screen.xdotool("windowfocus", "--sync", screen.window_id(FIRST_WINDOW))


def check_rubber_band(screen, app, state):
    """From the panel below the first block to the middle of the second: both are selected, the third is not."""
    first, second, third = blocks(state, "canvas1")
    start = (first[0] - 20 * screen.scale, first[1] + BELOW_BLOCK * screen.scale)
    move(screen, start)
    screen.xdotool("mousedown", "1")
    for i in range(1, 9):
        move(screen, (start[0] + (second[0] - start[0]) * i / 8, start[1] + (second[1] - start[1]) * i / 8))
    time.sleep(0.3)
    screen.shot("band-drawn.png")
    screen.xdotool("mouseup", "1")
    state = app.wait_for("the two blocks under the band selected", lambda s: selected(s) == [0, 1])
    shot = screen.shot("band-selected.png")
    darkened, plain = screen.pixel(shot, fill_point(screen, first)), screen.pixel(shot, fill_point(screen, third))
    if not sum(darkened) < sum(plain) - 60:
        raise Failure(f"a selected block is not drawn darker than one that is not: {darkened} and {plain}")
    return state


def check_delete_asks_then_deletes(screen, app, state):
    focus_first_window(screen)
    screen.xdotool("key", "Delete")
    state = app.wait_for("the sheet asking first", lambda s: sheets(s) == 1)
    if counts(state) != (3, 1, 3):
        raise Failure(f"blocks went before the answer: {counts(state)}")
    window = state["window1"]
    panel = (window[0] + window[2] / 2, window[1] + 8 * screen.scale)
    wait_for_pixel(screen, "delete-sheet.png", panel, lambda rgb: min(rgb) > 235, "the sheet's panel at the top")
    screen.xdotool("key", "Return")
    state = app.wait_for("the selected blocks deleted",
                         lambda s: counts(s) == (1, 1, 3) and sheets(s) == 0 and s["undo"] == "Undo Delete")
    screen.shot("deleted.png")
    return state


def check_undo_brings_them_back(screen, app, before):
    screen.xdotool("key", "ctrl+z")
    state = app.wait_for("the blocks back", lambda s: counts(s) == (3, 1, 3))
    if blocks(state, "canvas1") != blocks(before, "canvas1"):
        raise Failure(f"the blocks came back at {blocks(state, 'canvas1')}, not {blocks(before, 'canvas1')}")
    screen.shot("delete-undone.png")
    return state


def check_backspace_asks_and_escape_keeps(screen, app):
    screen.xdotool("key", "BackSpace")
    app.wait_for("the sheet after BackSpace", lambda s: sheets(s) == 1)
    screen.shot("backspace-sheet.png")
    screen.xdotool("key", "Escape")
    state = app.wait_for("the sheet gone", lambda s: sheets(s) == 0)
    time.sleep(0.5)
    state = app.wait_for("the blocks kept", lambda s: counts(s) == (3, 1, 3))
    return state


def check_trash(screen, app, state):
    press_and_move(screen, blocks(state, "canvas1")[2], state["trash"])
    time.sleep(0.3)
    screen.shot("over-the-trash.png")
    screen.xdotool("mouseup", "1")
    app.wait_for("the block thrown away", lambda s: counts(s) == (2, 1, 3) and s["undo"] == "Undo Delete")
    screen.shot("thrown-away.png")
    focus_first_window(screen)
    screen.xdotool("key", "ctrl+z")
    app.wait_for("the block back from the trash", lambda s: counts(s) == (3, 1, 3))


def check_round(brimtone, artifacts, scale, screen_size, suffix):
    with tempfile.TemporaryDirectory(prefix="brimtone-e2e-") as runtime, Xvfb(screen_size) as xvfb:
        env = {k: v for k, v in os.environ.items() if k not in FOREIGN_SETTINGS}
        env.update(XDG_RUNTIME_DIR=runtime, QT_SCALE_FACTOR=str(scale), DISPLAY=xvfb.display)
        screen = Screen(env, artifacts, scale, suffix)
        run(["xdpyinfo"], env=env)
        app = DemoApp(brimtone, env, screen.artifact("selection-app-stderr.txt"), subcommand="demo-canvases")
        try:
            first = dict(app.wait_for("the first report", lambda s: "undo" in s and counts(s) == (3, 1, 3)))
            screen.shot("selection-start.png")
            state = dict(check_rubber_band(screen, app, first))
            check_delete_asks_then_deletes(screen, app, state)
            check_undo_brings_them_back(screen, app, first)
            state = dict(check_backspace_asks_and_escape_keeps(screen, app))
            check_trash(screen, app, state)
            check_quit(screen, app, FIRST_WINDOW)
        finally:
            stop(app.process)


def main():
    brimtone, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    for scale, screen_size, suffix in ROUNDS:
        check_round(brimtone, artifacts, scale, screen_size, suffix)
        print(f"at {scale}x: selected with a rubber band, asked, deleted with Delete and Return, undone, "
              "asked with BackSpace and kept with Escape, thrown on the trash and undone, quit")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)

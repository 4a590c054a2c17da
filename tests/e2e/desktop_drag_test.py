#!/usr/bin/env python3
"""Drag and drop of blocks between two real windows on an X server (Xvfb), driven by real X pointer events.

`brimtone demo-canvases` shows two windows of one document. Checks that a block dragged from the first window's
canvas to the second window's canvas is drawn under the pointer above the second window's views while it passes,
lands there and takes that canvas's colour; that Ctrl+Z puts it back; that a block dragged out of the toolbox
leaves a copy; that a block let go outside both windows comes back to its place; and that Ctrl+Q quits with
status 0. All of it at one and at two pixels per point. Screenshots are kept in the artefact folder.

usage: desktop_drag_test.py BRIMTONE ARTIFACT_DIR
"""

import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_demo_window_test import (  # noqa: E402
    FOREIGN_SETTINGS, DemoApp, Failure, Screen, Xvfb, check_quit, run, stop)

# Each round: device pixels per point, the screen's size, and the suffix of its artefacts.
ROUNDS = [(1, (1400, 800), ""), (2, (2800, 1600), "-2x")]
# The blocks are 50 points square lines from 0 to 1, filled below the line: a point 15 points right of and below
# a block's centre lies in the fill.
FILL_OFFSET = 15
SECOND_WINDOW = "Brim Tone Canvases 2"
# The first move after the press, in points: the drag begins there and keeps the pointer there on the picture.
FIRST_MOVE = 3


def is_blue(rgb):
    return rgb[0] < 110 and 70 < rgb[1] < 160 and rgb[2] > 180


def is_green(rgb):
    return rgb[0] < 90 and rgb[1] > 130 and rgb[2] < 110


def blocks(state, name):
    """The centres of a container's blocks, in screen pixels."""
    values = state[name]
    return [(values[i], values[i + 1]) for i in range(1, len(values), 2)]


def counts(state):
    return tuple(int(state[name][0]) for name in ("canvas1", "canvas2", "toolbox"))


def fill_point(screen, centre, pointer_offset=(0, 0)):
    return (centre[0] + (FILL_OFFSET - pointer_offset[0]) * screen.scale,
            centre[1] + FILL_OFFSET * screen.scale)


def press_and_move(screen, start, end, steps=8):
    """A press, a small first move (the drag begins over the block), then moves to end, the button still down."""
    screen.xdotool("mousemove", str(int(start[0])), str(int(start[1])))
    screen.xdotool("mousedown", "1")
    first = (start[0] + FIRST_MOVE * screen.scale, start[1])
    screen.xdotool("mousemove", str(int(first[0])), str(int(first[1])))
    for i in range(1, steps + 1):
        x = first[0] + (end[0] - first[0]) * i / steps
        y = first[1] + (end[1] - first[1]) * i / steps
        screen.xdotool("mousemove", str(int(x)), str(int(y)))


def wait_for_pixel(screen, name, point, test, description):
    """Takes screenshots until the pixel passes the test (the window paints a moment after it reports)."""
    deadline = time.monotonic() + 5
    while True:
        shot = screen.shot(name)
        rgb = screen.pixel(shot, point)
        if test(rgb):
            return shot
        if time.monotonic() > deadline:
            raise Failure(f"{description}: the pixel at {point} is {rgb} in {shot}")
        time.sleep(0.2)


def check_move_between_windows(screen, app, state):
    start = blocks(state, "canvas1")[0]
    window2 = state["window2"]
    over = (window2[0] + 400 * screen.scale, blocks(state, "canvas2")[0][1])
    press_and_move(screen, start, over)
    time.sleep(0.3)
    wait_for_pixel(screen, "drag-over-second-window.png", fill_point(screen, over, (FIRST_MOVE, 0)), is_blue,
                   "the dragged block's picture under the pointer in the second window")
    screen.xdotool("mouseup", "1")
    state = app.wait_for("the block in the second window", lambda s: counts(s) == (2, 2, 3) and s["undo"] == "Undo Move")
    wait_for_pixel(screen, "dropped-in-second-window.png", fill_point(screen, blocks(state, "canvas2")[1]), is_green,
                   "the moved block in the second canvas's colour")
    return state


def check_undo(screen, app):
    screen.xdotool("windowfocus", "--sync", screen.window_id(SECOND_WINDOW))
    screen.xdotool("key", "ctrl+z")
    state = app.wait_for("the block back in the first window", lambda s: counts(s) == (3, 1, 3))
    wait_for_pixel(screen, "undone.png", fill_point(screen, blocks(state, "canvas1")[0]), is_blue,
                   "the block back in the first canvas")
    return state


def check_copy_out_of_toolbox(screen, app, state):
    start = blocks(state, "toolbox")[0]
    window2 = state["window2"]
    press_and_move(screen, start, (window2[0] + 300 * screen.scale, blocks(state, "canvas2")[0][1]))
    screen.xdotool("mouseup", "1")
    state = app.wait_for("a copy in the second window", lambda s: counts(s) == (3, 2, 3) and s["undo"] == "Undo Copy")
    screen.shot("copied-out-of-toolbox.png")
    return state


def check_release_outside_every_window(screen, app, state):
    start = blocks(state, "canvas1")[1]
    outside = (state["window1"][0] + 300 * screen.scale, state["window1"][1] + state["window1"][3] + 150 * screen.scale)
    press_and_move(screen, start, outside)
    screen.xdotool("mouseup", "1")
    # Whatever it reports meanwhile, the blocks end where they were.
    time.sleep(1)
    state = app.wait_for("the blocks where they were", lambda s: counts(s) == (3, 2, 3))
    if blocks(state, "canvas1")[1] != start:
        raise Failure(f"the block let go outside every window is at {blocks(state, 'canvas1')[1]}, not {start}")
    wait_for_pixel(screen, "let-go-outside.png", fill_point(screen, start), lambda rgb: not is_green(rgb) and rgb[2] > 150,
                   "the block back at its place")


def check_round(brimtone, artifacts, scale, screen_size, suffix):
    with tempfile.TemporaryDirectory(prefix="brimtone-e2e-") as runtime, Xvfb(screen_size) as xvfb:
        env = {k: v for k, v in os.environ.items() if k not in FOREIGN_SETTINGS}
        env.update(XDG_RUNTIME_DIR=runtime, QT_SCALE_FACTOR=str(scale), DISPLAY=xvfb.display)
        screen = Screen(env, artifacts, scale, suffix)
        run(["xdpyinfo"], env=env)
        app = DemoApp(brimtone, env, screen.artifact("drag-app-stderr.txt"), subcommand="demo-canvases")
        try:
            state = dict(app.wait_for("the first report", lambda s: "undo" in s and counts(s) == (3, 1, 3)))
            screen.shot("drag-start.png")
            check_move_between_windows(screen, app, state)
            state = dict(check_undo(screen, app))
            state = dict(check_copy_out_of_toolbox(screen, app, state))
            check_release_outside_every_window(screen, app, state)
            check_quit(screen, app, SECOND_WINDOW)
        finally:
            stop(app.process)


def main():
    brimtone, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    for scale, screen_size, suffix in ROUNDS:
        check_round(brimtone, artifacts, scale, screen_size, suffix)
        print(f"at {scale}x: moved between windows, drawn over the second, undone, copied out of the toolbox, "
              "let go outside and back in place, quit")


if __name__ == "__main__":
    try:
        main()
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)

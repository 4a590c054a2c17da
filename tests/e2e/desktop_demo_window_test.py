#!/usr/bin/env python3
"""The demo window on a real X server (Xvfb), driven by real X input events (xdotool).

Checks that a display that is set but unusable ends the program with one line on standard error and status 1,
not an abort. Then that `brimtone demo-window` appears with the application's icon and a minimum size, that its
screenshot matches the offscreen rendering of the same window, that the views stay at the top left when the
window grows, that pointer drags move the handle and the slider, that Ctrl+Z and Ctrl+Shift+Z undo and redo the
move through the menu bar's shortcuts (and that the repaints add up to the window as it was), that the mouse wheel
scrolls the cards by the desktop's lines of 20 points a notch in the right direction, that typing with Ctrl+A
(Command+A) replaces the text field's text, that the button puts things back, and that Ctrl+Q quits with status 0.
All of it at one and at two pixels per point; at 1.25, 1.5 and 1.75 that a handle dragged away and back leaves
the window exactly as rendered off screen. Screenshots are kept in the artefact folder.

usage: desktop_demo_window_test.py [--startup-only] BRIMTONE ARTIFACT_DIR
  --startup-only  only the broken displays, and showing the window and quitting at one pixel per point (for the
                  sanitizer build, where the whole run would be slow)
"""

import os
import queue
import re
import subprocess
import sys
import tempfile
import threading
import time

# Each round: device pixels per point, the screen's size, and the suffix of its artefacts.
ROUNDS = [(1, (1280, 800), ""), (2, (1600, 1200), "-2x")]
FRACTIONAL_SCALES = [1.25, 1.5, 1.75]
# A wheel notch scrolls Qt's default number of lines (no desktop's settings here) of 20 points.
WHEEL_LINES_PER_NOTCH = 3
WHEEL_LINE_POINTS = 20
# Settings that would send the program to a display other than the test's own, or give it a desktop's settings.
FOREIGN_SETTINGS = ["DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_QPA_PLATFORMTHEME",
                    "XDG_CURRENT_DESKTOP", "QT_SCALE_FACTOR"]
# Displays that are set but unusable, and no display at all.
BROKEN_DISPLAYS = [
    ("no X server there", {"DISPLAY": ":97"}),
    ("an empty DISPLAY", {"DISPLAY": ""}),
    ("an unknown platform", {"QT_QPA_PLATFORM": "bogus"}),
    ("Wayland without its plugin", {"WAYLAND_DISPLAY": "wayland-0"}),
    ("no DISPLAY", {}),
]
# Pixels that may differ between the screenshot and the offscreen rendering (antialiasing, font hinting) ...
FUZZ = "3%"
# ... and how many of them may be off by more than that.
MAX_DIFFERENT_PIXELS = 50
STEP_TIMEOUT = 10.0


class Failure(Exception):
    pass


def run(command, timeout=STEP_TIMEOUT, env=None, check=True):
    result = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(command)} failed ({result.returncode}): {result.stderr.strip()}")
    return result


class Xvfb:
    """An X server on a display number that it picks itself, stopped on exit.

    It keeps running when its last client leaves (-noreset): a reset would refuse the clients that connect meanwhile,
    and it reports its display number again after each reset, so the pipe stays open while it runs."""

    def __init__(self, size):
        self.size = size

    def __enter__(self):
        self.read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            self.display = ":" + self._read_display(self.read_end)
        except BaseException:
            self.__exit__()
            raise
        return self

    def _read_display(self, fd):
        deadline = time.monotonic() + STEP_TIMEOUT
        text = b""
        while not text.endswith(b"\n"):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise Failure("Xvfb did not start")
            chunk = os.read(fd, 16)
            if not chunk:
                raise Failure("Xvfb did not report its display")
            text += chunk
        return text.decode().strip()

    def __exit__(self, *exc):
        stop(self.process)
        os.close(self.read_end)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=5)


class DemoApp:
    """`brimtone demo-window --print-state` (or another subcommand that reports so), with its reports of where
    things are read as they come."""

    def __init__(self, brimtone, env, stderr_path, subcommand="demo-window"):
        # Standard error goes to a file: a pipe nobody reads could fill up and stall the program.
        self.stderr_path = stderr_path
        with open(stderr_path, "w") as stderr:
            self.process = subprocess.Popen(
                [brimtone, subcommand, "--print-state"], env=env, stdout=subprocess.PIPE, stderr=stderr, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.state = {}

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def wait_for(self, description, condition):
        """Reads reports until the state satisfies condition."""
        deadline = time.monotonic() + STEP_TIMEOUT
        while not (self.state and condition(self.state)):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or self.process.poll() is not None:
                raise Failure(f"waited in vain for {description}; last state {self.state}")
            try:
                key, _, value = self.lines.get(timeout=remaining).partition(" ")
            except queue.Empty:
                continue
            self.state[key] = value if key in ("undo", "caption") else [float(v) for v in value.split()]
        return self.state

    def stderr(self):
        with open(self.stderr_path) as stderr:
            return stderr.read().strip()


class Screen:
    def __init__(self, env, artifacts, scale, suffix):
        self.env = env
        self.scale = scale
        self.artifacts = artifacts
        self.suffix = suffix

    def artifact(self, name):
        base, extension = os.path.splitext(name)
        return os.path.join(self.artifacts, base + self.suffix + extension)

    def shot(self, name):
        path = self.artifact(name)
        run(["import", "-window", "root", path], env=self.env)
        return path

    def crop(self, source, rect, name):
        x, y, w, h = (int(v) for v in rect)
        path = self.artifact(name)
        run(["convert", source, "-crop", f"{w}x{h}+{x}+{y}", "+repage", path])
        return path

    def pixel(self, source, point):
        """The colour of one pixel as (red, green, blue), 0 to 255."""
        result = subprocess.run(["convert", source, "-crop", f"1x1+{int(point[0])}+{int(point[1])}", "-depth", "8",
                                 "rgb:-"], capture_output=True, timeout=STEP_TIMEOUT, check=True)
        return tuple(result.stdout[:3])

    def different_pixels(self, a, b, diff_name, fuzz=FUZZ):
        result = run(["compare", "-metric", "AE", "-fuzz", fuzz, a, b, self.artifact(diff_name)],
                     check=False)
        if result.returncode > 1:
            raise Failure(f"compare failed: {result.stderr.strip()}")
        return int(float(result.stderr.split()[0]))

    def xdotool(self, *arguments):
        return run(["xdotool", *arguments], env=self.env).stdout

    def window_id(self, name="Brim Tone Demo"):
        return self.xdotool("search", "--onlyvisible", "--name", name).split()[0]


def shows_handle(screen, shot, centre):
    """Whether the handle's orange is on the screen beside the grip lines at its centre."""
    red, green, blue = screen.pixel(shot, (centre[0] - 14 * screen.scale, centre[1] + 12 * screen.scale))
    return red > 180 and 60 < green < 170 and blue < 90


def drag(screen, start, end, steps=8):
    """A real press, moves and release, so that the modal loop sees dragged events before the release."""
    screen.xdotool("mousemove", str(int(start[0])), str(int(start[1])))
    screen.xdotool("mousedown", "1")
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i / steps
        y = start[1] + (end[1] - start[1]) * i / steps
        screen.xdotool("mousemove", str(int(x)), str(int(y)))
    screen.xdotool("mouseup", "1")


def check_screen_matches(screen, content, offscreen, name, exactly=False):
    """Compares the window on the screen with the offscreen rendering until they match or time runs out; exactly:
    every pixel the same."""
    fuzz, allowed = ("0%", 0) if exactly else (FUZZ, MAX_DIFFERENT_PIXELS)
    different = None
    deadline = time.monotonic() + STEP_TIMEOUT
    # The window paints a moment after it reports; compare until it shows what it should.
    while time.monotonic() < deadline:
        shot = screen.shot(f"{name}.png")
        window = screen.crop(shot, content, f"{name}-window.png")
        different = screen.different_pixels(window, offscreen, f"{name}-diff.png", fuzz)
        if different <= allowed:
            return
        time.sleep(0.2)
    raise Failure(f"{name}: the window on the screen differs from its offscreen rendering in {different} pixels")


def check_shown_window_matches_offscreen(screen, app, offscreen):
    # The caption comes last in a report.
    state = dict(app.wait_for("the window's first report", lambda s: "caption" in s))
    check_screen_matches(screen, state["content"], offscreen, "desktop-shown")
    return state


def check_drag_moves_handle(screen, app, state):
    start = state["handle"]
    end = (start[0] + 120, start[1] - 70)
    drag(screen, start, end)
    app.wait_for("the handle at the end of the drag", lambda s: s["handle"] == [end[0], end[1]])
    shot = screen.shot("desktop-after-drag.png")
    if not shows_handle(screen, shot, end):
        raise Failure("no handle on the screen where the drag ended")
    if shows_handle(screen, shot, start):
        raise Failure("the handle is still drawn where the drag started")
    return start, end


def check_drag_moves_slider(screen, app, state):
    knob_x, knob_y, value = state["slider"]
    end = (knob_x + 60 * screen.scale, knob_y)
    drag(screen, (knob_x, knob_y), end)
    # The knob follows the pointer; its centre may round to the pixel beside.
    state = app.wait_for("the slider's knob at the end of the drag",
                         lambda s: abs(s["slider"][0] - end[0]) <= 1 and s["slider"][2] > value + 0.05)
    shot = screen.shot("desktop-after-slider.png")
    knob, track = screen.pixel(shot, end), screen.pixel(shot, (knob_x, knob_y))
    if min(knob) < 220:
        raise Failure(f"no knob on the screen where the drag ended: {knob}")
    if not (track[2] > 180 and track[0] < 120):
        raise Failure(f"the filled part of the track does not reach past the old knob: {track}")


def check_wheel_scrolls_cards(screen, app, state):
    """Three notches down move the cards up by three lines each: what was below now shows where the top was."""
    x, y, width, height = state["cards"]
    notches = 3
    before = screen.shot("desktop-before-wheel.png")
    screen.xdotool("mousemove", str(int(x + width / 2)), str(int(y + height / 2)))
    for _ in range(notches):
        screen.xdotool("click", "5")
    shift = int(notches * WHEEL_LINES_PER_NOTCH * WHEEL_LINE_POINTS * screen.scale)
    area = (x, y, width, height - shift)
    moved_up = screen.crop(before, (x, y + shift, width, height - shift), "desktop-before-wheel-lower.png")
    deadline = time.monotonic() + STEP_TIMEOUT
    while True:
        after = screen.crop(screen.shot("desktop-after-wheel.png"), area, "desktop-after-wheel-upper.png")
        different = screen.different_pixels(after, moved_up, "desktop-wheel-diff.png")
        if different <= MAX_DIFFERENT_PIXELS:
            return
        if time.monotonic() > deadline:
            raise Failure(f"the cards did not scroll up by {shift} pixels ({different} pixels differ)")
        time.sleep(0.2)


def check_typing(screen, app, state):
    x, y = state["field"]
    screen.xdotool("mousemove", str(int(x)), str(int(y)), "click", "1")
    # Ctrl is Command: Command+A selects the whole text, which typing replaces.
    screen.xdotool("key", "ctrl+a")
    screen.xdotool("type", "--delay", "20", "Hello")
    app.wait_for("the typed caption", lambda s: s["caption"] == "Hello")
    screen.shot("desktop-after-typing.png")


def check_reset_button(screen, app, state, home):
    x, y = state["button"]
    screen.xdotool("mousemove", str(int(x)), str(int(y)), "click", "1")
    app.wait_for("the handle and the slider back after Reset",
                 lambda s: s["handle"] == list(home) and abs(s["slider"][2] - state["slider"][2]) < 1e-3)


def check_undo_and_redo(screen, app, offscreen, start, end):
    screen.xdotool("windowfocus", "--sync", screen.window_id())
    screen.xdotool("key", "ctrl+z")
    state = app.wait_for("the handle back after Ctrl+Z", lambda s: s["handle"] == list(start) and s["undo"] == "Undo")
    # What the drag and the undo repainted adds up to the window as it was.
    check_screen_matches(screen, state["content"], offscreen, "desktop-undone")
    screen.xdotool("key", "ctrl+shift+z")
    app.wait_for("the handle moved again after Ctrl+Shift+Z",
                 lambda s: s["handle"] == list(end) and s["undo"] == "Undo Move Handle")


def check_icon_and_minimum_size(screen, state):
    """The window asks the window manager for the content's size at least, and carries the 128 x 128 icon."""
    window = screen.window_id()
    hints = run(["xprop", "-id", window, "WM_NORMAL_HINTS"], env=screen.env).stdout
    match = re.search(r"program specified minimum size: (\d+) by (\d+)", hints)
    content_width, content_height = state["content"][2:4]
    if not match or int(match[1]) != content_width or int(match[2]) < content_height:
        raise Failure(f"no minimum size of the content's {content_width} x {content_height} pixels: {hints.strip()}")
    icon = run(["xprop", "-id", window, "_NET_WM_ICON"], env=screen.env).stdout.splitlines()[0]
    if "Icon (128 x 128)" not in icon:
        raise Failure(f"the window has no icon of the application: {icon}")


def window_size(screen, window):
    info = run(["xwininfo", "-id", window], env=screen.env).stdout
    return [int(re.search(rf"{name}: +(\d+)", info)[1]) for name in ("Width", "Height")]


def check_growing_keeps_top_left(screen, state, offscreen):
    """A larger window shows the same views at the same places below its top left, then goes back to its size."""
    window = screen.window_id()
    width, height = window_size(screen, window)
    screen.xdotool("windowsize", window, str(width + int(200 * screen.scale)), str(height + int(150 * screen.scale)))
    check_screen_matches(screen, state["content"], offscreen, "desktop-grown")
    screen.xdotool("windowsize", window, str(width), str(height))


def check_broken_displays(brimtone):
    """Each display that cannot be used is one line on standard error and status 1, not an abort with a core."""
    for name, settings in BROKEN_DISPLAYS:
        with tempfile.TemporaryDirectory(prefix="brimtone-e2e-") as folder:
            env = {k: v for k, v in os.environ.items() if k not in FOREIGN_SETTINGS}
            env.update(settings, XDG_RUNTIME_DIR=folder)
            result = subprocess.run([brimtone, "demo-window"], capture_output=True, text=True, cwd=folder, env=env,
                                    timeout=30)
            lines = result.stderr.splitlines()
            if result.returncode != 1 or len(lines) != 1 or not lines[0].startswith(
                    "brimtone demo-window: no display to show windows on: "):
                raise Failure(f"{name}: status {result.returncode} and {result.stderr!r}")
            if any(entry.startswith("core") for entry in os.listdir(folder)):
                raise Failure(f"{name}: a core file was left")
            print(f"{name}: {lines[0]}")


def drag_away_and_back(screen, app, start):
    """The handle dragged away and back to the very pixel it started at."""
    away = (start[0] + 105, start[1] - 105)
    near = lambda a, b: abs(a[0] - b[0]) <= 1.5 and abs(a[1] - b[1]) <= 1.5
    drag(screen, start, away)
    app.wait_for("the handle away", lambda s: near(s["handle"], away))
    drag(screen, away, start)
    app.wait_for("the handle back", lambda s: s["handle"] == list(start))


def check_quit(screen, app, window_name="Brim Tone Demo"):
    screen.xdotool("windowfocus", "--sync", screen.window_id(window_name))
    screen.xdotool("key", "ctrl+q")
    try:
        status = app.process.wait(timeout=STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("Ctrl+Q did not quit the application")
    if status != 0:
        raise Failure(f"the application quit with status {status}: {app.stderr()}")


class Round:
    """The demo window at one scale on an X server of its own, next to its offscreen rendering."""

    def __init__(self, brimtone, artifacts, scale, screen_size, suffix):
        self.brimtone, self.artifacts, self.scale, self.screen_size, self.suffix = (
            brimtone, artifacts, scale, screen_size, suffix)

    def __enter__(self):
        self.runtime = tempfile.TemporaryDirectory(prefix="brimtone-e2e-")
        self.xvfb = Xvfb(self.screen_size).__enter__()
        self.app = None
        try:
            self._start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def _start(self):
        # A private runtime folder keeps Qt quiet about a missing one.
        env = {k: v for k, v in os.environ.items() if k not in FOREIGN_SETTINGS}
        env.update(XDG_RUNTIME_DIR=self.runtime.name, QT_SCALE_FACTOR=str(self.scale))
        self.screen = Screen(env, self.artifacts, self.scale, self.suffix)
        self.offscreen = self.screen.artifact("desktop-offscreen.png")
        run([self.brimtone, "demo-window", "--render", self.offscreen, "--scale", str(self.scale)],
            env=dict(env, QT_QPA_PLATFORM="offscreen"), timeout=30)
        env["DISPLAY"] = self.xvfb.display
        run(["xdpyinfo"], env=env)
        self.app = DemoApp(self.brimtone, env, self.screen.artifact("desktop-app-stderr.txt"))

    def __exit__(self, *exc):
        if self.app:
            stop(self.app.process)
        self.xvfb.__exit__(*exc)
        self.runtime.cleanup()


def check_fractional_round(brimtone, artifacts, scale):
    with Round(brimtone, artifacts, scale, (1600, 1200), f"-{scale}x") as r:
        shown = check_shown_window_matches_offscreen(r.screen, r.app, r.offscreen)
        drag_away_and_back(r.screen, r.app, shown["handle"])
        check_screen_matches(r.screen, shown["content"], r.offscreen, "desktop-dragged-back", exactly=True)
        check_quit(r.screen, r.app)


def check_startup_round(brimtone, artifacts):
    with Round(brimtone, artifacts, 1, (1280, 800), "") as r:
        check_shown_window_matches_offscreen(r.screen, r.app, r.offscreen)
        check_quit(r.screen, r.app)


def check_round(brimtone, artifacts, scale, screen_size, suffix):
    with Round(brimtone, artifacts, scale, screen_size, suffix) as r:
        screen, app, offscreen = r.screen, r.app, r.offscreen
        shown = check_shown_window_matches_offscreen(screen, app, offscreen)
        check_icon_and_minimum_size(screen, shown)
        check_growing_keeps_top_left(screen, shown, offscreen)
        start, end = check_drag_moves_handle(screen, app, shown)
        check_undo_and_redo(screen, app, offscreen, start, end)
        check_drag_moves_slider(screen, app, shown)
        check_wheel_scrolls_cards(screen, app, shown)
        check_typing(screen, app, shown)
        check_reset_button(screen, app, shown, start)
        check_quit(screen, app)


def main():
    arguments = sys.argv[1:]
    startup_only = arguments[:1] == ["--startup-only"]
    brimtone, artifacts = arguments[1:] if startup_only else arguments
    os.makedirs(artifacts, exist_ok=True)
    check_broken_displays(brimtone)
    if startup_only:
        check_startup_round(brimtone, artifacts)
        print("shown as rendered off screen; quit")
        return
    for scale, screen_size, suffix in ROUNDS:
        check_round(brimtone, artifacts, scale, screen_size, suffix)
        print(f"at {scale}x: shown as rendered off screen with its icon and minimum size; grown; handle and slider "
              "dragged; undone, redone; scrolled; typed; reset; quit")
    for scale in FRACTIONAL_SCALES:
        check_fractional_round(brimtone, artifacts, scale)
        print(f"at {scale}x: shown as rendered off screen; the handle dragged away and back leaves every pixel so")


if __name__ == "__main__":
    try:
        main()
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)

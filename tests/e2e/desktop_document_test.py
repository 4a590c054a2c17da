#!/usr/bin/env python3
"""The project window as a user meets it, on an X server (Xvfb) with a PulseAudio server of its own.

`brimtone` shows a new project: the whistle on the wave form canvas and Create disabled. A line block dragged with
real X pointer events from the line toolbox onto the amplitude canvas enables Create; a click on Create plays a
sound that the server's null sink records and that equals the sound the window rendered, sample for sample (the
window reports a digest of its samples); Space plays it again and stops it; Ctrl+Z takes the sound away; Ctrl+Q
with unsaved changes asks, and Don't Save quits with status 0. The window says where its parts are through
BRIMTONE_LAYOUT_FILE. A screenshot is kept at each step.

usage: desktop_document_test.py BRIMTONE ARTIFACT_DIR
"""

import array
import json
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_demo_window_test import FOREIGN_SETTINGS, Failure, Screen, Xvfb, run, stop  # noqa: E402

SCREEN_SIZE = (1280, 800)
STEP_TIMEOUT = 10.0
# The line block that rises from 0 to 1: the sixth of the line toolbox.
RISING_LINE = 5
SAMPLE_RATE = 44100


def digest(samples):
    """The digest the window reports: FNV-1a, 64 bits, over float32 little-endian bytes, -0.0 taken as 0.0."""
    value = 14695981039346656037
    for byte in array.array("f", (sample + 0.0 for sample in samples)).tobytes():
        value = ((value ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{value:016x}"


def centre(rect):
    return (int(rect[0] + rect[2] / 2), int(rect[1] + rect[3] / 2))


class PulseServer:
    """A PulseAudio server with a float32 null sink, all of it in a folder of its own, stopped on exit."""

    def __init__(self, folder):
        self.folder = folder
        self.env = {
            "HOME": folder,
            "PULSE_RUNTIME_PATH": os.path.join(folder, "runtime"),
            "PULSE_STATE_PATH": os.path.join(folder, "state"),
            "PULSE_SERVER": "unix:" + os.path.join(folder, "native"),
        }
        self.processes = []

    def spawn(self, command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL):
        process = subprocess.Popen(command, env=dict(os.environ, **self.env), stdin=stdin, stdout=stdout,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def __enter__(self):
        # Without rewinds a stream joining the running sink is recorded from its first sample.
        self.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                    "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + os.path.join(self.folder, "native"),
                    "-L", "module-null-sink sink_name=test_f32 format=float32le rate=44100 channels=2 norewinds=1"])
        deadline = time.monotonic() + STEP_TIMEOUT
        while subprocess.run(["pactl", "info"], env=dict(os.environ, **self.env), capture_output=True).returncode:
            if time.monotonic() > deadline:
                raise Failure("pulseaudio did not start")
            time.sleep(0.05)
        # An idle null sink stalls a new stream for a second or two; a stream of silence keeps it running.
        self.spawn(["pacat", "-p", "-d", "test_f32", "--format=s16le", "--rate=44100", "--channels=2",
                    "--latency-msec=20"], stdin=open("/dev/zero", "rb"))
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            stop(process)

    def record(self, path):
        """parec from the sink's monitor into path, started and recording when it returns."""
        recorder = self.spawn(["parec", "-d", "test_f32.monitor", "--format=float32le", "--rate=44100",
                               "--channels=2", "--latency-msec=20"], stdout=open(path, "wb"))
        wait_until("the recorder to record", lambda: os.path.getsize(path) > 4 * SAMPLE_RATE)
        return recorder


def wait_until(description, condition, timeout=STEP_TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"waited in vain for {description}")
        time.sleep(0.05)


def first_channel(path):
    samples = array.array("f")
    with open(path, "rb") as file:
        samples.frombytes(file.read())
    return samples[0::2]


class DocumentApp:
    """`brimtone` with its layout reports, read as they come."""

    def __init__(self, brimtone, env, folder, stderr_path):
        self.layout_path = os.path.join(folder, "layout.json")
        self.stderr_path = stderr_path
        with open(stderr_path, "w") as stderr:
            self.process = subprocess.Popen([brimtone], env=dict(env, BRIMTONE_LAYOUT_FILE=self.layout_path),
                                            stdout=subprocess.DEVNULL, stderr=stderr)
        self.state = None

    def read(self):
        try:
            with open(self.layout_path) as file:
                windows = json.load(file)["windows"]
        except (OSError, ValueError, KeyError):
            return None
        return windows[0] if windows else None

    def wait_for(self, description, condition, timeout=STEP_TIMEOUT):
        def settled():
            if self.process.poll() is not None:
                raise Failure(f"brimtone ended ({self.process.returncode}) waiting for {description}: {self.stderr()}")
            self.state = self.read()
            return self.state and condition(self.state)
        try:
            wait_until(description, settled, timeout)
        except Failure:
            raise Failure(f"waited in vain for {description}; last report {json.dumps(self.state)}")
        return self.state

    def stderr(self):
        with open(self.stderr_path) as stderr:
            return stderr.read().strip()


class DocumentTest:
    def __init__(self, brimtone, artifacts, folder, xvfb, pulse):
        env = {k: v for k, v in os.environ.items() if k not in FOREIGN_SETTINGS}
        env.update(pulse.env, XDG_RUNTIME_DIR=folder, DISPLAY=xvfb.display)
        self.screen = Screen(env, artifacts, 1, "")
        self.pulse = pulse
        self.folder = folder
        self.app = DocumentApp(brimtone, env, folder, self.screen.artifact("document-app-stderr.txt"))

    def window(self):
        return str(self.app.state["id"])

    def part(self, name):
        return self.app.state["parts"][name]

    def press_and_drag(self, start, end, steps=10):
        window = self.window()
        self.screen.xdotool("mousemove", "--window", window, str(start[0]), str(start[1]))
        self.screen.xdotool("mousedown", "1")
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            self.screen.xdotool("mousemove", "--window", window, str(x), str(y))
            time.sleep(0.03)
        self.screen.xdotool("mouseup", "1")

    def click(self, point):
        self.screen.xdotool("mousemove", "--window", self.window(), str(point[0]), str(point[1]), "click", "1")

    def key(self, name):
        self.screen.xdotool("windowfocus", "--sync", self.window())
        self.screen.xdotool("key", name)

    def check_shown(self):
        state = self.app.wait_for("the new project", lambda s: len(s["blocks"]["waveFormCanvas"]) == 4)
        self.screen.shot("document-shown.png")
        kinds = [block["kind"] for block in state["blocks"]["waveFormCanvas"]]
        document = state["document"]
        if kinds != ["sine"] * 4 or document["createEnabled"] or document["readyToCreate"]:
            raise Failure(f"a new project shows {kinds} with {document}")
        if (document["duration"], document["frequency"]) != (4, 2.5) or state["blocks"]["amplitudeCanvas"]:
            raise Failure(f"a new project's settings are {document}")

    def check_drag_enables_create(self):
        line = self.app.state["blocks"]["lineToolbox"][RISING_LINE]
        self.press_and_drag(centre(line["rect"]), centre(self.part("amplitudeCanvas")))
        state = self.app.wait_for("the line on the amplitude canvas and Create enabled",
                                  lambda s: len(s["blocks"]["amplitudeCanvas"]) == 1 and s["document"]["createEnabled"])
        self.screen.shot("document-line-dropped.png")
        if state["blocks"]["amplitudeCanvas"][0]["kind"] != "line" or len(state["blocks"]["lineToolbox"]) != 15:
            raise Failure(f"the drag left {state['blocks']}: the toolbox hands out a copy")

    def record_playing(self, name, start):
        """Records while start() makes the sound play through to its end; answers the first channel."""
        path = os.path.join(self.folder, name)
        recorder = self.pulse.record(path)
        start()
        self.app.wait_for("the sound to play", lambda s: s["document"]["playing"])
        self.screen.shot("document-playing.png")
        self.app.wait_for("the sound to end", lambda s: not s["document"]["playing"], timeout=STEP_TIMEOUT + 4)
        time.sleep(0.5)
        stop(recorder)
        return first_channel(path)

    @staticmethod
    def heard(recording, sound):
        """Whether the recording holds the sound's samples whole, after the silence before it."""
        start = next((i for i, sample in enumerate(recording) if sample != 0.0), None)
        if start is None:
            return False
        count = sound["sampleCount"]
        # The sound may begin with silent samples of its own: the whistle starts at 0.
        for begin in range(max(0, start - 4), start + 1):
            if len(recording) >= begin + count and digest(recording[begin:begin + count]) == sound["digest"]:
                return True
        return False

    def check_create_plays_the_sound(self):
        recording = self.record_playing("created.f32", lambda: self.click(centre(self.part("createButton"))))
        sound = self.app.state["document"]["sound"]
        if sound is None or sound["sampleCount"] != 4 * SAMPLE_RATE:
            raise Failure(f"Create made {sound}")
        if not self.heard(recording, sound):
            # A starved server is the machine's doing: the sound plays once more (Space starts it again).
            print("the recording differs from the sound; once more")
            recording = self.record_playing("again.f32", lambda: self.key("space"))
            if not self.heard(recording, sound):
                raise Failure("the sink did not record the sound's samples as the window rendered them")

    def check_space_plays_and_stops(self):
        self.key("space")
        self.app.wait_for("Space to play the sound", lambda s: s["document"]["playing"])
        self.key("space")
        self.app.wait_for("Space to stop the sound", lambda s: not s["document"]["playing"], timeout=2.0)
        self.screen.shot("document-stopped.png")

    def check_undo_removes_the_sound(self):
        self.key("ctrl+z")
        state = self.app.wait_for("Ctrl+Z to take the sound away", lambda s: not s["blocks"]["resultContainer"])
        time.sleep(0.5)
        state = self.app.wait_for("the window to settle", lambda s: True)
        self.screen.shot("document-undone.png")
        if state["document"]["sound"] is not None or len(state["blocks"]["amplitudeCanvas"]) != 1:
            raise Failure(f"Ctrl+Z left {state}")

    def check_quit_asks(self):
        self.key("ctrl+q")
        state = self.app.wait_for("the question about unsaved changes", lambda s: s["sheet"])
        self.screen.shot("document-quit-asks.png")
        buttons = {button["title"]: button["rect"] for button in state["sheet"]["buttons"]}
        if "Untitled" not in state["sheet"]["message"] or sorted(buttons) != ["Cancel", "Don't Save", "Save"]:
            raise Failure(f"Ctrl+Q asked {state['sheet']}")
        self.click(centre(buttons["Don't Save"]))
        try:
            status = self.app.process.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("Don't Save did not quit the application")
        if status != 0:
            raise Failure(f"the application quit with status {status}: {self.app.stderr()}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    brimtone, artifacts = sys.argv[1], sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder, Xvfb(SCREEN_SIZE) as xvfb, PulseServer(folder) as pulse:
        os.chmod(folder, 0o700)
        test = DocumentTest(brimtone, artifacts, folder, xvfb, pulse)
        try:
            test.check_shown()
            test.check_drag_enables_create()
            test.check_create_plays_the_sound()
            test.check_space_plays_and_stops()
            test.check_undo_removes_the_sound()
            test.check_quit_asks()
        except Failure as failure:
            test.screen.shot("document-failure.png")
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            stop(test.app.process)
    print("the project window: shown, drag, create and hear, Space, undo, quit")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "platform/audio/RtAudioStream.h"
#include "platform/runloop/RunLoop.h"
#include "synthesis/BTAudioClip.h"

// Plays a clip through the RtAudio backend into a PulseAudio server of the test's own, with a null sink, records
// the sink's monitor and looks for the clip's samples in the recording.

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A child process, ended by its id when the object goes away.
class ChildProcess {
public:
    static std::optional<ChildProcess> spawn(
        std::vector<std::string> const& arguments, fs::path const& input, fs::path const& output)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (auto const& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        int const status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (status != 0)
            return std::nullopt;
        return ChildProcess(pid);
    }

    ChildProcess(ChildProcess&& other) noexcept
        : _pid(std::exchange(other._pid, 0))
    {
    }
    ChildProcess& operator=(ChildProcess&& other) noexcept
    {
        end();
        _pid = std::exchange(other._pid, 0);
        return *this;
    }
    ~ChildProcess() { end(); }

    // Waits up to the timeout for the process to exit by itself; true with its exit status 0.
    bool succeeds(std::chrono::milliseconds timeout)
    {
        auto const deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = 0;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    bool isRunning() const { return _pid != 0 && waitpid(_pid, nullptr, WNOHANG) == 0; }

    // SIGTERM, then SIGKILL if it hasn't gone within two seconds.
    void end()
    {
        if (_pid == 0)
            return;
        kill(_pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
                _pid = 0;
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = 0;
    }

private:
    explicit ChildProcess(pid_t pid)
        : _pid(pid)
    {
    }
    pid_t _pid;
};

// A folder of the test's own, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "brimtone-audio-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Integers over 1024 are exact in single precision, which is what the sink records; none is zero, so that the
// clip stands out from the silence around it.
std::vector<double> distinctiveSamples(uint32_t count)
{
    std::vector<double> samples(count);
    uint32_t state = 12345;
    for (auto& sample : samples) {
        state = state * 1664525u + 1013904223u;
        int const value = static_cast<int>(state >> 21) % 1000 + 1;
        sample = ((state >> 20) & 1 ? value : -value) / 1024.0;
    }
    return samples;
}

std::vector<float> readFloats(fs::path const& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

// The first frame at which the clip starts in an interleaved stereo recording, if it does.
std::optional<size_t> findClip(std::vector<float> const& recording, std::vector<double> const& clip)
{
    size_t const frames = recording.size() / 2;
    for (size_t frame = 0; frame + clip.size() <= frames; ++frame) {
        if (recording[2 * frame] == float(clip[0]) && recording[2 * frame + 2] == float(clip[1])
            && recording[2 * frame + 4] == float(clip[2]))
            return frame;
    }
    return std::nullopt;
}

void waitUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout)
{
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        platform::RunLoop::main().runOnce();
        std::this_thread::sleep_for(2ms);
    }
}

class AudioPlayback : public testing::Test {
protected:
    void SetUp() override
    {
        auto const& dir = scratch.path;
        // Everything of the server's lives in the scratch folder, so that tests running beside it don't meet.
        setenv("HOME", dir.c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", (dir / "runtime").c_str(), 1);
        setenv("PULSE_STATE_PATH", (dir / "state").c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + (dir / "native").string()).c_str(), 1);
        setenv("PULSE_LATENCY_MSEC", "30", 1);
        // Without rewinds a stream joining the running sink is recorded from its first sample: the monitor can't
        // take back what it has already passed on.
        server = ChildProcess::spawn(
            {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                "module-native-protocol-unix auth-anonymous=1 socket=" + (dir / "native").string(), "-L",
                "module-null-sink sink_name=test_f32 format=float32le rate=44100 channels=2 norewinds=1"},
            "/dev/null", dir / "server.log");
        if (!server)
            GTEST_SKIP() << "pulseaudio could not be started";
        bool ready = false;
        auto const deadline = std::chrono::steady_clock::now() + 10s;
        while (!ready && server->isRunning() && std::chrono::steady_clock::now() < deadline) {
            auto info = ChildProcess::spawn({"pactl", "info"}, "/dev/null", dir / "pactl.log");
            ready = info && info->succeeds(2s);
            if (!ready)
                std::this_thread::sleep_for(50ms);
        }
        if (!ready)
            GTEST_SKIP() << "pulseaudio did not start: " << std::ifstream(dir / "server.log").rdbuf();
    }

    ScratchFolder scratch;
    std::optional<ChildProcess> server;
};

} // namespace

TEST_F(AudioPlayback, ClipReachesTheSinkCompleteAndInOrder)
{
    auto const& dir = scratch.path;
    // An idle null sink stalls a new stream for a second or two; a stream of silence keeps it running.
    auto keepAlive = ChildProcess::spawn(
        {"pacat", "-p", "-d", "test_f32", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20"},
        "/dev/zero", dir / "pacat.log");
    auto recorder = ChildProcess::spawn(
        {"parec", "-d", "test_f32.monitor", "--format=float32le", "--rate=44100", "--channels=2", "--latency-msec=20"},
        "/dev/null", dir / "recording.f32");
    ASSERT_TRUE(keepAlive && recorder) << "pacat and parec come with pulseaudio-utils";
    waitUntil([&] { return fs::file_size(dir / "recording.f32") > 44100; }, 10s);
    ASSERT_GT(fs::file_size(dir / "recording.f32"), 44100u) << "parec records nothing";

    platform::AudioStreamBasicDescription format;
    format.channelsPerFrame = 2;
    EXPECT_TRUE(platform::RtAudioStream::open(format, [](uint32_t, auto) { return 0u; }))
        << "RtAudio opens no stream on the server";

    auto const samples = distinctiveSamples(22050);
    auto clip = BTAudioClip::make(44100.0, std::make_shared<std::vector<double> const>(samples));
    clip->play();
    waitUntil([&] { return !clip->isPlaying(); }, 20s);
    ASSERT_FALSE(clip->isPlaying()) << "the clip never ended";
    waitUntil([] { return false; }, 300ms);
    recorder->end();

    auto const recording = readFloats(dir / "recording.f32");
    auto const start = findClip(recording, samples);
    ASSERT_TRUE(start) << "the clip's first samples are not in the recording of " << recording.size() / 2 << " frames";
    size_t mismatches = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        size_t const frame = *start + i;
        mismatches += recording[2 * frame] != float(samples[i]) || recording[2 * frame + 1] != float(samples[i]);
    }
    EXPECT_EQ(mismatches, 0u) << "of " << samples.size() << " samples, from frame " << *start;
}

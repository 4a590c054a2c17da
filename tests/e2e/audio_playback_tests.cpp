#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "platform/audio/RtAudioStream.h"
#include "platform/runloop/RunLoop.h"
#include "synthesis/BTAudioClip.h"

// Plays clips through the RtAudio backend into a PulseAudio server of the test's own, with a null sink, at the
// program's own latency, records the sink's monitor and reads the clip's samples back out of the recording. These
// tests measure real time: a stop heard where playback resumes, and a main thread that never waits for the server.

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
    void signal(int number) const { kill(_pid, number); }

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

constexpr size_t sampleRate = 44100;

// Where the recording of a clip breaks off: after `heard` of its samples, silence for `silentFrames`, then the clip
// again from sample `resumedAt`.
struct Break {
    size_t heard = 0;
    size_t resumedAt = 0;
    size_t silentFrames = 0;
    bool goesOnInPlace() const { return resumedAt == heard; }
};

// What an interleaved stereo recording holds of a clip that starts at its first sample.
struct Hearing {
    std::vector<Break> breaks;
    std::string fault; // a frame that is neither the clip nor silence, or a clip that doesn't reach its end

    // The server starved: silence inside the clip that then goes on with the next sample. A pause that the
    // listener made doesn't count, even if it goes on in place.
    size_t underrunFrames(Break const* pause = nullptr) const
    {
        size_t frames = 0;
        for (auto const& b : breaks)
            frames += &b != pause && b.goesOnInPlace() ? b.silentFrames : 0;
        return frames;
    }

    Break const* longestBreak() const
    {
        auto longest = std::max_element(
            breaks.begin(), breaks.end(), [](auto const& a, auto const& b) { return a.silentFrames < b.silentFrames; });
        return longest == breaks.end() ? nullptr : &*longest;
    }
};

class RecordingReader {
public:
    RecordingReader(std::vector<float> const& recording, std::vector<double> const& clip)
        : _recording(recording)
        , _clip(clip)
    {
    }

    Hearing hear() const
    {
        Hearing hearing;
        size_t frame = silenceFrom(0);
        if (frame == frameCount() || !holds(frame, 0))
            return {
                {}, "the clip's first sample is not in the recording of " + std::to_string(frameCount()) + " frames"};
        for (size_t sample = 0; sample < _clip.size();) {
            if (frame < frameCount() && holds(frame, sample)) {
                ++frame, ++sample;
                continue;
            }
            if (frame < frameCount() && !isSilent(frame))
                return {hearing.breaks, "frame " + std::to_string(frame) + " is not sample " + std::to_string(sample)};
            size_t const next = silenceFrom(frame);
            if (next == frameCount())
                return {hearing.breaks, "the recording ends before sample " + std::to_string(sample)};
            auto const resumedAt = holds(next, sample) ? std::optional(sample) : locate(next);
            if (!resumedAt)
                return {hearing.breaks,
                    "after sample " + std::to_string(sample) + " and silence, frame " + std::to_string(next)
                        + " holds nothing of the clip"};
            hearing.breaks.push_back({sample, *resumedAt, next - frame});
            frame = next;
            sample = *resumedAt;
        }
        return hearing;
    }

private:
    size_t frameCount() const { return _recording.size() / 2; }
    bool isSilent(size_t frame) const { return _recording[2 * frame] == 0 && _recording[2 * frame + 1] == 0; }
    size_t silenceFrom(size_t frame) const
    {
        while (frame < frameCount() && isSilent(frame))
            ++frame;
        return frame;
    }
    bool holds(size_t frame, size_t sample) const
    {
        float const expected = float(_clip[sample]);
        return _recording[2 * frame] == expected && _recording[2 * frame + 1] == expected;
    }
    // The sample that frame and the two after it hold, in order.
    std::optional<size_t> locate(size_t frame) const
    {
        for (size_t sample = 0; frame + 2 < frameCount() && sample + 2 < _clip.size(); ++sample) {
            if (holds(frame, sample) && holds(frame + 1, sample + 1) && holds(frame + 2, sample + 2))
                return sample;
        }
        return std::nullopt;
    }

    std::vector<float> const& _recording;
    std::vector<double> const& _clip;
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void waitUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout)
{
    auto const deadline = Clock::now() + timeout;
    while (!condition() && Clock::now() < deadline) {
        platform::RunLoop::main().runOnce();
        std::this_thread::sleep_for(2ms);
    }
}

void runMainLoopFor(std::chrono::milliseconds duration)
{
    waitUntil([] { return false; }, duration);
}

// Runs the main loop until the clip has ended; returns how long the loop was held by the pass that ended it.
std::optional<double> playToTheEnd(BTAudioClip& clip)
{
    auto const deadline = Clock::now() + 20s;
    while (clip.isPlaying() && Clock::now() < deadline) {
        auto const start = Clock::now();
        platform::RunLoop::main().runOnce();
        if (!clip.isPlaying())
            return millisecondsSince(start);
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

std::shared_ptr<BTAudioClip> clipOf(std::vector<double> const& samples)
{
    return BTAudioClip::make(double(sampleRate), std::make_shared<std::vector<double> const>(samples));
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
        auto const deadline = Clock::now() + 10s;
        while (!ready && server->isRunning() && Clock::now() < deadline) {
            auto info = ChildProcess::spawn({"pactl", "info"}, "/dev/null", dir / "pactl.log");
            ready = info && info->succeeds(2s);
            if (!ready)
                std::this_thread::sleep_for(50ms);
        }
        if (!ready)
            GTEST_SKIP() << "pulseaudio did not start: " << std::ifstream(dir / "server.log").rdbuf();
        // An idle null sink stalls a new stream for a second or two; a stream of silence keeps it running.
        keepAlive = ChildProcess::spawn(
            {"pacat", "-p", "-d", "test_f32", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20"},
            "/dev/zero", dir / "pacat.log");
        ASSERT_TRUE(keepAlive) << "pacat comes with pulseaudio-utils";
    }

    // Records the sink while `play` runs, and reads the clip out of the recording.
    Hearing record(std::vector<double> const& samples, std::function<void()> const& play)
    {
        auto const file = scratch.path / ("recording" + std::to_string(++recordings) + ".f32");
        auto recorder = ChildProcess::spawn({"parec", "-d", "test_f32.monitor", "--format=float32le", "--rate=44100",
                                                "--channels=2", "--latency-msec=20"},
            "/dev/null", file);
        if (!recorder)
            return {{}, "parec could not be started"};
        waitUntil([&] { return fs::file_size(file) > 4 * sampleRate; }, 10s);
        if (fs::file_size(file) <= 4 * sampleRate)
            return {{}, "parec records nothing"};
        play();
        runMainLoopFor(300ms);
        recorder->end();
        return RecordingReader(readFloats(file), samples).hear();
    }

    // A starved server is the machine's doing, not the program's: such a take is played once more.
    template <typename Take> Take takeUnlessStarvedTwice(std::function<Take()> const& play)
    {
        auto take = play();
        if (take.hearing.fault.empty() && take.underrunFrames() > 0) {
            std::cout << "the server starved for " << take.underrunFrames() << " frames; once more\n";
            take = play();
        }
        EXPECT_EQ(take.underrunFrames(), 0u) << "the server starved twice";
        return take;
    }

    ScratchFolder scratch;
    std::optional<ChildProcess> server;
    std::optional<ChildProcess> keepAlive;
    int recordings = 0;
};

} // namespace

TEST_F(AudioPlayback, ClipReachesTheSinkCompleteAndInOrderAndItsEndHoldsNobody)
{
    platform::AudioStreamBasicDescription format;
    format.channelsPerFrame = 2;
    EXPECT_TRUE(platform::RtAudioStream::open(format, [](uint32_t, auto) { return 0u; }))
        << "RtAudio opens no stream on the server";

    struct Take {
        Hearing hearing;
        std::optional<double> endHold;
        size_t underrunFrames() const { return hearing.underrunFrames(); }
    };
    auto const samples = distinctiveSamples(22050);
    auto const take = takeUnlessStarvedTwice<Take>([&] {
        Take take;
        take.hearing = record(samples, [&] {
            auto clip = clipOf(samples);
            clip->play();
            take.endHold = playToTheEnd(*clip);
        });
        return take;
    });
    EXPECT_EQ(take.hearing.fault, "");
    for (auto const& b : take.hearing.breaks)
        EXPECT_TRUE(b.goesOnInPlace()) << "after sample " << b.heard << " the recording goes on at " << b.resumedAt;
    ASSERT_TRUE(take.endHold) << "the clip never ended";
    std::cout << "the end of the clip held the main loop for " << *take.endHold << " ms\n";
    EXPECT_LT(*take.endHold, 50.0) << "the end of a clip waits for the server";
}

TEST_F(AudioPlayback, PlayAfterStopGoesOnWhereTheListenerStoppedHearing)
{
    struct Take {
        Hearing hearing;
        bool ended = false;
        size_t underrunFrames() const { return hearing.underrunFrames(hearing.longestBreak()); }
    };
    auto const samples = distinctiveSamples(66150);
    auto const take = takeUnlessStarvedTwice<Take>([&] {
        Take take;
        take.hearing = record(samples, [&] {
            auto clip = clipOf(samples);
            clip->play();
            runMainLoopFor(600ms);
            clip->stop();
            runMainLoopFor(300ms);
            clip->play();
            take.ended = playToTheEnd(*clip).has_value();
        });
        return take;
    });
    ASSERT_EQ(take.hearing.fault, "");
    EXPECT_TRUE(take.ended) << "the clip never ended";
    auto const* pause = take.hearing.longestBreak();
    ASSERT_TRUE(pause) << "the stop made no pause";
    EXPECT_GE(pause->silentFrames, sampleRate / 10) << "the pause is shorter than the time between stop and play";
    for (auto const& b : take.hearing.breaks)
        EXPECT_TRUE(&b == pause || b.goesOnInPlace())
            << "after sample " << b.heard << " the recording goes on at " << b.resumedAt;
    auto const skip = static_cast<long>(pause->resumedAt) - static_cast<long>(pause->heard);
    std::cout << "heard up to sample " << pause->heard << ", resumed at " << pause->resumedAt << ": " << skip
              << " samples skipped\n";
    EXPECT_LE(std::abs(skip), static_cast<long>(sampleRate / 100)) << "more than 10 ms from where it stopped";
}

// Sends the server SIGCONT when it goes away, or after five seconds: a stop that waits for the server after all
// then fails the test instead of hanging it.
class ServerResumer {
public:
    explicit ServerResumer(ChildProcess const& server)
        : _thread([this, &server] {
            std::unique_lock lock(_mutex);
            _done.wait_for(lock, 5s, [this] { return _resumeNow; });
            server.signal(SIGCONT);
        })
    {
    }
    ~ServerResumer() { resume(); }
    void resume()
    {
        {
            std::lock_guard lock(_mutex);
            _resumeNow = true;
        }
        _done.notify_all();
        if (_thread.joinable())
            _thread.join();
    }

private:
    std::mutex _mutex;
    std::condition_variable _done;
    bool _resumeNow = false;
    std::thread _thread;
};

TEST_F(AudioPlayback, StopReturnsAtOnceWhileTheServerIsStoppedAndPlayWorksWhenItIsBack)
{
    auto clip = clipOf(distinctiveSamples(88200));
    clip->play();
    runMainLoopFor(400ms);
    server->signal(SIGSTOP);
    ServerResumer resumer(*server);
    // Long enough for the audio thread to be caught writing to the stopped server.
    std::this_thread::sleep_for(200ms);
    auto const start = Clock::now();
    clip->stop();
    double const stopTime = millisecondsSince(start);
    std::cout << "stop() took " << stopTime << " ms with the server stopped\n";
    EXPECT_LT(stopTime, 50.0) << "stop waits for the server";
    EXPECT_FALSE(clip->isPlaying());

    resumer.resume();
    clip->play();
    EXPECT_TRUE(playToTheEnd(*clip)) << "the clip never ended once the server was back";
}

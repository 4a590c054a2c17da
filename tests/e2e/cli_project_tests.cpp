/*
 * Runs the command-line program through a shell and compares its output with what the library
 * gives when called in this process. A test writes a project or raw bytes into its own
 * TemporaryFolder, starts the program on that file, then checks the exit status and the captured
 * output. The environment variable BRIMTONE has to hold the path of the program before the tests
 * start. Because the expected values come from the same encoding and synthesis code, the tests
 * check that the program passes its input through faithfully rather than how a sound should be.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "document/BTProjectFile.h"
#include "document/BTProjectJson.h"
#include "document/BTSoundCreation.h"
#include "platform/audio/AudioFileReader.h"
#include "support/TemporaryFolder.h"
#include "synthesis/BTAudioClip.h"

namespace {

struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that can't be opened gives an empty string, so output that was never written shows up as
// a failed comparison in the test.
std::string contents(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The program with the arguments (each quoted), its exit status and what it wrote.
Run brimtone(TemporaryFolder const& folder, std::vector<std::string> const& arguments)
{
    // Single quotes keep spaces and shell characters in paths literal, which means that neither
    // the program's path nor an argument may contain a single quote. getenv gives null when
    // BRIMTONE is unset, and null must not be added to a string.
    std::string command = std::string("'") + std::getenv("BRIMTONE") + "'";
    for (auto const& argument : arguments)
        command += " '" + argument + "'";
    // The streams go to separate files so that a test can tell the listing from an error message.
    // Another run in the same folder overwrites both files, but Run already holds copies of their
    // contents.
    command += " >'" + folder / "out.txt" + "' 2>'" + folder / "err.txt" + "'";
    int const status = std::system(command.c_str());
    // system() returns a wait status, not an exit code, so it has to be unpacked. -1 can't equal
    // an expected status of 0, 1 or 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(folder / "out.txt"), contents(folder / "err.txt")};
}

// A loop with blocks nested inside it, next to plain lines and sines, makes the file format carry
// a tree and not just flat lists. The result block is built on its own with 1000 samples, while
// 0.25 s at 44100 samples a second gives 11025, so the count alone tells which sound was rendered.
BTProject project()
{
    auto loop = BTLoopBlock::make();
    loop->setBlocks({BTSineBlock::make(0, 1), BTLineBlock::make(1, 0)});
    loop->setLoopCount(3);
    BTProject project;
    project.waveFormBlocks = {loop, BTSineBlock::make(1, 0)};
    project.amplitudeBlocks = {BTLineBlock::make(0, 1), BTSineBlock::make(1, 0.5)};
    project.frequencyBlocks = {BTLineBlock::make(0, 0.5)};
    project.duration = 0.25;
    project.frequency = 1.75;
    project.resultBlock
        = BTSoundBlock::make({BTSineBlock::make(0, 1)}, {BTLineBlock::make(1, 1)}, {}, 300, 44100, 1000);
    return project;
}

std::string written(TemporaryFolder const& folder, BTProject const& project)
{
    auto const path = folder / "song.brimtone";
    BTProjectFile::write(path, BTProjectFile::encode(project));
    return path;
}

// Comparing doubles with == would take 0.0 and -0.0 as equal and a NaN as different from itself.
// Equal bit patterns mean identical samples.
std::vector<uint64_t> bitsOf(std::vector<double> const& samples)
{
    std::vector<uint64_t> bits;
    for (double sample : samples)
        bits.push_back(std::bit_cast<uint64_t>(sample));
    return bits;
}

// Takes the file as doubles in this machine's byte order, without a header. The division drops an
// incomplete last sample, and memcpy avoids reading doubles through a char buffer that may not be
// aligned for them.
std::vector<double> rawSamples(std::string const& path)
{
    auto const bytes = contents(path);
    std::vector<double> samples(bytes.size() / sizeof(double));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(double));
    return samples;
}

// The program's project has gone through encode and decode while the expected sound is made
// straight from the one in memory, so a double that lost precision in the file would fail here
// too.
TEST(CommandLineProject, RenderGivesWhatCreateMakesBitForBit)
{
    TemporaryFolder folder;
    auto const source = project();
    auto const run = brimtone(folder, {"render", written(folder, source), "-o", folder / "sound.raw", "--raw"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto const created = BTSoundCreation::make(
        source.waveFormBlocks, source.amplitudeBlocks, source.frequencyBlocks, source.duration, source.frequency);
    EXPECT_EQ(bitsOf(rawSamples(folder / "sound.raw")), bitsOf(*created->audioClip()->samples()));
    EXPECT_EQ(created->sampleCount(), 11025u);
}

TEST(CommandLineProject, RenderTheResultSoundToAnAudioFile)
{
    TemporaryFolder folder;
    auto const source = project();
    auto const path = written(folder, source);
    auto const raw = brimtone(folder, {"render", path, "--result", "-o", folder / "result.raw", "--raw"});
    ASSERT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(bitsOf(rawSamples(folder / "result.raw")), bitsOf(*source.resultBlock->audioClip()->samples()));
    // Without --raw or --type the file type follows from the extension. The wave file is checked
    // by its number of samples, not by their values.
    auto const wave = brimtone(folder, {"render", path, "--result", "-o", folder / "result.wav"});
    ASSERT_EQ(wave.status, 0) << wave.err;
    auto const read = platform::AudioFileReader::read(folder / "result.wav", 10'000);
    EXPECT_EQ(read.samples.size(), 1000u);
    // The extension .out names no audio type, so --type has to supply it.
    auto const typed = brimtone(folder, {"render", path, "-o", folder / "sound.out", "--type", "aiff"});
    EXPECT_EQ(typed.status, 0) << typed.err;
}

TEST(CommandLineProject, InfoPrintsTheProjectAsTheWindowReadsIt)
{
    TemporaryFolder folder;
    auto const path = written(folder, project());
    auto const run = brimtone(folder, {"info", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, BTProjectJson::describe(BTProjectFile::decode(BTProjectFile::read(path))));
    // The comparison above would also hold if describe left something out on both sides, so these
    // look for a nested block's kind and the result's sample count in the text itself.
    EXPECT_NE(run.out.find("\"kind\": \"BTLoopBlock\""), std::string::npos);
    EXPECT_NE(run.out.find("\"sampleCount\": 1000"), std::string::npos);
}

// Status 1 goes with a project that can't be read or rendered, status 2 with arguments that make
// no sense. Rendering the damaged file without -o expects 2, so the arguments have to be checked
// before the file is opened.
TEST(CommandLineProject, FailuresAreOneLineWithTheirExitStatus)
{
    TemporaryFolder folder;
    auto tooLong = project();
    // The file itself is well formed, so info still succeeds on it; only rendering, at some 4.4e13
    // samples, has to be refused.
    tooLong.duration = 1e9;
    auto const longPath = folder / "long.brimtone";
    BTProjectFile::write(longPath, BTProjectFile::encode(tooLong));
    auto const damaged = folder / "damaged.brimtone";
    BTProjectFile::write(damaged, std::vector<std::byte>(100, std::byte('x')));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        char const* message;
    };
    for (auto const& [arguments, status, message] : {
             Case {{"render", longPath, "-o", folder / "x.raw", "--raw"}, 1, "can't be made"},
             Case {{"info", longPath}, 0, ""},
             Case {{"info", damaged}, 1, "can't be opened"},
             Case {{"info", folder / "missing.brimtone"}, 1, "no such file"},
             Case {{"render", damaged}, 2, "-o is missing"},
             Case {{"render", longPath, "-o", folder / "x.raw", "--raw", "--type", "wav"}, 2, "--raw"},
             Case {{"render", longPath, "-o", folder / "x.nothing"}, 2, "no audio file type"},
             Case {{"info"}, 2, "one project"},
             Case {{"render", longPath, "-o", folder / "x.raw", "--loud"}, 2, "unknown option --loud"},
         }) {
        auto const run = brimtone(folder, arguments);
        EXPECT_EQ(run.status, status) << arguments[0] << " " << run.err;
        // An empty message is found in any string, so the successful case is checked by its status
        // and line count alone.
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

} // namespace

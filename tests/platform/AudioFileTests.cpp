/*
 * Writes sound files into temporary folders, reads them back and compares the samples, for each
 * type and format the library offers. A tone goes through AudioFile under a client format, in the
 * order construct, setClientFormat, write, finish; AudioFileReader then gives the samples that
 * expectWithinPrecision holds against the input. Other tests make the write fail or abandon it,
 * and check that the folder holds the same names and the old file the same text as before. The
 * small helpers look up types and formats by code and name, and throw if one isn't offered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileError.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioFileType.h"
#include "support/AudioPrecision.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

using platform::AudioFile;
using platform::AudioFileError;
using platform::AudioFileReader;
using platform::AudioFileType;
using platform::AudioFormat;
using platform::fourCharCode;
using Description = platform::AudioStreamBasicDescription;

namespace {

// Shared by the client format, the tone and the description given to the reader, so the three
// can't drift apart.
constexpr double rate = 44100;
constexpr uint32_t nonInterleavedFloat
    = Description::isFloatFlag | Description::isPackedFlag | Description::isNonInterleavedFlag;

// The default is one channel of 64-bit floats: one frame per packet, 8 bytes for each. Tests that
// need a refused or a stereo layout pass their own description.
AudioFormat client(Description description = {rate, AudioFormat::linearPCM, nonInterleavedFloat, 8, 1, 8, 1, 64})
{
    return AudioFormat::formatWithCoreFormat(description);
}

// An odd length, so that a writer that loses a last partial block shows it.
std::vector<double> tone(double amplitude, std::size_t length = 1001)
{
    // At 441 Hz and 44100 samples a second one period is 100 samples, so the peak falls exactly on
    // sample 25 and equals the amplitude. The default 1001 samples are ten periods and one sample
    // more.
    std::vector<double> samples(length);
    for (std::size_t i = 0; i < length; ++i)
        samples[i] = amplitude * std::sin(double(i) * 2 * M_PI * 441 / rate);
    return samples;
}

// Does a whole write in the order AudioFile needs. A failure at any step leaves as an exception,
// with finish not reached, which is what the failure tests rely on.
void writeFile(std::string const& path, AudioFileType const& type, AudioFormat const& format,
    std::vector<double> const& samples, AudioFormat const& clientFormat = client())
{
    AudioFile file(path, type, format);
    file.setClientFormat(clientFormat);
    auto const buffer = AudioFile::bufferWithSamples(samples);
    // Counts frames, not samples: six doubles for two interleaved channels are three frames.
    file.write({&buffer, 1}, uint32_t(samples.size() / clientFormat.channelsPerFrame()));
    // Puts the file at its path; a file object that goes away without this call leaves what was
    // there before.
    file.finish();
}

// Describes the file to the reader as mono at the common rate, so it suits only files written with
// the default client format. The stereo test reads by path alone.
AudioFileReader::Contents readBack(std::string const& path, AudioFileType const& type, AudioFormat const& format)
{
    return AudioFileReader::read(path, {type, format, rate, 1});
}

// The code is four characters with any trailing space counted, as in "Ogg ". A type that isn't
// offered throws, so the test fails with the code in its message instead of reading an empty
// optional.
AudioFileType typeWithID(char const* code)
{
    auto type = AudioFileType::encodableFileType(fourCharCode(code));
    if (!type)
        throw std::runtime_error(std::string("no type ") + code);
    return *type;
}

// Returns a copy, which a caller may change without touching the list of offered formats, as the
// mono case does with its channel count.
AudioFormat formatNamed(AudioFileType const& type, std::string const& name)
{
    for (auto const& format : type.encodableFormats()) {
        if (format.name() == name)
            return format;
    }
    throw std::runtime_error(type.name() + " has no format " + name);
}

std::string label(AudioFileType const& type, AudioFormat const& format)
{
    return type.name() + " / " + format.name();
}

// A file that can't be opened gives an empty string, so comparing with "old" fails for a lost file
// as well as for a changed one.
std::string contentsOf(std::string const& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void writeText(std::string const& path, std::string const& text)
{
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next line of the test runs. An existing file is replaced.
    std::ofstream(path) << text;
}

std::vector<std::string> formatNames(AudioFileType const& type)
{
    std::vector<std::string> names;
    for (auto const& format : type.encodableFormats())
        names.push_back(format.name());
    return names;
}

} // namespace

TEST(AudioFileTypeTest, EveryOfferedTypeHasExtensionsFormatsAndACodeOfItsOwn)
{
    auto const& types = AudioFileType::encodableFileTypes();
    ASSERT_FALSE(types.empty());
    std::set<uint32_t> codes;
    for (auto const& type : types) {
        EXPECT_FALSE(type.extensions().empty()) << type.name();
        EXPECT_FALSE(type.encodableFormats().empty()) << type.name();
        // The insertion reports false for a code already in the set, so two types that share a
        // code fail here.
        EXPECT_TRUE(codes.insert(type.typeID()).second) << type.name();
    }
    // The order counts as well as the content: the tests name their files after the first
    // extension.
    EXPECT_EQ(typeWithID("WAVE").extensions(), (std::vector<std::string> {"wav", "wave"}));
}

// What libsndfile 1.2 claims but can't write here, as measured: the probe must leave it out.
TEST(AudioFileTypeTest, LeavesOutWhatTheLibraryClaimsButDoesNotWriteFaithfully)
{
    EXPECT_EQ(formatNames(typeWithID("MPG3")), std::vector<std::string> {"MPEG Layer III"}) << "no layer I or II";
    EXPECT_EQ(formatNames(typeWithID("Ogg ")), std::vector<std::string> {"Vorbis"}) << "no Opus at 44100 Hz";
    auto wav = formatNames(typeWithID("WAVE"));
    // The same coding is offered as a type of its own, so this shows that formats are judged for
    // each container separately.
    EXPECT_EQ(std::count(wav.begin(), wav.end(), "MPEG Layer III"), 0);
    auto aiff = formatNames(typeWithID("AIFF"));
    EXPECT_EQ(std::count(aiff.begin(), aiff.end(), "12 bit DWVW"), 0) << "it writes no frames";
    // Sound Designer II keeps a second file beside the first; MIDI sample dumps lose their last partial block.
    EXPECT_FALSE(AudioFileType::encodableFileType(fourCharCode("Sd2f")));
    EXPECT_FALSE(AudioFileType::encodableFileType(fourCharCode("SDS ")));
}

TEST(AudioFileTypeTest, NameAndExtensionsMakeTheMenuTitle)
{
    auto wave = typeWithID("WAVE");
    // The name is replaced first, so that the expected title doesn't depend on what the library
    // calls the type. Two extensions are joined with " ,", one stands alone in the brackets.
    EXPECT_EQ(wave.withName("WAVE", wave.encodableFormats()).nameAndExtensions(), "WAVE    [wav ,wave]");
    EXPECT_EQ(typeWithID("flac").nameAndExtensions(), "FLAC (Free Lossless Audio Codec)    [flac]");
}

TEST(AudioFileTest, EveryOfferedFormatWritesAndReadsBackWithinItsPrecision)
{
    TemporaryFolder folder;
    auto const written = tone(0.5);
    for (auto const& type : AudioFileType::encodableFileTypes()) {
        for (auto const& format : type.encodableFormats()) {
            // All formats of a type share one path, so each write after the first also replaces a
            // finished file.
            auto const path = folder / ("sound." + type.extensions().front());
            writeFile(path, type, format, written);
            auto const contents = readBack(path, type, format);
            EXPECT_EQ(contents.typeName, type.name()) << label(type, format);
            EXPECT_EQ(contents.format.name(), format.name()) << label(type, format);
            EXPECT_EQ(contents.channelsPerFrame, 1u) << label(type, format);
            // 8-bit AIFF files pad to an even size, which the library reads as one more frame.
            if (format.isLinearPCM()) {
                // For 1001 samples written, 1002 frames are still accepted. Only linear formats
                // have this bound, since the frame count of other codings isn't checked here.
                EXPECT_LE(contents.frameCount(), written.size() + 1) << label(type, format);
            }
            expectWithinPrecision(contents.samples, written, format, label(type, format));
        }
    }
    for (auto const& name : folder.names())
        EXPECT_NE(name[0], '.') << name << " is a temporary file left behind";
}

// A peak of 1.5 in 16-bit integers would be 49152, which wraps to -16384 and reads back as -0.5.
// Clamping gives a value at full scale instead, and the expected samples are built that way.
TEST(AudioFileTest, SamplesBeyondFullScaleAreClampedNotWrapped)
{
    TemporaryFolder folder;
    auto const loud = tone(1.5);
    for (auto const& type : AudioFileType::encodableFileTypes()) {
        for (auto const& format : type.encodableFormats()) {
            if (format.bitsPerChannel() == 0)
                continue; // a lossy coding has no exact sample to compare
            auto const path = folder / ("loud." + type.extensions().front());
            writeFile(path, type, format, loud);
            auto expected = loud;
            // Formats that can hold values above 1 must give the loud tone back unchanged, so only
            // the others have their expected samples limited.
            if (!format.keepsSamplesBeyondFullScale()) {
                for (double& sample : expected)
                    sample = std::clamp(sample, -1.0, 1.0);
            }
            expectWithinPrecision(readBack(path, type, format).samples, expected, format, label(type, format));
        }
    }
}

// Each type may go one of two ways: a file that reads back with zero frames, or an error that
// speaks of missing samples. Either way the folder must be empty at the end of the round, so
// nothing half made stays.
TEST(AudioFileTest, AnEmptySoundMakesAFileOfNoFramesOrNoneAtAll)
{
    TemporaryFolder folder;
    std::vector<std::string> refused;
    for (auto const& type : AudioFileType::encodableFileTypes()) {
        auto const& format = type.encodableFormats().front();
        auto const path = folder / ("empty." + type.extensions().front());
        try {
            writeFile(path, type, format, {});
            EXPECT_EQ(readBack(path, type, format).frameCount(), 0u) << type.name();
            // The successful file is taken away so that the check below the handler means the same
            // for both outcomes.
            std::filesystem::remove(path);
        } catch (AudioFileError const& error) {
            EXPECT_NE(std::string(error.what()).find("without samples"), std::string::npos) << error.what();
            refused.push_back(type.name());
        }
        EXPECT_TRUE(folder.names().empty()) << type.name();
    }
    // A FLAC file of no samples is a file of no bytes, which no reader takes.
    EXPECT_NE(std::find(refused.begin(), refused.end(), "FLAC (Free Lossless Audio Codec)"), refused.end());
}

TEST(AudioFileTest, AFailedWriteLeavesNoFileAndKeepsTheOldOne)
{
    struct Case {
        char const* name;
        // Prepares the obstacle in the folder and answers the path to write to. The lambdas
        // capture nothing, which lets them be plain function pointers.
        std::string (*path)(TemporaryFolder const&);
        char const* says;
    };
    // clang-format off
    Case const cases[] = {
        {"a missing folder", [](TemporaryFolder const& f) { return f / "missing/sound.wav"; }, "doesn't exist"},
        {"a file for a folder", [](TemporaryFolder const& f) { writeText(f / "file", "x"); return f / "file/sound.wav"; }, "isn't a folder"},
        {"a folder for the file", [](TemporaryFolder const& f) { std::filesystem::create_directory(f / "sound.wav"); return f / "sound.wav"; }, "is a folder"},
        {"a path that names no file", [](TemporaryFolder const& f) { return f / ""; }, "is a folder"},
    };
    // clang-format on
    auto const wave = typeWithID("WAVE");
    for (auto const& c : cases) {
        TemporaryFolder folder;
        writeText(folder / "old.wav", "old");
        auto const path = c.path(folder);
        // Taken after the path function has run, because that function may itself add a file or a
        // folder. Taken earlier, the comparison would count the obstacle as something the write
        // left behind.
        auto const before = folder.names();
        try {
            writeFile(path, wave, formatNamed(wave, "Signed 16 bit PCM"), tone(0.5));
            ADD_FAILURE() << c.name << " was written";
        } catch (AudioFileError const& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.name << ": " << error.what();
        }
        EXPECT_EQ(folder.names(), before) << c.name;
        EXPECT_EQ(contentsOf(folder / "old.wav"), "old") << c.name;
    }
}

// The kernel's own folder of devices takes no new files from anyone, the superuser included.
TEST(AudioFileTest, AFolderThatCannotBeWrittenIsSaidSo)
{
    auto const wave = typeWithID("WAVE");
    try {
        writeFile("/sys/brimtone-sound.wav", wave, wave.encodableFormats().front(), tone(0.5));
        ADD_FAILURE() << "written";
    } catch (AudioFileError const& error) {
        EXPECT_NE(
            std::string(error.what()).find("permission to save in the folder \u201C/sys\u201D"), std::string::npos)
            << error.what();
    }
}

TEST(AudioFileTest, ADiskThatFillsDuringTheWriteLeavesTheOldFileAlone)
{
    // Samples that don't fit, a coding that buffers what it writes, a header that doesn't fit when it opens.
    std::pair<char const*, rlim_t> const cases[] = {{"WAVE", 64 * 1024}, {"flac", 64 * 1024}, {"XI  ", 16}};
    // The tone has 200000 samples, which even at four bits each make 100000 bytes, more than the
    // 65536 allowed. The limit of 16 bytes is meant to stop the third case before any sample is
    // written.
    for (auto const& [code, limit] : cases) {
        TemporaryFolder folder;
        auto const type = typeWithID(code);
        auto const path = folder / ("sound." + type.extensions().front());
        // Written before the limit is in place, so the old content is complete whatever the limit
        // is.
        writeText(path, "old");
        try {
            // Lives only inside the try block, so it is destroyed before the handler and the
            // checks on the folder run.
            FileSizeLimit limited(limit);
            writeFile(path, type, type.encodableFormats().back(), tone(0.5, 200000));
            ADD_FAILURE() << code << " was written";
        } catch (AudioFileError const& error) {
            EXPECT_NE(std::string(error.what()).find("larger than files may be"), std::string::npos)
                << code << ": " << error.what();
        }
        // A single name proves two things: the old file is still there and no temporary file lies
        // beside it.
        EXPECT_EQ(folder.names(), std::vector<std::string> {"sound." + type.extensions().front()}) << code;
        EXPECT_EQ(contentsOf(path), "old") << code;
    }
}

TEST(AudioFileTest, TheFileTakesThePlaceOfTheOldOneOnlyWhenFinished)
{
    TemporaryFolder folder;
    auto const wave = typeWithID("WAVE");
    auto const format = formatNamed(wave, "64 bit float");
    auto const path = folder / "sound.wav";
    writeText(path, "old");
    {
        // All samples are written but finish isn't called, so the end of this block must drop the
        // work and leave the old file in place.
        AudioFile abandoned(path, wave, format);
        abandoned.setClientFormat(client());
        auto const samples = tone(0.5);
        auto const buffer = AudioFile::bufferWithSamples(samples);
        abandoned.write({&buffer, 1}, uint32_t(samples.size()));
    }
    EXPECT_EQ(folder.names(), std::vector<std::string> {"sound.wav"});
    EXPECT_EQ(contentsOf(path), "old");

    writeFile(path, wave, format, tone(0.25));
    // Exact equality is right here, because a 64-bit float file holds each double without
    // rounding.
    EXPECT_EQ(readBack(path, wave, format).samples, tone(0.25));
    EXPECT_EQ(folder.names(), std::vector<std::string> {"sound.wav"});
}

// Each case breaks one demand on the client format: the sample size, the number type, the
// interleaving, the channel count or the rate. They must be refused when the format is set, before
// any sample is taken.
TEST(AudioFileTest, TakesSamplesOnlyAsOneChannelOrInterleavedDoubles)
{
    // clang-format off
    struct Case { char const* name; Description description; };
    Case const cases[] = {
        {"32-bit floats", {rate, AudioFormat::linearPCM, nonInterleavedFloat, 4, 1, 4, 1, 32}},
        {"16-bit integers", {rate, AudioFormat::linearPCM, Description::isSignedIntegerFlag, 2, 1, 2, 1, 16}},
        {"two separate channels", {rate, AudioFormat::linearPCM, nonInterleavedFloat, 8, 1, 8, 2, 64}},
        {"two channels into a mono format", {rate, AudioFormat::linearPCM, Description::isFloatFlag, 16, 1, 16, 2, 64}},
        {"no sampling rate", {0, AudioFormat::linearPCM, nonInterleavedFloat, 8, 1, 8, 1, 64}},
    };
    // clang-format on
    TemporaryFolder folder;
    auto const wave = typeWithID("WAVE");
    auto mono = formatNamed(wave, "Signed 16 bit PCM");
    // The format as it is offered also takes two channels, as the stereo test shows, so the count
    // has to be fixed for the two-channel case to clash.
    mono.setChannelsPerFrame(1);
    for (auto const& c : cases) {
        // A new file for each case keeps a refused format from affecting the next one. None of
        // them is finished.
        AudioFile file(folder / "sound.wav", wave, mono);
        EXPECT_THROW(file.setClientFormat(client(c.description)), std::invalid_argument) << c.name;
    }
    AudioFile file(folder / "sound.wav", wave, mono);
    file.setClientFormat(client());
    // Ten mono samples make ten frames, so asking for eleven would read one double past the end of
    // the buffer.
    std::vector<double> const samples(10);
    auto const buffer = AudioFile::bufferWithSamples(samples);
    EXPECT_THROW(file.write({&buffer, 1}, 11), std::invalid_argument) << "more frames than the buffer holds";
}

TEST(AudioFileTest, StereoInterleavedSamplesMakeAStereoFile)
{
    TemporaryFolder folder;
    auto const wave = typeWithID("WAVE");
    auto const format = formatNamed(wave, "64 bit float");
    std::vector<double> const frames {0.25, -0.25, 0.5, -0.5, 0.75, -0.75};
    // Two interleaved doubles make a frame of 16 bytes, so the six values become three frames of a
    // left and a right sample.
    writeFile(folder / "stereo.wav", wave, format, frames,
        client({rate, AudioFormat::linearPCM, Description::isFloatFlag, 16, 1, 16, 2, 64}));
    // Read without a description, so the channel count has to come from the file itself.
    auto const contents = AudioFileReader::read(folder / "stereo.wav");
    EXPECT_EQ(contents.channelsPerFrame, 2u);
    EXPECT_EQ(contents.samples, frames);
}

TEST(AudioFileTest, AFormatThatNoFileHoldsIsRefused)
{
    TemporaryFolder folder;
    // Twelve bits kept in two bytes match no named format, hence the empty name.
    auto twelveBits = client({rate, AudioFormat::linearPCM, Description::isSignedIntegerFlag, 2, 1, 2, 1, 12});
    EXPECT_EQ(twelveBits.name(), "");
    AudioFile file(folder / "sound.wav", typeWithID("WAVE"), twelveBits);
    // The constructor accepts the format; the refusal comes when the client format is set.
    EXPECT_THROW(file.setClientFormat(client()), AudioFileError);
    EXPECT_EQ(client().name(), "64 bit float");
    EXPECT_TRUE(client().keepsSamplesBeyondFullScale());
}

TEST(AudioFileReaderTest, RefusesWhatItCannotReadOrHold)
{
    TemporaryFolder folder;
    writeText(folder / "noise.wav", "RIFF but nothing like a wave file");
    EXPECT_THROW(AudioFileReader::read(folder / "noise.wav"), AudioFileError);
    EXPECT_THROW(AudioFileReader::read(folder / "missing.wav"), AudioFileError);

    auto const wave = typeWithID("WAVE");
    writeFile(folder / "long.wav", wave, formatNamed(wave, "Signed 16 bit PCM"), tone(0.5, 100000));
    // The second argument is the largest number of frames accepted, the limit included: 100000
    // frames pass at 100000 and fail at 99999.
    EXPECT_EQ(AudioFileReader::read(folder / "long.wav", 100000).frameCount(), 100000u);
    EXPECT_THROW(AudioFileReader::read(folder / "long.wav", 99999), AudioFileError);
}

/*
 * Checks how a sound block reaches an audio file, from the click on its save button to the samples
 * read back from disk. A fixture test first queues the answers that the save panel and the alerts
 * will give and then saves; the queued handler picks a file type and returns a path or a
 * cancellation. Afterwards the test looks at the alerts shown, the names in a temporary folder and
 * the contents of the file. Answers have to be queued before the save that needs them. The tests
 * without the fixture check the choice of sample format alone, with neither panel nor file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "blocks/BTAudioFileWriter.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/host/offscreen/EventScript.h"
#include "platform/host/offscreen/ScriptedAlerts.h"
#include "platform/host/offscreen/ScriptedSavePanel.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/view/Window.h"
#include "support/AudioPrecision.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"
#include "synthesis/BTAudioClip.h"
#include "util/BTBlockException.h"

using platform::AudioFileReader;
using platform::AudioFileType;
using platform::AudioFormat;
using platform::SavePanel;
using platform::ScriptedSavePanel;
using Description = platform::AudioStreamBasicDescription;
using ExportType = BTSoundBlock::ExportType;

namespace {

constexpr double rate = 44100;

// A tenth of a second of a sine at 441 Hz whose loudness falls from the given level to a quarter of it.
std::shared_ptr<BTSoundBlock> sound(double loudness = 0.8, uint32_t sampleCount = 4410, BlockList waveForm = {})
{
    // An empty list is replaced by a rise from 0 to 1 and a fall back to 0, so a test that wants
    // its own wave form must pass at least one block.
    if (waveForm.empty())
        waveForm = {BTSineBlock::make(0.0, 1.0), BTSineBlock::make(1.0, 0.0)};
    BlockList amplitude {BTLineBlock::make(loudness, loudness / 4)};
    // A flat zero leaves the pitch at the 441 Hz passed below; 4410 samples at 44100 a second then
    // hold 44.1 periods.
    BlockList frequency {BTLineBlock::make(0.0, 0.0)};
    return BTSoundBlock::make(waveForm, amplitude, frequency, 441, rate, sampleCount);
}

class SoundExport : public testing::Test {
protected:
    void save(BTSoundBlock& block) { block.saveAudioFile(block.saveButton()); }
    // The user picks the item of the file-type pop-up and confirms the path.
    void chooseTypeAndPath(int item, std::string path)
    {
        // The handler runs later, inside save(), when the arguments of this call are gone, so it
        // owns copies of them. It picks the item before it returns the path, because the choice
        // decides which extension the panel requires.
        panels.then([item, path = std::move(path)](SavePanel& panel) {
            ScriptedSavePanel::accessoryPopUpButton(panel)->chooseItemAtIndex(item);
            return std::optional<std::string>(path);
        });
    }
    // The content has to match as well as the type, since the wave type is offered twice: once for
    // the sound and once for the wavetable. A type that is not offered gives the number of types,
    // an index past the last item.
    int itemOf(uint32_t typeID)
    {
        auto const types = BTSoundBlock::exportTypes();
        auto found = std::find_if(types.begin(), types.end(),
            [&](auto const& t) { return t.fileType.typeID() == typeID && t.content == ExportType::Content::Sound; });
        return int(found - types.begin());
    }
    // Tells the reader the type, format, rate and single channel to expect, while other tests let
    // it find these out from the file alone.
    static AudioFileReader::Contents readBack(
        std::string const& path, ExportType const& type, AudioFormat const& format)
    {
        return AudioFileReader::read(path, {type.fileType, format, rate, 1});
    }

    TemporaryFolder folder;
    platform::ScriptedSavePanel panels;
    platform::ScriptedAlerts alerts;
};

// Leaves the byte sizes at 0 and asks for two channels on purpose: the test of the best format can
// then see that packed mono sizes were filled in and not just passed through.
AudioFormat linear(uint32_t bits, uint32_t flags = Description::isSignedIntegerFlag)
{
    return AudioFormat::formatWithCoreFormat({rate, AudioFormat::linearPCM, flags, 0, 1, 0, 2, bits});
}

// Builds the title that the last item should have: the wave type under a localized name of its
// own, with its extensions unchanged.
std::string wavetableTitle()
{
    auto wave = *AudioFileType::encodableFileType(AudioFileType::waveTypeID);
    return wave.withName(platform::localizedString("BTWavetableFileTypeName"), {}).nameAndExtensions();
}

bool contains(std::string const& text, std::string const& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(SoundExport, TheSaveButtonOpensThePanelAndCancellingWritesNothing)
{
    auto window = platform::Window::make(platform::Rect(0, 0, 300, 200));
    window->setContentView(platform::View::make());
    auto block = sound();
    window->contentView()->addSubview(block);
    auto& button = block->saveButton();
    // The cancellation is queued before the click, because the panel asks for its answer while the
    // click is being handled.
    panels.cancel();

    platform::EventScript(*window).click(button, {button.bounds().midX(), button.bounds().midY()}).dispatch();

    ASSERT_EQ(panels.shown().size(), 1u);
    auto const& shown = panels.shown()[0];
    EXPECT_EQ(shown.title, platform::localizedString("BTSoundSavePanelTitle"));
    EXPECT_EQ(shown.directory, std::string(std::getenv("HOME")));
    EXPECT_EQ(shown.name, platform::localizedString("BTUntitledAudioFileName"));
    EXPECT_TRUE(shown.hasAccessoryView);
    EXPECT_TRUE(folder.names().empty());
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(SoundExport, ThePopUpListsEveryWritableTypeInOrderThenTheWavetable)
{
    std::vector<std::string> expected;
    for (auto const& type : AudioFileType::encodableFileTypes())
        expected.push_back(type.nameAndExtensions());
    expected.push_back(wavetableTitle());
    // Looked up before the panel opens, so that the handler needs only the index.
    int const flac = itemOf(platform::fourCharCode("flac"));
    panels.then([&](SavePanel& panel) {
        auto* popUp = ScriptedSavePanel::accessoryPopUpButton(panel);
        EXPECT_EQ(popUp->itemTitles(), expected);
        EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
        EXPECT_EQ(panel.requiredFileType(), AudioFileType::encodableFileTypes()[0].extensions()[0]);
        popUp->chooseItemAtIndex(flac);
        EXPECT_EQ(panel.requiredFileType(), "flac");
        // The wavetable is the last item and is a wave file too, so the required extension moves
        // from flac to wav.
        popUp->chooseItemAtIndex(popUp->numberOfItems() - 1);
        EXPECT_EQ(panel.requiredFileType(), "wav");
        // No path means that the user cancelled, so this test writes nothing.
        return std::nullopt;
    });
    auto block = sound();
    save(*block);
    // Without this check a panel that never opened would pass, as the expectations in the handler
    // would not have run.
    EXPECT_TRUE(panels.isDone());
}

TEST(SoundExportFormat, TheMostBitsUpTo32AreChosenAndLinearSamplesMadePackedMono)
{
    // clang-format off
    struct Case { char const* name; std::vector<AudioFormat> formats; std::size_t chosen; };
    // The last number is the index of the format that should win. The first format is the starting
    // choice, and a later one replaces it only with more bits and at most 32: in the first case 8
    // gives way to 16, 24 and 32, but 32 stays when 64 comes.
    Case const cases[] = {
        {"8 to 64 bits", {linear(8), linear(16), linear(24), linear(32), linear(64, Description::isFloatFlag)}, 3},
        {"a first one beyond 32 bits stays", {linear(64, Description::isFloatFlag), linear(16), linear(32)}, 0},
        {"the earliest of equals", {linear(16), linear(32), linear(32, Description::isFloatFlag)}, 1},
    };
    // clang-format on
    for (auto const& c : cases) {
        auto const best = BTSoundBlock::findBestFormat(c.formats);
        auto const& chosen = c.formats[c.chosen];
        // With one channel and one frame per packet, a sample, a frame and a packet have the same
        // size: 4 bytes for 32 bits, 8 for 64.
        uint32_t const bytes = chosen.bitsPerChannel() / 8;
        EXPECT_EQ(best.formatFlags(), chosen.formatFlags()) << c.name;
        EXPECT_EQ(best.bitsPerChannel(), chosen.bitsPerChannel()) << c.name;
        EXPECT_EQ(best.channelsPerFrame(), 1u) << c.name;
        EXPECT_EQ(best.bytesPerFrame(), bytes) << c.name;
        EXPECT_EQ(best.bytesPerPacket(), bytes) << c.name;
        EXPECT_EQ(best.framesPerPacket(), 1u) << c.name;
    }
    EXPECT_THROW(BTSoundBlock::findBestFormat({}), BTBlockException);
}

TEST(SoundExportFormat, SamplesGoOutAsTheClipHoldsThemOneChannelOfNativeDoubles)
{
    // The flags depend on the byte order of the machine, because the samples are handed over as
    // they lie in memory. The sizes follow from one channel of 64 bits: 8 bytes per frame and per
    // packet.
    uint32_t const flags = std::endian::native == std::endian::little ? 41 : 43;
    EXPECT_EQ(
        BTAudioFileWriter::clientFormat(22050), (Description {22050, AudioFormat::linearPCM, flags, 8, 1, 8, 1, 64}));
}

TEST(SoundExportFormat, ACompressedOnlyTypeIsUsedAsItComes)
{
    auto ogg = AudioFileType::encodableFileType(platform::fourCharCode("Ogg "));
    ASSERT_TRUE(ogg);
    // None of these formats is linear, so the first must come back equal in every field, with no
    // packed sizes filled in.
    EXPECT_EQ(BTSoundBlock::findBestFormat(ogg->encodableFormats()), ogg->encodableFormats().front());
}

TEST_F(SoundExport, EveryOfferedTypeIsWrittenAndReadsBackWithinItsPrecision)
{
    auto block = sound();
    auto const& samples = *block->audioClip()->samples();
    auto const types = BTSoundBlock::exportTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        auto const& type = types[i];
        // The name comes without an extension: the panel adds the required one.
        chooseTypeAndPath(int(i), folder / ("sound " + std::to_string(i)));
        save(*block);
        // The number in the name keeps types with the same extension apart, such as the sound and
        // the wavetable, which both end in wav.
        auto const path = folder / ("sound " + std::to_string(i) + "." + type.fileType.extensions()[0]);
        // Asks the same function as the export does, so the precision allowed below is that of the
        // format in the file.
        auto const format = BTSoundBlock::findBestFormat(type.fileType.encodableFormats());
        auto const contents = readBack(path, type, format);
        bool const period = type.content == ExportType::Content::WavePeriod;
        EXPECT_EQ(contents.channelsPerFrame, 1u) << type.fileType.name();
        EXPECT_EQ(contents.format.name(), format.name()) << type.fileType.name();
        expectWithinPrecision(contents.samples, period ? block->wavePeriod(BTSoundBlock::wavetableLength) : samples,
            format, type.fileType.name());
    }
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(folder.names().size(), types.size()) << "one file each, nothing else";
}

TEST_F(SoundExport, TheWavetableIsOnePeriodOfTheWaveFormIn2048Floats)
{
    // Beyond full scale on purpose: a float file keeps it, so there is nothing to warn of.
    auto block = sound(0.8, 4410, {BTLineBlock::make(-1.5, 1.5), BTSineBlock::make(1.0, 0.0)});
    auto const types = BTSoundBlock::exportTypes();
    ASSERT_EQ(types.back().content, ExportType::Content::WavePeriod);
    chooseTypeAndPath(int(types.size()) - 1, folder / "wave.wav");
    save(*block);

    auto const contents = AudioFileReader::read(folder / "wave.wav");
    EXPECT_EQ(contents.typeName, AudioFileType::encodableFileType(AudioFileType::waveTypeID)->name());
    EXPECT_EQ(contents.format.name(), "32 bit float");
    EXPECT_EQ(contents.sampleRate, rate);
    auto const period = block->wavePeriod(BTSoundBlock::wavetableLength);
    ASSERT_EQ(contents.samples.size(), 2048u);
    // The file holds 32-bit floats, so each expected double is narrowed to a float first; after
    // that the values must agree exactly.
    for (std::size_t i = 0; i < period.size(); ++i)
        ASSERT_EQ(contents.samples[i], double(float(period[i]))) << i;
    EXPECT_EQ(*std::max_element(contents.samples.begin(), contents.samples.end()), double(float(period[1023])));
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(SoundExport, AnEmptySoundMakesAFileOfNoFramesWhereTheTypeAllowsIt)
{
    auto block = sound(0.8, 0);
    chooseTypeAndPath(itemOf(AudioFileType::waveTypeID), folder / "empty.wav");
    save(*block);
    EXPECT_EQ(AudioFileReader::read(folder / "empty.wav").frameCount(), 0u);

    chooseTypeAndPath(itemOf(platform::fourCharCode("flac")), folder / "empty.flac");
    // The flac export fails and raises an alert, which needs an answer; the wave export before it
    // raised none.
    alerts.press(0);
    save(*block);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(contains(alerts.shown()[0].informativeText, "without samples")) << alerts.shown()[0].informativeText;
    // Only the wave file is there, so the failed export left nothing behind.
    EXPECT_EQ(folder.names(), std::vector<std::string> {"empty.wav"});
}

TEST_F(SoundExport, ClippingIsAnnouncedAndClampsToFullScaleInsteadOfWrapping)
{
    auto block = sound(1.5);
    auto const& samples = *block->audioClip()->samples();
    // The loudness falls in a line from 1.5 to 0.375 and passes 1 after 0.5 / 1.125, or four
    // ninths, of the sound, so only about the first 1960 of the 4410 samples can go beyond full
    // scale.
    auto const clipped = std::count_if(samples.begin(), samples.end(), [](double s) { return std::abs(s) > 1; });
    ASSERT_GT(clipped, 0);
    int const wav = itemOf(AudioFileType::waveTypeID);

    chooseTypeAndPath(wav, folder / "cancelled.wav");
    // Button 1 is Cancel and button 0 is Export, in the order of the titles checked below.
    alerts.press(1);
    save(*block);
    ASSERT_EQ(alerts.shown().size(), 1u);
    auto const& warning = alerts.shown()[0];
    EXPECT_EQ(warning.buttonTitles,
        (std::vector<std::string> {
            platform::localizedString("BTClippingAlertExport"), platform::localizedString("BTCancel")}));
    EXPECT_TRUE(contains(warning.informativeText, std::to_string(clipped))) << warning.informativeText;
    // Compares magnitudes and takes the magnitude of the winner, so that a peak below zero would
    // count as well.
    auto const peak = std::abs(*std::max_element(
        samples.begin(), samples.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
    char peakText[16];
    std::snprintf(peakText, sizeof peakText, "%.3f", peak);
    EXPECT_TRUE(contains(warning.informativeText, peakText)) << warning.informativeText;
    EXPECT_TRUE(folder.names().empty()) << "cancelled at the warning";

    chooseTypeAndPath(wav, folder / "clipped.wav");
    alerts.press(0);
    save(*block);
    auto const back = AudioFileReader::read(folder / "clipped.wav").samples;
    ASSERT_EQ(back.size(), samples.size());
    // A step of 32-bit samples is 1 / 2147483648, about 4.7e-10. The highest sample lies one step
    // below 1.0 and so stays within the tolerance of 1e-9.
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_NEAR(back[i], std::clamp(samples[i], -1.0, 1.0), 1e-9) << i;
    EXPECT_EQ(*std::max_element(back.begin(), back.end()), 2147483647.0 / 2147483648.0) << "the top of 32 bits";
}

TEST_F(SoundExport, AFolderThatIsNotThereOrCannotBeWrittenIsSaidSoAndTheNextExportWorks)
{
    auto block = sound();
    int const wav = itemOf(AudioFileType::waveTypeID);
    // The kernel's own folder of devices takes no new files from anyone.
    std::pair<std::string, char const*> const cases[] = {
        {folder / "missing/sound.wav", "doesn't exist"},
        {"/sys/brimtone-sound.wav", "permission"},
    };
    for (auto const& [path, says] : cases) {
        // The alerts of both cases pile up in one list, so each case counts from what was there
        // before it.
        auto const shownBefore = alerts.shown().size();
        chooseTypeAndPath(wav, path);
        alerts.press(0);
        save(*block);
        ASSERT_EQ(alerts.shown().size(), shownBefore + 1) << path;
        auto const& failure = alerts.shown().back();
        EXPECT_EQ(failure.style, platform::Alert::Style::Critical);
        EXPECT_EQ(failure.messageText, platform::localizedString("BTExportFailedTitle"));
        EXPECT_TRUE(contains(failure.informativeText, says)) << failure.informativeText;
    }
    // The missing folder was not created either.
    EXPECT_TRUE(folder.names().empty());

    // The same block is used again, which shows that the failures left nothing in it that blocks a
    // later export.
    chooseTypeAndPath(wav, folder / "sound.wav");
    save(*block);
    EXPECT_EQ(AudioFileReader::read(folder / "sound.wav").frameCount(), 4410u);
}

TEST_F(SoundExport, ADiskThatFillsIsSaidSoAndLeavesNoFile)
{
    auto block = sound();
    chooseTypeAndPath(itemOf(AudioFileType::waveTypeID), folder / "sound.wav");
    alerts.press(0);
    {
        // The 4410 samples take 17640 bytes at 32 bits, more than twice the 8192 allowed, so
        // writing fails partway. The limit lives in a scope of its own and covers just the save.
        FileSizeLimit limit(8 * 1024);
        save(*block);
    }
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(contains(alerts.shown()[0].informativeText, "larger than files may be here"))
        << alerts.shown()[0].informativeText;
    EXPECT_TRUE(folder.names().empty());
}

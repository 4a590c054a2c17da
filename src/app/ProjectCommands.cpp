/*
 * Runs the render and info subcommands. Both look at their arguments first, then create the
 * offscreen application and open the project through openProject. render gets a clip from soundOf
 * and hands it to writeRaw or writeAudioFile; info prints the project's JSON. Errors from reading,
 * decoding and writing files become CommandError, while options that contradict each other raise
 * UsageError before the project is read.
 */
#include "app/ProjectCommands.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "app/CommandArguments.h"
#include "app/CommandError.h"
#include "app/SoundFileChoice.h"
#include "blocks/BTAudioFileWriter.h"
#include "blocks/BTSoundBlock.h"
#include "document/BTProjectFile.h"
#include "document/BTProjectJson.h"
#include "document/BTSoundCreation.h"
#include "document/BTSoundLimits.h"
#include "platform/archive/ArchiveError.h"
#include "platform/audio/AudioFileError.h"
#include "platform/files/FileContents.h"
#include "platform/files/ReplacementFile.h"
#include "platform/host/offscreen/OffscreenApplication.h"
#include "synthesis/BTAudioClip.h"

namespace app {

namespace {

constexpr char const* renderUsage = R"(usage: brimtone render PROJECT -o OUT [--result] [--type T] [--format F] [--raw]

Renders the sound that Create makes of the project's canvases, duration and frequency, and writes it to OUT.

  -o OUT       the file to write
  --result     the project's result sound instead
  --type T     the audio file type by name or extension (default: by the extension of OUT)
  --format F   the sample format by name, as --type lists them in brimtone render --list-types
               (default: the type's best, up to 32 bits)
  --raw        the samples as little-endian 64-bit floats, nothing else
  --list-types the file types and formats that can be written here
)";

constexpr char const* infoUsage = R"(usage: brimtone info PROJECT

Opens the project as the window does and prints it as JSON: every block with its kind, width, position, flip,
values and inner blocks, the settings, and the result sound with its recipe and sample count.
)";

// Looks through all the arguments before they are parsed, so help is given even beside wrong or
// missing ones: "render --bogus -h" prints the usage and returns 0.
bool showsHelp(std::vector<std::string> const& arguments, char const* usage)
{
    for (auto const& argument : arguments)
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            return true;
        }
    return false;
}

// A read error's text is passed on unchanged, while a decoding error's text gets the path put
// before it.
BTProject openProject(std::string const& path)
{
    try {
        return BTProjectFile::decode(BTProjectFile::read(path));
    } catch (platform::FileReadError const& error) {
        throw CommandError(error.what());
    } catch (platform::ArchiveError const& error) {
        throw CommandError("\u201C" + path + "\u201D can't be opened: " + error.what());
    }
}

// Gives the stored result sound or makes a new one from the canvases. The stored one is never
// remade, so it may differ from what the canvases would give now.
std::shared_ptr<BTAudioClip> soundOf(BTProject const& project, bool result)
{
    if (result) {
        if (!project.resultBlock)
            throw CommandError("the project has no result sound");
        return project.resultBlock->audioClip();
    }
    // Checked before anything is made, so that a huge duration is refused without first allocating
    // its samples.
    if (!BTSoundCreation::isWithinLongestSound(project.duration))
        throw CommandError("a sound of " + std::to_string(project.duration) + " seconds can't be made: the longest is "
            + std::to_string(int(btsoundlimits::longestDuration / 60)) + " minutes");
    // The sound block made here is only temporary; the returned shared pointer keeps the clip
    // alive after it.
    return BTSoundCreation::make(
        project.waveFormBlocks, project.amplitudeBlocks, project.frequencyBlocks, project.duration, project.frequency)
        ->audioClip();
}

// Eight bytes for each sample and no header: sample i starts at byte 8 * i, and three samples make
// 24 bytes.
void writeRaw(BTAudioClip const& clip, std::string const& path)
{
    std::vector<std::byte> bytes(clip.samples()->size() * sizeof(double));
    for (std::size_t i = 0; i < clip.samples()->size(); ++i) {
        // Takes the bits as they are, without rounding. 1.0 has the bits 3FF0000000000000 and is
        // written as 00 00 00 00 00 00 F0 3F on either byte order.
        auto bits = std::bit_cast<uint64_t>((*clip.samples())[i]);
        if constexpr (std::endian::native == std::endian::big)
            bits = __builtin_bswap64(bits);
        std::memcpy(bytes.data() + i * sizeof bits, &bits, sizeof bits);
    }
    platform::writeFileContents(path, bytes);
}

void writeAudioFile(BTAudioClip const& clip, std::string const& path, SoundFileChoice const& choice)
{
    // Clipping depends on the chosen format, so it is measured against that. It only brings a
    // warning on standard error, and the file is still written.
    auto const clipping = BTAudioFileWriter::clippingOf(*clip.samples(), choice.format);
    if (clipping.count > 0)
        std::fprintf(stderr, "brimtone render: %zu samples beyond full scale (peak %g) are clipped\n", clipping.count,
            clipping.peak);
    BTAudioFileWriter::write(*clip.samples(), clip.samplingRate(), path, choice.type, choice.format);
}

} // namespace

int ProjectCommands::render(int& argc, char** argv, std::vector<std::string> const& arguments)
{
    if (showsHelp(arguments, renderUsage))
        return 0;
    // The first list holds the options that take a value, the second the plain switches.
    CommandArguments parsed(arguments, {"-o", "--type", "--format"}, {"--result", "--raw", "--list-types"}, "render");
    // Answered before the operands are asked for, so the listing needs neither a project nor -o.
    if (parsed.has("--list-types")) {
        std::fputs(SoundFileChoice::listing().c_str(), stdout);
        return 0;
    }
    auto const& project = parsed.operands(1, "one project")[0];
    auto const& out = parsed.requiredValue("-o");
    bool const raw = parsed.has("--raw");
    if (raw && (parsed.value("--type") || parsed.value("--format")))
        throw UsageError("--raw writes no audio file type or format");
    // Chosen before the project is opened, so an unknown type or format fails without rendering
    // first. It is empty exactly when raw is set, which is what makes *choice valid in the other
    // branch below.
    auto const choice = raw
        ? std::nullopt
        : std::optional(SoundFileChoice::choose(out, parsed.value("--type"), parsed.value("--format")));
    platform::OffscreenApplication application(argc, argv);
    auto const clip = soundOf(openProject(project), parsed.has("--result"));
    // Covers only the writing; openProject has already turned its own errors into CommandError.
    try {
        if (raw)
            writeRaw(*clip, out);
        else
            writeAudioFile(*clip, out, *choice);
    } catch (platform::FileWriteError const& error) {
        throw CommandError(error.what());
    } catch (platform::AudioFileError const& error) {
        throw CommandError(error.what());
    }
    return 0;
}

int ProjectCommands::info(int& argc, char** argv, std::vector<std::string> const& arguments)
{
    if (showsHelp(arguments, infoUsage))
        return 0;
    // No options are accepted here, just the one project; --help was dealt with above.
    CommandArguments parsed(arguments, {}, {}, "info");
    auto const& project = parsed.operands(1, "one project")[0];
    platform::OffscreenApplication application(argc, argv);
    std::fputs(BTProjectJson::describe(openProject(project)).c_str(), stdout);
    return 0;
}

} // namespace app

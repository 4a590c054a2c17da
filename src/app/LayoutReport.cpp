/*
 * Keeps a JSON description of the open project windows on disk. At the end of a run loop cycle and
 * on a repeating timer, update() walks the controller's documents, gives up if one is unsettled,
 * and otherwise builds the text with describe(), which takes rectangles from WindowPixels and the
 * document's values from stateOf(). The text is compared with the last one written, so the file is
 * touched only when the description differs. Since the text is rebuilt on each such pass, sound
 * digests are cached by their samples.
 */
#include "app/LayoutReport.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "animation/BTAnimator.h"
#include "blocks/BTContainerBlock.h"
#include "blocks/BTCurveBlock.h"
#include "blocks/BTFadeBlock.h"
#include "blocks/BTLineBlock.h"
#include "blocks/BTLoopBlock.h"
#include "blocks/BTRandomBlock.h"
#include "blocks/BTSineBlock.h"
#include "blocks/BTSoundBlock.h"
#include "containers/BTDummyBlock.h"
#include "containers/BTResultContainer.h"
#include "containers/BTToolbox.h"
#include "containers/BTTrashView.h"
#include "containers/BTWaveCanvas.h"
#include "document/BTDocument.h"
#include "document/BTWorkspace.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextField.h"
#include "platform/document/DocumentController.h"
#include "platform/files/ReplacementFile.h"
#include "platform/host/desktop/DesktopApplication.h"
#include "platform/panels/AlertPanel.h"
#include "platform/panels/AlertSheet.h"
#include "platform/runloop/RunLoop.h"
#include "platform/view/Window.h"
#include "synthesis/BTAudioClip.h"

namespace app {

using platform::Rect;

namespace {

constexpr double period = 0.1;

// Ten significant digits hide rounding noise, so 0.30000000000000004 and 0.3 both give 0.3 and
// don't count as a change.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Makes a JSON string: quotes and backslashes get a backslash before them, and control characters,
// which JSON doesn't allow bare, are left out.
std::string quoted(std::string const& text)
{
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative; without the cast
        // they would be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20)
            result += c;
    }
    return result + "\"";
}

// Matches classes derived from Kind as well.
template <typename Kind> bool is(BTBlock const& block)
{
    return dynamic_cast<Kind const*>(&block) != nullptr;
}

// The first match in the table's order decides, which matters if one kind derives from another. A
// block that matches none is reported as "block".
char const* kindOf(BTBlock const& block)
{
    // clang-format off
    static std::pair<char const*, bool (*)(BTBlock const&)> const kinds[] = {
        {"sine", is<BTSineBlock>}, {"line", is<BTLineBlock>}, {"random", is<BTRandomBlock>}, {"loop", is<BTLoopBlock>},
        {"fade", is<BTFadeBlock>}, {"sound", is<BTSoundBlock>}, {"placeholder", is<BTDummyBlock>},
    };
    // clang-format on
    for (auto const& [name, isOfKind] : kinds) {
        if (isOfKind(block))
            return name;
    }
    return "block";
}

// Views of one window, in its native window's device pixels, y down.
class WindowPixels {
public:
    // The geometry is read once here, so an object serves for one description and has to be made
    // anew after the window moves or changes size. The scale comes from the widths and is used for
    // both axes.
    WindowPixels(platform::DesktopApplication& application, platform::Window const& window)
        : _content(application.contentGeometryInNativeWindow(window))
        , _height(window.contentRect().height())
        , _scale(_content.width() / window.contentRect().width())
    {
    }

    Rect content() const { return _content; }
    double scale() const { return _scale; }
    std::string rectOf(platform::View const& view) const
    {
        // A null view converts to window coordinates, where y runs up; the top edge is therefore
        // the height less maxY. With the content at 0,0, a height of 400 and a scale of 2, a view
        // at 10,300 of 50 by 20 gives [20,160,100,40].
        Rect r = view.convertRectToView(view.bounds(), nullptr);
        return "[" + number(_content.minX() + r.minX() * _scale) + ","
            + number(_content.minY() + (_height - r.maxY()) * _scale) + "," + number(r.width() * _scale) + ","
            + number(r.height() * _scale) + "]";
    }

private:
    Rect _content;
    float _height;
    float _scale;
};

// The index is the block's place in the container's own list, counted from 0 over all kinds
// together.
std::string blocksOf(BTBlockContainer const& container, WindowPixels const& pixels)
{
    std::string list;
    int index = 0;
    for (auto const& block : container.blocks()) {
        list += std::string(list.empty() ? "" : ",") + "{\"kind\":\"" + kindOf(*block)
            + "\",\"index\":" + std::to_string(index++) + ",\"rect\":" + pixels.rectOf(*block) + "}";
    }
    return "[" + list + "]";
}

// The view gives the part's rectangle and the container its blocks; they differ where the
// container is reached through a scroll view. The container is null for a part without blocks.
// Both pointers are borrowed from the document.
struct Part {
    char const* name;
    platform::View const* view;
    BTBlockContainer const* container;
};

// The names become the keys under both "parts" and "blocks" in the report, so a reader can match a
// block list with its part's rectangle.
std::vector<Part> partsOf(BTDocument const& document)
{
    auto const& o = document.outlets();
    auto const& w = document.workspace();
    return {
        {"waveFormCanvas", o.waveFormScrollView.get(), &w.waveFormCanvas()},
        {"amplitudeCanvas", o.amplitudeScrollView.get(), &w.amplitudeCanvas()},
        {"frequencyCanvas", o.frequencyScrollView.get(), &w.frequencyCanvas()},
        {"sineToolbox", o.sineScrollView.get(), &w.sineToolbox()},
        {"lineToolbox", o.lineScrollView.get(), &w.lineToolbox()},
        {"otherToolbox", o.otherScrollView.get(), &w.otherToolbox()},
        {"keptSoundsToolbox", o.toolboxScrollView.get(), &w.toolboxToolbox()},
        {"resultContainer", o.resultContainer.get(), o.resultContainer.get()},
        {"trash", o.trash.get(), nullptr},
        {"createButton", o.createButton.get(), nullptr},
        {"durationField", o.durationField.get(), nullptr},
        {"frequencySlider", o.frequencySlider.get(), nullptr},
        {"frequencyField", o.frequencyField.get(), nullptr},
        {"presetPopUp", o.presetPopUp.get(), nullptr},
    };
}

// FNV-1a over the samples as the float32 little-endian bytes a recording of the output holds, a negative zero
// written as zero: the two are the same sample, and the audio server need not keep the sign.
std::string digestOf(BTAudioClip const& clip)
{
    // With no samples, this starting value is the digest.
    uint64_t hash = 14695981039346656037ull;
    for (double sample : *clip.samples()) {
        // Adding positive zero is what drops the sign: -0 + 0 is +0, and other values stay as they
        // are.
        float rounded = static_cast<float>(sample) + 0.0f;
        unsigned char bytes[sizeof rounded];
        std::memcpy(bytes, &rounded, sizeof rounded);
        for (unsigned char byte : bytes)
            hash = (hash ^ byte) * 1099511628211ull;
    }
    // Sixteen hexadecimal digits, padded with zeros, and the terminator fit in the 20 characters.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The alert over the window, with its message and where its buttons are; null while none shows.
std::string sheetOf(platform::Window const& window, WindowPixels const& pixels)
{
    // A sheet of another kind fails the cast and is reported as null, just like no sheet.
    auto* sheet = dynamic_cast<platform::AlertSheet*>(platform::Sheet::attachedTo(window));
    if (!sheet)
        return "null";
    std::string buttons;
    for (auto const& button : sheet->alertPanel().buttons()) {
        buttons += std::string(buttons.empty() ? "" : ",") + "{\"title\":" + quoted(button->title())
            + ",\"rect\":" + pixels.rectOf(*button) + "}";
    }
    return "{\"message\":" + quoted(sheet->alertPanel().messageText()) + ",\"buttons\":[" + buttons + "]}";
}

// The digest is handed in because its cache belongs to LayoutReport; it is used only when there is
// a result sound. With nothing to undo, "undo" is an empty string.
std::string stateOf(BTDocument& document, std::string const& soundDigest)
{
    auto& undo = document.undoManager();
    auto sound = document.resultContainer().soundBlock();
    return "{\"duration\":" + number(document.duration()) + ",\"frequency\":" + number(document.frequency())
        + ",\"readyToCreate\":" + (document.readyToCreate() ? "true" : "false")
        + ",\"playing\":" + (document.isPlayingSound() ? "true" : "false")
        + ",\"edited\":" + (document.isDocumentEdited() ? "true" : "false")
        + ",\"undo\":" + quoted(undo.canUndo() ? undo.undoMenuItemTitle() : std::string())
        + ",\"createEnabled\":" + (document.outlets().createButton->isEnabled() ? "true" : "false") + ",\"sound\":"
        + (sound ? "{\"sampleCount\":" + std::to_string(sound->sampleCount()) + ",\"digest\":" + quoted(soundDigest)
                    + "}"
                 : std::string("null"))
        + "}";
}

void writeWhole(std::filesystem::path const& path, std::string const& text)
{
    platform::ReplacementFile file(path, platform::ReplacementFile::Flush::No);
    // A short write counts as a failure too, and the throw comes before commit(), so incomplete
    // text is never committed.
    if (::write(file.descriptor(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw platform::ReplacementFile::errorForWriting(path, errno);
    file.commit();
}

} // namespace

// Both callbacks hold this object's address, which is why it can't be copied. They are registered
// last, in the order the members are declared, when the text and the digests they use already
// exist.
LayoutReport::LayoutReport(std::filesystem::path path, platform::DesktopApplication& application)
    : _path(std::move(path))
    , _application(application)
    , _cycleEnd(platform::RunLoop::main().observeCycleEnd([this] { update(); }))
    , _timer(platform::RunLoop::main().scheduleTimer(period, true, [this] { update(); }))
{
}

LayoutReport::~LayoutReport()
{
    // The timer's callback uses this object, so it is stopped before the members go.
    _timer->invalidate();
}

// A hidden window counts as unsettled, as does one in the middle of taking events.
bool LayoutReport::isSettled(BTDocument& document) const
{
    auto& window = *document.outlets().window;
    if (window.isTakingEvents() || !window.isVisible())
        return false;
    // A copy of the list, so adding the result container leaves the workspace's own list alone.
    auto containers = document.workspace().containers();
    containers.push_back(&document.resultContainer());
    for (auto* container : containers) {
        if (container->animator()->isRunning())
            return false;
    }
    return true;
}

// Gives one window's JSON object. The pixel geometry is read afresh on each call, which is how a
// moved or resized window comes to change the text.
std::string LayoutReport::describe(BTDocument& document) const
{
    auto& window = *document.outlets().window;
    WindowPixels pixels(_application, window);
    std::string parts, blocks;
    for (auto const& part : partsOf(document)) {
        parts += std::string(parts.empty() ? "" : ",") + quoted(part.name) + ":" + pixels.rectOf(*part.view);
        if (part.container)
            blocks
                += std::string(blocks.empty() ? "" : ",") + quoted(part.name) + ":" + blocksOf(*part.container, pixels);
    }
    Rect content = pixels.content();
    return "{\"id\":" + std::to_string(_application.nativeWindowId(window)) + ",\"title\":" + quoted(window.title())
        + ",\"scale\":" + number(pixels.scale()) + ",\"content\":[" + number(content.minX()) + ","
        + number(content.minY()) + "," + number(content.width()) + "," + number(content.height()) + "],\"parts\":{"
        + parts + "},\"blocks\":{" + blocks + "},\"sheet\":" + sheetOf(window, pixels)
        + ",\"document\":" + stateOf(document, soundDigest(document)) + "}";
}

// Worked out once for each sound.
std::string LayoutReport::soundDigest(BTDocument const& document) const
{
    auto sound = document.resultContainer().soundBlock();
    if (!sound)
        return {};
    auto const& samples = sound->audioClip()->samples();
    // The weak pointers don't keep old samples in memory; entries whose samples are gone are
    // removed here, so the cache doesn't grow with each new sound.
    std::erase_if(_digests, [](auto const& known) { return known.first.expired(); });
    for (auto const& [of, digest] : _digests) {
        // Compares which sample vector it is, not what it holds. Locking matters: a new vector may
        // get the address of a freed one, but an expired entry can't match it.
        if (of.lock() == samples)
            return digest;
    }
    _digests.emplace_back(samples, digestOf(*sound->audioClip()));
    return _digests.back().second;
}

void LayoutReport::update()
{
    std::string windows;
    for (auto const& held : platform::DocumentController::shared().documents()) {
        auto* document = dynamic_cast<BTDocument*>(held.get());
        // Documents of another class, or without a window, are left out of the report.
        if (!document || !document->outlets().window)
            continue;
        // One unsettled window puts off the whole report; the file keeps its earlier text until a
        // later pass finds them all at rest.
        if (!isSettled(*document))
            return;
        windows += std::string(windows.empty() ? "" : ",") + describe(*document);
    }
    std::string text = "{\"windows\":[" + windows + "]}\n";
    if (text == _written)
        return;
    try {
        writeWhole(_path, text);
        // Remembered only after the write succeeded, so a failed one is tried again on the next
        // settled pass.
        _written = std::move(text);
    } catch (platform::FileWriteError const& error) {
        std::fprintf(stderr, "brimtone: %s\n", error.what());
    }
}

} // namespace app

// The export of a sound block to an audio file: the save panel, its file-type pop-up, and the writing.
#include "blocks/BTSoundBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "blocks/BTAudioFileWriter.h"
#include "platform/audio/AudioFileError.h"
#include "platform/controls/Menu.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/TextField.h"
#include "platform/panels/Alert.h"
#include "platform/panels/SavePanel.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/resources/WindowDescriptions.h"
#include "synthesis/BTAudioClip.h"
#include "synthesis/BTRow.h"
#include "util/BTBlockException.h"

using platform::AudioFormat;
using platform::localizedString;

namespace {

// This initialiser runs during static initialisation, which registers the builder before
// saveAudioFile() loads it by name. The two name strings must stay equal. Nothing reads the
// variable itself, hence the attribute.
[[maybe_unused]] bool const savePanelOptionsRegistered
    = platform::WindowDescriptions::add("SavePanelOptions", &BTSoundBlock::buildSavePanelOptions);

// Replaces the first occurrence only; a text without the placeholder comes back unchanged, so a
// translation may leave one out.
std::string replacing(std::string text, std::string const& placeholder, std::string const& value)
{
    if (auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// The format must take exactly one double. snprintf cuts the result at 31 characters instead of
// running past the buffer.
std::string decimal(char const* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Clipping changes the sound: the user hears of it, with how much, before anything is written.
bool userAcceptsClipping(BTAudioFileWriter::Clipping const& clipping)
{
    if (clipping.count == 0)
        return true;
    auto message = replacing(localizedString("BTClippingAlertMessage"), "%count%", std::to_string(clipping.count));
    message = replacing(message, "%peak%", decimal("%.3f", clipping.peak));
    // The peak is a ratio to 1.0, so a peak of 1.25 reads "1.250" above and "+1.9" here; the
    // format's plus sign marks it as an excess.
    message = replacing(message, "%decibels%", decimal("%+.1f", 20 * std::log10(clipping.peak)));
    auto alert = platform::Alert::make();
    alert->setStyle(platform::Alert::Style::Warning);
    alert->setMessageText(localizedString("BTClippingAlertTitle"));
    alert->setInformativeText(message);
    alert->addButtonWithTitle(localizedString("BTClippingAlertExport"));
    alert->addButtonWithTitle(localizedString("BTCancel"));
    // Answer 0 counts as consent, so the export button has to stay the first one added.
    return alert->runModal() == 0;
}

void tellFailure(std::string const& title, std::string const& reason)
{
    auto alert = platform::Alert::make();
    alert->setStyle(platform::Alert::Style::Critical);
    alert->setMessageText(title);
    alert->setInformativeText(reason);
    alert->runModal();
}

} // namespace

void BTSoundBlock::buildSavePanelOptions(BTSoundBlock& owner)
{
    auto view = platform::View::make(platform::Rect(0, 0, 460, 44));
    auto label = platform::TextField::labelWithString(localizedString("BTSavePanelFileTypeLabel"));
    label->sizeToFit();
    // Centres the label in the 44 high view: a label 18 high goes to y = 13. The pop-up's fixed y
    // of 10 does the same for its height of 24.
    label->setFrameOrigin(platform::Point {0, std::round((44 - label->frame().height()) / 2)});
    auto popUp = platform::PopUpButton::make(platform::Rect(label->frame().maxX() + 8, 10, 340, 24));
    view->addSubview(label);
    view->addSubview(popUp);
    // The owner's two members are how the rest of the export reaches these views, and they hold
    // them until endExport().
    owner.savePanelOptionsView = std::move(view);
    owner.savePanelPopUp = std::move(popUp);
}

std::vector<BTSoundBlock::ExportType> BTSoundBlock::exportTypes()
{
    std::vector<ExportType> types;
    for (auto const& type : platform::AudioFileType::encodableFileTypes())
        types.push_back({type, ExportType::Content::Sound});
    auto wave = platform::AudioFileType::encodableFileType(platform::AudioFileType::waveTypeID);
    if (!wave)
        return types;
    auto const& formats = wave->encodableFormats();
    auto float32 = std::find_if(formats.begin(), formats.end(),
        [](auto const& format) { return format.isFloat() && format.bitsPerChannel() == 32; });
    // The wavetable is offered only when the wave type can hold 32-bit floats. It gets that single
    // format, so findBestFormat() has nothing else to pick.
    if (float32 != formats.end())
        types.push_back(
            {wave->withName(localizedString("BTWavetableFileTypeName"), {*float32}), ExportType::Content::WavePeriod});
    return types;
}

void BTSoundBlock::saveAudioFile(platform::Control&)
{
    // The panel's wait runs everything else: the block stays until its export is over.
    auto const self = sharedSoundBlock();
    // Its destructor ends the export on every way out: cancelling, an early return or an
    // exception. Declared after self, it is destroyed first, so the block still exists while
    // endExport() runs.
    struct EndOfExport {
        BTSoundBlock& block;
        ~EndOfExport() { block.endExport(); }
    } end {*this};
    auto const types = exportTypes();
    if (types.empty())
        return tellFailure(localizedString("BTExportFailedTitle"), localizedString("BTNoAudioFileTypes"));
    // The order matters from here: savePanelPopUpChanged() needs the panel, and loading the
    // description creates the pop-up and the view that the next steps use.
    _savePanel = platform::SavePanel::make();
    _savePanel->setTitle(localizedString("BTSoundSavePanelTitle"));
    platform::WindowDescriptions::load("SavePanelOptions", *this);
    fillSavePanelPopUp(types);
    _savePanel->setAccessoryView(savePanelOptionsView);
    if (_savePanel->runModal("~", localizedString("BTUntitledAudioFileName")) != platform::SavePanel::Response::OK)
        return;
    // This refers to the object inside the menu item, so the pop-up must live until exportToFile()
    // returns; endExport() runs only after that.
    auto const& chosen = std::any_cast<ExportType const&>(savePanelPopUp->selectedItem()->representedObject());
    exportToFile(chosen, _savePanel->filename());
}

void BTSoundBlock::fillSavePanelPopUp(std::vector<ExportType> const& types)
{
    savePanelPopUp->removeAllItems();
    auto menu = platform::Menu::make("");
    for (auto const& type : types) {
        auto& item = menu->addItemWithTitle(type.fileType.nameAndExtensions(), {}, "");
        item.setTarget(sharedSoundBlock(), &BTSoundBlock::savePanelPopUpChanged);
        // Set before the call below, because savePanelPopUpChanged() reads the type from the item.
        item.setRepresentedObject(type);
        // True for the first item only. Its action is called by hand, so the panel requires an
        // extension even if the user never touches the pop-up.
        if (menu->numberOfItems() == 1)
            savePanelPopUpChanged(item);
    }
    savePanelPopUp->setMenu(menu);
}

void BTSoundBlock::savePanelPopUpChanged(platform::MenuItem& item)
{
    auto const& type = std::any_cast<ExportType const&>(item.representedObject());
    // The type must have at least one extension, as front() on an empty list is undefined.
    if (_savePanel)
        _savePanel->setRequiredFileType(type.fileType.extensions().front());
}

AudioFormat BTSoundBlock::findBestFormat(std::vector<AudioFormat> const& formats)
{
    if (formats.empty())
        throw BTBlockException("a file type without formats was asked for its best one");
    AudioFormat best = formats.front();
    for (auto const& format : formats) {
        // The strict comparison keeps the earliest among equals. Depths of 16, 32, 32 and 64 give
        // the first 32; a leading 64 stays, since nothing up to 32 exceeds it.
        if (format.bitsPerChannel() > best.bitsPerChannel() && format.bitsPerChannel() <= 32)
            best = format;
    }
    // Packed mono has one frame per packet and one channel per frame: 24 bits make 3 bytes for
    // both packet and frame. Below 8 bits the division would give 0 bytes, so such formats stay as
    // they are.
    if (best.formatID() == AudioFormat::linearPCM && best.bitsPerChannel() >= 8) {
        uint32_t const bytes = best.bitsPerChannel() / 8;
        best.setBytesPerPacket(bytes);
        best.setFramesPerPacket(1);
        best.setBytesPerFrame(bytes);
        best.setChannelsPerFrame(1);
    }
    return best;
}

std::vector<double> BTSoundBlock::wavePeriod(uint32_t sampleCount) const
{
    // The synthesizer is asked for exactly as many samples as are then drawn from it, in order, so
    // they span the whole wave form once.
    auto synthesizer = requireSynthesizer(BTRow(*_waveFormBlocks), sampleCount);
    std::vector<double> samples(sampleCount);
    for (auto& sample : samples)
        sample = synthesizer->nextSample();
    return samples;
}

void BTSoundBlock::exportToFile(ExportType const& type, std::string const& path)
{
    auto const format = findBestFormat(type.fileType.encodableFormats());
    // The span below only views samples. Both this vector and the sound are therefore declared out
    // here, to outlive the write.
    std::vector<double> period;
    auto const sound = samplesNow(); // a sound still rendering is waited for
    std::span<double const> samples = *sound;
    if (type.content == ExportType::Content::WavePeriod) {
        period = wavePeriod(wavetableLength);
        samples = period;
    }
    // Measured against the chosen format, and before the file is touched: declining leaves the
    // disk as it was.
    if (!userAcceptsClipping(BTAudioFileWriter::clippingOf(samples, format)))
        return;
    try {
        // The period is written at the sound's own rate: 2048 samples at 44100 per second would
        // play at about 21.5 Hz.
        BTAudioFileWriter::write(samples, _samplingRate, path, type.fileType, format);
    } catch (platform::AudioFileError const& error) {
        // Only audio file errors are reported here; other exceptions pass on to the caller, whose
        // guard still ends the export.
        tellFailure(localizedString("BTExportFailedTitle"), error.what());
    }
}

void BTSoundBlock::endExport()
{
    // Resetting an empty pointer does nothing, so this also suits an export that stopped before
    // the panel existed.
    _savePanel.reset();
    savePanelPopUp.reset();
    savePanelOptionsView.reset();
}

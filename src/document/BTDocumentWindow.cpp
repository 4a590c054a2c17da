/*
 * Builds the content of a project window and wires it to its document. The window and its content
 * view come first, then the canvases, the toolboxes and the band with the result and the settings.
 * Each control is made, given its action or binding, stored in the document's outlets where other
 * code needs it, and added to the view with the layout member that places it. Actions reach the
 * document through a weak pointer, while the followers that refresh labels and the output warning
 * refer to it directly.
 */
#include "document/BTDocumentWindow.h"

#include <cstdio>

#include "containers/BTResultContainer.h"
#include "containers/BTTrashView.h"
#include "document/BTDocument.h"
#include "document/BTDocumentView.h"
#include "document/BTLabel.h"
#include "document/BTPresetWaveForms.h"
#include "document/BTSoundLimits.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextField.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/view/Window.h"
#include "util/ButtonFactory.h"

using platform::Button;
using platform::Control;
using platform::NumberFormatter;
using platform::ValueBinding;
using Layout = BTDocumentLayout;

namespace {

std::shared_ptr<BTLabel> label(char const* key, BTLabel::Style style = BTLabel::Style::Title)
{
    return BTLabel::make(platform::localizedString(key), style);
}

std::shared_ptr<platform::ScrollView> scrollView()
{
    return platform::ScrollView::make();
}

// The document's action, sent while the document lives.
Control::Action action(BTDocument& document, void (*perform)(BTDocument&, Control&))
{
    // The weak pointer keeps a control from holding its own document alive through the outlets.
    // Locking it keeps the document alive until perform returns, and a click after the document is
    // gone does nothing. Since perform is a plain function pointer, only lambdas without captures
    // fit, so callers get the document from the argument.
    return [weak = std::weak_ptr<BTDocument>(document.sharedDocument()), perform](Control& sender) {
        if (auto held = weak.lock())
            perform(*held, sender);
    };
}

std::shared_ptr<platform::TextField> numberField(NumberFormatter formatter, ValueBinding<double> binding)
{
    auto field = platform::TextField::make();
    // The formatter is set before the binding, so a value shown on binding already goes through
    // it.
    field->setFormatter(formatter);
    field->setAlignment(platform::TextAlignment::Right);
    field->bindValue(std::move(binding));
    return field;
}

ValueBinding<double> durationBinding(BTDocument& document)
{
    // Getter, setter and change signal belong together: the control reads by the first, writes by
    // the second and reads again when the third reports a change.
    return ValueBinding<double>::to(
        document.sharedDocument(), &BTDocument::duration, &BTDocument::setDuration, document.durationChanged());
}

// Called once for the field and once for the slider, so both edit the same setting and each
// follows what the other changes through frequencyChanged.
ValueBinding<double> frequencyBinding(BTDocument& document)
{
    return ValueBinding<double>::to(
        document.sharedDocument(), &BTDocument::frequency, &BTDocument::setFrequency, document.frequencyChanged());
}

// A menu of presets that goes back to its title once one is chosen: the canvas may change afterwards.
std::shared_ptr<platform::PopUpButton> presetPopUp(BTDocument& document)
{
    auto popUp = platform::PopUpButton::make();
    // The title is item 0 and needs a tag of its own: -1 matches no preset, whereas 0 is the
    // whistle's tag.
    popUp->addItemWithTitle(platform::localizedString("BTPresetPopUpTitle")).setTag(-1);
    popUp->addItemWithTitle(platform::localizedString("BTWhistlePreset")).setTag(BTPresetWaveForms::whistleTag);
    popUp->addItemWithTitle(platform::localizedString("BTPigPreset")).setTag(BTPresetWaveForms::pigTag);
    popUp->addItemWithTitle(platform::localizedString("BTMossiePreset")).setTag(BTPresetWaveForms::mossieTag);
    popUp->setAction(action(document, [](BTDocument& held, Control& sender) {
        auto& chooser = static_cast<platform::PopUpButton&>(sender);
        // The tag has to be read before the menu returns to its title, or it would be -1 for every
        // choice.
        int tag = chooser.selectedTag();
        chooser.selectItemAtIndex(0);
        held.setPresetWaveForm(tag);
    }));
    return popUp;
}

// Gives an empty text while there is no creation time, which leaves the status line blank.
std::string creationTimeText(BTDocument const& document)
{
    auto time = document.lastCreationTime();
    if (!time)
        return {};
    // Two decimals, so 1.5 becomes "1.50". The size passed to snprintf bounds the text to 31
    // characters and its terminator.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", *time);
    return platform::localizedString("BTCreationTime", "%seconds%", seconds);
}

// The scroll views are added without content here; the outlets are how other code reaches them.
// Each is assigned within the addPart call, so the outlet and the subview are the same object.
void buildCanvases(BTDocument& document, BTDocumentView& view)
{
    auto& outlets = document.outlets();
    view.addPart(label("BTWaveFormTitle"), &Layout::waveFormTitle);
    view.addPart(label("BTWaveFormCaption", BTLabel::Style::Caption), &Layout::waveFormCaption);
    outlets.presetPopUp = presetPopUp(document);
    view.addPart(outlets.presetPopUp, &Layout::presetPopUp);
    view.addPart(outlets.waveFormScrollView = scrollView(), &Layout::waveFormCanvas);
    view.addPart(label("BTAmplitudeTitle"), &Layout::amplitudeTitle);
    view.addPart(label("BTAmplitudeCaption", BTLabel::Style::Caption), &Layout::amplitudeCaption);
    view.addPart(outlets.amplitudeScrollView = scrollView(), &Layout::amplitudeCanvas);
    view.addPart(label("BTFrequencyTitle"), &Layout::frequencyTitle);
    view.addPart(label("BTFrequencyCaption", BTLabel::Style::Caption), &Layout::frequencyCaption);
    view.addPart(outlets.frequencyScrollView = scrollView(), &Layout::frequencyCanvas);
}

void buildToolboxes(BTDocument& document, BTDocumentView& view)
{
    auto& outlets = document.outlets();
    view.addPart(label("BTSineToolboxTitle"), &Layout::sineTitle);
    view.addPart(outlets.sineScrollView = scrollView(), &Layout::sineToolbox);
    view.addPart(label("BTLineToolboxTitle"), &Layout::lineTitle);
    view.addPart(outlets.lineScrollView = scrollView(), &Layout::lineToolbox);
    view.addPart(label("BTOtherToolboxTitle"), &Layout::otherTitle);
    view.addPart(outlets.otherScrollView = scrollView(), &Layout::otherToolbox);
    view.addPart(label("BTKeptSoundsTitle"), &Layout::keptTitle);
    // The outlet's name is more general than its place: this one is for the kept sounds.
    view.addPart(outlets.toolboxScrollView = scrollView(), &Layout::keptToolbox);
    outlets.toolboxHelpButton = util::helpButtonWithControlSize(platform::ControlSize::Small);
    outlets.toolboxHelpButton->setAction(action(document, [](BTDocument& held, Control&) { held.showToolboxHelp(); }));
    view.addPart(outlets.toolboxHelpButton, &Layout::toolboxHelp);
}

// Sets the bounds of the settings in the controls themselves. The duration runs from 0 to the
// longest duration, the frequency equally far to either side of 0.
void buildSettings(BTDocument& document, BTDocumentView& view)
{
    auto& outlets = document.outlets();
    view.addPart(label("BTDurationTitle"), &Layout::durationTitle);
    outlets.durationField = numberField(NumberFormatter(0, btsoundlimits::longestDuration), durationBinding(document));
    view.addPart(outlets.durationField, &Layout::durationField);
    view.addPart(label("BTDurationUnit", BTLabel::Style::Caption), &Layout::durationUnit);
    view.addPart(label("BTFrequencySettingTitle"), &Layout::frequencySettingTitle);
    // One value for the field and the slider, so that neither accepts a frequency the other can't
    // show.
    double const largest = BTDocument::largestFrequency;
    outlets.frequencyField = numberField(NumberFormatter(-largest, largest), frequencyBinding(document));
    view.addPart(outlets.frequencyField, &Layout::frequencyField);
    view.addPart(label("BTFrequencyUnit", BTLabel::Style::Caption), &Layout::frequencyUnit);
    outlets.frequencySlider = platform::Slider::make();
    // The range is set before the binding, so the bound value meets the final bounds and not the
    // slider's initial ones.
    outlets.frequencySlider->setMinValue(-largest);
    outlets.frequencySlider->setMaxValue(largest);
    outlets.frequencySlider->bindValue(frequencyBinding(document));
    view.addPart(outlets.frequencySlider, &Layout::frequencySlider);
}

// Shown while sounds play silently: the line and the button that opens the device again.
void buildOutputWarning(BTDocument& document, BTDocumentView& view)
{
    auto warning = label("BTNoOutputDevice", BTLabel::Style::Warning);
    view.addPart(warning, &Layout::outputWarning);
    auto caption = label("BTPlayingSilently", BTLabel::Style::Caption);
    view.addPart(caption, &Layout::outputCaption);
    auto retry = Button::make();
    retry->setTitle(platform::localizedString("BTRetryOutputDevice"));
    retry->setControlSize(platform::ControlSize::Small);
    retry->setAction(action(document, [](BTDocument& held, Control&) { held.retryOutput(); }));
    view.addPart(retry, &Layout::retryButton);
    document.outlets().retryOutputButton = retry;
    // One follower switches all three parts, so they can't disagree. As follow also calls it at
    // once, the parts start out hidden or shown to match the device's state. It holds the document
    // by reference, so the document must be alive whenever outputChanged is reported.
    view.follow(document.outputChanged(), [warning, caption, retry, &document] {
        // The list names the base class because labels and button have different types and
        // setHidden is called through View.
        for (auto const& part : std::initializer_list<platform::View*> {warning.get(), caption.get(), retry.get()})
            part->setHidden(!document.isOutputSilent());
    });
}

void buildResultBand(BTDocument& document, BTDocumentView& view)
{
    auto& outlets = document.outlets();
    view.addPart(label("BTSoundTitle"), &Layout::soundTitle);
    auto status = BTLabel::make({}, BTLabel::Style::Caption);
    view.addPart(status, &Layout::statusLine);
    // The label is made empty and gets its first text from the immediate call in follow, then a
    // new one after each created sound. The shared pointer in the capture keeps the label valid
    // for the follower; the document is only referred to.
    view.follow(document.soundCreated(), [status, &document] { status->setText(creationTimeText(document)); });
    buildOutputWarning(document, view);
    view.addPart(outlets.resultContainer = BTResultContainer::make(), &Layout::resultContainer);
    view.addPart(outlets.trash = BTTrashView::make(), &Layout::trash);
    buildSettings(document, view);
    outlets.createButton = Button::make();
    outlets.createButton->setTitle(platform::localizedString("BTCreateSoundButton"));
    outlets.createButton->setAction(action(document, [](BTDocument& held, Control&) { held.createSound(); }));
    // Read-only because the document alone decides whether it is ready; the button only follows
    // readyToCreateChanged.
    outlets.createButton->bindEnabled(ValueBinding<bool>::readOnly(
        document.sharedDocument(), &BTDocument::readyToCreate, document.readyToCreateChanged()));
    view.addPart(outlets.createButton, &Layout::createButton);
}

} // namespace

void BTDocumentWindow::build(BTDocument& document)
{
    auto& outlets = document.outlets();
    outlets.window = platform::Window::make(platform::Rect(platform::Point {20, 40}, Layout::defaultSize));
    // The content view needs its full size before parts are added, since addPart computes each
    // frame from the current bounds. It has the window's default size, 1240 by 720, with its
    // origin at zero.
    outlets.documentView = BTDocumentView::make(platform::Rect(platform::Point {}, Layout::defaultSize));
    // Lets the view grow and shrink with the window in both directions, which leads to a new
    // layout of the parts.
    outlets.documentView->setAutoresizingMask(
        platform::Autoresizing::WidthSizable | platform::Autoresizing::HeightSizable);
    outlets.window->setContentView(outlets.documentView);
    // The same minimum that BTDocumentLayout clamps to. In a smaller content area the layout would
    // still be computed for 980 by 540 and reach past the edges.
    outlets.window->setContentMinSize(Layout::minimumSize);
    buildCanvases(document, *outlets.documentView);
    buildToolboxes(document, *outlets.documentView);
    buildResultBand(document, *outlets.documentView);
}

/*
 * Assembles the demo window and wires its controls to the views they change. The slider sets the
 * wave card's level, the two text fields set captions, and the button restores the starting
 * values; these paths and the handle's moves end in changed(), which tells the owner. The cards
 * have to be made before the controls, because the fields are bound to particular cards. The
 * callbacks hold plain pointers to this object, so it must exist for as long as its window handles
 * events.
 */
#include "app/DemoWindow.h"

#include "app/DemoPanelView.h"
#include "app/DemoShapeView.h"
#include "app/DemoTrackingView.h"
#include "platform/controls/Button.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Scrolling.h"
#include "platform/controls/Slider.h"
#include "platform/controls/TextField.h"
#include "platform/view/Window.h"

namespace app {

using namespace platform;

namespace {
// In the pad's coordinates; the place where the handle starts and where Reset returns it.
constexpr Point handleHome {30, 30};
// Shared by the slider and the wave card, so that both start, and are reset, in agreement.
constexpr double waveLevel = 0.6;
} // namespace

DemoWindow::DemoWindow()
    : _window(Window::make(Rect(Point {40, 300}, contentSize)))
    , _controller(_window)
{
    // Gives the window its undo manager. The document is declared ahead of the controller, so it
    // outlives it.
    _controller.setDocument(&_document);
    _window->setTitle("Brim Tone Demo");
    // The views keep their places below the top left of the window; smaller, they would be cut off.
    _window->setContentMinSize(contentSize);
    auto background = DemoPanelView::make(Rect(Point {}, contentSize), Color::colorWithCalibratedWhite(0.93, 1));
    // The background follows the window's size in both directions, while its subviews get a mask
    // of their own below.
    background->setAutoresizingMask(Autoresizing::WidthSizable | Autoresizing::HeightSizable);
    _window->setContentView(background);

    _cardScroller = makeCardScroller();
    background->addSubview(_cardScroller);
    auto pad = DemoPanelView::make(Rect(300, 100, 280, 280), Color::colorWithCalibratedWhite(0.98, 1), true);
    background->addSubview(pad);
    _tracker = DemoTrackingView::make(Rect(handleHome, Size {48, 48}));
    _tracker->setDidMove([this] { changed(); });
    pad->addSubview(_tracker);
    // Needs the scroller built above: it dereferences the two cards that makeCardScroller picks
    // out.
    addControls(*background);
    // In y-up coordinates a view keeps its distance from the bottom unless told otherwise: these keep theirs from
    // the top, as in any desktop window.
    for (auto const& view : background->subviews())
        view->setAutoresizingMask(Autoresizing::MinYMargin);
}

std::shared_ptr<ScrollView> DemoWindow::makeCardScroller()
{
    auto scroller = ScrollView::make(Rect(20, 100, 260, 280));
    scroller->setBorderType(ScrollView::BorderType::Line);
    scroller->setHasVerticalScroller(true);
    struct Card {
        DemoShapeView::Figure figure;
        Color color;
        char const* caption;
    };
    Card const kinds[] = {
        {DemoShapeView::Figure::Disc, Color::colorWithCalibratedRed(0.2, 0.45, 0.85, 1), "A disc"},
        {DemoShapeView::Figure::Wave, Color::colorWithCalibratedRed(0.15, 0.65, 0.3, 1), "One period"},
        {DemoShapeView::Figure::Steps, Color::colorWithCalibratedRed(0.7, 0.25, 0.6, 1), "Steps"},
        {DemoShapeView::Figure::Steps, Color::colorWithCalibratedRed(0.1, 0.55, 0.6, 1), "More steps"},
        {DemoShapeView::Figure::Disc, Color::colorWithCalibratedRed(0.85, 0.5, 0.1, 1), "Another disc"},
        {DemoShapeView::Figure::Steps, Color::colorWithCalibratedRed(0.45, 0.45, 0.5, 1), "Last steps"},
    };
    float const cardHeight = 80, gap = 10;
    // One gap above each card and one below the last: six cards give 10 + 6 * 90 = 550.
    float height = gap + std::size(kinds) * (cardHeight + gap);
    float width = scroller->contentSize().width;
    auto document = View::make(Rect(0, 0, width, height));
    // Works downwards because y grows upwards: the first card's origin is at 550 - 10 - 80 = 460,
    // the next at 370 and the last at 10.
    float top = height - gap;
    for (auto const& kind : kinds) {
        top -= cardHeight;
        auto card
            = DemoShapeView::make(Rect(gap, top, width - 2 * gap, cardHeight), kind.figure, kind.color, kind.caption);
        document->addSubview(card);
        top -= gap;
        // Only the first card of the table passes this test, so the order of the table decides
        // which card the caption field edits.
        if (!_captionedCard)
            _captionedCard = card;
        if (kind.figure == DemoShapeView::Figure::Wave)
            _waveCard = card;
    }
    // Relies on the table holding a wave; without one the pointer would be null here.
    _waveCard->setLevel(waveLevel);
    scroller->setDocumentView(document);
    // The first card at the top shows first.
    scrollPoint(*document, Point {0, height - scroller->contentSize().height});
    return scroller;
}

void DemoWindow::addControls(View& background)
{
    _slider = Slider::make(Rect(20, 40, 260, 21));
    // The minimum is above zero, so the slider cannot flatten the wave completely.
    _slider->setMinValue(0.1);
    _slider->setMaxValue(1);
    _slider->setDoubleValue(waveLevel);
    _slider->setAction([this](Control&) { sliderMoved(); });
    background.addSubview(_slider);

    _captionField = makeCaptionField(Rect(300, 38, 170, 24), *_captionedCard);
    background.addSubview(_captionField);
    // Tab goes from the first field to this one and back.
    _waveCaptionField = makeCaptionField(Rect(20, 8, 260, 24), *_waveCard);
    background.addSubview(_waveCaptionField);

    auto resetButton = Button::make(Rect(490, 36, 90, 28));
    resetButton->setTitle("Reset");
    resetButton->setAction([this](Control&) { reset(); });
    background.addSubview(resetButton);
    _resetButton = resetButton;
}

// A field that captions a card as the user types.
std::shared_ptr<View> DemoWindow::makeCaptionField(Rect frame, DemoShapeView& card)
{
    auto field = TextField::make(frame);
    field->setStringValue(card.caption());
    // With continuous set, the action runs while the user types, so the card follows each edit.
    field->setContinuous(true);
    field->setAction([this, &card](Control& sender) {
        // The cast holds because the action is set on this very text field, which is its sender.
        card.setCaption(static_cast<TextField&>(sender).stringValue());
        changed();
    });
    return field;
}

View& DemoWindow::captionField() const
{
    return *_captionField;
}

View& DemoWindow::waveCaptionField() const
{
    return *_waveCaptionField;
}

View& DemoWindow::resetButton() const
{
    return *_resetButton;
}

std::string const& DemoWindow::caption() const
{
    return _captionedCard->caption();
}

void DemoWindow::sliderMoved()
{
    // Reads the value from the slider itself, so a drag and a reset can share this method.
    _waveCard->setLevel(static_cast<float>(_slider->doubleValue()));
    changed();
}

// Only the handle's move is registered for undo, so undoing after a reset leaves the slider where
// it is. If the handle was away from home the owner is told twice: first by the move, with the
// slider still at its old value, then by sliderMoved.
void DemoWindow::reset()
{
    _tracker->moveHandle(handleHome);
    _slider->setDoubleValue(waveLevel);
    sliderMoved();
}

void DemoWindow::changed()
{
    // The callback is empty until the owner sets one, and calling an empty std::function would
    // throw.
    if (_didChange)
        _didChange();
}

} // namespace app

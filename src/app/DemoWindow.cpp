#include "app/DemoWindow.h"

#include "app/DemoPanelView.h"
#include "app/DemoShapeView.h"
#include "app/DemoTrackingView.h"
#include "platform/view/Window.h"

namespace app {

using namespace platform;

namespace {
constexpr Point handleHome {30, 30};
}

DemoWindow::DemoWindow()
    : _window(Window::make(Rect(Point {40, 300}, contentSize)))
    , _controller(_window)
{
    _controller.setDocument(&_document);
    _window->setTitle("Brim Tone Demo");
    auto background = DemoPanelView::make(Rect(Point {}, contentSize), Color::colorWithCalibratedWhite(0.93, 1));
    _window->setContentView(background);

    background->addSubview(makeCards());

    auto pad = DemoPanelView::make(Rect(300, 100, 280, 280), Color::colorWithCalibratedWhite(0.98, 1), true);
    background->addSubview(pad);
    _tracker = DemoTrackingView::make(Rect(handleHome, Size {48, 48}));
    _tracker->setDidMove([this] { changed(); });
    pad->addSubview(_tracker);
}

std::shared_ptr<View> DemoWindow::makeCards()
{
    auto cards = View::make(Rect(20, 100, 260, 280));
    struct Card {
        DemoShapeView::Figure figure;
        Color color;
        char const* caption;
    };
    Card const kinds[] = {
        {DemoShapeView::Figure::Disc, Color::colorWithCalibratedRed(0.2, 0.45, 0.85, 1), "A disc"},
        {DemoShapeView::Figure::Wave, Color::colorWithCalibratedRed(0.15, 0.65, 0.3, 1), "One period"},
        {DemoShapeView::Figure::Steps, Color::colorWithCalibratedRed(0.7, 0.25, 0.6, 1), "Steps"},
    };
    float y = 280 - 10;
    for (auto const& kind : kinds) {
        y -= 80;
        auto card = DemoShapeView::make(Rect(10, y, 240, 80), kind.figure, kind.color, kind.caption);
        if (!_firstCard)
            _firstCard = card;
        cards->addSubview(card);
        y -= 10;
    }
    return cards;
}

void DemoWindow::changed()
{
    if (_didChange)
        _didChange();
}

} // namespace app

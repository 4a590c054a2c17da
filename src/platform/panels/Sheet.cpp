#include "platform/panels/Sheet.h"

#include "platform/controls/ControlLook.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/view/Window.h"

namespace platform {

Sheet::Sheet(std::shared_ptr<View> panel)
    : _panel(std::move(panel))
{
    _panel->setAutoresizingMask(Autoresizing::MinXMargin | Autoresizing::MaxXMargin);
    addSubview(_panel);
    setAutoresizingMask(Autoresizing::WidthSizable | Autoresizing::HeightSizable);
}

std::shared_ptr<Sheet> Sheet::begin(Window& window, std::shared_ptr<View> panel)
{
    auto sheet = std::make_shared<Sheet>(std::move(panel));
    auto* content = window.contentView();
    Size size = content->bounds().size;
    sheet->setFrame(Rect(content->bounds().origin, size));
    Size panelSize = sheet->panel().frame().size;
    sheet->panel().setFrameOrigin(Point {(size.width - panelSize.width) / 2, 0});
    content->addSubview(sheet);
    sheet->setNeedsDisplay();
    sheet->display();
    return sheet;
}

void Sheet::display()
{
    if (auto* shown = window())
        shown->displayIfNeeded();
}

void Sheet::end()
{
    if (!superview())
        return;
    auto* shown = window();
    removeFromSuperview();
    if (shown)
        shown->displayIfNeeded();
}

void Sheet::drawRect(GraphicsContext& context, Rect dirtyRect)
{
    context.fillRect(dirtyRect, Color::colorWithDeviceWhite(0, 0.2));
    context.fillRect(_panel->frame(), ControlLook::backgroundColor());
    context.frameRect(_panel->frame(), ControlLook::borderColor(true));
}

} // namespace platform

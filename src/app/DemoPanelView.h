#pragma once

#include <memory>

#include "platform/graphics/Color.h"
#include "platform/view/View.h"

namespace app {

// A filled rectangle with an optional frame: the window's background, the handle's pad. Main thread only.
class DemoPanelView : public platform::View {
public:
    DemoPanelView(platform::Rect frame, platform::Color fill, bool framed);
    static std::shared_ptr<DemoPanelView> make(platform::Rect frame, platform::Color fill, bool framed = false)
    {
        return std::make_shared<DemoPanelView>(frame, fill, framed);
    }

    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;

private:
    platform::Color _fill;
    bool _framed;
};

} // namespace app

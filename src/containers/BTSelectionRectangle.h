#pragma once

#include <memory>

#include "platform/view/View.h"

// The rubber band: a translucent dark rectangle with a light outline that spans the part of a container the user
// is selecting in. A subview of the container while one drag lasts; it is no block. Main thread only.
class BTSelectionRectangle : public platform::View {
public:
    static std::shared_ptr<BTSelectionRectangle> make(platform::Rect frame = {})
    {
        return std::make_shared<BTSelectionRectangle>(frame);
    }
    using View::View;

    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;
};

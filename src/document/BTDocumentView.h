#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "document/BTDocumentLayout.h"
#include "platform/notify/Subscription.h"
#include "platform/view/View.h"

namespace platform {
class ChangeSignal;
}

// The content of a project window: a plain background with the window's parts placed where BTDocumentLayout puts
// them for the content's size, at first and after every resize. It keeps the connections by which parts follow
// the document for as long as it lives. Main thread only.
class BTDocumentView : public platform::View {
public:
    using Place = platform::Rect BTDocumentLayout::*;

    static std::shared_ptr<BTDocumentView> make(platform::Rect frame)
    {
        return std::make_shared<BTDocumentView>(frame);
    }
    using View::View;

    // Adds the part as a subview, placed at the layout's rectangle.
    void addPart(std::shared_ptr<platform::View> part, Place place);
    void layoutParts();
    // Calls follower now and after each change the signal reports, while the view lives.
    void follow(platform::ChangeSignal& signal, std::function<void()> follower);

    void resizeSubviewsWithOldSize(platform::Size oldSize) override;
    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;

private:
    std::vector<std::pair<platform::View*, Place>> _parts;
    std::vector<platform::Subscription> _followers;
};

/*
 * Places each part by a pointer to a BTDocumentLayout member, so a resize only needs a fresh
 * layout and a pass over the stored pairs.
 */
#include "document/BTDocumentView.h"

#include "platform/controls/ChangeSignal.h"
#include "platform/graphics/GraphicsContext.h"

void BTDocumentView::addPart(std::shared_ptr<platform::View> part, Place place)
{
    // This raw pointer doesn't own the part, which must remain a subview for layoutParts to use
    // it.
    _parts.emplace_back(part.get(), place);
    part->setFrame(BTDocumentLayout(bounds().size).*place);
    addSubview(std::move(part));
}

void BTDocumentView::layoutParts()
{
    BTDocumentLayout layout(bounds().size);
    for (auto [part, place] : _parts)
        part->setFrame(layout.*place);
}

void BTDocumentView::follow(platform::ChangeSignal& signal, std::function<void()> follower)
{
    // Called before the move below empties it.
    follower();
    _followers.push_back(signal.connect(std::move(follower)));
}

void BTDocumentView::resizeSubviewsWithOldSize(platform::Size)
{
    layoutParts();
}

void BTDocumentView::drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect)
{
    context.fillRect(dirtyRect, platform::Color::colorWithCalibratedWhite(0.925, 1));
}

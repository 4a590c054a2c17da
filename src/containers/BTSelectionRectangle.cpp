/*
 * Paints the band in two passes: a faint dark fill, then a light outline over it.
 */
#include "containers/BTSelectionRectangle.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsContext.h"

using platform::Color;

void BTSelectionRectangle::drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect)
{
    context.fillRect(dirtyRect, Color::colorWithCalibratedWhite(0, 0.15));
    // Inset by half the line width, so the stroke stays inside the bounds.
    context.strokeRect(bounds().insetBy(0.5f, 0.5f), Color::colorWithCalibratedWhite(1, 0.9), 1);
}

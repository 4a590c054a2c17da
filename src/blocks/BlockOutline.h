#pragma once

#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/graphics/BezierPath.h"

namespace platform {
class GraphicsContext;
}

class BTBlock;

// The closed outlines that curve and random blocks draw as their content.
namespace blockoutline {

// Moved to the first point, lined through the others and closed; empty for no points.
platform::BezierPath path(std::vector<platform::Point> const& points);
// Filled with the block's colour and stroked in black; in the minus half upside down, hanging from the block's top
// edge, which there is the canvas's centre line.
void draw(platform::GraphicsContext& context, BTBlock const& block, platform::BezierPath const& path);

} // namespace blockoutline

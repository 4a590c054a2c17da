#pragma once

#include <memory>
#include <string>

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/Color.h"
#include "platform/view/View.h"

namespace app {

// A card with a figure and a caption, drawn with paths, fills, strokes and text. Main thread only.
class DemoShapeView : public platform::View {
public:
    enum class Figure { Disc, Wave, Steps };

    DemoShapeView(platform::Rect frame, Figure figure, platform::Color color, std::string caption);
    static std::shared_ptr<DemoShapeView> make(
        platform::Rect frame, Figure figure, platform::Color color, std::string caption)
    {
        return std::make_shared<DemoShapeView>(frame, figure, color, std::move(caption));
    }

    std::string const& caption() const { return _caption; }
    void setCaption(std::string caption);
    // How much of the card's height the figure takes, 0 to 1.
    float level() const { return _level; }
    void setLevel(float level);

    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;

private:
    platform::BezierPath figurePath(platform::Rect area) const;

    Figure _figure;
    platform::Color _color;
    std::string _caption;
    float _level = 1;
};

} // namespace app

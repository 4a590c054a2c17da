#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/view/View.h"

// A line of text of the document window in one of its styles: the title of a part, the caption below it, or a
// warning. It shows the text from its left edge, vertically centred, and takes no clicks. Main thread only.
class BTLabel : public platform::View {
public:
    enum class Style { Title, Caption, Warning };

    static std::shared_ptr<BTLabel> make(std::string text, Style style)
    {
        return std::make_shared<BTLabel>(std::move(text), style);
    }
    BTLabel(std::string text, Style style);

    std::string const& text() const { return _text; }
    void setText(std::string text);
    platform::Font font() const;
    platform::Color color() const;

    platform::View* hitTest(platform::Point) override { return nullptr; }
    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;

private:
    std::string _text;
    Style _style;
};

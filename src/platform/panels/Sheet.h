#pragma once

#include <memory>

#include "platform/view/View.h"

namespace platform {

class Window;

// A panel shown over a window's content while the program works on the main thread, such as a progress bar while a
// file is read: it covers the whole content, dimmed, with the panel centred at the top, and takes every click, so
// nothing below can be reached while it shows. The work runs in the caller's stack; `display` draws the window at
// once so that the panel shows how far it has come. Desktop and off screen alike. Main thread only.
class Sheet : public View {
public:
    explicit Sheet(std::shared_ptr<View> panel);
    // Puts a sheet with the panel over the window's content and draws it.
    static std::shared_ptr<Sheet> begin(Window& window, std::shared_ptr<View> panel);

    View& panel() const { return *_panel; }
    // Draws what changed in the window now, without waiting for the event loop.
    void display();
    // Takes the sheet off the window; nothing happens when it is not on one.
    void end();

    bool isFlipped() const override { return true; }
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    std::shared_ptr<View> _panel;
};

} // namespace platform

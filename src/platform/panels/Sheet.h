#pragma once

#include <memory>

#include "platform/view/View.h"

namespace platform {

// A sheet of a window: a panel that comes down over the window's content, at the top in the middle, and is modal
// for that window alone. While it is attached it covers the content: the window's keys come to it, clicks beside
// the panel reach nothing, and no edit command reaches the views behind it; other windows go on as before. One
// sheet per window. Kinds put their controls into the panel and take the keys they answer. Main thread only.
class Sheet : public View {
public:
    explicit Sheet(std::shared_ptr<View> panel);

    // Answers false, and shows nothing, when the window has a sheet already or no content view.
    bool beginSheet(Window& window);
    // Takes the sheet away and gives the keys back to the responder that had them.
    void endSheet();
    // The sheet attached to the window, or nullptr.
    static Sheet* attachedTo(Window const& window);
    View& panel() const { return *_panel; }

    bool acceptsFirstResponder() const override { return true; }
    bool canBecomeKeyView() const override { return false; }
    // Nothing beside the panel answers the pointer, and the keys that the kind does not take go no further.
    void mouseDown(Event const&) override { }
    void rightMouseDown(Event const&) override { }
    void otherMouseDown(Event const&) override { }
    void scrollWheel(Event const&) override { }
    void keyDown(Event const&) override { }
    void keyUp(Event const&) override { }
    // Every edit command is disabled while the sheet is up: none may change the document behind it.
    std::optional<EditCommandState> editCommandState(EditCommand) const override { return EditCommandState {}; }
    // The arrow everywhere: what lies behind shows no cursors of its own.
    void resetCursorRects() override;
    // A light veil over the content, so that the window reads as waiting for the sheet.
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    void placePanel();

    std::shared_ptr<View> _panel;
    // Who had the keys before; none when it was the window itself.
    std::weak_ptr<View> _previousFirstResponder;
};

} // namespace platform

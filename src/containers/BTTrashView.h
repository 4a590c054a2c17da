#pragma once

#include <memory>
#include <optional>

#include "platform/drag/DraggingDestination.h"
#include "platform/view/Cursor.h"
#include "platform/view/View.h"

namespace platform {
class Image;
class Sound;
} // namespace platform

// Where blocks are thrown away: a drop removes the dragged blocks from their containers as one undoable step and
// plays the sound "trash". It takes only drags whose source offers delete: never the blocks of a toolbox that
// hands out copies, nor a drag that copies. While a drag it takes is over it, it shows the disappearing-item
// cursor and its picture lit. Main thread only.
class BTTrashView : public platform::View, public platform::DraggingDestination {
public:
    static constexpr char const* imageName = "trash";
    static constexpr char const* soundName = "trash";

    static std::shared_ptr<BTTrashView> make(platform::Rect frame = {}) { return std::make_shared<BTTrashView>(frame); }
    explicit BTTrashView(platform::Rect frame = {});
    ~BTTrashView() override;

    // While a drag it takes is over it, the cursor that was current before.
    std::optional<platform::Cursor> const& oldCursor() const { return _oldCursor; }

    platform::DragOperationMask draggingEntered(platform::DraggingInfo const& info) override;
    platform::DragOperationMask draggingUpdated(platform::DraggingInfo const& info) override;
    void draggingExited(platform::DraggingInfo const& info) override;
    bool prepareForDragOperation(platform::DraggingInfo const& info) override;
    bool performDragOperation(platform::DraggingInfo const& info) override;
    bool wantsPeriodicDraggingUpdates() const override { return false; }

    // The picture of the trash, as large as fits, lit while a drag it takes is over it.
    void drawRect(platform::GraphicsContext& context, platform::Rect dirtyRect) override;

private:
    void restoreCursor();

    std::optional<platform::Cursor> _oldCursor;
    std::shared_ptr<platform::Image> _image;
    std::shared_ptr<platform::Image> _litImage;
    std::shared_ptr<platform::Sound> _sound;
};

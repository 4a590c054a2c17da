/*
 * Takes a drag of blocks and, when it is dropped, removes them from their containers and plays a
 * sound. Entering saves the current cursor in _oldCursor, and leaving, preparing the drop or
 * destroying the view puts it back. That saved cursor is also the only record that the picture is
 * lit, so cursor and picture change together. The source's operation mask is asked again at the
 * drop, not remembered from the entry.
 */
#include "containers/BTTrashView.h"

#include "blocks/BTBlock.h"
#include "blocks/BlockList.h"
#include "platform/audio/Sound.h"
#include "platform/drag/DraggingInfo.h"
#include "platform/graphics/Image.h"
#include "platform/resources/ImageResources.h"
#include "platform/resources/LocalizedStrings.h"
#include "platform/undo/UndoManager.h"
#include "util/ImageDrawing.h"

using platform::DraggingInfo;
using platform::DragOperationMask;
namespace DragOperation = platform::DragOperation;

namespace {

DragOperationMask deletion(DraggingInfo const& info)
{
    return info.draggingSourceOperationMask() & DragOperation::Delete;
}

} // namespace

BTTrashView::BTTrashView(platform::Rect frame)
    : View(frame)
    , _image(platform::ImageResources::imageNamed(imageName))
    , _litImage(_image ? util::highlightedImage(*_image) : nullptr)
    , _sound(platform::Sound::soundNamed(soundName))
{
    registerForDraggedTypes({BTBlock::pasteboardType});
}

// A view destroyed while a drag is over it would otherwise leave the disappearing-item cursor set.
BTTrashView::~BTTrashView()
{
    restoreCursor();
}

DragOperationMask BTTrashView::draggingEntered(DraggingInfo const& info)
{
    auto operation = deletion(info);
    // Without the second test, a repeated entry would save the disappearing-item cursor as the one
    // to restore.
    if (operation != DragOperation::None && !_oldCursor) {
        _oldCursor = platform::Cursor::currentCursor();
        platform::Cursor::disappearingItemCursor().set();
        setNeedsDisplay();
    }
    return operation;
}

DragOperationMask BTTrashView::draggingUpdated(DraggingInfo const& info)
{
    return deletion(info);
}

void BTTrashView::draggingExited(DraggingInfo const&)
{
    restoreCursor();
}

bool BTTrashView::prepareForDragOperation(DraggingInfo const&)
{
    // Hover ends here, so cursor and picture are back to normal even if performDragOperation then
    // refuses the drop.
    restoreCursor();
    return true;
}

// The blocks go back to their places with one undo, in the document they came from.
bool BTTrashView::performDragOperation(DraggingInfo const& info)
{
    auto* source = dynamic_cast<BTBlock*>(&info.draggingSource());
    if (!source || deletion(info) == DragOperation::None || source->draggingBlocks().empty())
        return false;
    // The removal works on this copy of the list.
    auto blocks = source->draggingBlocks();
    if (auto* undo = source->undoManager())
        undo->setActionName(platform::localizedString("BTDeleteUndoActionName"));
    blocklist::removeFromSuperview(blocks);
    if (_sound)
        _sound->play();
    return true;
}

void BTTrashView::restoreCursor()
{
    if (!_oldCursor)
        return;
    _oldCursor->set();
    _oldCursor.reset();
    setNeedsDisplay();
}

void BTTrashView::drawRect(platform::GraphicsContext& context, platform::Rect)
{
    auto const& image = _oldCursor ? _litImage : _image;
    if (image)
        util::drawProportionallyInRect(context, *image, bounds());
}

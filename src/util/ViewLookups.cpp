/*
 * Follows a view to its window, the window's controller and the controller's document, and gives
 * null as soon as one link is missing.
 */
#include "util/ViewLookups.h"

#include "platform/document/Document.h"
#include "platform/document/WindowController.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"

namespace util {

platform::Document* document(platform::View const& view)
{
    auto* window = view.window();
    auto* controller = window ? window->windowController() : nullptr;
    return controller ? controller->document() : nullptr;
}

platform::UndoManager* undoManager(platform::View const& view)
{
    // Goes through document(), so both lookups give null in the same cases.
    auto* doc = document(view);
    return doc ? &doc->undoManager() : nullptr;
}

} // namespace util

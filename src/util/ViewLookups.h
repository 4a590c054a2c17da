#pragma once

namespace platform {
class Document;
class UndoManager;
class View;
} // namespace platform

// Where every view of the system finds its document and undo manager: through its window's controller.
namespace util {

// None when the view is in no window or the window has no controller.
platform::Document* document(platform::View const& view);
// The document's; none when there is no document, so that changes to a view outside a document record nothing.
platform::UndoManager* undoManager(platform::View const& view);

} // namespace util

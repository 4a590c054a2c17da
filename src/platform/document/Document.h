#pragma once

#include "platform/undo/UndoManager.h"

namespace platform {

// A document: what its windows edit, with the undo manager that every view of those windows records into.
class Document {
public:
    Document() = default;
    virtual ~Document() = default;
    Document(Document const&) = delete;
    Document& operator=(Document const&) = delete;

    UndoManager& undoManager() { return _undoManager; }

private:
    UndoManager _undoManager;
};

} // namespace platform

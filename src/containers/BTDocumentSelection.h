#pragma once

namespace platform {
class View;
}

// What selects or deselects every block of a document, in each of its containers: a press on the panel of one
// container that starts a new selection clears all of them. The project document is one.
class BTDocumentSelection {
public:
    virtual ~BTDocumentSelection() = default;
    virtual void setAllBlocksSelected(bool selected) = 0;

    // The document of the view's window when it selects; none for a view in no window.
    static BTDocumentSelection* of(platform::View const& view);
};

/*
 * Cross-casts the document found for the view; a null document stays null through the cast.
 */
#include "containers/BTDocumentSelection.h"

#include "platform/document/Document.h"
#include "util/ViewLookups.h"

BTDocumentSelection* BTDocumentSelection::of(platform::View const& view)
{
    return dynamic_cast<BTDocumentSelection*>(util::document(view));
}

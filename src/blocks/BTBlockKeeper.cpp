/*
 * Finds a view's keeper by cast; null when its document isn't one.
 */
#include "blocks/BTBlockKeeper.h"

#include "platform/document/Document.h"
#include "util/ViewLookups.h"

BTBlockKeeper* BTBlockKeeper::of(platform::View const& view)
{
    return dynamic_cast<BTBlockKeeper*>(util::document(view));
}

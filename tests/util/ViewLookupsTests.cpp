/*
 * Builds the path from a view to its document's undo manager one link at a time: window, window
 * controller, document. The lookups must give null until the last link is in place.
 */
#include <gtest/gtest.h>

#include "platform/document/Document.h"
#include "platform/document/WindowController.h"
#include "platform/view/View.h"
#include "platform/view/Window.h"
#include "util/ViewLookups.h"

using platform::Rect;

TEST(ViewLookups, TheUndoManagerIsTheDocumentsOfTheViewsWindow)
{
    auto window = platform::Window::make(Rect(0, 0, 100, 100));
    auto view = platform::View::make(Rect(0, 0, 10, 10));
    auto expectNone = [&](char const* where) {
        EXPECT_EQ(util::document(*view), nullptr) << where;
        EXPECT_EQ(util::undoManager(*view), nullptr) << where;
        EXPECT_EQ(view->undoManager(), nullptr) << where;
    };
    expectNone("a view in no window");
    window->setContentView(platform::View::make());
    // The view sits below the content view, so it must find its window from deeper in the
    // hierarchy.
    window->contentView()->addSubview(view);
    expectNone("a window without a controller");
    platform::WindowController controller(window);
    expectNone("a controller without a document");
    platform::Document document;
    controller.setDocument(&document);
    // Comparing addresses proves that the lookups return the document's own objects.
    EXPECT_EQ(util::document(*view), &document);
    EXPECT_EQ(util::undoManager(*view), &document.undoManager());
    EXPECT_EQ(view->undoManager(), &document.undoManager()) << "the responder chain agrees";
}

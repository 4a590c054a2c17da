/*
 * Sets up the shared document controller for project documents, opens an untitled one and runs the
 * desktop application, whose status it returns. The window presenter refers to the local
 * application, so it is set before the first document opens, and the controller is reset before
 * the application is destroyed.
 */
#include "app/DocumentApplication.h"

#include <cstdlib>
#include <optional>

#include "app/CommandError.h"
#include "app/LayoutReport.h"
#include "document/BTDocument.h"
#include "platform/document/DocumentController.h"
#include "platform/host/desktop/DesktopApplication.h"
#include "platform/view/Window.h"

namespace app {

using platform::DocumentController;

DocumentApplication::DocumentApplication(int& argc, char** argv)
    : _argc(argc)
    , _argv(argv)
{
}

int DocumentApplication::run()
{
    platform::DesktopApplication application(_argc, _argv);
    auto& documents = DocumentController::shared();
    documents.setApplicationName("Brim Tone");
    documents.addDocumentType(BTDocument::documentType());
    documents.setWindowPresenter(
        [&application](std::shared_ptr<platform::Window> window) { application.addWindow(std::move(window)); });
    application.setShouldTerminate([&documents](auto reply) { documents.reviewUnsavedDocuments(std::move(reply)); });
    platform::Error error;
    if (!documents.openUntitledDocument(&error))
        throw CommandError(error.description);
    std::optional<LayoutReport> layoutReport;
    // An unset or empty variable means no report.
    if (char const* path = std::getenv("BRIMTONE_LAYOUT_FILE"); path && *path)
        layoutReport.emplace(path, application);
    int status = application.run();
    // Ended before the documents are reset, since its updates walk them and use the application.
    layoutReport.reset();
    // The documents' windows go while the application that shows them is still there.
    documents.reset();
    return status;
}

} // namespace app

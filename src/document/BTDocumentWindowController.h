#pragma once

#include "platform/document/WindowController.h"

// The controller of a project window. The keys that neither a text field nor any view takes end here: Space plays
// the result sound, or stops it. Main thread only.
class BTDocumentWindowController : public platform::WindowController {
public:
    using WindowController::WindowController;

    void keyDown(platform::Event const& event) override;
};

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "blocks/BTBlockKeeper.h"
#include "containers/BTDocumentSelection.h"
#include "platform/document/Document.h"
#include "platform/document/WindowController.h"
#include "platform/notify/Subscription.h"

class BTBlockContainer;
class BTToolbox;
class BTTrashView;
class BTWaveCanvas;

namespace platform {
class Window;
}

namespace app {

// Two windows of one document to drag blocks between: a canvas and a toolbox that hands out copies in the first,
// a canvas with minus values and the trash in the second. Each canvas scrolls sideways, the toolbox up and down.
// The document keeps moved blocks for undo and deselects all its containers for a new rubber band. Main thread
// only.
class DemoCanvases : public platform::Document, public BTBlockKeeper, public BTDocumentSelection {
public:
    DemoCanvases();
    ~DemoCanvases() override;

    std::vector<std::shared_ptr<platform::Window>> windows() const;
    BTWaveCanvas& firstCanvas() const { return *_firstCanvas; }
    BTWaveCanvas& secondCanvas() const { return *_secondCanvas; }
    BTToolbox& toolbox() const { return *_toolbox; }
    BTTrashView& trash() const { return *_trash; }
    // Called when blocks entered or left a container, or an undo step was recorded, undone or redone.
    void setDidChange(std::function<void()> didChange) { _didChange = std::move(didChange); }

    void retainBlockForUndo(std::shared_ptr<BTBlock> block) override;
    void releaseBlockRetainedForUndo(BTBlock const& block) override;
    void setAllBlocksSelected(bool selected) override;

private:
    struct DocumentWindow;
    void watch(BTBlockContainer& container);
    void changed();

    std::vector<std::unique_ptr<DocumentWindow>> _windows;
    std::shared_ptr<BTWaveCanvas> _firstCanvas;
    std::shared_ptr<BTWaveCanvas> _secondCanvas;
    std::shared_ptr<BTToolbox> _toolbox;
    std::shared_ptr<BTTrashView> _trash;
    std::vector<std::shared_ptr<BTBlock>> _keptForUndo;
    std::vector<platform::Subscription> _observations;
    std::function<void()> _didChange;
};

} // namespace app

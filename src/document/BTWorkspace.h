#pragma once

#include <memory>
#include <vector>

#include "platform/notify/Subscription.h"

namespace platform {
class ScrollView;
class UndoManager;
} // namespace platform

class BTBlockContainer;
class BTToolbox;
class BTWaveCanvas;

// The containers of a document window: the wave form, frequency and amplitude canvases, each in a scroll view
// that scrolls sideways, and the sine, line and other toolboxes and the toolbox of kept sounds, each in one that
// scrolls up and down. Each container takes its block colour, its options and the document's undo manager; the
// block toolboxes are filled. As the window resizes its scroll views, every container fills its scroll view again.
// Main thread only.
class BTWorkspace {
public:
    struct ScrollViews {
        platform::ScrollView& waveForm;
        platform::ScrollView& frequency;
        platform::ScrollView& amplitude;
        platform::ScrollView& sine;
        platform::ScrollView& line;
        platform::ScrollView& other;
        platform::ScrollView& keptSounds;
    };

    // Records nothing for undo.
    BTWorkspace(ScrollViews const& scrollViews, platform::UndoManager* undoManager);
    BTWorkspace(BTWorkspace const&) = delete;
    BTWorkspace& operator=(BTWorkspace const&) = delete;

    BTWaveCanvas& waveFormCanvas() const { return *_waveFormCanvas; }
    BTWaveCanvas& frequencyCanvas() const { return *_frequencyCanvas; }
    BTWaveCanvas& amplitudeCanvas() const { return *_amplitudeCanvas; }
    BTToolbox& sineToolbox() const { return *_sineToolbox; }
    BTToolbox& lineToolbox() const { return *_lineToolbox; }
    BTToolbox& otherToolbox() const { return *_otherToolbox; }
    BTToolbox& toolboxToolbox() const { return *_toolboxToolbox; }
    // Frequency, amplitude and wave form canvas, then the sine, line, other and kept-sounds toolbox.
    std::vector<BTBlockContainer*> containers() const;

    // Puts the container into the scroll view as its document view, filling what the scroll view shows, with the
    // scrollers asked for; it follows the scroll view's width.
    static void setBlockContainer(BTBlockContainer& container, platform::ScrollView& scrollView,
        bool horizontalScroller, bool verticalScroller, platform::UndoManager* undoManager);

private:
    void place(std::shared_ptr<BTBlockContainer> const& container, platform::ScrollView& scrollView, bool horizontal,
        platform::UndoManager* undoManager);
    // A canvas takes the height the scroll view shows, a toolbox its width; both lay their blocks out again.
    static void fitToScrollView(BTBlockContainer& container, platform::ScrollView& scrollView);

    std::shared_ptr<BTWaveCanvas> _waveFormCanvas;
    std::shared_ptr<BTWaveCanvas> _frequencyCanvas;
    std::shared_ptr<BTWaveCanvas> _amplitudeCanvas;
    std::shared_ptr<BTToolbox> _sineToolbox;
    std::shared_ptr<BTToolbox> _lineToolbox;
    std::shared_ptr<BTToolbox> _otherToolbox;
    std::shared_ptr<BTToolbox> _toolboxToolbox;
    std::vector<platform::Subscription> _scrollViewObservations;
};

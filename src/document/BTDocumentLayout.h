#pragma once

#include "platform/geometry/Geometry.h"

// Where the parts of a project window go for a size of its content, in the content's coordinates (y up).
//
// The toolboxes stand in two columns along the left edge, the sine and line toolboxes in the first, the other
// blocks and the kept sounds in the second. To their right the three canvases run across the window, each with its
// title beside it, and below them the result container with the settings, the create button and the trash. The
// columns keep their width and the band below the canvases its height: what the window has beyond its smallest
// size goes to the canvases, and to the result container beside them.
struct BTDocumentLayout {
    static constexpr platform::Size minimumSize {980, 540};
    static constexpr platform::Size defaultSize {1240, 720};

    explicit BTDocumentLayout(platform::Size size);

    platform::Rect waveFormTitle, waveFormCaption, presetPopUp, waveFormCanvas;
    platform::Rect amplitudeTitle, amplitudeCaption, amplitudeCanvas;
    platform::Rect frequencyTitle, frequencyCaption, frequencyCanvas;
    platform::Rect sineTitle, sineToolbox, lineTitle, lineToolbox, toolboxHelp;
    platform::Rect otherTitle, otherToolbox, keptTitle, keptToolbox;
    platform::Rect soundTitle, statusLine, outputWarning, outputCaption, retryButton, resultContainer, trash;
    platform::Rect durationTitle, durationField, durationUnit;
    platform::Rect frequencySettingTitle, frequencyField, frequencyUnit, frequencySlider, createButton;

private:
    void placeToolboxes();
    void placeCanvases();
    void placeBand();
    // A rectangle given from the top left (y down) in the content's coordinates.
    platform::Rect fromTop(float x, float y, float width, float height) const;

    platform::Size _size;
};

#include "document/BTDocumentLayout.h"

#include <algorithm>
#include <cmath>

using platform::Rect;
using platform::Size;

namespace {

constexpr float margin = 12;
constexpr float gap = 8;
constexpr float titleHeight = 18;
constexpr float captionHeight = 15;
constexpr float rowHeight = 22;
// Two stock blocks side by side within the toolbox's margins, beside its scroller.
constexpr float toolboxWidth = 156;
// The other blocks: the random block on a row of its own, then the loop and fade blocks.
constexpr float otherToolboxHeight = 198;
constexpr float labelWidth = 116;
// Double-height blocks across both halves, and a row of blocks, within the canvases' margins above the scroller.
constexpr float tallCanvasHeight = 135;
constexpr float shortCanvasHeight = 85;
// A double-height sound within the result container's margins.
constexpr float bandHeight = 120;
constexpr float controlsWidth = 232;
constexpr float trashWidth = 72;

// Left of the canvases and of the band: the titles.
constexpr float rightAreaX = margin + 2 * toolboxWidth + gap + 16;
constexpr float canvasX = rightAreaX + labelWidth + gap;

} // namespace

BTDocumentLayout::BTDocumentLayout(Size size)
    : _size {std::max(size.width, minimumSize.width), std::max(size.height, minimumSize.height)}
{
    placeToolboxes();
    placeCanvases();
    placeBand();
}

Rect BTDocumentLayout::fromTop(float x, float y, float width, float height) const
{
    return Rect(x, _size.height - y - height, width, height);
}

void BTDocumentLayout::placeToolboxes()
{
    float const x = margin, secondX = margin + toolboxWidth + gap;
    float const half = (_size.height - 2 * margin - gap) / 2;
    float const below = titleHeight + 4;
    sineTitle = fromTop(x, margin, toolboxWidth - 24, titleHeight);
    toolboxHelp = fromTop(x + toolboxWidth - 18, margin, 18, 18);
    sineToolbox = fromTop(x, margin + below, toolboxWidth, half - below);
    lineTitle = fromTop(x, margin + half + gap, toolboxWidth, titleHeight);
    lineToolbox = fromTop(x, margin + half + gap + below, toolboxWidth, half - below);
    otherTitle = fromTop(secondX, margin, toolboxWidth, titleHeight);
    otherToolbox = fromTop(secondX, margin + below, toolboxWidth, otherToolboxHeight);
    float const keptTop = margin + below + otherToolboxHeight + gap;
    keptTitle = fromTop(secondX, keptTop, toolboxWidth, titleHeight);
    keptToolbox = fromTop(secondX, keptTop + below, toolboxWidth, _size.height - margin - keptTop - below);
}

// The canvases share what there is beyond their smallest heights evenly, in whole points.
void BTDocumentLayout::placeCanvases()
{
    float const width = _size.width - margin - canvasX;
    float const room = _size.height - 2 * margin - bandHeight - 12 - 2 * gap;
    float const share = std::floor(std::max(0.0f, room - 2 * tallCanvasHeight - shortCanvasHeight) / 3);
    float y = margin;
    auto place = [&](Rect& title, Rect& caption, Rect& canvas, float height) {
        title = fromTop(rightAreaX, y, labelWidth, titleHeight);
        caption = fromTop(rightAreaX, y + titleHeight, labelWidth, captionHeight);
        canvas = fromTop(canvasX, y, width, height + share);
        y += height + share + gap;
    };
    place(waveFormTitle, waveFormCaption, waveFormCanvas, tallCanvasHeight);
    presetPopUp = fromTop(rightAreaX, margin + titleHeight + captionHeight + 8, labelWidth, 24);
    place(amplitudeTitle, amplitudeCaption, amplitudeCanvas, shortCanvasHeight);
    place(frequencyTitle, frequencyCaption, frequencyCanvas, tallCanvasHeight);
}

// The result container takes the width between the titles and the settings.
void BTDocumentLayout::placeBand()
{
    float const top = _size.height - margin - bandHeight;
    float const trashX = _size.width - margin - trashWidth;
    float const controlsX = trashX - 12 - controlsWidth;
    soundTitle = fromTop(rightAreaX, top, labelWidth, titleHeight);
    statusLine = fromTop(rightAreaX, top + titleHeight, labelWidth, captionHeight);
    outputWarning = fromTop(rightAreaX, top + 48, labelWidth, captionHeight);
    outputCaption = fromTop(rightAreaX, top + 48 + captionHeight, labelWidth, captionHeight);
    retryButton = fromTop(rightAreaX, top + bandHeight - 24, 72, 24);
    resultContainer = fromTop(canvasX, top, controlsX - 12 - canvasX, bandHeight);
    trash = fromTop(trashX, top, trashWidth, bandHeight);
    auto row = [&](Rect& title, Rect& field, Rect& unit, float y) {
        title = fromTop(controlsX, top + y, 72, rowHeight);
        field = fromTop(controlsX + 76, top + y, 70, rowHeight);
        unit = fromTop(controlsX + 152, top + y, controlsWidth - 152, rowHeight);
    };
    row(durationTitle, durationField, durationUnit, 0);
    row(frequencySettingTitle, frequencyField, frequencyUnit, 28);
    frequencySlider = fromTop(controlsX, top + 56, controlsWidth, 21);
    createButton = fromTop(controlsX, top + bandHeight - 30, controlsWidth, 30);
}

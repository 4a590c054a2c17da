/*
 * Shared pointers to the window, its content view and the controls that other code needs to reach
 * after building. BTDocumentWindow::build assigns them one after another, so each is null until
 * its step there has run. Forward declarations are enough for these pointers, so code that calls a
 * control includes that control's own header.
 */
#pragma once

#include <memory>

namespace platform {
class Button;
class PopUpButton;
class ScrollView;
class Slider;
class TextField;
class View;
class Window;
} // namespace platform

class BTDocumentView;
class BTResultContainer;
class BTTrashView;

// The parts of a document window that the window description connects to the document.
struct BTDocumentOutlets {
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<BTDocumentView> documentView;
    std::shared_ptr<platform::ScrollView> waveFormScrollView;
    std::shared_ptr<platform::ScrollView> amplitudeScrollView;
    std::shared_ptr<platform::ScrollView> frequencyScrollView;
    std::shared_ptr<platform::ScrollView> sineScrollView;
    std::shared_ptr<platform::ScrollView> lineScrollView;
    std::shared_ptr<platform::ScrollView> otherScrollView;
    // The toolbox of kept sounds: its scroll view goes to the layout's keptToolbox rectangle,
    // beside the stock toolboxes' views.
    std::shared_ptr<platform::ScrollView> toolboxScrollView;
    std::shared_ptr<BTResultContainer> resultContainer;
    std::shared_ptr<BTTrashView> trash;
    std::shared_ptr<platform::Button> createButton;
    std::shared_ptr<platform::TextField> durationField;
    std::shared_ptr<platform::Slider> frequencySlider;
    std::shared_ptr<platform::TextField> frequencyField;
    std::shared_ptr<platform::PopUpButton> presetPopUp;
    std::shared_ptr<platform::Button> toolboxHelpButton;
    // Shows while there is no output device.
    std::shared_ptr<platform::Button> retryOutputButton;
};

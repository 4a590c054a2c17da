#pragma once

#include <memory>
#include <string>

#include "platform/controls/Control.h"

namespace platform {

class Image;

// A push button, an on/off button or the round help button, with a title and an image for each state.
// A click that ends inside the button toggles the state (on/off types) and sends the action. Main thread only.
class Button : public Control {
public:
    // The classic values.
    enum class Type {
        // Highlighted while pressed; the state doesn't change.
        MomentaryPushIn = 7,
        // Each click turns it on or off; the bezel shows the state.
        PushOnPushOff = 1,
        // Each click turns it on or off; the alternate title and image show the on state.
        Toggle = 2,
    };
    // The classic values.
    enum class BezelStyle { Rounded = 1, RegularSquare = 2, ShadowlessSquare = 6, HelpButton = 9 };
    enum class State { Off = 0, On = 1 };

    explicit Button(Rect frame = {});
    static std::shared_ptr<Button> make(Rect frame = {}) { return std::make_shared<Button>(frame); }

    Type buttonType() const { return _type; }
    void setButtonType(Type type) { _type = type; }
    BezelStyle bezelStyle() const { return _bezelStyle; }
    void setBezelStyle(BezelStyle style);
    std::string const& title() const { return _title; }
    void setTitle(std::string title);
    // Shown instead of the title while a toggle button is on.
    std::string const& alternateTitle() const { return _alternateTitle; }
    void setAlternateTitle(std::string title);

    std::shared_ptr<Image> const& image() const { return _image; }
    void setImage(std::shared_ptr<Image> image);
    // Shown instead of the image while a toggle button is on.
    std::shared_ptr<Image> const& alternateImage() const { return _alternateImage; }
    void setAlternateImage(std::shared_ptr<Image> image);

    State state() const { return _state; }
    void setState(State state);
    bool isOn() const { return _state == State::On; }
    // While the mouse is pressed inside.
    bool isHighlighted() const { return _highlighted; }

    // The state: 0 off, 1 on; any other value than 0 turns it on.
    double doubleValue() const override { return isOn() ? 1 : 0; }
    void setDoubleValue(double value) override { setState(value != 0 ? State::On : State::Off); }

    // The diameter of the round help button of a control size.
    static float helpButtonDiameter(ControlSize size);
    Size fittingSize() const override;

    // A click from the program: the state toggles for on/off types and the action goes out.
    void performClick();

    void mouseDown(Event const& event) override;
    void drawRect(GraphicsContext& context, Rect dirtyRect) override;

private:
    bool togglesState() const { return _type != Type::MomentaryPushIn; }
    void setHighlighted(bool highlighted);
    // What shows in the current state.
    std::string const& currentTitle() const;
    Image const* currentImage() const;
    Size contentSize() const;
    float bezelRadius() const;
    void drawHelpButton(GraphicsContext& context) const;
    void drawContent(GraphicsContext& context, Rect area) const;

    Type _type = Type::MomentaryPushIn;
    BezelStyle _bezelStyle = BezelStyle::Rounded;
    std::string _title;
    std::string _alternateTitle;
    std::shared_ptr<Image> _image;
    std::shared_ptr<Image> _alternateImage;
    State _state = State::Off;
    bool _highlighted = false;
};

} // namespace platform

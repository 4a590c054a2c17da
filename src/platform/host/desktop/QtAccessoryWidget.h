#pragma once

#include <QWidget>
#include <memory>

namespace platform {

class PopUpButton;
class TextField;
class View;

// A panel's accessory view shown among the desktop's own widgets, as a file dialog takes it: its labels and its
// pop-up buttons at their places, each pop-up choosing its items as the framework's pop-up does when the user
// chooses one. The framework draws its menus inside its own windows, which a dialog's corner is too small for.
// Main thread only.
class QtAccessoryWidget final : public QWidget {
public:
    QtAccessoryWidget(std::shared_ptr<View> accessory, QWidget* parent);
    // How a dialog's accessory is found among its widgets.
    static QString objectNameOfWidget() { return QStringLiteral("accessoryView"); }

private:
    void addControls(View& view);
    void addLabel(TextField& label, QRect frame);
    void addPopUp(PopUpButton& popUp, QRect frame);
    // Where a subview sits in the widget: y down from the accessory's top edge.
    QRect frameOf(View const& view) const;
    void place(QWidget& widget, QRect frame);

    std::shared_ptr<View> _accessory;
};

} // namespace platform

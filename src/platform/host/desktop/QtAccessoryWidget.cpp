/*
 * Rebuilds a framework view tree as Qt widgets, once, in the constructor. addControls walks the
 * tree and hands each visible pop-up or text field to its builder with a frame from frameOf; place
 * then sizes the new widget and enlarges the minimum size to hold it. A label copies its text at
 * that moment, while a pop-up's choices go back to the framework control.
 */
#include "platform/host/desktop/QtAccessoryWidget.h"

#include <QComboBox>
#include <QLabel>
#include <cmath>

#include "platform/controls/PopUpButton.h"
#include "platform/controls/TextField.h"

namespace platform {

QtAccessoryWidget::QtAccessoryWidget(std::shared_ptr<View> accessory, QWidget* parent)
    : QWidget(parent)
    , _accessory(std::move(accessory))
{
    setObjectName(objectNameOfWidget());
    auto size = _accessory->frame().size;
    setMinimumSize(int(std::ceil(size.width)), int(std::ceil(size.height)));
    addControls(*_accessory);
}

void QtAccessoryWidget::addControls(View& view)
{
    // A recognised control is not searched for further controls, and a hidden view drops its whole
    // subtree.
    for (auto const& subview : view.subviews()) {
        if (subview->isHidden())
            continue;
        if (auto* popUp = dynamic_cast<PopUpButton*>(subview.get()))
            addPopUp(*popUp, frameOf(*popUp));
        else if (auto* label = dynamic_cast<TextField*>(subview.get()))
            addLabel(*label, frameOf(*label));
        else
            addControls(*subview);
    }
}

QRect QtAccessoryWidget::frameOf(View const& view) const
{
    Rect rect = _accessory->convertRectFromView(view.bounds(), &view);
    // In an unflipped accessory 60 high, a view from y 10 to y 30 has its top at 60 - 30 = 30.
    float const top = _accessory->isFlipped() ? rect.minY() : _accessory->bounds().height() - rect.maxY();
    return QRect(int(std::lround(rect.minX())), int(std::lround(top)), int(std::lround(rect.width())),
        int(std::lround(rect.height())));
}

// The desktop's widgets may need more room than ours for the same text: they grow to the right and downwards.
void QtAccessoryWidget::place(QWidget& widget, QRect frame)
{
    QSize hint = widget.sizeHint();
    widget.setGeometry(
        frame.x(), frame.y(), std::max(frame.width(), hint.width()), std::max(frame.height(), hint.height()));
    // QRect::right() is x + width - 1, so a widget at x 10 that is 90 wide needs 99 + 1 = 100.
    setMinimumSize(minimumSize().expandedTo(QSize(widget.geometry().right() + 1, widget.geometry().bottom() + 1)));
}

void QtAccessoryWidget::addLabel(TextField& label, QRect frame)
{
    auto* widget = new QLabel(QString::fromStdString(label.stringValue()), this);
    widget->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    place(*widget, frame);
}

void QtAccessoryWidget::addPopUp(PopUpButton& popUp, QRect frame)
{
    auto* combo = new QComboBox(this);
    for (auto const& title : popUp.itemTitles())
        combo->addItem(QString::fromStdString(title));
    combo->setCurrentIndex(popUp.indexOfSelectedItem());
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    std::weak_ptr<View> weak = popUp.shared_from_this();
    // The activated signal comes from the user's choice, not from setCurrentIndex. The weak
    // pointer keeps a choice from reaching a pop-up that has been destroyed meanwhile.
    QObject::connect(combo, &QComboBox::activated, combo, [weak](int index) {
        if (auto alive = std::static_pointer_cast<PopUpButton>(weak.lock()))
            alive->chooseItemAtIndex(index);
    });
    place(*combo, frame);
}

} // namespace platform

/*
 * Keeps one radio button per item in buttons_, whose order gives the item index. Changing the
 * items, the columns or the size runs Arrange again, which computes every position afresh from the
 * current size.
 */
#include "platform/vcl/RadioGroup.h"

#include "platform/vcl/EventBoundary.h"

TRadioGroup::TRadioGroup(QWidget* parent) : TWinControl<QGroupBox>(parent) { InitColor(clBtnFace); }

void TRadioGroup::SetItems(const QStringList& items)
{
    for (QRadioButton* button : buttons_)
        delete button;
    buttons_.clear();
    for (const QString& caption : items) {
        auto* button = new QRadioButton(caption, this);
        // A change of choice toggles two buttons, one off and one on; only the one going on raises
        // OnClick. SetItemIndex raises it too when it checks another button.
        vcl::ConnectHandler(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && OnClick)
                OnClick(this);
        });
        buttons_.push_back(button);
        // Qt leaves a child hidden when it is added to a parent already visible, so it is shown
        // explicitly.
        button->show();
    }
    Arrange();
}

void TRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(1, columns);
    Arrange();
}

int TRadioGroup::ItemIndex() const
{
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < Count()) {
        buttons_[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    for (QRadioButton* button : buttons_) {
        // An exclusive button that is checked refuses to be unchecked, so exclusivity is lifted
        // while the choice is cleared.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    TWinControl<QGroupBox>::resizeEvent(event);
    Arrange();
}

// The buttons fill the client area below the caption, column by column as VCL places them.
void TRadioGroup::Arrange()
{
    // Without buttons, rows would be 0 and the division below would fail.
    if (buttons_.empty())
        return;
    // Rounded up: 5 buttons in 2 columns make 3 rows, so button 3 starts the second column.
    const int rows = (Count() + columns_ - 1) / columns_;
    const int left = 8;
    const int top = 16;
    const int columnWidth = (width() - left - 4) / columns_;
    const int rowHeight = std::max(16, (height() - top - 4) / rows);
    for (int i = 0; i < Count(); ++i) {
        const int column = i / rows;
        const int row = i % rows;
        buttons_[static_cast<size_t>(i)]->setGeometry(left + column * columnWidth, top + row * rowHeight,
                                                      columnWidth - 2, std::min(rowHeight, 20));
    }
}

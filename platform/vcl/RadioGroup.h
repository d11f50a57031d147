#pragma once
// A framed group of radio buttons in columns, one of them checked (ItemIndex, -1 for none).
// Checking one, by the person or by the program, raises OnClick, as in VCL.
#include "platform/vcl/StdCtrls.h"

#include <QStringList>

#include <vector>

class TRadioGroup : public TWinControl<QGroupBox> {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    UnicodeString Caption() const { return title(); }
    void SetCaption(const UnicodeString& caption) { setTitle(caption); }
    // The buttons' captions; the buttons are made again, none checked.
    void SetItems(const QStringList& items);
    void SetColumns(int columns);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Buttons(int index) const { return buttons_.at(static_cast<size_t>(index)); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    std::vector<QRadioButton*> buttons_;
    int columns_ = 1;
};

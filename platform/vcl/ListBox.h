#pragma once
// A list of texts to pick one from. OnClick follows the person's pick (a click or the
// arrow keys), as in VCL; setting ItemIndex from the program raises nothing.
#include "platform/vcl/Controls.h"
#include "platform/vcl/UnicodeString.h"

#include <QListWidget>

class TListBox : public TWinControl<QListWidget> {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    int ItemCount() const { return count(); }
    UnicodeString Item(int index) const;
    int AddItem(const UnicodeString& text);
    void ClearItems();
    // The selected item, -1 when none is (the focus alone selects nothing).
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The exact text's index, -1 when the list does not hold it.
    int IndexOf(const UnicodeString& text) const;
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);

private:
    int itemHeight_ = 13;
    bool programChange_ = false;
};

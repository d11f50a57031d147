#pragma once
// VCL's page control with its tab sheets, and the progress bar.
#include "platform/vcl/Controls.h"
#include "platform/vcl/UnicodeString.h"

#include <QProgressBar>
#include <QTabWidget>

class TTabSheet;

// OnChange follows the person's choice of a tab, not ActivePage set by the program, as in VCL.
class TPageControl : public TWinControl<QTabWidget> {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    bool programChange_ = false;
};

// A page of a page control: made with the page control as its parent, it joins it as the last tab.
class TTabSheet : public TWinControl<QWidget> {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr);

    TPageControl* PageControl() const { return pageControl_; }
    UnicodeString Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    int PageIndex() const;
    bool TabVisible() const;
    void SetTabVisible(bool visible);

private:
    TPageControl* pageControl_ = nullptr;
    UnicodeString caption_;
};

class TProgressBar : public TWinControl<QProgressBar> {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    void SetMin(int value) { setMinimum(value); }
    int Max() const { return maximum(); }
    void SetMax(int value) { setMaximum(value); }
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
};

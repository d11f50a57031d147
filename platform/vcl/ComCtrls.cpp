/*
 * Puts page control, tab sheets and progress bar over Qt's widgets. Both page setters end in
 * SetActivePageIndex, whose flag keeps the currentChanged connection from calling Change. A sheet
 * adds itself to its parent page control and afterwards finds its tab by asking for its current
 * index there.
 */
#include "platform/vcl/ComCtrls.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

// ---------------------------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(QWidget* parent) : TWinControl<QTabWidget>(parent)
{
    vcl::ConnectHandler(this, &QTabWidget::currentChanged, this, [this] {
        if (!programChange_)
            Change();
    });
}

TTabSheet* TPageControl::Pages(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* page)
{
    // A page that is not in this control gives -1, which Qt ignores, so the active page stays.
    SetActivePageIndex(indexOf(page));
}

void TPageControl::SetActivePageIndex(int index)
{
    const QScopedValueRollback programChange(programChange_, true);
    setCurrentIndex(index);
}

void TPageControl::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(QWidget* parent) : TWinControl<QWidget>(parent)
{
    pageControl_ = qobject_cast<TPageControl*>(parent);
    // Under any other parent the sheet has no tab: its index is -1 and TabVisible is false.
    if (!pageControl_)
        return;
    // The first page becomes the active one without a change event, as a loaded form's does.
    const QSignalBlocker quiet(pageControl_->count() == 0 ? pageControl_ : nullptr);
    // addTab moves the sheet into the tab widget's inner stack, so the page control is remembered
    // and not looked up as the parent.
    pageControl_->addTab(this, QString());
}

void TTabSheet::SetCaption(const UnicodeString& caption)
{
    caption_ = caption;
    if (pageControl_)
        pageControl_->setTabText(PageIndex(), caption);
}

int TTabSheet::PageIndex() const { return pageControl_ ? pageControl_->indexOf(this) : -1; }

bool TTabSheet::TabVisible() const { return pageControl_ && pageControl_->isTabVisible(PageIndex()); }

void TTabSheet::SetTabVisible(bool visible)
{
    if (pageControl_)
        pageControl_->setTabVisible(PageIndex(), visible);
}

// ---------------------------------------------------------------------------------------------
// TProgressBar

TProgressBar::TProgressBar(QWidget* parent) : TWinControl<QProgressBar>(parent)
{
    setRange(0, 100);
    // A new QProgressBar stands below its minimum until it is given a value.
    setValue(0);
    setTextVisible(false);
}

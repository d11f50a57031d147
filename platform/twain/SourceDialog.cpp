/*
 * Builds the scanner window and passes its clicks on through two callbacks, which whoever shows it
 * assigns after construction; until then the buttons do nothing. The cancel button and the closing
 * of the window share OnCancel, and that callback decides between stopping a scan and asking to
 * close. No SANE call is made here: the boxes are filled and read from outside.
 */
#include "platform/twain/SourceDialog.h"

#include "platform/vcl/EventBoundary.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace twain {

SourceDialog::SourceDialog(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    // Over the window the scan is for, which takes no input until the source is done with.
    setWindowModality(Qt::WindowModal);
    setObjectName(u"ScannerSourceDialog"_s);
    setWindowTitle(u"スキャナー"_s);
    auto* form = new QFormLayout;
    ModeBox = new QComboBox(this);
    ResolutionBox = new QSpinBox(this);
    ResolutionBox->setSuffix(u" dpi"_s);
    SourceBox = new QComboBox(this);
    form->addRow(u"モード"_s, ModeBox);
    form->addRow(u"解像度"_s, ResolutionBox);
    form->addRow(u"給紙"_s, SourceBox);
    StateLabel = new QLabel(this);
    ScanBtn = new QPushButton(u"スキャン"_s, this);
    CancelBtn = new QPushButton(u"キャンセル"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StateLabel, 1);
    buttons->addWidget(ScanBtn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
    vcl::ConnectHandler(ScanBtn, &QPushButton::clicked, this, [this] {
        if (OnScan)
            OnScan();
    });
    vcl::ConnectHandler(CancelBtn, &QPushButton::clicked, this, [this] {
        if (OnCancel)
            OnCancel();
    });
}

// ScanBtn's enabled state doubles as the sign of a scan under way: OnCancel, as ShowSourceDialog
// sets it, reads it to choose between cancelling and a close request. CancelBtn stays enabled, or
// a running scan could not be stopped from here.
void SourceDialog::SetScanning(bool scanning)
{
    ScanBtn->setEnabled(!scanning);
    ModeBox->setEnabled(!scanning);
    ResolutionBox->setEnabled(!scanning);
    SourceBox->setEnabled(!scanning);
    StateLabel->setText(scanning ? u"読み取り中..."_s : QString());
}

void SourceDialog::closeEvent(QCloseEvent* event)
{
    // The window stays until the component disables the source; closing it is a request.
    event->ignore();
    vcl::CallFromQt([this] {
        if (OnCancel)
            OnCancel();
    });
}

} // namespace twain

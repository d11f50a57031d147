#pragma once
// The source's own dialog: scan mode, resolution and paper source of the SANE device, a
// button that scans and one that cancels the scan under way or, with none, asks to close
// the source, as closing the window does.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <functional>

namespace twain {

class SourceDialog : public QWidget {
    Q_OBJECT
public:
    explicit SourceDialog(QWidget* parent = nullptr);

    QComboBox* ModeBox = nullptr;
    QSpinBox* ResolutionBox = nullptr;
    QComboBox* SourceBox = nullptr;
    QPushButton* ScanBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* StateLabel = nullptr;

    std::function<void()> OnScan;
    std::function<void()> OnCancel; // a cancel during a scan, else a close request
    void SetScanning(bool scanning);

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace twain

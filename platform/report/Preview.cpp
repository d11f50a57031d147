/*
 * Shows a report through a replaceable previewer, or through Qt's print preview dialog when none
 * is set.
 */
#include "platform/report/QuickRep.h"

#include "platform/vcl/EventBoundary.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <utility>

namespace report {

namespace {

Previewer& CurrentPreviewer()
{
    static Previewer previewer;
    return previewer;
}

void PreviewWithQt(TQuickRep& report)
{
    QPrinter printer(QPrinter::HighResolution);
    report.SetUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(report.ReportTitle);
    // The report is held by reference, which is enough because exec() returns before the report
    // can go out of the caller's scope.
    vcl::ConnectHandler(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                        [&report](QPrinter* target) { report.Print(*target); });
    dialog.exec();
}

} // namespace

void PreviewModal(TQuickRep& report)
{
    // A copy is called, so a SetPreviewer during the preview does not replace it.
    if (const Previewer previewer = CurrentPreviewer(); previewer)
        previewer(report);
    else
        PreviewWithQt(report);
}

Previewer SetPreviewer(Previewer previewer)
{
    return std::exchange(CurrentPreviewer(), std::move(previewer));
}

} // namespace report

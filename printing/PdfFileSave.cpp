/*
 * Writes a report's PDF file and shows a message on failure.
 */
#include "printing/PdfFileSave.h"

#include "foundation/nsLib.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

namespace Tavrel {

bool SavePdfFile(QWidget* owner, nsQRepPDF& pdf, const QString& path)
{
    // Made before the write so that it covers the failure whose reason is read below.
    const vcl::FailureWatch watch;
    if (pdf.MakePdfFile(path))
        return true;
    nsLib::FailureMsgBox(owner, vcl::Format(u"PDFファイル[%s]の保存に失敗しました。", path), watch.Reason());
    return false;
}

} // namespace Tavrel

/*
 * Supplies the list print dialogs with font faces, range-checked number entry, the PDF file picker
 * and bulk enabling of controls. Typed numbers go through IntOf, and text it cannot read is mapped
 * to a value outside the accepted range, so a single test refuses both.
 */
#include "printing/ListPrintOptions.h"

#include "foundation/InputQueryEX.h"
#include "foundation/nsFontNames.h"
#include "foundation/nsLib.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/StdCtrls.h"
#include "printing/StockListPrintFrm.h"

namespace Tavrel {

QStringList PrintFontFaces()
{
    QStringList faces{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")};
    tagFontNames names;
    GetJapaneseFontNames(&names, false);
    for (const AnsiString& name : names.names) {
        const QString face = ToWideString(name);
        // A leading @ marks a vertical face; the contains test keeps the two faces at the head
        // from being listed twice.
        if (!face.startsWith(u'@') && !faces.contains(face))
            faces << face;
    }
    FreeFONTNAMES(&names);
    return faces;
}

void SetPrintControlsEnabled(QWidget* form, bool enabled)
{
    // findChildren searches recursively, so controls nested inside group boxes are reached too.
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (qobject_cast<TLabel*>(child) || qobject_cast<TRadioButton*>(child) || qobject_cast<TRadioGroup*>(child) ||
            qobject_cast<TComboBox*>(child) || qobject_cast<TEdit*>(child) || qobject_cast<TButton*>(child) ||
            qobject_cast<TPrintItemListView*>(child))
            child->setEnabled(enabled);
    }
}

std::optional<QString> PickPdfFile(QWidget* owner)
{
    shell::SaveFilePickRequest request;
    request.owner = owner;
    request.filter = QStringLiteral("PDFファイル(*.pdf)|*.pdf");
    request.defaultExtension = QStringLiteral("pdf");
    return shell::PickSaveFile(request);
}

void CheckRowHeightEdit(QWidget* owner, QObject* edit)
{
    auto* const text = qobject_cast<TEdit*>(edit);
    if (!text)
        return;
    // Unreadable text becomes -1 and is refused just as 4 or 1000 would be.
    const int height = IntOf(text->Text()).value_or(-1);
    if (height < 5 || height > 999) {
        nsLib::ErrMsgBox(owner, u"行の高さの設定は５～９９９の範囲で設定してください。");
        text->setFocus();
    }
}

std::optional<int> AskPrintWidth(QWidget* owner, const QString& caption, QString& text)
{
    if (InputQueryEX(text, caption, QStringLiteral("印刷幅"), QStringLiteral("印刷幅設定"), itNumber, 32, false) != mrOk)
        return std::nullopt;
    // Unreadable text becomes 0, one below the smallest width accepted.
    const int width = IntOf(text).value_or(0);
    if (width < 1 || width > 999) {
        nsLib::ErrMsgBox(owner, u"印刷幅の設定は１～９９９の範囲で設定してください。");
        return std::nullopt;
    }
    return width;
}

} // namespace Tavrel

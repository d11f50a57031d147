#pragma once
// The page options the stock list and the stocktaking list dialogs share, read from their
// controls of the same names: onto the report before it is prepared, and into the stored
// setting.
#include "model/StrToHan.h"
#include "platform/report/QuickRep.h"

#include <QString>
#include <QWidget>
#include <QStringList>

#include <optional>

namespace Tavrel {

// The faces the font box offers: the PDF writer's fixed-pitch faces first (defaults and
// stored settings name them, and the program draws them through its mapping to the installed
// Japanese faces), then the installed Japanese faces, vertical ones left out.
QStringList PrintFontFaces();

// The whole number of a text, typed or stored; nothing when it is not one.
inline std::optional<int> IntOf(const QString& text)
{
    return TypedWholeNumber(text);
}

// Leaving a row height edit: a height outside 5 to 999 says so and keeps the focus there.
void CheckRowHeightEdit(QWidget* owner, QObject* edit);

// Asks for a column's print width, starting from text, under the given caption; the width
// (1 to 999) with text holding what was typed, or nothing when cancelled or refused (a width
// out of range says so).
std::optional<int> AskPrintWidth(QWidget* owner, const QString& caption, QString& text);

inline int IntOr(const QString& text, int fallback)
{
    return IntOf(text).value_or(fallback);
}

// Lays the report out to count its pages, then again with the count in every footer: the
// pages a preview or the PDF writer takes are those of the second run.
template <class Report>
void PrepareWithPageTotal(Report& report)
{
    TQuickRep& rep = *report.StockQuickRep;
    rep.Prepare();
    report.PageTotal = rep.PageCount();
    rep.Prepare();
}

// Title row, font, paper, direction, width mode and centring: what every list print
// dialog sets on its report.
template <class Form, class Report>
void ApplyTableOptions(const Form& form, Report& report)
{
    TQuickRep& rep = *report.StockQuickRep;
    report.ColumnHeaderBand->Height = IntOr(form.TitleRowHeightEdit->Text(), 20);
    rep.Font = {form.FontsCBox->Text(), TQRFont::HeightOfPoints(IntOr(form.FontSizeCBox->Text(), 9))};
    static constexpr TQRPaperSize papers[] = {A3, A4, A5, B4, B5};
    const int paper = form.PaperSizeRGroup->ItemIndex();
    rep.Page.PaperSize = paper >= 0 && paper < 5 ? papers[paper] : A4;
    rep.Page.Orientation = form.PrintDirRGroup->ItemIndex() == 1 ? poLandscape : poPortrait;
    const int mode = form.GridWidthRGroup->ItemIndex();
    report.GridWidthMode = mode == 0 ? 0 : mode == 1 ? 1 : 2;
    report.IsCentering = form.CenteringRGroup->ItemIndex() == 0;
}

// The table options, then the four yes/no options of the stock and stocktaking lists; the
// detail row's height is each dialog's own.
template <class Form, class Report>
void ApplyPageOptions(const Form& form, Report& report)
{
    ApplyTableOptions(form, report);
    report.IsFolderName = form.FolderNameRGroup->ItemIndex() == 0;
    report.IsDayPrint = form.DayRGroup->ItemIndex() == 0;
    report.IsPageNum = form.PageNumRGroup->ItemIndex() == 0;
    report.IsAllData = form.AllDataRBtn->Checked();
}

// The table options, the row heights, face and size into the setting that keeps them.
template <class Form, class Setting>
void TakeTableOptions(const Form& form, Setting& setting)
{
    setting.PaperSize = form.PaperSizeRGroup->ItemIndex();
    setting.PrintDir = form.PrintDirRGroup->ItemIndex();
    setting.RowHeight = IntOr(form.RowHeightEdit->Text(), 20);
    setting.TitleRowHeight = IntOr(form.TitleRowHeightEdit->Text(), 20);
    setting.IsCentering = form.CenteringRGroup->ItemIndex() == 0;
    setting.FontName = form.FontsCBox->Text();
    setting.FontSize = IntOr(form.FontSizeCBox->Text(), 9);
    const int mode = form.GridWidthRGroup->ItemIndex();
    setting.GridWidthMode = mode == 0 ? 0 : mode == 1 ? 1 : 2;
}

// The same with the four yes/no options.
template <class Form, class Setting>
void TakePageOptions(const Form& form, Setting& setting)
{
    TakeTableOptions(form, setting);
    setting.IsFolderName = form.FolderNameRGroup->ItemIndex() == 0;
    setting.IsDayPrint = form.DayRGroup->ItemIndex() == 0;
    setting.IsPageNum = form.PageNumRGroup->ItemIndex() == 0;
}

// The controls a list print dialog greys while its report is prepared: labels, radio
// buttons and groups, boxes, edits, buttons and the column list.
void SetPrintControlsEnabled(QWidget* form, bool enabled);

// The PDF file to write, asked with the dialogs' filter; nothing when the picker is cancelled.
std::optional<QString> PickPdfFile(QWidget* owner);

} // namespace Tavrel

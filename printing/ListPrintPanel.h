#pragma once
// The table settings every list print dialog shows (stock list, stocktaking list, summary
// tables): paper, direction, centring, width mode and font, one panel placed from `top` in
// the left column, into the dialog's controls of the same names. Their values go to the
// report and the stored setting through printing/ListPrintOptions.h.
#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

#include <QStringList>

namespace Tavrel {

// A radio group of the items in the columns.
TRadioGroup* PlaceRadioGroup(QWidget* parent, const vcl::TBounds& bounds, const QString& caption,
                             const QStringList& items, int columns);

// The answers of the yes/no groups, yes first.
QStringList YesNoItems();

template <class Form>
void PlaceTablePanel(Form& f, int top)
{
    using namespace Qt::StringLiterals;
    f.PaperSizeRGroup = PlaceRadioGroup(&f, {8, top, 330, 44}, u"用紙サイズ"_s,
                                        {u"A3"_s, u"A4"_s, u"A5"_s, u"B4"_s, u"B5"_s}, 5);
    f.PrintDirRGroup = PlaceRadioGroup(&f, {8, top + 48, 162, 44}, u"印刷方向"_s, {u"縦"_s, u"横"_s}, 2);
    f.CenteringRGroup = PlaceRadioGroup(&f, {176, top + 48, 162, 44}, u"表の中央揃え"_s, YesNoItems(), 2);
    f.GridWidthRGroup = PlaceRadioGroup(&f, {8, top + 96, 330, 44}, u"表の幅調整"_s,
                                        {u"行わない"_s, u"自動縮小"_s, u"自動最大幅"_s}, 3);
    f.FontGroup = vcl::Place<TGroupBox>(&f, {8, top + 144, 330, 52}, u"フォント"_s);
    f.FontsCBox = vcl::Place<TComboBox>(f.FontGroup, {10, 20, 230, 22});
    f.FontsCBox->SetStyle(csDropDownList);
    f.FontSizeCBox = vcl::Place<TComboBox>(f.FontGroup, {250, 20, 70, 22});
    f.FontSizeCBox->SetStyle(csDropDownList);
    for (int size = 6; size <= 30; ++size)
        f.FontSizeCBox->AddItem(QString::number(size));
}

// The three yes/no page options of the stock and stocktaking lists, in a row from `top`.
template <class Form>
void PlacePagePanel(Form& f, int top)
{
    using namespace Qt::StringLiterals;
    f.FolderNameRGroup = PlaceRadioGroup(&f, {8, top, 122, 62}, u"フォルダ名称の印字"_s, YesNoItems(), 1);
    f.DayRGroup = PlaceRadioGroup(&f, {134, top, 92, 62}, u"日付の印字"_s, YesNoItems(), 1);
    f.PageNumRGroup = PlaceRadioGroup(&f, {230, top, 108, 62}, u"ページ番号の印字"_s, YesNoItems(), 1);
}

} // namespace Tavrel

/*
 * Lets the person choose up to three stock columns to sort by, each with a direction, and a
 * separate direction for stock minus order point. CallChangeRowSetting fills the controls from the
 * caller's keys and RateInf, runs the dialog and writes the keys back after OK. The combo boxes
 * carry indexes into DSets as item data, which ties filling, checking and reading back together,
 * so DSets must keep its order while the dialog is open. The separate direction is stored by the
 * button handler, not with the keys.
 */
#include "mainwindow/ChangeRowSetFrm.h"

#include "foundation/dao/nsDAO.h"
#include "foundation/nsLib.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "platform/vcl/Place.h"

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

TChangeRowSetForm* ChangeRowSetForm = nullptr;

namespace {

constexpr const char16_t* kNoKey = u"(なし)";

} // namespace

TChangeRowSetForm::TChangeRowSetForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ChangeRowSetForm"_s);
    SetCaption(u"ソート設定"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    LVGroup = vcl::Place<TGroupBox>(this, {8, 8, 300, 48});
    LVGroup->SetCaption(u" 在庫数 - 発注点 によるソート(最優先) "_s);
    RBtn_LV0 = vcl::Place<TRadioButton>(LVGroup, {12, 22, 70, 18}, u"なし"_s);
    RBtn_LV1 = vcl::Place<TRadioButton>(LVGroup, {96, 22, 70, 18}, u"昇順"_s);
    RBtn_LV2 = vcl::Place<TRadioButton>(LVGroup, {180, 22, 70, 18}, u"降順"_s);
    const char16_t* const captions[] = {u"１番目に優先される項目", u"２番目に優先される項目", u"３番目に優先される項目"};
    for (int j = 0; j < 3; ++j) {
        // The groups start at 62, 136 and 210; the last ends at 278, above the buttons at 292.
        auto* group = vcl::Place<TGroupBox>(this, {8, 62 + j * 74, 300, 68});
        group->SetCaption(UnicodeString::fromUtf16(captions[j]));
        CBox[j] = vcl::Place<TComboBox>(group, {12, 20, 276, 20});
        CBox[j]->SetStyle(csDropDownList);
        CBox[j]->setObjectName(u"CBox_"_s + QString::number(j));
        RBtnAsc[j] = vcl::Place<TRadioButton>(group, {12, 44, 70, 18}, u"昇順"_s);
        RBtnAsc[j]->setObjectName(u"RBtn_%10"_s.arg(j));
        RBtnDesc[j] = vcl::Place<TRadioButton>(group, {96, 44, 70, 18}, u"降順"_s);
        RBtnDesc[j]->setObjectName(u"RBtn_%11"_s.arg(j));
    }
    SettingBtn = vcl::Place<TButton>(this, {120, 292, 90, 28}, u"設定"_s);
    SettingBtn->SetDefault(true);
    // No ModalResult is set here, since the handler must be able to refuse and keep the dialog
    // open.
    SettingBtn->OnClick = [this](QObject* s) { SettingBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {218, 292, 90, 28}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    SetClientSize(316, 328);
}

// Returns true only after OK with the new keys in place; a null argument or a cancel returns false
// and leaves the caller's keys as they were. In a key, Vect is 1 for ascending, -1 for descending
// and 0 for unused.
bool TChangeRowSetForm::CallChangeRowSetting(SortStru* sort)
{
    if (!sort)
        return false;
    std::vector<nsDaoDef::FieldInf> fields;
    std::set<UnicodeString> columns;
    // Without the table's fields no column is offered; the keys can still be cleared.
    if (DB.GetTableFieldDef(u"在庫データ"_s, fields))
        for (const nsDaoDef::FieldInf& field : fields)
            columns.insert(field.Name);
    // Only entries whose field really exists in the table are offered, as positions in DSets.
    std::vector<int> offered;
    for (std::size_t i = 0; i < DSets.size(); ++i)
        if (columns.count(DSets[i].GetFieldName()))
            offered.push_back(static_cast<int>(i));
    // Stable, so entries of equal DispRank keep their DSets order.
    std::stable_sort(offered.begin(), offered.end(),
                     [](int a, int b) { return DSets[static_cast<std::size_t>(a)].DispRank < DSets[static_cast<std::size_t>(b)].DispRank; });
    for (int j = 0; j < 3; ++j) {
        TComboBox* box = CBox[j];
        box->ClearItems();
        box->addItem(UnicodeString::fromUtf16(kNoKey), -1);
        for (const int entry : offered) {
            const DFldStru& set = DSets[static_cast<std::size_t>(entry)];
            // A column without a display name is listed by its field name.
            const UnicodeString name = set.GetDispName();
            box->addItem(name.isEmpty() ? set.GetFieldName() : name, entry);
        }
        const SortKeyStru& key = sort->Keys[j];
        (key.Vect < 0 ? RBtnDesc[j] : RBtnAsc[j])->SetChecked(true);
        int index = 0;
        if (key.Vect != 0) {
            // A stored key whose column is not offered leaves the box with no selection;
            // ChosenEntry reads that as no key, so OK clears it.
            index = -1;
            // Starts at 1 because item 0 holds -1, which is no index into DSets.
            for (int item = 1; item < box->ItemCount(); ++item)
                if (DSets[static_cast<std::size_t>(box->itemData(item).toInt())].GetFieldName() == key.FldName) {
                    index = item;
                    break;
                }
        }
        box->SetItemIndex(index);
    }
    const int lv = RateInf.LV_SORT_VECT;
    (lv == 1 ? RBtn_LV1 : lv == -1 ? RBtn_LV2 : RBtn_LV0)->SetChecked(true);

    if (ShowModal() != mrOk)
        return false;
    // Collected in a local array first, so that the move below is done before the caller's keys
    // change.
    SortKeyStru keys[3];
    for (int j = 0; j < 3; ++j) {
        const int entry = ChosenEntry(j);
        if (entry < 0)
            continue;
        keys[j].Vect = RBtnAsc[j]->Checked() ? 1 : -1;
        keys[j].FldName = DSets[static_cast<std::size_t>(entry)].GetFieldName();
    }
    // Closes a gap between the second and third key: with the second unused and the third
    // descending, the descending key becomes the second and the third is left unused.
    if (keys[1].Vect == 0 && keys[2].Vect != 0)
        std::swap(keys[1], keys[2]);
    for (int j = 0; j < 3; ++j)
        sort->Keys[j] = keys[j];
    return true;
}

// The DSets index chosen for a key, or -1 for both "(なし)" at item 0 and no selection at -1.
int TChangeRowSetForm::ChosenEntry(int key) const
{
    const int index = CBox[key]->ItemIndex();
    return index > 0 ? CBox[key]->itemData(index).toInt() : -1;
}

void TChangeRowSetForm::SettingBtnClick(QObject* /*Sender*/)
{
    // Only chosen columns are compared: two keys left at "(なし)", or two columns that share
    // a display name, are no duplicate.
    if (ChosenEntry(1) >= 0) {
        const int chosen[] = {ChosenEntry(0), ChosenEntry(1), ChosenEntry(2)};
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                if (chosen[a] >= 0 && chosen[a] == chosen[b]) {
                    nsLib::ErrMsgBox(this, u"同一の項目は指定できません");
                    return;
                }
    }
    // Reached only once the check has passed, so a refused setting leaves RateInf unchanged, as a
    // cancel does.
    RateInf.LV_SORT_VECT = RBtn_LV0->Checked() ? 0 : RBtn_LV1->Checked() ? 1 : -1;
    SetModalResult(mrOk);
}

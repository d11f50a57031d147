/*
 * Shows the goods-master copy flags as check boxes and writes them back on OK. The constructor
 * makes one box per entry of kReflectFlags, FormShow loads captions and checks from DSets and
 * RateInf, and OkBtnClick stores the checks in RateInf before SetTVCondtion runs. Box i belongs to
 * table entry i throughout, so FlagBoxes must keep the table's order and length.
 */
#include "mainwindow/ReflectSettingFrm.h"

#include "mainwindow/ReflectFlags.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "platform/vcl/Place.h"

using namespace Qt::StringLiterals;

TReflectSettingForm* ReflectSettingForm = nullptr;

TReflectSettingForm::TReflectSettingForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ReflectSettingForm"_s);
    SetCaption(u"在庫情報への反映設定"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* panel = vcl::Place<TGroupBox>(this, {8, 8, 384, 262});
    panel->SetCaption(u"商品マスタから在庫情報への反映項目設定"_s);
    // Left column: the texts, prices and photos; right column: the additions and masters.
    int index = 0;
    for (const Tavrel::ReflectFlag& flag : Tavrel::kReflectFlags) {
        // The first ten entries fill the left column and the rest start again at the top of the
        // right one: index 10 gives row 0 at top 24, index 17 gives row 7 at top 185.
        const bool left = index < 10;
        const int row = left ? index : index - 10;
        auto* box = vcl::Place<TCheckBox>(panel, {left ? 16 : 200, 24 + row * 23, 170, 20});
        box->setObjectName(QString::fromLatin1(flag.Box));
        FlagBoxes.push_back(box);
        ++index;
    }
    OkBtn = vcl::Place<TButton>(this, {194, 280, 96, 28}, u"設定"_s);
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {296, 280, 96, 28}, u"キャンセル"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    SetClientSize(400, 316);
    OnShow = [this](QObject* s) { FormShow(s); };
}

void TReflectSettingForm::FormShow(QObject* /*Sender*/)
{
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i) {
        const Tavrel::ReflectFlag& flag = Tavrel::kReflectFlags[i];
        // A column that DSets does not hold leaves the box's caption as it was.
        if (static_cast<std::size_t>(flag.Column) < DSets.size())
            FlagBoxes[i]->SetCaption(DSets[static_cast<std::size_t>(flag.Column)].GetDispName());
        FlagBoxes[i]->SetChecked(RateInf.*flag.Flag);
    }
}

void TReflectSettingForm::OkBtnClick(QObject* /*Sender*/)
{
    for (std::size_t i = 0; i < FlagBoxes.size(); ++i)
        RateInf.*Tavrel::kReflectFlags[i].Flag = FlagBoxes[i]->Checked();
    Tavrel::SetTVCondtion();
    SetModalResult(mrOk);
}

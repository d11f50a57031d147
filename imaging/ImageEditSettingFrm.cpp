/*
 * Edits the name and program path of the external image editor. FormShow loads the stored pair
 * into the edits and remembers it in shown_, the browse button can fill in the path, and OK trims,
 * checks and saves both. Closing by cancel writes nothing, since SaveImgEdit is called only from
 * OkBtnClick.
 */
#include "imaging/ImageEditSettingFrm.h"

#include "foundation/nsLib.h"
#include "model/StartSettings.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/Trim.h"

using namespace Qt::StringLiterals;

// Null until the form is created and assigned elsewhere, so it has to be tested or set before use.
TImageEditSettingForm* ImageEditSettingForm = nullptr;

TImageEditSettingForm::TImageEditSettingForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"ImageEditSettingForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetClientSize(420, 150);
    SetCaption(u"画像編集ソフトの設定"_s);
    setFont(vcl::PixelFont(u"Tahoma"_s, 11).Qt);
    OnShow = [this](QObject* s) { FormShow(s); };

    vcl::Place<TLabel>(this, {10, 12, 300, 17}, u"画像編集ソフトの名称"_s);
    ImgEditAppNameEdit = vcl::Place<TEdit>(this, {10, 30, 330, 21});
    ImgEditAppNameEdit->setObjectName(u"ImgEditAppNameEdit"_s);
    ImgEditAppNameEdit->SetMaxLength(64);
    vcl::Place<TLabel>(this, {10, 60, 300, 17}, u"画像編集ソフトのプログラムのパス"_s);
    ImgEditAppPathEdit = vcl::Place<TEdit>(this, {10, 78, 330, 21});
    ImgEditAppPathEdit->setObjectName(u"ImgEditAppPathEdit"_s);
    ImgEditAppPathEdit->SetMaxLength(64);
    RefBtn = vcl::Place<TButton>(this, {346, 76, 64, 25}, u"参照"_s);
    RefBtn->OnClick = [this](QObject* s) { RefBtnClick(s); };

    OkBtn = vcl::Place<TButton>(this, {224, 112, 90, 28}, u"OK"_s);
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {320, 112, 90, 28}, u"キャンセル"_s);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };
}

void TImageEditSettingForm::FormShow(QObject* /*Sender*/)
{
    UnicodeString name;
    UnicodeString path;
    Tavrel::LoadImgEdit(name, path);
    // Reloaded at each showing, so edits dropped by an earlier cancel do not come back. OkBtnClick
    // passes this pair on with the new texts.
    shown_ = {name, path};
    ImgEditAppNameEdit->SetText(name);
    ImgEditAppPathEdit->SetText(path);
    ImgEditAppNameEdit->SetFocus();
}

void TImageEditSettingForm::RefBtnClick(QObject* /*Sender*/)
{
    // A program here is any executable file: the Linux editors carry no extension.
    const std::optional<QString> chosen =
        shell::PickFile({this, QString(), QString(), u"実行プログラム(*.*)|*.*"_s});
    // A cancelled pick gives no value and leaves the typed path alone.
    if (chosen)
        ImgEditAppPathEdit->SetText(*chosen);
}

void TImageEditSettingForm::OkBtnClick(QObject* /*Sender*/)
{
    const UnicodeString name = vcl::Trim(ImgEditAppNameEdit->Text());
    const UnicodeString path = vcl::Trim(ImgEditAppPathEdit->Text());
    // The trimmed texts go back into the edits before the checks, so the person sees exactly what
    // is tested and saved; an edit holding only blanks becomes visibly empty.
    ImgEditAppNameEdit->SetText(name);
    ImgEditAppPathEdit->SetText(path);
    // The name is checked first, so with both edits empty only the name is reported. Each refusal
    // puts the focus on the edit at fault and keeps the dialog open.
    if (name.isEmpty()) {
        nsLib::ErrMsgBox(this, u"画像編集ソフトの名称が入力されていません。");
        ImgEditAppNameEdit->SetFocus();
        return;
    }
    // Only emptiness is tested: whether the path leads to a program is not looked at here.
    if (path.isEmpty()) {
        nsLib::ErrMsgBox(this, u"画像編集ソフトのプログラムのパスが入力されていません。");
        ImgEditAppPathEdit->SetFocus();
        return;
    }
    // The texts as shown, trimmed as the person's are.
    Tavrel::SaveImgEdit(name, path, std::pair{vcl::Trim(shown_.first), vcl::Trim(shown_.second)});
    // Set last, so the dialog closes only after both checks have passed and the pair has been
    // given to SaveImgEdit.
    SetModalResult(mrOk);
}

void TImageEditSettingForm::CancelBtnClick(QObject* /*Sender*/)
{
    SetModalResult(mrCancel);
}

// The picture sources of the image dialog: a file, the clipboard, a scanner, a camera, and the
// background tool.
#include "imaging/ImageSettingFrm.h"

#include "foundation/nsLib.h"
#include "imaging/RemoveBackgroundFrm.h"
#include "imaging/TempPicture.h"
#include "imaging/WebCamera.h"
#include "model/imaging/MediaType.h"
#include "platform/shell/FilePicker.h"
#include "platform/twain/nsZTWAIN.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The person knows the scanner, not the interface the program reaches it through.
constexpr QStringView kScannerNotReady = u"スキャナーの初期化に失敗しました。スキャナーが使用出来ない可能性があります。";

} // namespace

void TImageSettingForm::ImgSettingBtnClick(QObject* /*Sender*/)
{
    const std::optional<QString> chosen = shell::PickFile(
        {this, QString(), QString(),
         u"すべてのファイル (*.bmp;*.jpg;*.jpeg;*.png;*.avi;*.wmv)|*.bmp;*.jpg;*.jpeg;*.png;*.avi;*.wmv|"
         u"すべての画像ファイル(*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp|"
         u"すべての動画ファイル (*.avi;*.wmv)|*.avi;*.wmv|BMP イメージファイル (*.bmp)|*.bmp|"
         u"JPEG イメージファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNGイメージファイル (*.png)|*.png|"
         u"AVI動画ファイル(*.avi)|*.avi|WMV動画ファイル(*.wmv)|*.wmv"_s});
    if (!chosen)
        return;
    if (Tavrel::GetMediaType(Tavrel::ExtractFileExt(*chosen)) == Tavrel::mtMovie) {
        // As for a picture that cannot be read, the slot's stored file stays for OK.
        if (!PlayMovie(*chosen)) {
            ShowNothing();
            nsLib::ErrMsgBox(this, u"動画の取り込みに失敗しました");
            return;
        }
        ImagePathEdit->SetText({});
        return;
    }
    ResetPlayer();
    if (!LoadPicture(*chosen)) {
        ShowNothing();
        nsLib::ErrMsgBox(this, u"写真の取り込みに失敗しました");
        return;
    }
    ImagePathEdit->SetText({});
}

// A source that gives no picture (a cancelled camera or scanner, a jam, an empty clipboard)
// leaves what the dialog shows as it was: emptied up front, a new picture not yet saved would
// be lost at OK, and a stored one hidden. The player stops only for the picture that replaces it.

void TImageSettingForm::PasteBtnClick(QObject* /*Sender*/)
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && data->hasImage()) {
        ResetPlayer();
        SetPicture(qvariant_cast<QImage>(data->imageData()));
        PhotoRefPath.clear();
        ImagePathEdit->SetText({});
        ImageType = Tavrel::itBMP;
        return;
    }
    if (data && data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (urls.size() != 1 || !urls.front().isLocalFile()) {
            nsLib::ErrMsgBox(this, u"コピーする画像ファイルは一つにしてください");
            return;
        }
        if (!LoadPicture(urls.front().toLocalFile())) {
            nsLib::ErrMsgBox(this, u"写真の取り込みに失敗しました");
            return;
        }
        ResetPlayer();
        PhotoRefPath.clear();
        ImagePathEdit->SetText({});
        return;
    }
    nsLib::ErrMsgBox(this, u"画像がクリップボードに存在しません");
}

void TImageSettingForm::ScanerBtnClick(QObject* /*Sender*/)
{
    const auto scanner = std::make_unique<nsZTWAIN>(this);
    if (!scanner->InitTWAIN() || !scanner->OpenDataSourceManager()) {
        nsLib::ErrMsgBox(this, kScannerNotReady);
        return;
    }
    const int selected = scanner->SelectDataSourceFromUI();
    if (selected == 1)
        return;
    if (selected == 2) {
        nsLib::ErrMsgBox(this, kScannerNotReady);
        return;
    }
    scanner->SetShowUI(true);
    const vcl::FailureWatch failure; // a page the scanner describes wrongly is refused with its reason
    static_cast<void>(scanner->Scan()); // a scan that could not start is kept for LastError below
    // The scan waits itself until the source is done with; this covers a source still closing.
    vcl::Wait wait;
    static_cast<void>(wait.Until([&scanner] { return !scanner->IsUsingTWAIN(); })); // no limit, as the source decides
    static_cast<void>(scanner->CloseDataSource()); // LastError holds the scan's failure, else the close's answer
    if (scanner->LastError != 0) {
        nsLib::FailureMsgBox(this, u"スキャナーから取り込み中にエラーが発生しました、処理を中止します。"_s, failure.Reason());
        return;
    }
    if (const QImage* picture = scanner->GetPicture()) {
        ResetPlayer();
        SetPicture(*picture);
        ImagePathEdit->SetText({});
        ImageType = Tavrel::itBMP;
    }
}

void TImageSettingForm::WEBCameraBtnClick(QObject* /*Sender*/)
{
    QImage picture;
    if (!Tavrel::CaptureFromWebCamera(picture))
        return;
    ResetPlayer();
    SetPicture(picture);
    ImagePathEdit->SetText({});
    ImageType = Tavrel::itBMP;
}

void TImageSettingForm::removeBackgroundBtnClick(QObject* /*Sender*/)
{
    if (!HasPicture()) {
        nsLib::ErrMsgBox(this, u"画像が設定されていません。\n処理を中止します。");
        return;
    }
    if (ImageType < Tavrel::itBMP || ImageType > Tavrel::itPNG || !removeBackgroundForm) {
        nsLib::ErrMsgBox(this, u"画像形式が不正です(bmp,jpeg,png以外)。\n処理を中止します。");
        return;
    }
    const QString extension = u"."_s + QString::fromLatin1(FormatOf(ImageType));
    const QString source = Tavrel::WriteTempPicture(Image->Picture().BitmapView(), extension);
    if (source.isEmpty()) {
        nsLib::ErrMsgBox(this, u"画像の保存に失敗しました");
        return;
    }
    removeBackgroundForm->SrcImagePath = source;
    removeBackgroundForm->DstImagePath.clear();
    if (removeBackgroundForm->ShowModal() == mrOk && LoadPicture(removeBackgroundForm->DstImagePath)) {
        ImageType = Tavrel::itPNG;
        ImagePathEdit->SetText({});
    }
    QFile::remove(source);
    if (!removeBackgroundForm->DstImagePath.isEmpty())
        QFile::remove(removeBackgroundForm->DstImagePath);
}

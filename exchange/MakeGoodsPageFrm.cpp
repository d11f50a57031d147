/*
 * Makes a product page from an HTML template and one stock item. Showing the dialog copies the
 * item and lists the templates. Preview, copy and save each drop the last page, build a new one
 * through MakeHTMLFromTemplate, and then use its result: the files in tmpFiles_, the decoded text
 * in page_ and the private folder held by pageFolder_. Closing the dialog deletes that folder, so
 * nothing made for a preview outlives it.
 */
#include "exchange/MakeGoodsPageFrm.h"

#include "foundation/nsLib.h"
#include "foundation/nsSearchDir.h"
#include "foundation/nsShellApi.h"
#include "model/Globals.h"
#include "model/ProjectOptions.h"
#include "model/TavrelSettings.h"
#include "model/imaging/ImagePaths.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/WholeFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

TMakeGoodsPageForm* MakeGoodsPageForm = nullptr;

namespace {

// A copy that replaces a file of the same name whole or not at all; false when it could not
// be made (the reason is reported).
bool CopyReplacing(const QString& source, const QString& target)
{
    // Returning false from the writer is what makes the whole write fail, so a source that breaks
    // off leaves the target as it was.
    return vcl::WriteFileWhole(target, [&source](QIODevice& device, QString& why) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            why = u"[%1]: %2"_s.arg(source, in.errorString());
            return false;
        }
        while (!in.atEnd()) {
            // Reading in blocks keeps a large photo out of memory: 150,000 bytes pass as 65,536,
            // 65,536 and 18,928.
            const QByteArray block = in.read(64 * 1024);
            // An empty block before the end is a read error. Without this exit the loop would
            // never end, because atEnd() would stay false.
            if (block.isEmpty()) {
                why = u"[%1]: %2"_s.arg(source, in.errorString());
                return false;
            }
            if (device.write(block) != block.size())
                return false;
        }
        return true;
    });
}

bool WritePage(const QString& path, const QByteArray& bytes, QString& reason)
{
    return vcl::WriteFileWhole(path, bytes, &reason);
}

} // namespace

TMakeGoodsPageForm::TMakeGoodsPageForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"MakeGoodsPageForm"_s);
    SetCaption(u"商品ページ作成"_s);
    SetClientSize(341, 350);
    OnShow = [this](QObject* s) { FormShow(s); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };

    GroupBox1 = vcl::Place<TGroupBox>(this, {8, 8, 325, 228}, u" テンプレートファイルを選択 "_s);
    TemplateListBox = vcl::Place<TListBox>(GroupBox1, {10, 20, 305, 198});
    TemplateListBox->SetItemHeight(12);

    PreviewBtn = vcl::Place<TButton>(this, {8, 246, 105, 30}, u"プレビュー"_s);
    PreviewBtn->OnClick = [this](QObject* s) { PreviewBtnClick(s); };
    CopyBtn = vcl::Place<TButton>(this, {118, 246, 105, 30}, u"コピー"_s);
    CopyBtn->OnClick = [this](QObject* s) { CopyBtnClick(s); };
    SaveBtn = vcl::Place<TButton>(this, {228, 246, 105, 30}, u"保存"_s);
    SaveBtn->OnClick = [this](QObject* s) { SaveBtnClick(s); };
    ShowTemplateFolderBtn = vcl::Place<TButton>(this, {8, 282, 215, 30}, u"テンプレートフォルダ表示"_s);
    ShowTemplateFolderBtn->OnClick = [this](QObject* s) { ShowTemplateFolderBtnClick(s); };
    CloseBtn = vcl::Place<TButton>(this, {228, 312, 105, 30}, u"閉じる"_s);
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](QObject* s) { CloseBtnClick(s); };
}

// Destroying pageFolder_ removes the last page's folder from the disk, even if the form was never
// closed.
TMakeGoodsPageForm::~TMakeGoodsPageForm() = default;

UnicodeString TMakeGoodsPageForm::PageFolder() const
{
    return pageFolder_ ? pageFolder_->path() : UnicodeString();
}

void TMakeGoodsPageForm::FormShow(QObject* /*Sender*/)
{
    if (const QWidget* owner = QApplication::activeWindow(); owner && owner != this)
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    DeleteTmpFiles();
    // With StockInfo null, stock_ keeps what it held before.
    if (StockInfo)
        stock_ = *StockInfo;
    templateFolder_ = QDir(Tavrel::GetMyDocumentPath()).filePath(u"TavrelPRO/テンプレートHTML"_s);

    TemplateListBox->ClearItems();
    nsSearchDir dir;
    // Zero means the folder could be listed; otherwise the list box simply stays empty.
    if (dir.MakeDirList(templateFolder_ + u"/*.*"_s) == 0) {
        for (int i = 0; i < dir.GetCount(); ++i) {
            const ffblk* entry = dir.GetDirList(i);
            if (!entry || (entry->ff_attrib & nsSearchDir::FA_DIREC))
                continue;
            // The search pattern lets every name through, so the suffix decides here, whatever its
            // case: "page.HTM" is listed, while "page.html.bak" has the suffix "bak" and is not.
            const UnicodeString name = ToWideString(entry->ff_name);
            const UnicodeString suffix = QFileInfo(name).suffix();
            if (suffix.compare(u"htm"_s, Qt::CaseInsensitive) == 0 ||
                suffix.compare(u"html"_s, Qt::CaseInsensitive) == 0)
                TemplateListBox->AddItem(name);
        }
    }
    // Selects the template used last. If nothing ends up selected, MakeHTMLFromTemplate asks for a
    // choice.
    TemplateListBox->SetItemIndex(TemplateListBox->IndexOf(RateInf.WEBPAGE_RECENTFILE));
}

// Works on locals and hands them to the members only at the end. On a failure the user has been
// told, false is returned, and the local folder deletes itself with whatever was written into it.
// The callers have already emptied the members through DeleteTmpFiles.
bool TMakeGoodsPageForm::MakeHTMLFromTemplate()
{
    // Each page gets a private folder of its own, so that neither the page nor a photo copy
    // can meet a same-named file of another program in the shared temporary folder.
    // Qt gives an empty temporary folder when the one set cannot be resolved.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty()) {
        nsLib::ErrMsgBox(this, u"一時ファイル格納先の取得に失敗しました。");
        return false;
    }
    // The six X are replaced by random characters, and the folder is created at once under that
    // unique name.
    auto folder = std::make_unique<QTemporaryDir>(QDir(temporary).filePath(u"tvprohtml-XXXXXX"_s));
    if (!folder->isValid()) {
        nsLib::FailureMsgBox(this, u"一時ファイルパスの取得に失敗しました。", folder->errorString());
        return false;
    }
    const int selected = TemplateListBox->ItemIndex();
    if (selected < 0) {
        nsLib::ErrMsgBox(this, u"テンプレートファイルが選択されていません。");
        return false;
    }
    const UnicodeString name = TemplateListBox->Item(selected);
    const UnicodeString templatePath = QDir(templateFolder_).filePath(name);
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        nsLib::FailureMsgBox(this, vcl::Format(u"テンプレートファイル[%s]の読み込みに失敗しました。", templatePath),
                             source.errorString());
        return false;
    }
    Tavrel::PageText page = Tavrel::DecodeTemplate(source.readAll());
    // The placeholders are looked for before the page is filled, since filling replaces them.
    // Slots count from 1 and the array from 0, so slot 3 is kept at index 2.
    bool photoNamed[3] = {};
    for (int slot = 1; slot <= 3; ++slot)
        photoNamed[slot - 1] = page.Text.contains(Tavrel::PhotoPlaceholder(slot));
    page.Text = Tavrel::FillGoodsPage(page.Text, stock_);

    const UnicodeString pagePath = QDir(folder->path()).filePath(u"tvprohtml.htm"_s);
    QString reason;
    if (!WritePage(pagePath, Tavrel::EncodePage(page), reason)) {
        nsLib::FailureMsgBox(this, vcl::Format(u"一時ファイル[%s]の書き込みに失敗しました。", pagePath), reason);
        return false;
    }
    // The page must stay the first entry: the preview opens front(), and saving copies from index
    // 1 on.
    QStringList files{pagePath};
    // The order has to match photoNamed, as both are read with the same index.
    const UnicodeString* const refs[3] = {&stock_.写真１.Text(), &stock_.写真２.Text(), &stock_.写真３.Text()};
    for (int slot = 0; slot < 3; ++slot) {
        // A photo is copied only if the template names it and the item has it. With slots 1 and 3
        // in the template and only the first photo set, one copy is made and the list holds two
        // files.
        if (!photoNamed[slot] || refs[slot]->isEmpty())
            continue;
        // Two references may lead to the same file name. The later copy then replaces the earlier
        // one, and the name is listed once.
        const UnicodeString copy = QDir(folder->path()).filePath(Tavrel::PhotoFileName(*refs[slot]));
        // A photo that cannot be copied leaves the page naming a file that is not beside it.
        if (CopyReplacing(Tavrel::GetImageFullPath(*refs[slot]), copy) && !files.contains(copy))
            files.append(copy);
    }
    // Taking over the folder keeps it on disk after the return. From here on nothing can fail, so
    // the members always describe one and the same page.
    pageFolder_ = std::move(folder);
    tmpFiles_ = files;
    page_ = page;
    RateInf.WEBPAGE_RECENTFILE = name;
    return true;
}

// Safe to call with no page made. The decoded text in page_ is left as it is, and only the files
// go.
void TMakeGoodsPageForm::DeleteTmpFiles()
{
    tmpFiles_.clear();
    pageFolder_.reset(); // removes the folder with everything in it
}

void TMakeGoodsPageForm::PreviewBtnClick(QObject* /*Sender*/)
{
    DeleteTmpFiles();
    if (!MakeHTMLFromTemplate())
        return;
    // The list has at least the page after a success. The folder is kept until the next button
    // press or the closing, so the browser can load the page and its photos meanwhile.
    static_cast<void>(nsShellApi::Shell(tmpFiles_.front())); // the desktop tells of a browser that did not start
}

void TMakeGoodsPageForm::CopyBtnClick(QObject* /*Sender*/)
{
    DeleteTmpFiles();
    if (!MakeHTMLFromTemplate())
        return;
    // Only the text is copied, without the photos. The clipboard keeps its own string, so the
    // closing below may delete the files.
    QApplication::clipboard()->setText(page_.Text);
    Close();
}

void TMakeGoodsPageForm::SaveBtnClick(QObject* /*Sender*/)
{
    DeleteTmpFiles();
    if (!MakeHTMLFromTemplate())
        return;
    const auto chosen = shell::PickSaveFile({this, {}, RateInf.WEBPAGE_SAVEFOLDER, {},
                                             u"HTMLファイル(*.htm;*.html)|*.htm;*.html"_s, u"htm"_s});
    // Cancelling the file choice leaves the dialog open, ready for another button.
    if (!chosen)
        return;
    QString reason;
    // The page is encoded again from page_ instead of copying the temporary file, so it gets the
    // name the user chose.
    if (!WritePage(*chosen, Tavrel::EncodePage(page_), reason)) {
        nsLib::FailureMsgBox(this, vcl::Format(u"商品ページファイル[%s]の保存に失敗しました。", *chosen), reason);
        return;
    }
    const QDir target = QFileInfo(*chosen).absoluteDir();
    // Entry 0 is the page, which has just been saved under its own name, so the photos begin at 1.
    for (qsizetype i = 1; i < tmpFiles_.size(); ++i)
        static_cast<void>(CopyReplacing(tmpFiles_[i], target.filePath(QFileInfo(tmpFiles_[i]).fileName()))); // as the preview: a photo missing beside the page is not an error
    // Remembered only after a successful save, and offered as the starting folder next time.
    RateInf.WEBPAGE_SAVEFOLDER = target.path();
    Close();
}

void TMakeGoodsPageForm::ShowTemplateFolderBtnClick(QObject* /*Sender*/)
{
    static_cast<void>(nsShellApi::Shell(templateFolder_)); // the file manager opens or the desktop tells why not
}

void TMakeGoodsPageForm::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/)
{
    // Reached by the copy and save handlers as well, since both end in Close(); the saved files
    // lie outside this folder.
    DeleteTmpFiles();
    Tavrel::SetTVCondtion();
}

void TMakeGoodsPageForm::CloseBtnClick(QObject* /*Sender*/)
{
    Close();
}

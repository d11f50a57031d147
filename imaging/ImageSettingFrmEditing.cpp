// Editing the image dialog's picture in another program: the one the person set, or a paint
// program found on PATH.
#include "imaging/ImageSettingFrm.h"

#include "foundation/nsLib.h"
#include "imaging/ImageEditSettingFrm.h"
#include "imaging/TempPicture.h"
#include "model/StartSettings.h"
#include "model/imaging/MediaType.h"
#include "platform/shell/ProgramStart.h"

#include <QFile>
#include <QStandardPaths>

#include <utility>

using namespace Qt::StringLiterals;

void TImageSettingForm::PopupMenuPopup()
{
    UnicodeString name;
    UnicodeString path;
    Tavrel::LoadImgEdit(name, path);
    // An edit is stored only by OK: a dialog that only shows the slot offers no editor.
    const bool configured = EditEnable && !name.isEmpty() && !path.isEmpty();
    EditImageMenu->setVisible(configured);
    EditImageMenu->setEnabled(configured);
    EditImageMenu->setText(u"「"_s + name + u"」で編集(&E)"_s);
    const bool paint = EditEnable && !PaintProgram().isEmpty();
    MspaintEditMenu->setVisible(paint);
    MspaintEditMenu->setEnabled(paint);
}

QString TImageSettingForm::PaintProgram()
{
    for (const char* name : {"kolourpaint", "mtpaint", "pinta", "gimp"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void TImageSettingForm::EditIn(const QString& program)
{
    if (!EditEnable)
        return; // nothing could store the edit
    // The editor always works on a copy: the stored file may be the picture of the goods
    // master and of other items too, and stays as it is. An edit of the slot's stored picture
    // becomes new content, stored by OK as a new file for this slot alone.
    const QString stored = ImagePathEdit->Text();
    const QString target = stored.isEmpty() ? Tavrel::WriteTempPicture(Image->Picture().BitmapView(), u".jpg"_s)
                                            : Tavrel::CopyToTempPicture(stored);
    if (target.isEmpty()) {
        nsLib::ErrMsgBox(this, u"画像の保存に失敗しました");
        return;
    }
    // Kept until the dialog closes: an editor that hands the file to a copy already running
    // returns at once, while that copy still has the file open.
    editedTemps_.push_back(target);
    // Waited for, the windows painting: the editor writes the picture back to the file before
    // it ends. A start or an end that fails is told, and leaves the picture as it was.
    shell::StartFailure failure;
    static_cast<void>(shell::StartProgram({program, {target}, true, nullptr, &failure})); // told below
    if (failure.kind != shell::StartFailure::Kind::None)
        nsLib::FailureMsgBox(this, u"画像編集ソフトの実行に失敗しました。", failure.reason);
    // A copy of the stored file the editor left as it was: the slot keeps its file.
    if (!stored.isEmpty() && SameBytes(stored, target))
        return;
    if (!LoadPicture(target))
        return;
    ImagePanel->SetCaption({});
    if (stored.isEmpty())
        ImageType = Tavrel::itJPEG;
    else
        ImagePathEdit->Clear(); // new content: the stored file is no longer the slot's
}

bool TImageSettingForm::SameBytes(const QString& first, const QString& second)
{
    QFile a(first);
    QFile b(second);
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.size() == b.size() && a.readAll() == b.readAll();
}

void TImageSettingForm::RemoveEditedTemps()
{
    for (const QString& file : std::exchange(editedTemps_, {}))
        QFile::remove(file);
}

void TImageSettingForm::EditImageMenuClick()
{
    UnicodeString name;
    UnicodeString path;
    Tavrel::LoadImgEdit(name, path);
    EditIn(path);
}

void TImageSettingForm::MspaintEditMenuClick()
{
    const QString program = PaintProgram();
    if (!program.isEmpty())
        EditIn(program);
}

void TImageSettingForm::ImgEditAppMenuClick()
{
    if (ImageEditSettingForm)
        ImageEditSettingForm->ShowModal();
}

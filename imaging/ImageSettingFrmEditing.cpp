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
    EditImageMenu->setVisible(!name.isEmpty() && !path.isEmpty());
    EditImageMenu->setText(u"「"_s + name + u"」で編集(&E)"_s);
    MspaintEditMenu->setVisible(!PaintProgram().isEmpty());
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
    QString target = ImagePathEdit->Text();
    const bool temporary = target.isEmpty();
    if (temporary) {
        target = Tavrel::WriteTempPicture(Image->Picture().BitmapView(), u".jpg"_s);
        if (target.isEmpty()) {
            nsLib::ErrMsgBox(this, u"画像の保存に失敗しました");
            return;
        }
    }
    // Waited for, the windows painting: the editor writes the picture back to the file before
    // it ends. A start or an end that fails is told, and leaves the picture as it was.
    shell::StartFailure failure;
    static_cast<void>(shell::StartProgram({program, {target}, true, nullptr, &failure})); // told below
    if (failure.kind != shell::StartFailure::Kind::None)
        nsLib::FailureMsgBox(this, u"画像編集ソフトの実行に失敗しました。", failure.reason);
    if (LoadPicture(target))
        ImagePanel->SetCaption({});
    if (temporary) {
        ImageType = Tavrel::itJPEG;
        // Kept until the dialog closes: an editor that hands the file to a copy already running
        // returns at once, while that copy still has the file open.
        editedTemps_.push_back(target);
    }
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

#include "model/imaging/PhotoIntake.h"

#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/MediaType.h"
#include "model/imaging/PendingPhotos.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

bool Inside(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

PhotoTaken Failed(const QString& source, const QString& why)
{
    PhotoTaken taken;
    taken.Outcome = PhotoTaken::End::Failed;
    taken.Problem = vcl::Format(u"画像/動画ファイル[%s]の取り込み失敗しました。", source) + u' ' + why;
    return taken;
}

// Writes a picture read from source again, in the format of its type.
bool WritePicture(const QString& source, int type, const QString& target, QString& why)
{
    QImageReader reader(source);
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        why = u"画像として読み込めません: "_s + reader.errorString();
        return false;
    }
    const char* format = type == itPNG ? "PNG" : "JPG";
    const QImage saved = type == itBMP ? picture.convertToFormat(QImage::Format_RGB888) : picture;
    return vcl::WriteFileWhole(
        target, [&](QIODevice& device, QString& /*why*/) { return saved.save(&device, format); }, &why);
}

} // namespace

PhotoIntake::PhotoIntake(const UnicodeString& folder, Keep keep, PendingPhotos* pending)
    : folder_(QDir::cleanPath(QDir(folder).absolutePath())), canonicalFolder_(QFileInfo(folder).canonicalFilePath()),
      keep_(keep), pending_(pending)
{
}

PhotoTaken PhotoIntake::Take(const UnicodeString& cell) const
{
    const QString name = cell.trimmed();
    const QString written = QString(name).replace(u'\\', u'/');
    const UnicodeString ext = ExtractFileExt(written).trimmed();
    const int type = GetImageType(ext);
    const int media = GetMediaType(ext);
    const bool taken = keep_ == Keep::Picture ? type != itNone : media == mtImage || media == mtMovie;
    if (name.isEmpty() || !taken)
        return {};
    const QString source = QDir::cleanPath(QDir(folder_).absoluteFilePath(written));
    if (!Inside(source, folder_))
        return Failed(name, u"CSVファイルのフォルダの外にあるファイルは取り込めません。"_s);
    const QFileInfo info(source);
    if (!info.isFile())
        return {};
    // A link inside the folder may still lead out of it.
    if (!Inside(info.canonicalFilePath(), canonicalFolder_))
        return Failed(name, u"CSVファイルのフォルダの外にあるファイルは取り込めません。"_s);

    // A BMP kept as JPEG data is named for it.
    const UnicodeString storedExt = keep_ == Keep::Picture && type == itBMP ? u".jpg"_s : ext;
    // The name is noted before its file is created, so that a run cut off in between leaves
    // no file the next start cannot find.
    QString why;
    bool noted = true;
    const vcl::FailureWatch watch;
    const UnicodeString ref = GetSaveImageRefPath(storedExt, [this, &why, &noted](const UnicodeString& claimed) {
        noted = !pending_ || pending_->Note(claimed, why);
        return noted;
    });
    if (!noted)
        return Failed(source, why);
    // A folder that refused the new file failed this photo's save, for the system's reason;
    // only a folder that is missing or cannot be made is no folder.
    if (ref.isEmpty() && Err_GetSaveImageRefPath == srFileRefused)
        return Failed(source, watch.Reason());
    if (ref.isEmpty()) {
        PhotoTaken none;
        none.Outcome = PhotoTaken::End::NoFolder;
        return none;
    }
    const QString target = GetImageFullPath(ref);
    const bool stored =
        keep_ == Keep::AsIs ? vcl::CopyFileWhole(source, target, &why) : WritePicture(source, type, target, why);
    if (!stored) {
        QFile::remove(target); // the name claimed for the file that was not written
        return Failed(source, why);
    }
    PhotoTaken done;
    done.Outcome = PhotoTaken::End::Stored;
    done.Ref = ref;
    done.File = target;
    return done;
}

UnicodeString PhotoProblemsText(const std::vector<UnicodeString>& problems)
{
    constexpr std::size_t kShown = 20;
    UnicodeString text = u"取り込めなかった写真があります。"_s;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
        text += u'\n' + problems[i];
    if (problems.size() > kShown)
        text += vcl::Format(u"\nほか%d件", static_cast<int>(problems.size() - kShown));
    return text;
}

} // namespace Tavrel

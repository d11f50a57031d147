#include "model/imaging/PhotoIntake.h"

#include "foundation/dao/CodePagePassage.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "model/imaging/MediaType.h"
#include "model/imaging/PendingPhotos.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/Trim.h"
#include "platform/vcl/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <functional>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

bool IsUnder(const QString& path, const QString& folder)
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

// The bytes of a picture read from source and written again in the format of its type.
bool EncodePicture(const QString& source, int type, QByteArray& bytes, QString& why)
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
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !saved.save(&buffer, format)) {
        why = u"画像を書き出せません。"_s;
        return false;
    }
    return true;
}

// Whether the stored photo's file holds exactly the bytes `next` hands out, piece by piece (a
// movie need not be held whole); `size` is their count.
bool StoredAs(const UnicodeString& stored, qint64 size, const std::function<QByteArray(qint64)>& next)
{
    const UnicodeString path = stored.isEmpty() ? UnicodeString() : GetImageFullPath(stored);
    if (path.isEmpty() || QFileInfo(path).size() != size)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kPiece = 256 * 1024;
    for (qint64 done = 0; done < size;) {
        const QByteArray mine = file.read(kPiece);
        if (mine.isEmpty() || next(mine.size()) != mine)
            return false;
        done += mine.size();
    }
    return true;
}

// Whether the file at source is byte for byte the stored photo.
bool StoredAsFile(const UnicodeString& stored, const QString& source)
{
    if (stored.isEmpty())
        return false;
    QFile file(source);
    return file.open(QIODevice::ReadOnly) &&
           StoredAs(stored, file.size(), [&file](qint64 count) { return file.read(count); });
}

bool StoredAsBytes(const UnicodeString& stored, const QByteArray& bytes)
{
    qint64 at = 0;
    return StoredAs(stored, bytes.size(), [&](qint64 count) {
        const QByteArray piece = bytes.mid(at, count);
        at += count;
        return piece;
    });
}

PhotoTaken TakenAs(PhotoTaken::End outcome, const UnicodeString& ref)
{
    PhotoTaken kept;
    kept.Outcome = outcome;
    kept.Ref = ref;
    return kept;
}

// What the end box tells of rows: its words, then the first few rows by line and goods.
UnicodeString PhotoRowsNote(const std::vector<PhotoKeptRow>& rows, QStringView what)
{
    constexpr std::size_t kShown = 5;
    if (rows.empty())
        return {};
    QStringList shown;
    for (std::size_t i = 0; i < rows.size() && i < kShown; ++i)
        shown << vcl::Format(u"%d行目「%s」", rows[i].Line, rows[i].Goods);
    UnicodeString text = vcl::Format(u"写真のファイルを取り込めなかった%d行は、%s取り込みました。\n%s",
                                     static_cast<int>(rows.size()), what, shown.join(u", "_s));
    if (rows.size() > kShown)
        text += u" ほか"_s;
    return text;
}

} // namespace

PhotoIntake::PhotoIntake(const UnicodeString& folder, Keep keep, PendingPhotos* pending)
    : paste_(folder.isEmpty()), folder_(paste_ ? UnicodeString() : QDir::cleanPath(QDir(folder).absolutePath())),
      canonicalFolder_(paste_ ? UnicodeString() : QFileInfo(folder).canonicalFilePath()), keep_(keep), pending_(pending)
{
}

PhotoTaken PhotoIntake::TakeStoreReference(const UnicodeString& name) const
{
    // Stored as the store holds text: a reference it can find again.
    const UnicodeString ref = TakeLookAlikes(name);
    const UnicodeString path = GetImageFullPath(ref);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return TakenAs(PhotoTaken::End::Named, ref);
}

PhotoTaken PhotoIntake::Take(const UnicodeString& cell, const UnicodeString& stored) const
{
    const QString name = cell.trimmed();
    const QString written = QString(name).replace(u'\\', u'/');
    const UnicodeString ext = ExtractFileExt(written).trimmed();
    const int type = GetImageType(ext);
    const int media = GetMediaType(ext);
    const bool taken = keep_ == Keep::Picture ? type != itNone : media == mtImage || media == mtMovie;
    if (name.isEmpty() || !taken)
        return {};
    if (paste_)
        return TakeStoreReference(name);
    const QString source = QDir::cleanPath(QDir(folder_).absoluteFilePath(written));
    if (!IsUnder(source, folder_))
        return Failed(name, u"CSVファイルのフォルダの外にあるファイルは取り込めません。"_s);
    const QFileInfo info(source);
    if (!info.isFile())
        return {};
    // A link inside the folder may still lead out of it.
    if (!IsUnder(info.canonicalFilePath(), canonicalFolder_))
        return Failed(name, u"CSVファイルのフォルダの外にあるファイルは取り込めません。"_s);

    // The file itself first, whatever its format: a picture written again is never its own
    // bytes (a JPEG loses a little more each time), so a file that is the stored one stays it.
    if (StoredAsFile(stored, source))
        return TakenAs(PhotoTaken::End::Same, stored);
    // A picture is stored written again: the bytes it would have are compared too.
    QString why;
    QByteArray picture;
    if (keep_ == Keep::Picture && !EncodePicture(source, type, picture, why))
        return Failed(source, why);
    if (keep_ == Keep::Picture && StoredAsBytes(stored, picture))
        return TakenAs(PhotoTaken::End::Same, stored);

    // A BMP kept as JPEG data is named for it.
    const UnicodeString storedExt = keep_ == Keep::Picture && type == itBMP ? u".jpg"_s : ext;
    // The name is noted before its file is created, so that a run cut off in between leaves
    // no file the next start cannot find.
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
    const bool kept =
        keep_ == Keep::AsIs ? vcl::CopyFileWhole(source, target, &why) : vcl::WriteFileWhole(target, picture, &why);
    if (!kept) {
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

PhotoSlot PhotoAfterCell(const UnicodeString& cell, const UnicodeString& stored, const PhotoTaken& taken)
{
    PhotoSlot slot;
    switch (taken.Outcome) {
    case PhotoTaken::End::Stored:
    case PhotoTaken::End::Same:
    case PhotoTaken::End::Named:
        slot.Ref = taken.Ref;
        return slot;
    case PhotoTaken::End::Missing:
    case PhotoTaken::End::Failed:
    case PhotoTaken::End::NoFolder:
        break;
    }
    // An empty cell empties the slot. A name whose file was not taken is no photo: it never
    // replaces the stored one, nor is it stored for a row that had none.
    const UnicodeString named = TakeLookAlikes(vcl::Trim(cell));
    if (named.isEmpty())
        return slot;
    if (stored.isEmpty()) {
        slot.Note = PhotoSlot::Told::Without;
        return slot;
    }
    slot.Ref = stored;
    if (named != stored)
        slot.Note = PhotoSlot::Told::Kept;
    return slot;
}

UnicodeString PhotoKeptNote(const std::vector<PhotoKeptRow>& rows)
{
    return PhotoRowsNote(rows, u"登録済みの写真を変えずに");
}

UnicodeString PhotoLessNote(const std::vector<PhotoKeptRow>& rows)
{
    return PhotoRowsNote(rows, u"写真なしで");
}

} // namespace Tavrel

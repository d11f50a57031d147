/*
 * Streams a caller's text pieces through one narrowing step and one failure flag into the device
 * that vcl::WriteFileWhole opens. Opened, Written and Reason then tell a file that never opened
 * from a write that broke off midway.
 */
#include "model/exchange/CsvFile.h"

#include "platform/vcl/NarrowText.h"
#include "platform/vcl/WholeFile.h"

#include <QFileInfo>
#include <QIODevice>

using namespace Qt::StringLiterals;

namespace Tavrel {

CsvFileEnd WriteCsvFile(const UnicodeString& path, const std::function<void(const CsvAppend& append)>& write)
{
    CsvFileEnd end;
    QString reason;
    end.Written = vcl::WriteFileWhole(
        path,
        [&](QIODevice& device, QString& /*why*/) {
            end.Opened = true;
            // After a failed write the rest is passed over; the file's error names the cause.
            bool failed = false;
            const auto put = [&](const char* bytes, qint64 size) {
                if (!failed && size > 0 && device.write(bytes, size) != size)
                    failed = true;
            };
            bool endsWithLineBreak = false;
            write([&](const UnicodeString& text) {
                if (text.isEmpty())
                    return;
                const AnsiString bytes = ToNarrowString(text);
                put(bytes.data(), static_cast<qint64>(bytes.size()));
                // Only the latest piece that holds text is looked at, so a closing CR LF has to
                // arrive whole within one piece. With no text at all the file becomes just CR LF.
                endsWithLineBreak = text.endsWith(u"\r\n"_s);
            });
            if (!endsWithLineBreak)
                put("\r\n", 2);
            return !failed;
        },
        &reason);
    if (!end.Written)
        end.Reason = reason;
    return end;
}

UnicodeString CsvFileFolder(const UnicodeString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace Tavrel

#pragma once
// The case folders of the exchange tests: every folder under cases/ whose name begins
// with a prefix, and the files of a folder tree with their bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace exchange_cases {

// Names of the case folders beginning with prefix, sorted.
QStringList CaseNames(const QString& prefix);
QString CaseFolder(const QString& name);
// Every file under folder, by path relative to it ("/" separated), with its bytes.
std::map<QString, QByteArray> FilesUnder(const QString& folder);
// Copies every file under source into target, making folders.
void CopyTree(const QString& source, const QString& target);
// A text with "\r", "\n" and "\\" standing for CR, LF and a backslash.
QString Unescaped(const QString& raw);
// "key=value" lines (UTF-8); "\r", "\n" and "\\" in a value stand for CR, LF and a backslash.
std::map<QString, QString> ReadFields(const QString& path);
// The bytes of a file; none when it cannot be read.
QByteArray FileBytes(const QString& path);
// A UTF-8 file's lines, the blank lines at its end left out.
QStringList Lines(const QString& path);
// Whether the bytes read as the charset, judged by iconv.
bool IconvAccepts(const QString& charset, const QByteArray& bytes);

} // namespace exchange_cases

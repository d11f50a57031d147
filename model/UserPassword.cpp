/*
 * Stores and checks the one password kept in the 'ADMIN' row. Setting it trims the text, hashes it
 * with a fresh salt and updates the row in a transaction; checking reads the row, takes the salt
 * out of the record and hashes the typed text the same way. Both sides have to trim and digest
 * alike, or a right password would be refused. A value that is no hash record is compared as plain
 * text and replaced by a record on a match.
 */
#include "model/UserPassword.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/Trim.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>

namespace Tavrel {

namespace {

// "$5$" + 16 characters of salt + "$" + 43 characters of SHA-256, both base64url without
// padding: 63 characters, within the column's 64.
constexpr QStringView kHashMark = u"$5$";
// The bytes of the three 32-bit numbers HashRecord draws; 12 / 3 * 4 = 16 characters, the length
// IsHashRecord's pattern asks for, so the two change together.
constexpr int kSaltBytes = 12;
const auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

bool IsHashRecord(const UnicodeString& stored)
{
    static const QRegularExpression pattern(QStringLiteral("^\\$5\\$[A-Za-z0-9_-]{16}\\$[A-Za-z0-9_-]{43}$"));
    return pattern.match(stored).hasMatch();
}

QByteArray Digest(const QByteArray& salt, const UnicodeString& pass)
{
    // Salt first, then the UTF-8 text: stored records depend on this order and encoding, and with
    // either changed they would match no password.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(pass.toUtf8());
    return hash.result();
}

UnicodeString HashRecord(const UnicodeString& pass)
{
    std::array<quint32, 3> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    const QByteArray salt(reinterpret_cast<const char*>(random.data()), kSaltBytes);
    return kHashMark.toString() + QString::fromLatin1(salt.toBase64(kBase64)) + u'$' +
           QString::fromLatin1(Digest(salt, pass).toBase64(kBase64));
}

// The value stored for `pass`. The digest is ours, not typed: it is bound.
Variant StoredValue(const UnicodeString& pass)
{
    const UnicodeString trimmed = vcl::Trim(pass);
    return trimmed.isEmpty() ? dao::NullValue() : Variant(HashRecord(trimmed));
}

} // namespace

UnicodeString GetPassWord()
{
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, QStringLiteral("SELECT * FROM ユーザ WHERE USER='ADMIN'"), true) ||
        ltab.GetRecordCount() < 1)
        return {};
    return ToWideString(ltab.GetCell(1, "PASS"));
}

bool SetPassWord(const UnicodeString& pass)
{
    const Variant value = StoredValue(pass);
    return WriteInTransaction(DB, [&value] {
        return DB.ExecuteBound(QStringLiteral("UPDATE ユーザ SET PASS=? WHERE USER='ADMIN'"), {value}).value_or(-1) >= 1;
    });
}

bool ReplacePassWord(const UnicodeString& was, const UnicodeString& pass)
{
    const Variant value = StoredValue(pass);
    return WriteInTransaction(DB, [&] {
        // A null PASS equals nothing in SQL, so this cannot set a first password; SetPassWord does
        // that.
        return DB.ExecuteBound(QStringLiteral("UPDATE ユーザ SET PASS=? WHERE USER='ADMIN' AND PASS=?"), {value, Variant(was)})
                   .value_or(-1) >= 1;
    });
}

bool PassWordMatches(const UnicodeString& stored, const UnicodeString& typed)
{
    const UnicodeString entered = vcl::Trim(typed);
    if (!IsHashRecord(stored))
        return entered == vcl::Trim(stored);
    // The pattern checked above leaves exactly two parts, salt and digest, as neither can hold a
    // '$'.
    const QStringList parts = stored.mid(kHashMark.size()).split(u'$');
    const QByteArray salt = QByteArray::fromBase64(parts[0].toLatin1(), kBase64);
    return Digest(salt, entered).toBase64(kBase64) == parts[1].toLatin1();
}

bool CheckPassWord(const UnicodeString& typed)
{
    const UnicodeString stored = GetPassWord();
    if (!PassWordMatches(stored, typed))
        return false;
    // An empty stored value means no password, so there is nothing to hash.
    if (!IsHashRecord(stored) && !vcl::Trim(stored).isEmpty())
        // A failed rewrite keeps the old form, accepted again next time; a password another
        // copy set since it was read stays.
        static_cast<void>(ReplacePassWord(stored, typed));
    return true;
}

bool DeleteUser(const UnicodeString& user)
{
    return WriteInTransaction(DB, [&user] {
        return DB.ExecuteCount(vcl::Format(u"DELETE FROM ユーザ WHERE USER=%s", QuotedSqlText(user))).value_or(-1) > 0;
    });
}

} // namespace Tavrel

#include "foundation/dao/nsDAOTransaction.h"

#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"

namespace {

// A refusal is kept as the database's latest failure and reported, as a refused statement
// is: the box that tells the failed write names it, never an older statement's error.
void NoteRefusal(nsDAODataBase& db, const UnicodeString& message, QStringView statement)
{
    db.NoteFailure(message + u'\n' + statement.toString());
}

} // namespace

nsDAOTransaction::nsDAOTransaction(nsDAODataBase& db, Key) : db_(db)
{
    dao::Database* engine = db_.getIsDBOpen() ? db_.GetDataBase() : nullptr;
    if (!engine) {
        NoteRefusal(db_, QStringLiteral("データベースが開かれていません。"), u"BEGIN TRANSACTION");
        return;
    }
    try {
        engine->BeginTrans();
        open_ = true;
    } catch (const Exception& e) {
        NoteRefusal(db_, e.Message, u"BEGIN TRANSACTION");
    }
}

nsDAOTransaction::~nsDAOTransaction()
{
    // A destructor has no one to tell: the engine undoes an open transaction at the latest
    // when the connection closes.
    if (open_)
        static_cast<void>(Rollback());
}

bool nsDAOTransaction::Commit()
{
    if (!open_)
        return false;
    dao::Database* engine = db_.GetDataBase();
    if (!engine) {
        NoteRefusal(db_, QStringLiteral("データベースが開かれていません。"), u"COMMIT");
        return false;
    }
    try {
        engine->CommitTrans();
        open_ = false;
        return true;
    } catch (const Exception& e) {
        NoteRefusal(db_, e.Message, u"COMMIT");
        return false;
    }
}

bool nsDAOTransaction::Rollback()
{
    if (!open_)
        return false;
    open_ = false;
    dao::Database* engine = db_.GetDataBase();
    if (!engine)
        return false; // closing the database already rolled everything back
    try {
        engine->Rollback();
        return true;
    } catch (const Exception& e) {
        NoteRefusal(db_, e.Message, u"ROLLBACK");
        return false;
    }
}

bool nsDAOTransaction::Lost(const nsDAODataBase& db)
{
    const dao::Database* engine = db.GetDataBase();
    return engine && !engine->LostTransaction().isEmpty();
}

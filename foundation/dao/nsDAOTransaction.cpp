#include "foundation/dao/nsDAOTransaction.h"

#include "foundation/nsLib.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"

nsDAOTransaction::nsDAOTransaction(nsDAODataBase& db) : db_(db)
{
    dao::Database* engine = db_.getIsDBOpen() ? db_.GetDataBase() : nullptr;
    if (!engine)
        return;
    try {
        engine->BeginTrans();
        open_ = true;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"transaction: begin refused: %s", e.Message);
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
    if (!engine)
        return false;
    try {
        engine->CommitTrans();
        open_ = false;
        return true;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"transaction: commit refused: %s", e.Message);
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
        nsDebug::sprintf(u"transaction: rollback refused: %s", e.Message);
        return false;
    }
}

#pragma once
// What a movement commit knows of the histories of the items it moves, read at most once
// under its write lock. The count check, the sums held for the lists and the stored summary
// columns all ask the same figures of an item within one commit; without this each of them
// read the item's whole history again. The figures are those the sums' loads give (their
// entries, worked out of the item's history as read), held while this connection has written
// nothing since they were read: a row the commit itself adds goes into the history in memory,
// a write that touches no history leaves them standing, and anything else (another write, a
// level rolled back) has them read again when next asked.
//     const Tavrel::ItemHistorySnapshot snapshot; // for the length of the commit's writes
#include "model/HistoryAmounts.h"
#include "model/StockSummary.h"
#include "platform/vcl/UnicodeString.h"

#include <optional>
#include <vector>

namespace Tavrel {

// Holds the figures for the length of its life; inside another one it adds nothing, and the
// outer one keeps holding them.
class ItemHistorySnapshot {
public:
    ItemHistorySnapshot();
    ~ItemHistorySnapshot();
    ItemHistorySnapshot(const ItemHistorySnapshot&) = delete;
    ItemHistorySnapshot& operator=(const ItemHistorySnapshot&) = delete;

private:
    bool outermost_;
};

// The sums of one goods number as ClsShipSummaryList::SSLoadGoods and
// ClsWareSummaryList::WSLoadGoods put them in their lists (their entries of it, none when the
// loads find none): while a snapshot is held, those it holds (false when they could not be
// read); otherwise the engine's sums where they are the history's, and none where they are not
// (the caller reads the history itself).
[[nodiscard]] std::optional<bool> SnapshotSums(const UnicodeString& goodsNumber, std::vector<ClsShipSummary>& ships,
                                               std::vector<ClsWareSummary>& wares);

// Marks a write that changes no movement history (a running number, a remembered input): the
// figures held before it stay, for the length of its life.
class WriteBesideHistories {
public:
    WriteBesideHistories();
    ~WriteBesideHistories();
    WriteBesideHistories(const WriteBesideHistories&) = delete;
    WriteBesideHistories& operator=(const WriteBesideHistories&) = delete;

private:
    long long before_;
};

// A movement row just stored with that ID (a shipment of 販売データ, else a row of 入庫履歴),
// `before` the connection's write count before its insert: put into the held history of its
// goods number, read back as the history reads it, when nothing else was written since that
// history was read; otherwise the goods number's figures are read again when next asked.
void NoteMovementRowAdded(bool shipment, const UnicodeString& goodsNumber, const UnicodeString& id, long long before);

// A movement row of the goods number about to be changed in place or deleted (a shipment of
// 販売データ, else a row of 入庫履歴): what the held history has of it, read by its ID before
// the write, and after the write (Written) what it has become, so that the history takes the
// change in memory. Without a held history nothing is read, and any other end has the figures
// read again when next asked.
class HistoryRowChange {
public:
    HistoryRowChange(bool shipment, const UnicodeString& goodsNumber, const UnicodeString& id);
    // The write went through.
    void Written();

private:
    bool shipment_;
    UnicodeString goods_;
    UnicodeString id_;
    long long before_ = -1;
    std::vector<HistoryAmounts> was_;
};

// The project connection's write count (see dao::Database::WriteCount); 0 when none is open.
long long ProjectWriteCount();

} // namespace Tavrel

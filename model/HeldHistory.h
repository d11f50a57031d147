#pragma once
// A window's reading of one item's warehousing and shipment rows, brought up to date after the
// window's own commits by reading only the rows they wrote: an item with a long history is not
// read whole again after each movement. Only while those commits are all that was written to
// the file since the reading (by this program or another copy) and the item's stock row reads
// as it did; otherwise the history is read whole, as a first reading reads it.
//     Tavrel::HeldHistory held;
//     held.Begin(goods);  // just before the lists are read
//     held.BeforeOwnCommit();
//     ... a commit of the window's own went through:
//     held.OwnCommit({{.shipment = true, .id = row.ID, .added = true}});
//     if (!held.TakeOwnWrites(goods, wareHist, sales, merged)) ... read the whole history again
#include "model/FileStamp.h"
#include "platform/vcl/UnicodeString.h"

#include <optional>
#include <vector>

class ClsSalesDataList;
class ClsWarehousingHistoryList;
class ClsWSHistory;

namespace Tavrel {

class HeldHistory {
public:
    // A row a commit wrote: a shipment row of 販売データ, else a row of 入庫履歴, by its ID; added
    // when the commit inserted it (a copy the window's list took already is put in its place).
    struct Written {
        bool shipment = false;
        UnicodeString id;
        bool added = false;
    };

    // Marks the file as it stands before the goods number's lists are read.
    void Begin(const UnicodeString& goodsTurn);
    // The reading failed or the lists were replaced otherwise: the next one reads them whole.
    void Forget();
    // Just before a commit of the window's own begins.
    void BeforeOwnCommit();
    // That commit went through and wrote those rows of the goods number, and no other row of its
    // history. When anything else was written since the reading, the history is read whole.
    void OwnCommit(const std::vector<Written>& rows);
    // Puts the rows the window's own commits wrote since the reading into the lists, each as a
    // reading of the goods number would now give it (a changed row keeps its place in the
    // lists, which are only looked up by ID), and puts merged, its order and running balance,
    // as a reading would give them. False when that cannot be told (the lists may then be half
    // changed): the caller reads them whole.
    [[nodiscard]] bool TakeOwnWrites(const UnicodeString& goodsTurn, ClsWarehousingHistoryList& wareHist,
                                     ClsSalesDataList& sales, std::vector<ClsWSHistory>& merged);

private:
    struct Mark {
        UnicodeString goods;
        FileStamp file;
        UnicodeString bounds;      // the purchase-date bounds the warehousing rows are read within
        std::vector<UnicodeString> stockRows; // the joined columns of the item's stock rows
    };
    // The file as it stands now for the goods number; none when it cannot be read.
    static std::optional<Mark> MarkNow(const UnicodeString& goodsTurn);

    std::optional<Mark> mark_;
    std::vector<Written> written_;
    long long beforeCommit_ = -1;
};

} // namespace Tavrel

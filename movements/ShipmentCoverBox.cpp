/*
 * Turns the result of CheckShipmentCover into a yes or no and explains each refusal in a message
 * box.
 */
#include "movements/ShipmentCoverBox.h"

#include "foundation/nsLib.h"
#include "model/SalesData.h"
#include "model/TakeBack.h"
#include "movements/DeliveryFrmText.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

namespace Tavrel {

bool ShipmentLoweringAllowed(QWidget* owner, const ClsSalesData& row, const nsDouble& after,
                             const char16_t* failedText)
{
    // A cancel is checked as a shipment of 0 pieces; `after` itself still decides which refusal
    // text is shown.
    const double pieces = after.IsNull() ? 0.0 : after.value;
    // Set up before the check, so that the reason for a failed read is at hand for the box below.
    const vcl::FailureWatch watch;
    switch (CheckShipmentCover(row.GoodsTurn, row.ID, pieces)) {
    case ShipmentCover::Covered:
        return true;
    case ShipmentCover::Below:
        if (after.IsNull())
            nsLib::ErrMsgBox(owner, u"出庫取消を行うと%sの合計が取戻された数量を下回ります。\n先に取戻取消を行ってください。",
                             HistoryName(ofShipmentCount));
        else
            nsLib::ErrMsgBox(owner, u"%sが%sの場合、%sの合計が取戻された数量を下回ります。\n先に取戻取消を行ってください。",
                             HistoryName(ofShipmentCount), QString::number(pieces, 'g', 15),
                             HistoryName(ofShipmentCount));
        return false;
    // Leaves the switch for the failure box, so an unreadable history refuses too.
    case ShipmentCover::Unread:
        break;
    }
    nsLib::FailureMsgBox(owner, vcl::Format(failedText, row.GoodsTurn), watch.Reason());
    return false;
}

} // namespace Tavrel

#pragma once
// "地図表示": the map of a shipment destination's address. The desktop's web browser shows
// the map page, so this window has no view of its own: ShowMap is its one entry.
#include "platform/vcl/Forms.h"

#include <QUrl>

class TMapViewForm : public TForm {
    Q_OBJECT
public:
    explicit TMapViewForm(QWidget* parent = nullptr);

    // Opens the map page of the address in the default browser; an error box tells when the
    // desktop cannot open it.
    void ShowMap(const UnicodeString& address);
};

extern TMapViewForm* MapViewForm;

namespace Tavrel {
// The place page of an address on the map service; the whole address is one path segment,
// so that no character of it can change the page or add a query.
QUrl MapPlaceUrl(const UnicodeString& address);
} // namespace Tavrel

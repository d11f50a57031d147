#pragma once
// Pages of a stand-in map service in a temporary folder, named after their addresses, for the
// life of the object.
#include "movements/MapViewFrm.h"
#include "tests/support/TempFolder.h"

#include <QUrl>

namespace movements_testing {

class MapPages {
public:
    MapPages() : previous_(Tavrel::SetMapPlacePages(QUrl::fromLocalFile(folder_.Path() + u'/'))) {}
    ~MapPages() { Tavrel::SetMapPlacePages(previous_); }
    MapPages(const MapPages&) = delete;
    MapPages& operator=(const MapPages&) = delete;

    QUrl Page(const QString& address) const
    {
        return QUrl::fromLocalFile(folder_.Write(address, "<html><body><h1>" + address.toUtf8() + "</h1></body></html>"));
    }

private:
    testing_support::TempFolder folder_;
    QUrl previous_;
};

} // namespace movements_testing

#include "movements/MapViewFrm.h"

#include "platform/shell/OpenUrl.h"

TMapViewForm* MapViewForm = nullptr;

namespace {

const char kPlacePages[] = "https://www.google.com/maps/place/";

} // namespace

TMapViewForm::TMapViewForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("MapViewForm"));
    SetCaption(QStringLiteral("地図表示"));
}

void TMapViewForm::ShowMap(const UnicodeString& address)
{
    static_cast<void>(shell::OpenUrlOrTell(this, Tavrel::MapPlaceUrl(address), Caption()));
}

namespace Tavrel {

QUrl MapPlaceUrl(const UnicodeString& address)
{
    // Every character but the unreserved ones is encoded, "/" included.
    return QUrl(QString::fromLatin1(kPlacePages) + QString::fromLatin1(QUrl::toPercentEncoding(address)),
                QUrl::StrictMode);
}

} // namespace Tavrel

#include "movements/MapViewFrm.h"

#include "platform/shell/OpenUrl.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

TMapViewForm* MapViewForm = nullptr;

namespace {

const char kPlacePages[] = "https://www.google.com/maps/place/";

} // namespace

TMapViewForm::TMapViewForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("MapViewForm"));
    SetCaption(QStringLiteral("地図表示"));
    // Nothing shows here but its close button: the browser shows the map.
    SetClientSize(320, 120);
    auto* close = vcl::Place<TButton>(this, {110, 70, 100, 30}, QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("CancelBtn"));
    close->SetCancel(true);
    close->ModalResult = mrCancel;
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

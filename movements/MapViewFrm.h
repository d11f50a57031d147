#pragma once
// "地図表示": the map of a shipment destination's address in an embedded browser, kept above
// the window it was opened from and reused for every address. Where no embedded browser can
// start, the desktop's browser shows the map page and the run log says why; where that fails
// too, a box says why and what to do.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QUrl>

class TMapViewForm : public TForm {
    Q_OBJECT
public:
    explicit TMapViewForm(QWidget* parent = nullptr);

    // Shows the window (non-modal, centred on the main window when it first opens) and starts
    // loading the address's map page, with ProcessPanel shown until the page has loaded.
    void ShowMap(const UnicodeString& address);

    // The page has finished loading, or could not load: the panel goes.
    void MapWebBrowserDownloadComplete(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

    // The area the browser fills; the browser itself is made at the first map.
    TPanel* BrowserPanel = nullptr;
    QWidget* MapWebBrowser = nullptr;
    TPanel* ProcessPanel = nullptr;
    TPanel* BottomPanel = nullptr;
    TButton* CancelBtn = nullptr;

private:
    // Makes the browser once; false (said in the run log) when none can start here.
    bool MakeBrowser();
    // Neither the embedded browser nor the desktop's can show the map: the box says why and
    // what to do.
    void TellNoMap(const QString& desktopWhyNot);

    bool browserTried_ = false;
    QString browserWhyNot_;
    bool placed_ = false;
};

extern TMapViewForm* MapViewForm;

namespace Tavrel {
// The place page of an address on the map service; the whole address is one path segment,
// so that no character of it can change the page or add a query.
QUrl MapPlaceUrl(const UnicodeString& address);

// The address of the map service's place pages, up to the address itself; tests point it at a
// local folder. Returns the one in place before.
QUrl SetMapPlacePages(QUrl pages);
} // namespace Tavrel

/*
 * Shows a tray icon over QSystemTrayIcon and turns its activations into left and right clicks for
 * the caller's handler. MakeTrayIcon gives an object that shows nothing until Add succeeds, and
 * the Qt icon exists from then until Delete or the object's end. The menu stays the caller's: Qt
 * does not take ownership of it, so it must outlive its use by the icon.
 */
#include "platform/shell/TrayIcon.h"
#include "platform/vcl/EventBoundary.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <utility>

namespace shell {

namespace {

class SystemTrayIcon : public TrayIcon {
public:
    bool Add(const QIcon& icon, const QString& tip, QMenu* menu, std::function<void(TrayClick)> onClick) override
    {
        // Tested before anything changes, so a failed Add leaves an icon from an earlier call in
        // place.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return false;
        // A second Add destroys the earlier icon, and its click handler with it.
        icon_ = std::make_unique<QSystemTrayIcon>(icon);
        icon_->setToolTip(tip);
        // The menu shows on the right button by itself.
        icon_->setContextMenu(menu);
        vcl::ConnectHandler(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                            [onClick = std::move(onClick)](QSystemTrayIcon::ActivationReason reason) {
                                // Other reasons, such as a double or middle click, are dropped.
                                if (reason == QSystemTrayIcon::Trigger && onClick)
                                    onClick(TrayClick::Left);
                                else if (reason == QSystemTrayIcon::Context && onClick)
                                    onClick(TrayClick::Right);
                            });
        icon_->show();
        return true;
    }
    void Delete() override { icon_.reset(); }
    bool Shown() const override { return icon_ != nullptr; }

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

TrayIconMaker& CurrentMaker()
{
    static TrayIconMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<TrayIcon> MakeTrayIcon()
{
    if (const TrayIconMaker& maker = CurrentMaker())
        return maker();
    return std::make_unique<SystemTrayIcon>();
}

TrayIconMaker SetTrayIconMaker(TrayIconMaker maker)
{
    return std::exchange(CurrentMaker(), std::move(maker));
}

} // namespace shell

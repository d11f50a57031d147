#pragma once
// The program's icon in the desktop's notification area (the system tray). Made through
// one replaceable function so that tests can stand in for a desktop that has a tray.
#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class QMenu;

namespace shell {

enum class TrayClick { Left, Right };

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // Shows the icon with its tip and right-click menu; clicks go to onClick. False when
    // the desktop has no tray.
    virtual bool Add(const QIcon& icon, const QString& tip, QMenu* menu, std::function<void(TrayClick)> onClick) = 0;
    virtual void Delete() = 0;
    virtual bool Shown() const = 0;
};

using TrayIconMaker = std::function<std::unique_ptr<TrayIcon>()>;

// A new icon, not yet shown, from the current maker (QSystemTrayIcon unless a test set one).
std::unique_ptr<TrayIcon> MakeTrayIcon();

// Installs a maker; an empty one restores the real one. Returns the previous one.
TrayIconMaker SetTrayIconMaker(TrayIconMaker maker);

} // namespace shell

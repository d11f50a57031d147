#pragma once
// An event filter made of a function, owned by its parent: the function returns true to
// take the event.
#include <QObject>

#include <functional>
#include <utility>

class TEventFilter : public QObject {
public:
    TEventFilter(QObject* parent, std::function<bool(QObject*, QEvent*)> filter)
        : QObject(parent), filter_(std::move(filter))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return filter_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> filter_;
};

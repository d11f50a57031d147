#pragma once
// An empty Wine prefix for the life of a scope: the search for the old edition's installation
// finds none and warns, and the person names the folder. The prefix before comes back when the
// scope ends, also when the test fails half-way.
#include "tests/support/TempFolder.h"

#include <QByteArray>

namespace testing_support {

class EmptyWinePrefix {
public:
    EmptyWinePrefix() : previous_(qgetenv("WINEPREFIX")) { qputenv("WINEPREFIX", prefix_.Path().toLocal8Bit()); }
    ~EmptyWinePrefix() { qputenv("WINEPREFIX", previous_); }
    EmptyWinePrefix(const EmptyWinePrefix&) = delete;
    EmptyWinePrefix& operator=(const EmptyWinePrefix&) = delete;

    QString Path() const { return prefix_.Path(); }

private:
    QByteArray previous_;
    TempFolder prefix_;
};

} // namespace testing_support

#pragma once
// Why something failed, where the answer itself is only a false or a box: an engine's
// message with its statement, a file's errorString(). Every layer reports the reason here;
// each one goes to the failure log (the program points it at the run log of the open
// project) and the latest is kept for a box that tells the failure.
#include <QString>

#include <cstdint>
#include <functional>

namespace vcl {

// Where reasons are written besides being kept; none by default. Returns the log before.
using FailureLog = std::function<void(const QString& reason)>;
FailureLog SetFailureLog(FailureLog log);

// Keeps `reason` as the latest one and hands it to the failure log.
void ReportFailure(const QString& reason);

// Hands `note` to the failure log only: something worth finding in the log afterwards that
// is no failure, so never the reason a box tells.
void LogNote(const QString& note);

// The reasons reported while it lives: a box that tells a failure asks it for the latest.
class FailureWatch {
public:
    FailureWatch();

    // The latest reason reported since the watch began; empty when none was.
    QString Reason() const;

private:
    std::uint64_t start_;
};

} // namespace vcl

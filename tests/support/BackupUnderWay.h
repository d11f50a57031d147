#pragma once
// The program's own start-up backup (the backup program beside it) of a project, held in the
// middle of its copy: the database is copied, and the copy of the files waits at a pipe
// placed first in a photo folder until the test lets it go on.
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace testing_support {

class BackupUnderWay {
public:
    // Starts the backup of the project folder `project` into `target`, the pipes placed in the
    // folder `photoFolder` of the project, and waits until the copy has reached them.
    BackupUnderWay(const QString& project, const QString& photoFolder, const QString& target);
    // Lets it go on and waits for its end, when Finish did not.
    ~BackupUnderWay();
    BackupUnderWay(const BackupUnderWay&) = delete;
    BackupUnderWay& operator=(const BackupUnderWay&) = delete;

    // Whether the backup has copied the database and holds before the photos of the folder.
    bool Started() const { return started_; }
    // Lets it go on and waits for its end; its exit code, -1 when it did not end by itself.
    // The pipes are gone from the project then.
    int Finish();

private:
    // Opens the pipe for writing once the backup opens it for reading, then closes it: the
    // backup's opening, which waits for a writer, returns. False when the backup ended first.
    bool LetThrough(const QByteArray& pipe);

    QByteArray reached_; // the first pipe: the backup has come to the folder
    QByteArray held_;    // the second pipe: the backup waits there
    QProcess process_;
    bool started_ = false;
    int exitCode_ = -1;
    bool finished_ = false;
};

} // namespace testing_support

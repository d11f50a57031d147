#pragma once
// The mount that holds a path, read from the kernel's table /proc/self/mountinfo.
#include <QString>

#include <functional>
#include <optional>

namespace shell {

struct MountEntry {
    QString mountPoint;
    QString type;   // "ext4", "nfs4", "fuse.sshfs" ...
    QString source;
};

// The deepest mount of the table (the text of /proc/self/mountinfo) that holds path.
std::optional<MountEntry> MountHolding(const QString& mountInfo, const QString& path);

// The text of /proc/self/mountinfo (empty when it cannot be read), through the current source.
QString ReadMountInfo();

// Tests give a mount table of their own; an empty source restores the kernel's.
// Returns the source in place before.
using MountInfoSource = std::function<QString()>;
MountInfoSource SetMountInfoSource(MountInfoSource source);

} // namespace shell

#pragma once
// Whether a folder lies on a network file system: an NFS or SMB/CIFS share, or a FUSE
// file system that reaches another machine (sshfs, rclone ...).
#include <QString>

namespace shell {

bool IsNetworkFolder(const QString& path);

// The part open for tests: mountInfo is the text of /proc/self/mountinfo.
bool IsOnNetworkMount(const QString& mountInfo, const QString& path);

} // namespace shell

#pragma once
// Whether a folder is kept by an online storage service: a cloud drive mounted through
// FUSE (rclone, onedriver, google-drive-ocamlfuse, GNOME's Google Drive ...) or a folder
// that a sync client mirrors (Dropbox, OneDrive, Nextcloud/ownCloud, Google Drive).
// A database there is uploaded half-written and fights with the sync client.
#include <QString>

namespace shell {

bool IsOnlineStorageFolder(const QString& path);

// The parts, open for tests.
// mountInfo: the text of /proc/self/mountinfo. True when the mount holding path is a
// cloud drive.
bool IsOnCloudMount(const QString& mountInfo, const QString& path);
// True when path is, or lies inside, a sync folder under home (Dropbox, OneDrive,
// Nextcloud, ownCloud, Google Drive) or a folder that carries a sync client's marker.
bool IsInsideSyncFolder(const QString& path, const QString& home);

} // namespace shell

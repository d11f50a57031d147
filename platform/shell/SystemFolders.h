#pragma once
// Folders where the program's data must never go: the system's own folders and the
// folder the program itself runs from.
#include <QString>

namespace shell {

// True for /usr, /etc, /bin, /sbin, /lib*, /boot, /proc, /sys, /dev, /run and the
// program's folder, and for anything inside them. A relative path counts from the
// current folder; a symbolic link is judged by where it leads as well.
bool IsSystemFolder(const QString& path);

} // namespace shell

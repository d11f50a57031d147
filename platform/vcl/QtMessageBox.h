#pragma once
// The message box the desktop shows: a QMessageBox, put behind the one door of every box by
// the application object as it starts.
#include "platform/vcl/MessageBox.h"

namespace vcl {

void InstallQtMessageBox();

} // namespace vcl

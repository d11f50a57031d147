#pragma once
// The folder checks of a project folder about to be created or registered, each refusal
// with its box (the create, register and restore commands word them alike).
#include "platform/vcl/UnicodeString.h"

class QWidget;

namespace Tavrel {

// `create` makes a missing folder (one level). True when the folder may hold the project.
bool CheckProjectFolderWithBoxes(QWidget* owner, const UnicodeString& folder, bool create);

} // namespace Tavrel

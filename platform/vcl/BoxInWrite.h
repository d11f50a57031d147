#pragma once
// No box or modal form waits for a person while the project database has a write open: the
// other copy of the program sharing the project would wait for the person too, and give up.
// A commit notes its reason and its caller shows it after the rollback. The layer asks the
// database through a question the database layer sets when it starts; what is done with a
// box asked for inside a write is the program's choice (the run log: the box is still shown,
// a person must see it) and a test's (the test fails).
#include "platform/vcl/UnicodeString.h"

#include <functional>

namespace vcl {

// Whether a transaction is open on the project database now; none: never. Returns the one before.
using WriteOpenQuestion = std::function<bool()>;
WriteOpenQuestion SetWriteOpenQuestion(WriteOpenQuestion question);

// What is done with a box or modal form about to be shown inside a write: `what` names it
// (a box's caption and text, a form's class and caption). Returns the one before.
using BoxInWriteNotice = std::function<void(const UnicodeString& what)>;
BoxInWriteNotice SetBoxInWriteNotice(BoxInWriteNotice notice);

// Called by the doors of boxes and modal forms before they show one: when a write is open,
// hands `what` to the notice, or, without one, to the failure log.
void CheckNoWriteOpen(const UnicodeString& what);

} // namespace vcl

#pragma once
// Every form of the program, created once at start in a fixed order and kept until the
// end. A form whose step is still to come joins the list at its place in that order.
// The list owns the forms; each form's global only names it, and is null while the form
// does not exist.
#include <functional>
#include <vector>

class TFolderNameForm;
class TsetFolderNameForm;
class TProgressForm;

// The globals of forms made here whose classes live in lower folders.
extern TFolderNameForm* FolderNameForm;
extern TsetFolderNameForm* setFolderNameForm;
// Set only while a project loads, which owns that form; never created with the others.
extern TProgressForm* ProgressForm;

namespace Tavrel {

struct FormListEntry {
    const char* ClassName;
    // Makes the form, which the list then owns, points its global at it and links it.
    std::function<void()> Create;
};

// The forms in the order they are created; the first is the program's main window.
const std::vector<FormListEntry>& FormCreationList();

// Creates every form of the list not made yet, in order; frees them again in the reverse
// order, each global cleared as its form goes. A failure frees the forms that call made.
void CreateForms();
void FreeForms();
// The start makes the project window alone first, shows it, and makes the rest after its
// first paint, so that the window appears without waiting for forms it does not show.
void CreateProjectWindow();
// Whether every form of the list exists.
bool FormsMade();

} // namespace Tavrel

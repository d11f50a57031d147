#pragma once
// Every form of the program, created once at start in a fixed order and kept until the
// end. A form whose step is still to come joins the list at its place in that order.
#include <functional>
#include <vector>

class TFolderNameForm;
class TsetFolderNameForm;
class TProgressForm;

// The pointers of forms made here whose classes live in lower folders.
extern TFolderNameForm* FolderNameForm;
extern TsetFolderNameForm* setFolderNameForm;
// Set only while a project loads; never created with the others.
extern TProgressForm* ProgressForm;

namespace Tavrel {

struct FormListEntry {
    const char* ClassName;
    std::function<void()> Create; // makes the form and sets its pointer
    std::function<void()> Free;   // frees it and clears its pointer
};

// The forms in the order they are created; the first is the program's main window.
const std::vector<FormListEntry>& FormCreationList();

// Creates every form of the list in order; frees them again in the reverse order.
void CreateForms();
void FreeForms();

} // namespace Tavrel

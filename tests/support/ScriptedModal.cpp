/*
 * Stands in as the modal responder for the object's lifetime and hands each form to the script
 * registered for its class.
 */
#include "tests/support/ScriptedModal.h"

#include <gtest/gtest.h>

namespace testing_support {

ScriptedModal::ScriptedModal() : seam_(vcl::SetModalResponder, [this](TForm& form) { Respond(form); })
{
}

void ScriptedModal::Respond(TForm& form)
{
    shown_.push_back(QString::fromLatin1(form.metaObject()->className()));
    // typeid gives the form's actual class, so a script registered for a base class is not found.
    if (auto it = scripts_.find(typeid(form)); it != scripts_.end())
        it->second(form);
    else
        FailUnexpectedModalForm(form);
}

void FailUnexpectedModalForm(TForm& form)
{
    ADD_FAILURE() << "unexpected modal form: " << form.metaObject()->className() << " ["
                  << form.windowTitle().toStdString() << "]";
}

} // namespace testing_support

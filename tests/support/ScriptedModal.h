#pragma once
// Plays the person at modal forms: for each form class (its C++ type) the test registers
// what to do (fill controls, press buttons with click()), or that the form is cancelled.
// A form the test did not mention fails the test and is cancelled. Every showing is recorded.
#include "platform/vcl/Forms.h"
#include "tests/support/ScopedSeam.h"

#include <QString>

#include <functional>
#include <map>
#include <typeindex>
#include <vector>

namespace testing_support {

class ScriptedModal {
public:
    ScriptedModal();
    ScriptedModal(const ScriptedModal&) = delete;
    ScriptedModal& operator=(const ScriptedModal&) = delete;

    template <typename Form>
    ScriptedModal& On(std::function<void(Form&)> script)
    {
        scripts_[typeid(Form)] = [script](TForm& form) { script(static_cast<Form&>(form)); };
        return *this;
    }

    // The form is expected and closed as the person's close box would (mrCancel).
    template <typename Form>
    ScriptedModal& Cancels()
    {
        scripts_[typeid(Form)] = [](TForm&) {};
        return *this;
    }

    // Class names of the forms shown modally, in order.
    const std::vector<QString>& Shown() const { return shown_; }

private:
    void Respond(TForm& form);

    std::map<std::type_index, std::function<void(TForm&)>> scripts_;
    std::vector<QString> shown_;
    ScopedSeam<vcl::ModalResponder> seam_;
};

// The responder in force when no ScriptedModal is: every modal form fails the test.
void FailUnexpectedModalForm(TForm& form);

} // namespace testing_support

#pragma once
// Plays the person at modal forms: for each form class (its C++ type) the test registers
// what to do; a form without a script returns mrCancel. Every showing is recorded.
#include "platform/vcl/Forms.h"

#include <QString>

#include <functional>
#include <map>
#include <typeindex>
#include <vector>

namespace testing_support {

class ScriptedModal {
public:
    ScriptedModal();
    ~ScriptedModal();
    ScriptedModal(const ScriptedModal&) = delete;
    ScriptedModal& operator=(const ScriptedModal&) = delete;

    template <typename Form>
    ScriptedModal& On(std::function<void(Form&)> script)
    {
        scripts_[typeid(Form)] = [script](TForm& form) { script(static_cast<Form&>(form)); };
        return *this;
    }

    // Class names of the forms shown modally, in order.
    const std::vector<QString>& Shown() const { return shown_; }

private:
    std::map<std::type_index, std::function<void(TForm&)>> scripts_;
    std::vector<QString> shown_;
    vcl::ModalResponder previous_;
};

} // namespace testing_support

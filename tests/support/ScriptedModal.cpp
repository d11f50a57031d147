#include "tests/support/ScriptedModal.h"

namespace testing_support {

ScriptedModal::ScriptedModal()
    : previous_(vcl::SetModalResponder([this](TForm& form) {
          shown_.push_back(QString::fromLatin1(form.metaObject()->className()));
          if (auto it = scripts_.find(typeid(form)); it != scripts_.end())
              it->second(form);
      }))
{
}

ScriptedModal::~ScriptedModal()
{
    vcl::SetModalResponder(std::move(previous_));
}

} // namespace testing_support

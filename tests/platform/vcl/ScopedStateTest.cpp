// State a control or a form changes for a while comes back when that while ends, also when
// it ends in an exception or inside another such while.
#include "platform/vcl/Forms.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScriptedModal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing_support::ScopedGlobal;
using testing_support::ScriptedModal;

class PlainForm : public TForm {};

TEST(ScopedState, AFormWhoseModalShowingThrewClosesAsAModelessOne)
{
    ScriptedModal modal;
    PlainForm form;
    modal.On<PlainForm>([](PlainForm&) { throw std::runtime_error("half-way"); });
    EXPECT_THROW(form.ShowModal(), std::runtime_error);
    // Still shown (the exception left before hiding it): the close box closes it now, as a
    // form no longer modal.
    ASSERT_TRUE(form.isVisible());
    form.close();
    EXPECT_FALSE(form.isVisible());
}

int Counter = 1;

TEST(ScopedState, GlobalsComeBackInReverseOrderAndAfterAnException)
{
    {
        ScopedGlobal outer(Counter, 2);
        {
            ScopedGlobal inner(Counter, 3);
            EXPECT_EQ(Counter, 3);
        }
        EXPECT_EQ(Counter, 2);
        EXPECT_THROW(
            {
                ScopedGlobal kept(Counter);
                Counter = 4;
                throw std::runtime_error("half-way");
            },
            std::runtime_error);
        EXPECT_EQ(Counter, 2);
    }
    EXPECT_EQ(Counter, 1);
}

} // namespace

/*
 * Checks when a message box with a check mark stops being shown, using a settings file in a
 * temporary folder and scripted answers instead of real boxes. The store must be redirected and
 * the answers queued before the first box is asked for.
 */
#include "foundation/nsLib.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

int ShowCheckBox()
{
    return nsLib::MessageBoxCheck(nullptr, u"注意", u"Tavrel", vcl::MB_YESNO, vcl::IDNO, u"StoreCheckValue");
}

TEST(MessageBoxCheckStore, TheChoiceOutlivesTheRunInTheUsersSettings)
{
    testing_support::TempFolder folder;
    const QString file = folder.File(QStringLiteral("settings.reg"));
    const registry::ScopedStoreFile store(file);
    testing_support::ScriptedBoxes boxes;
    // Only one answer is queued, because the second call must return without showing a box.
    boxes.Answer(vcl::IDYES, true);
    EXPECT_EQ(ShowCheckBox(), vcl::IDYES);

    registry::UseStoreFile(file); // the next start of the program reads the file afresh
    // The user chose IDYES, yet a suppressed box gives the caller's default, IDNO.
    EXPECT_EQ(ShowCheckBox(), vcl::IDNO) << "the default result, without a box";
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(registry::RegistryStore(file).ReadValue(u"Software\\Orvane\\DontShowMeThisDialogAgain",
                                                      u"STORECHECKVALUE"),
              registry::RegValue::String(QStringLiteral("NO")));
}

TEST(MessageBoxCheckStore, ACancelledBoxIsNotRemembered)
{
    testing_support::TempFolder folder;
    const registry::ScopedStoreFile store(folder.File(QStringLiteral("settings.reg")));
    testing_support::ScriptedBoxes boxes;
    // The mark is set on the cancelled box, so only the cancelling can explain why the second box
    // appears.
    boxes.Answer(vcl::IDCANCEL, true).Answer(vcl::IDNO, false);
    EXPECT_EQ(ShowCheckBox(), vcl::IDCANCEL);
    EXPECT_EQ(ShowCheckBox(), vcl::IDNO);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

} // namespace

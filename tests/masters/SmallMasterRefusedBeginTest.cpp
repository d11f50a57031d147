// A small master's save whose transaction another copy's write refuses stores nothing: the
// table keeps what it held, the vector the list before the save, and the person is told.
#include "foundation/setFolderNameFrm.h"
#include "mainwindow/MainFrm.h"
#include "masters/SmallMasterFrm.h"
#include "model/Globals.h"
#include "model/masters/SmallMasters.h"
#include "tests/support/EngineRefusals.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/mainwindow/MainWindowProject.h"

#include <QAction>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using testing_support::MainWindowProject;

// A refused save is checked here in three places: the table read straight from the database, the
// SupplierMaster vector in memory, and the boxes shown.
class SmallMasterRefusedBegin : public MainWindowProject {
protected:
    void SetUp() override
    {
        MainWindowProject::SetUp();
        ShowMainWindow();
    }
    QStringList Stored() const
    {
        QStringList rows;
        for (const QStringList& row : Rows(u"SELECT 順位, 仕入先 FROM 仕入先マスタ ORDER BY 順位"_s))
            rows << row.join(u':');
        return rows;
    }
    // Reads the global that GetSupplierMasterData fills, so a change made only in memory shows up
    // even when the table is intact.
    static QStringList Vector()
    {
        QStringList names;
        for (const typSupplierMaster& entry : SupplierMaster)
            names << entry.仕入先;
        return names;
    }

    testing_support::ScriptedBoxes boxes_;
    testing_support::ScriptedModal modal_;
};

} // namespace

TEST_F(SmallMasterRefusedBegin, ASaveWhoseBeginIsRefusedStoresNothing)
{
    // The unrefused pass runs first and proves that the same clicks do save, so the refused pass
    // cannot succeed merely because nothing was attempted.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the begin refused" : "this copy alone");
        Exec(u"DELETE FROM 仕入先マスタ"_s);
        // The numbers have gaps on purpose. A save renumbers the rows from 1, so 3:A and 7:B can
        // only be the rows from before it.
        Exec(u"INSERT INTO 仕入先マスタ (順位, 仕入先) VALUES (7, 'B')"_s);
        Exec(u"INSERT INTO 仕入先マスタ (順位, 仕入先) VALUES (3, 'A')"_s);
        ASSERT_TRUE(Tavrel::GetSupplierMasterData());
        modal_.On<TsetFolderNameForm>([](TsetFolderNameForm& form) {
            form.FolderNameEdit->SetText(u"C"_s);
            form.ShipmentChangeBtn->click();
        });
        bool stayedOpen = false;
        modal_.On<TSupplierMasterForm>([&](TSupplierMasterForm& form) {
            form.AddBtn->click();
            // Answers are queued before the click that raises the boxes: Yes for the question,
            // then OK for the failure message, which comes only when the begin is refused.
            boxes_.Answer(vcl::IDYES);
            if (refused)
                boxes_.Answer(vcl::IDOK);
            std::optional<testing_support::EngineRefusals> refusal;
            if (refused)
                refusal.emplace(dao::Database::Refusals{.BeginTrans = true, .ReadTable = {}});
            // Cleared first, so that the result read after the click can come only from OkBtn.
            form.SetModalResult(mrNone);
            form.OkBtn->click();
            stayedOpen = form.ModalResult() != mrOk;
            refusal.reset();
            if (stayedOpen)
                form.CancelBtn->click();
        });
        // boxes_ outlives a pass, so its count already includes the first pass's box; the check
        // below compares against this start value.
        const size_t shown = boxes_.Shown().size();
        MainForm->SupplierMasterMenu->trigger();
        EXPECT_EQ(stayedOpen, refused);
        if (!refused) {
            EXPECT_EQ(Stored(), (QStringList{u"1:A"_s, u"2:B"_s, u"3:C"_s}));
            continue;
        }
        EXPECT_EQ(boxes_.Shown().size(), shown + 2) << "the question, then the failure";
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(Stored(), (QStringList{u"3:A"_s, u"7:B"_s}));
        EXPECT_EQ(Vector(), (QStringList{u"A"_s, u"B"_s}));
    }
}

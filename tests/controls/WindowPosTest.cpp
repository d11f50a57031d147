// Window places and start options on stand-in windows: the main window with its panels,
// docked forms, status bar and goods master window; dialogs of the project window and of
// a project; places on screens that are gone and dock texts edited by hand.
#include "model/AnkenRecords.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "controls/WindowPos.h"
#include "model/StartSettings.h"
#include "controls/WindowPosLinks.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ScopedSeam.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The windows the main window will own, as plain widgets.
struct StandInWindows {
    // The three panels are children of main and are deleted with it; the other windows are members
    // and belong to this struct.
    QWidget main;
    QWidget* left = new QWidget(&main);
    QWidget* bottom = new QWidget(&main);
    QWidget* status = new QWidget(&main);
    QWidget folderForm;
    QWidget detailForm;
    QWidget goods;
    QWidget manage;
    Tavrel::DockedForm folder{&folderForm};
    Tavrel::DockedForm detail{&detailForm};
    int bottomDockHeight = 0;
    int leftDockWidth = 0;
    std::unique_ptr<testing_support::ScopedSeam<Tavrel::WindowPosLinks>> links;

    StandInWindows()
    {
        // The status bar starts explicitly hidden, so a false isHidden() after a load shows that
        // the load turned it on. The tests ask isHidden() because isVisible() would also need main
        // to be on screen.
        status->hide();
        links = std::make_unique<testing_support::ScopedSeam<Tavrel::WindowPosLinks>>(
            Tavrel::SetWindowPosLinks, Tavrel::WindowPosLinks{&manage, &main, left, bottom, status, &goods, &folder,
                                                              &detail, &bottomDockHeight, &leftDockWidth, {}});
    }
    ~StandInWindows()
    {
        // Loading docks these forms, which makes them children of the panels. A QWidget deletes
        // its children, but these two are members, so they are detached before the panels go.
        folderForm.setParent(nullptr);
        detailForm.setParent(nullptr);
        // The links hold raw pointers to the widgets and counters above, so they are dropped while
        // those still exist.
        links.reset();
    }
};

class WindowPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A project is open only while it is registered: its places are written into its section.
        anken_.symbol = QStringLiteral("ABC");
        anken_.DIR = folder_.Path();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // project that was not registered.
        ASSERT_TRUE(Tavrel::RefAnken(&anken_));
    }

    // These helpers make a new TVRegIni for each call, so a value read back comes from the store
    // and not from an object the test kept.
    static void Standard(QStringView name, int value) { TVRegIni().WriteInteger(INI_DEF_STANDARD, name, value); }
    static void StandardText(QStringView name, QStringView value) { TVRegIni().WriteString(INI_DEF_STANDARD, name, value); }
    // The fallback text lets a missing value be told from one stored as an empty text.
    static UnicodeString StandardText(QStringView name) { return TVRegIni().ReadString(INI_DEF_STANDARD, name, u"<none>"); }

    // The order of the members matters. The store's file lies in the folder, so the folder is made
    // first and removed last; likewise selectAnken_ takes the address of anken_ and must not
    // outlive it.
    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_{folder_.File(QStringLiteral("settings.reg"))};
    ClsAnkenData anken_;
    testing_support::ScopedGlobal<ClsAnkenData*> selectAnken_{SelectAnken, &anken_};
};

// The store is empty here, so these numbers are the built-in defaults. The goods window has no
// place of its own yet and takes the main window's 20,20 plus 50 in both directions, which gives
// 70,70.
TEST_F(WindowPos, AFirstStartUsesTheDefaults)
{
    StandInWindows w;
    Tavrel::LoadWinPos();
    EXPECT_EQ(w.main.geometry(), QRect(20, 20, 930, 650));
    EXPECT_FALSE(w.main.isMaximized());
    EXPECT_EQ(w.bottomDockHeight, 220);
    EXPECT_EQ(w.leftDockWidth, 150);
    EXPECT_EQ(w.folderForm.parentWidget(), w.left);
    EXPECT_FALSE(w.folderForm.isHidden());
    EXPECT_EQ(w.left->size(), QSize(100, 360));
    EXPECT_EQ(w.folder.UndockWidth, 100);
    EXPECT_EQ(w.detailForm.parentWidget(), w.bottom);
    EXPECT_FALSE(w.detailForm.isHidden());
    EXPECT_EQ(w.bottom->height(), 235);
    EXPECT_EQ(w.detail.UndockWidth, 950);
    EXPECT_EQ(w.detail.UndockHeight, 260);
    EXPECT_FALSE(w.status->isHidden());
    EXPECT_EQ(w.goods.geometry(), QRect(70, 70, 750, 475));
}

TEST_F(WindowPos, SavedValuesComeBackAndSmallDockHeightsBecomeFour)
{
    Standard(INI_WINLEFT, 40);
    Standard(INI_WINTOP, 60);
    Standard(INI_WINWIDTH, 700);
    Standard(INI_WINHEIGHT, 500);
    Standard(INI_DOK_BTOMHEIGHT, 0);
    Standard(INI_DOK_LEFTWIDTH, 180);
    // The fields are dock side (1 left, 2 bottom), shown or hidden, top, left, panel width, panel
    // height, undocked width and undocked height. This text means docked at the bottom, hidden,
    // with a panel height of 300 and an undocked size of 640 by 280.
    StandardText(INI_DOK_MESSFORM, u"2,0,10,20,890,300,640,280");
    TVRegIni().WriteBool(INI_DEF_STANDARD, INI_STATUSBAR, false);
    StandInWindows w;
    Tavrel::LoadWinPos();
    EXPECT_EQ(w.main.geometry(), QRect(40, 60, 700, 500));
    EXPECT_EQ(w.bottomDockHeight, 4);
    EXPECT_EQ(w.leftDockWidth, 180);
    EXPECT_EQ(w.detailForm.parentWidget(), w.bottom) << "docked";
    EXPECT_TRUE(w.detailForm.isHidden()) << "but hidden";
    EXPECT_EQ(w.bottom->height(), 300);
    EXPECT_EQ(w.detail.UndockWidth, 640);
    EXPECT_TRUE(w.status->isHidden());
    EXPECT_EQ(w.goods.geometry(), QRect(90, 110, 750, 475)) << "the main window's place plus 50";
}

TEST_F(WindowPos, ADockTextWithFewerFieldsTakesTheRestFromTheDefault)
{
    // Five fields are given, so the panel width is 120 and the last three come from the default:
    // panel height 360 and an undocked size of 100 by 360.
    StandardText(INI_DOK_STOCKMANAGER, u"1,1,5,6,120");
    StandInWindows w;
    Tavrel::LoadWinPos();
    EXPECT_EQ(w.left->size(), QSize(120, 360));
    EXPECT_EQ(w.folder.UndockWidth, 100);
    EXPECT_EQ(w.folder.UndockHeight, 360);
    EXPECT_EQ(w.folderForm.parentWidget(), w.left);
}

TEST_F(WindowPos, SavingWritesTheDockStatesAndTheNormalBoundsOfAMaximisedWindow)
{
    {
        // The inner block destroys the first set of windows before anything is read back, so the
        // second set can know the values from the store alone.
        StandInWindows w;
        Tavrel::LoadWinPos();
        // The bounds are set before the window is maximised, because they are the normal bounds
        // that must be saved; the maximised size must not replace them.
        w.main.setGeometry(30, 40, 600, 450);
        w.main.show();
        w.main.setWindowState(Qt::WindowMaximized);
        ASSERT_TRUE(w.main.isMaximized());
        w.left->resize(130, 380);
        w.detailForm.hide();
        // The position 3,4 is saved as top 4, then left 3. The form's 500 by 200 is not saved: the
        // text keeps the panel's size and the undocked size that the load set to 950 by 260.
        w.detailForm.setGeometry(3, 4, 500, 200);
        w.goods.setGeometry(200, 210, 640, 400);
        Tavrel::SaveWinPos();
    }
    EXPECT_TRUE(TVRegIni().ReadBool(INI_DEF_STANDARD, INI_WINMAXSIZE, false));
    EXPECT_EQ(TVRegIni().ReadInteger(INI_DEF_STANDARD, INI_WINLEFT, 0), 30);
    EXPECT_EQ(TVRegIni().ReadInteger(INI_DEF_STANDARD, INI_WINWIDTH, 0), 600);
    // Docked left and shown, at 0,0 inside the panel, with the panel's new 130 by 380, then the
    // undocked size from the load.
    EXPECT_EQ(StandardText(INI_DOK_STOCKMANAGER), QStringLiteral("1,1,0,0,130,380,100,360"));
    EXPECT_EQ(StandardText(INI_DOK_MESSFORM), QStringLiteral("2,0,4,3,100,235,950,260")) << "the stand-in panel is 100 wide";
    StandInWindows next;
    Tavrel::LoadWinPos();
    EXPECT_TRUE(next.main.isMaximized());
    EXPECT_EQ(next.goods.geometry(), QRect(200, 210, 640, 400));
}

TEST_F(WindowPos, AWindowLeftOnAScreenThatIsGoneComesBackOntoTheNearestScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Standard(INI_WINLEFT, 30000);
    Standard(INI_WINTOP, 100);
    Standard(INI_WINWIDTH, 400);
    Standard(INI_WINHEIGHT, 300);
    Standard(INI_WINLEFT_GOODMASTER, -3000);
    Standard(INI_WINTOP_GOODMASTER, -2000);
    StandInWindows w;
    Tavrel::LoadWinPos();
    // QRect::right() is the last column inside the area, so the width needs the added 1: on an
    // area 1000 wide starting at 0, right() is 999 and a 400 wide window goes to 600.
    EXPECT_EQ(w.main.geometry(), QRect(area.right() + 1 - 400, 100, 400, 300)) << "at the right edge, at its height";
    // Both coordinates lie before the screen, so both are moved to its near edges; the size stays
    // at the default.
    EXPECT_EQ(w.goods.geometry(), QRect(area.topLeft(), QSize(750, 475))) << "in the top left corner";
}

TEST_F(WindowPos, ADialogIsCentredFirstThenPlacedWhereItWasPerProject)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget dialog;
    dialog.setObjectName(QStringLiteral("DeliveryForm"));
    dialog.resize(300, 200);
    // Nothing is stored for this dialog yet, and the call still returns true. On a free area of
    // 1000 by 800 the 300 by 200 dialog goes to 350,300.
    EXPECT_TRUE(Tavrel::SetWindowPos(&dialog, false));
    EXPECT_EQ(dialog.geometry(), QRect((area.width() - 300) / 2, (area.height() - 200) / 2, 300, 200));

    dialog.setGeometry(60, 70, 320, 210);
    EXPECT_TRUE(Tavrel::SaveWindowPos(&dialog, false));
    // The value is stored in the section named by the project's symbol, under the dialog's object
    // name in capitals followed by the field's name.
    EXPECT_EQ(TVRegItems().ReadInteger(u"ABC", u"DELIVERYFORMWINLEFT", 0), 60);
    EXPECT_EQ(TVRegItems().ReadInteger(u"ABC", u"DELIVERYFORMWINHEIGHT", 0), 210);
    // The dialog is moved and shrunk first, so the bounds checked next must come from the store.
    dialog.setGeometry(0, 0, 100, 100);
    EXPECT_TRUE(Tavrel::SetWindowPos(&dialog, false));
    EXPECT_EQ(dialog.geometry(), QRect(60, 70, 320, 210));

    ClsAnkenData other;
    other.symbol = QStringLiteral("XYZ");
    // The places belong to the selected project. Nothing is stored for XYZ, so the dialog is
    // centred again, at the 320 by 210 it has now.
    SelectAnken = &other;
    EXPECT_TRUE(Tavrel::SetWindowPos(&dialog, false));
    EXPECT_EQ(dialog.geometry(), QRect((area.width() - 320) / 2, (area.height() - 210) / 2, 320, 210));
    // The selection must not keep pointing at the local object once the test returns.
    SelectAnken = &anken_;
}

struct PlaceCase {
    int left, top;
    QPoint expected;
};

// A stored top below 50 becomes 100, so 49 moves down and 50 stays. The place is first brought
// onto the nearest screen: -5000,-5000 goes to the corner of the area, and the top found there is
// then below 50 and ends at 100 too.
TEST_F(WindowPos, ASavedPlaceIsKeptBroughtOnScreenOrMovedDown)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const PlaceCase& c : {PlaceCase{60, 70, {60, 70}}, PlaceCase{60, 10, {60, 100}}, PlaceCase{60, 49, {60, 100}},
                               PlaceCase{60, 50, {60, 50}},
                               // Off every screen: onto the nearest one, at the edge it lies beyond.
                               PlaceCase{30000, 200, {area.right() + 1 - 300, 200}},
                               PlaceCase{-5000, -5000, {area.left(), 100}}}) {
        // A new dialog for each case, so no geometry is carried over from the case before; the
        // stored values are simply overwritten.
        QWidget dialog;
        dialog.setObjectName(QStringLiteral("StockInForm"));
        dialog.resize(300, 200);
        TVRegItems items;
        items.WriteInteger(u"ABC", u"STOCKINFORMWINLEFT", c.left);
        items.WriteInteger(u"ABC", u"STOCKINFORMWINTOP", c.top);
        items.WriteInteger(u"ABC", u"STOCKINFORMWINWIDTH", 300);
        items.WriteInteger(u"ABC", u"STOCKINFORMWINHEIGHT", 200);
        EXPECT_TRUE(Tavrel::SetWindowPos(&dialog, false));
        EXPECT_EQ(dialog.geometry().topLeft(), c.expected) << c.left << "," << c.top;
    }
}

// With true as the second argument the place goes to the standard section instead of the
// project's, and without a size.
TEST_F(WindowPos, TheProjectWindowKeepsOnlyItsPositionInStandard)
{
    StandInWindows w;
    w.manage.setObjectName(QStringLiteral("ManageForm"));
    w.manage.setGeometry(80, 90, 400, 300);
    EXPECT_TRUE(Tavrel::SaveWindowPos(&w.manage, true));
    EXPECT_EQ(TVRegIni().ReadInteger(INI_DEF_STANDARD, u"MANAGEFORMWINLEFT", 0), 80);
    EXPECT_FALSE(TVRegIni().ValueExists(INI_DEF_STANDARD, u"MANAGEFORMWINWIDTH"));
    EXPECT_FALSE(TVRegItems().ValueExists(u"ABC", u"MANAGEFORMWINLEFT"));
    // A width planted in the store must be ignored on loading: the window keeps its current 410 by
    // 310 and takes just the position 80,90.
    Standard(u"MANAGEFORMWINWIDTH", 999);
    w.manage.setGeometry(0, 0, 410, 310);
    EXPECT_TRUE(Tavrel::SetWindowPos(&w.manage, true));
    EXPECT_EQ(w.manage.geometry(), QRect(80, 90, 410, 310));
}

TEST_F(WindowPos, StartAndToolSettingsRoundTrip)
{
    EXPECT_FALSE(Tavrel::LoadMinimizeRun());
    EXPECT_FALSE(Tavrel::LoadMinimizeTrayIcon());
    // Both texts start filled, so the check shows that loading empties them when nothing is
    // stored.
    UnicodeString name = QStringLiteral("x"), path = QStringLiteral("y");
    Tavrel::LoadImgEdit(name, path);
    EXPECT_TRUE(name.isEmpty() && path.isEmpty());
    Tavrel::SaveMinimizeRun(true);
    Tavrel::SaveMinimizeTrayIcon(true);
    Tavrel::SaveImgEdit(QStringLiteral("GIMP"), QStringLiteral("/usr/bin/gimp"));
    EXPECT_TRUE(Tavrel::LoadMinimizeRun());
    EXPECT_TRUE(Tavrel::LoadMinimizeTrayIcon());
    EXPECT_EQ(TVRegIni().ReadInteger(INI_DEF_STANDARD, INI_MINIMIZERUN, 0), 1);
    Tavrel::LoadImgEdit(name, path);
    EXPECT_EQ(name, QStringLiteral("GIMP"));
    EXPECT_EQ(path, QStringLiteral("/usr/bin/gimp"));
    Tavrel::SaveMinimizeRun(false);
    // The fallback is 1, so a 0 here proves that false was written as a value and not merely
    // removed.
    EXPECT_EQ(TVRegIni().ReadInteger(INI_DEF_STANDARD, INI_MINIMIZERUN, 1), 0);
}

} // namespace

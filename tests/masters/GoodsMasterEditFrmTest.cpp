// The goods master edit form opened from the window's 追加 and 編集 buttons: the keys that
// move the focus, the photo slots (a picture, a missing movie, a movie) with their menu and
// the image dialog answered by the seams, and a new movie taken in.
#include "imaging/ClickImage.h"
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "imaging/PhotoSlots.h"
#include "masters/GoodsMasterEditFrm.h"
#include "model/imaging/ImagePaths.h"
#include "platform/media/MoviePlayer.h"
#include "tests/masters/GoodsMasterWindow.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/media/SampleMedia.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

namespace {

using masters_testing::GoodsMasterFrm;
using namespace Qt::StringLiterals;

// Runs a test's script in the edit form, which is itself opened from the goods master window, so
// two modal scripts are nested: the window's script clicks 追加 or 編集, and the form's script does
// the checks. Photos are named by references such as 000\a.jpg, and the tests that need files
// write them under the folder 000 before the form opens.
class GoodsMasterEditFrm : public GoodsMasterFrm {
protected:
    void SetUp() override
    {
        GoodsMasterFrm::SetUp();
        // The sample writers and the unreadable movie below need this folder; mkpath also succeeds
        // when it exists already.
        ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
    }
    void TearDown() override
    {
        // The clipboard belongs to the whole application, so a path copied by one test would
        // otherwise still be there for the next.
        QApplication::clipboard()->clear();
        GoodsMasterFrm::TearDown();
    }

    static QString Full(const QString& ref) { return Tavrel::GetImageFullPath(ref); }

    // Opens the edit form on the master's first row (or to add) and runs the script in it.
    void OpenEditForm(bool edit, const std::function<void(TGoodsMasterEditForm&)>& script)
    {
        OpenWindow([&](TGoodsMasterForm& form) {
            // Registered before either button is clicked, since the click opens the edit form and
            // runs it to its end.
            modal_.On<TGoodsMasterEditForm>([&](TGoodsMasterEditForm& editForm) {
                script(editForm);
                // mrNone means that the script has not closed the form; one that clicked OK with
                // success is left alone, the others are cancelled so that nothing is saved.
                if (editForm.ModalResult() == mrNone)
                    editForm.CancelBtn->click();
            });
            if (edit) {
                SelectRow(form, 1);
                form.EditBtn->click();
            } else {
                form.AddBtn->click();
            }
        });
    }

    // Opens a slot's photo menu as a right press does; the menu closed again.
    static void OpenMenu(TGoodsMasterEditForm& form, int slot)
    {
        QTest::mousePress(form.PhotoSlots->Images[static_cast<std::size_t>(slot)], Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_TRUE(form.PhotoPopupMenu->isVisible());
        // Only the menu is hidden; the slot it was opened for stays in PopupSlot(), so a test can
        // trigger the menu's actions afterwards.
        form.PhotoPopupMenu->hide();
    }
};

TEST_F(GoodsMasterEditFrm, UpMovesToThePreviousInputUnlessItLiesLower)
{
    const struct {
        const char* from;
        bool listOpen; // the candidate list of a search edit shown
        const char* to; // where the focus is afterwards
    } cases[] = {
        {"TradeNameEdit", false, "GoodsIDEdit"},
        {"URLEdit", false, "ProductsMemo"},
        {"StockingTaxEdit", false, "StockingFeeEdit"}, // the previous one on the same line
        {"PlannedPriceEdit", false, "StockingTaxEdit"},
        {"StockPlaceEdit", false, "ExStr4Edit"},
        {"StockPlaceEdit", true, "StockPlaceEdit"},
        {"ChargePersonEdit", false, "ChargePersonEdit"}, // the supplier before it lies lower
        {"UnitEdit", false, "UnitEdit"},                 // the person before it lies lower
        {"GoodsIDEdit", false, "GoodsIDEdit"},           // before the first input come the buttons below
    };
    OpenEditForm(false, [&](TGoodsMasterEditForm& form) {
        // A combo box without items shows no popup, so the case with the open list needs this one.
        form.StockPlaceEdit->AddItem(u"棚"_s);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.from);
            SCOPED_TRACE(c.listOpen);
            auto* from = form.findChild<QWidget*>(QString::fromLatin1(c.from));
            ASSERT_NE(from, nullptr);
            from->setFocus();
            if (c.listOpen) {
                form.StockPlaceEdit->showPopup();
                ASSERT_TRUE(form.StockPlaceEdit->view()->isVisible());
            }
            // The key goes to the input and not to the list's view. For StockPlaceEdit it moves
            // the focus to ExStr4Edit while the list is closed, but stays in the box while it is
            // open.
            QTest::keyClick(from, Qt::Key_Up);
            // Closes the list before the next case; without an open list this changes nothing.
            form.StockPlaceEdit->hidePopup();
            ASSERT_NE(form.focusWidget(), nullptr);
            EXPECT_EQ(form.focusWidget()->objectName(), QString::fromLatin1(c.to));
        }
    });
}

TEST_F(GoodsMasterEditFrm, EnterMovesOnKeepsTheTextAndNeverAddsToAList)
{
    // Each input occurs once as the start, so no case types onto the text of an earlier one,
    // although the form stays open throughout.
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"GoodsIDEdit", "TradeNameEdit"},
        {"NoteEdit", "StockingFeeEdit"},
        {"StockingTaxEdit", "PlannedPriceEdit"},
        {"StockPlaceEdit", "SupplierNameEdit"},
        {"SupplierNameEdit", "ChargePersonEdit"},
        {"ChargePersonEdit", "UnitEdit"},
        {"UnitEdit", "OKBtn"},
    };
    OpenEditForm(false, [&](TGoodsMasterEditForm& form) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.from);
            auto* input = form.findChild<QWidget*>(QString::fromLatin1(c.from));
            ASSERT_NE(input, nullptr);
            auto* box = qobject_cast<TComboBox*>(input);
            // Counted before typing, so that the check after Enter shows whether the typed text
            // was added to the candidates.
            const int items = box ? box->count() : 0;
            input->setFocus();
            if (box) {
                EXPECT_EQ(box->Color(), static_cast<TColor>(0x80FFFF));
            }
            // Digits suit the text inputs and the amount input StockingTaxEdit alike.
            QTest::keyClicks(input, u"12"_s);
            QTest::keyClick(input, Qt::Key_Return);
            ASSERT_NE(form.focusWidget(), nullptr);
            EXPECT_EQ(form.focusWidget()->objectName(), QString::fromLatin1(c.to));
            if (auto* edit = qobject_cast<QLineEdit*>(input)) {
                EXPECT_EQ(edit->text(), u"12"_s);
            }
            if (box) {
                EXPECT_EQ(box->count(), items);
                EXPECT_EQ(box->Text(), u"12"_s);
                EXPECT_EQ(box->Color(), clWindow);
            }
        }
    });
}

TEST_F(GoodsMasterEditFrm, EveryInputIsYellowWhileItHasTheFocus)
{
    const char* const inputs[] = {
        "GoodsIDEdit",     "TradeNameEdit",    "ProductsMemo",     "URLEdit",        "NoteEdit",
        "StockingFeeEdit", "StockingTaxEdit",  "PlannedPriceEdit", "ExStr1Edit",     "ExStr2Edit",
        "ExStr3Edit",      "ExStr4Edit",       "StockPlaceEdit",   "SupplierNameEdit", "ChargePersonEdit",
        "UnitEdit",
    };
    // Asks for the colour by the input's own type. An input of another type fails the test, and
    // the 0 returned for it differs from the yellow expected first.
    const auto colour = [](const QWidget* input) {
        if (const auto* edit = qobject_cast<const TEdit*>(input))
            return edit->Color();
        if (const auto* memo = qobject_cast<const TMemo*>(input))
            return memo->Color();
        if (const auto* box = qobject_cast<const TComboBox*>(input))
            return box->Color();
        ADD_FAILURE() << "not an input";
        return static_cast<TColor>(0);
    };
    OpenEditForm(false, [&](TGoodsMasterEditForm& form) {
        for (const char* name : inputs) {
            SCOPED_TRACE(name);
            auto* input = form.findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(input, nullptr);
            input->setFocus();
            EXPECT_EQ(colour(input), static_cast<TColor>(0x80FFFF));
            // The focus goes to a button, so that leaving is tested without another input turning
            // yellow.
            form.CancelBtn->setFocus();
            EXPECT_EQ(colour(input), clWindow);
        }
    });
}

TEST_F(GoodsMasterEditFrm, TheDescriptionKeepsOrPassesItsKeys)
{
    // Lines are separated by \r\n. In "a\r\nb" caret 1 is still on the first line, so Up leaves,
    // while the end is on the second, so Up stays. Enter at the end of "ab" gives "ab\r\n", and a
    // further Enter on that empty last line leaves without changing the text.
    const struct {
        const char* name;
        QString text;
        int caret; // the caret's place before the key; -1: the end
        Qt::Key key;
        const char* focus;
        QString textAfter;
    } cases[] = {
        {"Up on the first line leaves", u"a\r\nb"_s, 1, Qt::Key_Up, "TradeNameEdit", u"a\r\nb"_s},
        {"Up on a later line stays", u"a\r\nb"_s, -1, Qt::Key_Up, "ProductsMemo", u"a\r\nb"_s},
        {"Enter at the very start leaves", u"ab"_s, 0, Qt::Key_Return, "URLEdit", u"ab"_s},
        {"Enter on an empty last line leaves", u"ab\r\n"_s, -1, Qt::Key_Return, "URLEdit", u"ab\r\n"_s},
        {"Enter elsewhere breaks the line", u"ab"_s, -1, Qt::Key_Return, "ProductsMemo", u"ab\r\n"_s},
        {"Tab leaves", u"ab"_s, 1, Qt::Key_Tab, "URLEdit", u"ab"_s},
    };
    OpenEditForm(false, [&](TGoodsMasterEditForm& form) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            form.ProductsMemo->SetText(c.text);
            // Placed after the text is set, since the caret's position counts within that text.
            testing_support::FocusMemoAt(*form.ProductsMemo, c.caret);
            QTest::keyClick(form.ProductsMemo, c.key);
            ASSERT_NE(form.focusWidget(), nullptr);
            EXPECT_EQ(form.focusWidget()->objectName(), QString::fromLatin1(c.focus));
            EXPECT_EQ(form.ProductsMemo->Text(), c.textAfter);
        }
    });
}

TEST_F(GoodsMasterEditFrm, SlotsShowAPictureKeepAMissingMovieAndPlayAMovie)
{
    testing_support::WriteSamplePicture(Full(u"000\\a.jpg"_s), 120, 80);
    testing_support::WriteSampleMovie(Full(u"000\\m.avi"_s));
    // 000\gone.avi is not written to disk, which makes the second slot the missing movie.
    AddMaster(u"AB-1"_s, u"ペン"_s, u"NULL"_s, u"写真１, 写真２, 写真３"_s, u"'000\\a.jpg', '000\\gone.avi', '000\\m.avi'"_s);
    // The second slot is false throughout: with its file missing it has no picture and no player,
    // but it still has a reference, so the label for an unset slot stays hidden as well.
    const struct {
        bool picture;
        bool emptyLabel;
        bool playing;
    } expected[] = {{true, false, false}, {false, false, false}, {false, false, true}};
    std::vector<QString> dialogRefs;
    OpenEditForm(true, [&](TGoodsMasterEditForm& form) {
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(slot);
            const auto i = static_cast<std::size_t>(slot);
            EXPECT_EQ(form.PhotoSlots->Images[i]->Picture().HasGraphic(), expected[i].picture);
            EXPECT_EQ(form.PhotoSlots->UnsetLabels[i]->isVisible(), expected[i].emptyLabel);
            EXPECT_EQ(form.PhotoSlots->Players[i]->IsOpen(), expected[i].playing);
            // The menu offers the path and the viewer exactly when the slot shows a picture.
            OpenMenu(form, slot);
            EXPECT_EQ(form.PopupSlot(), slot);
            EXPECT_EQ(form.ImagePathCopyMenu->isEnabled(), expected[i].picture);
            EXPECT_EQ(form.ViewImageMenu->isEnabled(), expected[i].picture);
        }
        // The loop ended with the menu on slot 2; it is opened again so that the copy and the
        // viewer act on slot 0.
        OpenMenu(form, 0);
        form.ImagePathCopyMenu->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), Full(u"000\\a.jpg"_s));
        modal_.Cancels<TImageForm>();
        form.ViewImageMenu->trigger();

        // Cancelling the image dialog: the movie plays on in its slot, a picture's thumbnail
        // is let go so that it is made again.
        modal_.On<TImageSettingForm>([&](TImageSettingForm& dialog) {
            dialogRefs.push_back(dialog.PhotoRefPath + u'|' + QString::number(dialog.PhotoIndex));
            EXPECT_FALSE(form.PhotoSlots->Players[static_cast<std::size_t>(dialog.PhotoIndex)]->IsOpen())
                << "the dialog may replace the movie's file";
        });
        QTest::mouseClick(form.PhotoSlots->Images[2], Qt::LeftButton, {}, QPoint(10, 10));
        // The player was closed while the dialog ran, so an open one here was started again, on
        // the same file and with volume 0.
        EXPECT_TRUE(form.PhotoSlots->Players[2]->IsOpen());
        EXPECT_EQ(form.PhotoSlots->Players[2]->FileName(), Full(u"000\\m.avi"_s));
        EXPECT_EQ(form.PhotoSlots->Players[2]->Volume(), 0);
        // The thumbnail must exist before the dialog is opened for slot 0; otherwise its absence
        // afterwards would prove nothing.
        const QString thumbnail = Tavrel::GetSmallImageFullPath(Full(u"000\\a.jpg"_s));
        EXPECT_TRUE(QFile::exists(thumbnail));
        OpenMenu(form, 0);
        form.StockImageSettingMenu->trigger();
        EXPECT_FALSE(QFile::exists(thumbnail));

        form.OKBtn->click();
    });
    EXPECT_EQ(dialogRefs, (std::vector<QString>{u"000\\m.avi|2"_s, u"000\\a.jpg|0"_s}));
    // The viewer comes before the two image dialogs, in the order of the clicks above.
    EXPECT_EQ(modal_.Shown(), (std::vector<QString>{u"TGoodsMasterForm"_s, u"TGoodsMasterEditForm"_s, u"TImageForm"_s,
                                                    u"TImageSettingForm"_s, u"TImageSettingForm"_s}));
    EXPECT_EQ(Rows(u"SELECT 写真１, 写真２, 写真３ FROM 商品マスタ"_s),
              (std::vector<QStringList>{{u"000\\a.jpg"_s, u"000\\gone.avi"_s, u"000\\m.avi"_s}}))
        << "the missing movie's reference is saved with the others";
}

TEST_F(GoodsMasterEditFrm, AMovieTakenInGetsItsThumbnailFromItsFirstFrame)
{
    testing_support::WriteSampleMovie(Full(u"000\\m.avi"_s));
    // The file exists and has a movie's extension, so the intake fails on its content and not on a
    // missing file.
    QFile bad(Full(u"000\\bad.wmv"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is no movie");
    // Closed before the intake, so that the bytes are on disk and the file is not held open.
    bad.close();
    const struct {
        QString ref;
        bool taken;
    } cases[] = {{u"000\\m.avi"_s, true}, {u"000\\bad.wmv"_s, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref.toStdString());
        const std::size_t boxes = boxes_.Shown().size();
        // Only the failing intake shows a box, so only that case queues an answer.
        if (!c.taken)
            boxes_.Answer(vcl::IDOK);
        OpenEditForm(false, [&](TGoodsMasterEditForm& form) {
            form.PhotographIntake(1, c.ref);
            // A refused movie leaves the slot as it was: an empty path, no open player and the
            // unset label showing.
            EXPECT_EQ(form.PhotoPaths[1], c.taken ? c.ref : QString());
            EXPECT_EQ(form.PhotoSlots->Players[1]->IsOpen(), c.taken);
            EXPECT_EQ(form.PhotoSlots->UnsetLabels[1]->isVisible(), !c.taken);
        });
        // QImage is null when the file is missing or unreadable, so this tells whether a usable
        // thumbnail was made.
        const QImage thumbnail(Tavrel::GetSmallImageFullPath(Full(c.ref)));
        EXPECT_EQ(thumbnail.isNull(), !c.taken);
        if (c.taken) {
            EXPECT_EQ(boxes_.Shown().size(), boxes);
            // A movie taken in shows no box, so the checks on the last box's text do not apply to
            // it.
            continue;
        }
        ASSERT_EQ(boxes_.Shown().size(), boxes + 1);
        EXPECT_EQ(boxes_.Last().text, u"動画の取り込みに失敗しました"_s);
    }
}

} // namespace

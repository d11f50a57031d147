// The image dialog opened from the warehousing form's real photo click: a pasted picture
// comes back into the slot as a stored file; a cancel leaves the slot as it was.
#include "tests/movements/WarehousingProject.h"

#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "model/imaging/ImagePaths.h"
#include "imaging/ClickImage.h"
#include "imaging/PhotoSlots.h"
#include "model/Globals.h"
#include "model/StartSettings.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/WholeFile.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/media/SampleMedia.h"
#include "tests/support/ScriptedModal.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTest>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

class WarehousingImageDialog : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        ImageSettingForm = &dialog_;
        ImageForm = &viewer_;
    }
    void TearDown() override
    {
        selected_.reset(); // before the fixture's own links go
        ImageSettingForm = nullptr;
        ImageForm = nullptr;
        WarehousingProject::TearDown();
    }
    // The program's image editor set to a stand-in that paints the picture it is given blue
    // and ends.
    void SetPaintingEditor()
    {
        QImage blue(60, 40, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        const QString bluePath = tools_.File(u"blue.png"_s);
        ASSERT_TRUE(blue.save(bluePath));
        const QString editor = tools_.File(u"editor.sh"_s);
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(u"#!/bin/sh\ncp '%1' \"$1\"\n"_s.arg(bluePath).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        Tavrel::SaveImgEdit(u"ペイント"_s, editor);
    }
    // A red picture stored as kShared, the photo of the goods master G-1 and of its items X and
    // Y; X is the main list's selected row, which the form's history shows while it paints.
    void ShareOnePhoto()
    {
        const QString sharedPath = Tavrel::GetImageFullPath(kShared);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(sharedPath).absolutePath()));
        QImage red(60, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(sharedPath));
        AddGoodsMaster(u"G-1"_s, u"皿"_s);
        Exec(u"UPDATE 商品マスタ SET 写真１='%1'"_s.arg(kShared));
        AddStock(u"X"_s, u"皿"_s, u"1"_s);
        AddStock(u"Y"_s, u"皿"_s, u"1"_s);
        Exec(u"UPDATE 在庫データ SET 商品ID='G-1', 写真１='%1'"_s.arg(kShared));
        ReloadStock();
        Tavrel::MovementsLinks links = Tavrel::GetMovementsLinks();
        links.GetSelStockInfo = [] { return Stock.GetStockDataFromGoodsTurn(u"X"_s); };
        selected_.emplace(Tavrel::SetMovementsLinks, links);
    }

    const QString kShared = u"000\\a.png"_s;
    TImageSettingForm dialog_;
    TImageForm viewer_;
    testing_support::TempFolder tools_;
    std::optional<testing_support::ScopedSeam<Tavrel::MovementsLinks>> selected_;
};

TEST_F(WarehousingImageDialog, APastedPictureFillsTheClickedSlotAndACancelChangesNothing)
{
    form_->ManageMode = 2;
    QImage bitmap(50, 40, QImage::Format_RGB32);
    bitmap.fill(QColor(10, 120, 200));
    QApplication::clipboard()->setImage(bitmap);
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"cancelled", false}, {"OK", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedModal modal;
        modal.On<TImageSettingForm>([&](TImageSettingForm& f) {
            EXPECT_TRUE(f.EditEnable);
            EXPECT_EQ(f.PhotoIndex, 1);
            f.PasteBtn->click();
            (c.ok ? f.OkBtn : f.CancelBtn)->click();
        });
        QTest::mouseClick(form_->PhotoSlots->Images[1], Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(modal.Shown(), std::vector<QString>{u"TImageSettingForm"_s});
        const QString ref = form_->PhotoPaths[1];
        EXPECT_EQ(ref.isEmpty(), !c.ok);
        EXPECT_EQ(form_->PhotoSlots->Images[1]->Picture().HasGraphic(), c.ok);
        if (c.ok) {
            EXPECT_TRUE(ref.endsWith(u".bmp"_s)) << ref.toStdString();
            EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(ref)));
        }
    }
}

// An IMAGE folder that refuses new files, as on a write-protected drive: OK says the save
// failed, with the system's reason behind the details button, and stays open; the slot stays
// empty and nothing is left in the store.
TEST_F(WarehousingImageDialog, AnImageFolderThatRefusesTheNewFileSaysTheSaveFailedWithTheSystemsReason)
{
    const QString root = Tavrel::GetImageRootPath();
    ASSERT_TRUE(QDir().mkpath(root + u"/000"_s));
    const testing_support::TempFolder sources;
    const QString movie = sources.File(u"m.avi"_s);
    testing_support::WriteSampleMovie(movie);
    const testing_support::ScopedSeam<shell::FilePicker> picker(
        shell::SetFilePicker, [&](const shell::FilePickRequest&) -> std::optional<QString> { return movie; });
    QImage bitmap(50, 40, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    QApplication::clipboard()->setImage(bitmap);
    const testing_support::ReadOnlyMount readOnly(root);
    SKIP_UNLESS_MOUNTED(readOnly);
    form_->ManageMode = 2;
    const struct {
        const char* name;
        bool movie;
        QString box;
    } cases[] = {{"a pasted picture", false, u"画像の保存に失敗しました"_s}, {"a chosen movie", true, u"動画の保存に失敗しました"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = boxes_->Shown().size();
        testing_support::ScriptedModal modal;
        modal.On<TImageSettingForm>([&](TImageSettingForm& f) {
            (c.movie ? f.ImgSettingBtn : f.PasteBtn)->click();
            boxes_->Answer(vcl::IDOK);
            f.OkBtn->click();
            EXPECT_EQ(f.ModalResult(), mrNone) << "stays open";
            f.CancelBtn->click();
        });
        QTest::mouseClick(form_->PhotoSlots->Images[1], Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_EQ(boxes_->Shown().size(), before + 1);
        EXPECT_EQ(boxes_->Last().text, c.box);
        EXPECT_EQ(boxes_->Last().icon, vcl::MsgIcon::Error);
        EXPECT_TRUE(boxes_->Last().details.contains(vcl::SystemErrorText(EROFS))) << boxes_->Last().details.toStdString();
        EXPECT_TRUE(form_->PhotoPaths[1].isEmpty());
    }
    EXPECT_TRUE(QDir(root + u"/000"_s).entryList(QDir::Files).isEmpty());
}

// The external editor works on a copy: the stored file, which the goods master and other
// items may show too, stays as it is. A view-only dialog offers no editor; an edit in a dialog
// that can store becomes a new file of this slot at OK.
TEST_F(WarehousingImageDialog, TheEditorNeverChangesTheStoredFileAndItsEditIsANewFileOfThisSlot)
{
    ASSERT_NO_FATAL_FAILURE(SetPaintingEditor());
    ASSERT_NO_FATAL_FAILURE(ShareOnePhoto());
    const QString shared = kShared;
    const QString sharedPath = Tavrel::GetImageFullPath(shared);
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray original = bytes(sharedPath);
    const auto isBlue = [](const QImage& picture) {
        return !picture.isNull() && qBlue(picture.pixel(20, 20)) > 200 && qRed(picture.pixel(20, 20)) < 60;
    };
    const auto edit = [](TImageSettingForm& f) {
        f.PopupMenuPopup();
        f.EditImageMenu->trigger();
    };

    {
        SCOPED_TRACE("在庫参照: view only, then ｷｬﾝｾﾙ");
        form_->StockReferenceManagement(u"X"_s);
        ASSERT_EQ(form_->ManageMode, 1);
        testing_support::ScriptedModal modal;
        modal.On<TImageSettingForm>([&](TImageSettingForm& f) {
            EXPECT_FALSE(f.EditEnable);
            f.PopupMenuPopup();
            EXPECT_FALSE(f.EditImageMenu->isVisible()) << "nothing could store the edit";
            EXPECT_FALSE(f.MspaintEditMenu->isVisible());
            f.EditImageMenu->trigger();
            f.CancelBtn->click();
        });
        QTest::mouseClick(form_->PhotoSlots->Images[0], Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_EQ(modal.Shown().size(), 1u);
        EXPECT_EQ(bytes(sharedPath), original);
    }
    {
        SCOPED_TRACE("在庫変更: edited, OK, then the change committed");
        // The change writes this item alone; the option that also writes the goods master
        // would hand it the new file on purpose.
        const QScopedValueRollback masterKept(RateInf.ISUPDATEGOODSMASTER, false);
        form_->StockChangeManagement(u"X"_s);
        testing_support::ScriptedModal modal;
        modal.On<TImageSettingForm>([&](TImageSettingForm& f) {
            ASSERT_TRUE(f.EditEnable);
            ASSERT_EQ(f.PhotoRefPath, shared);
            edit(f);
            EXPECT_TRUE(isBlue(f.Image->Picture().BitmapView()));
            EXPECT_EQ(bytes(sharedPath), original) << "the stored file is not edited";
            f.OkBtn->click();
        });
        QTest::mouseClick(form_->PhotoSlots->Images[0], Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_EQ(modal.Shown().size(), 1u);
        const QString edited = form_->PhotoPaths[0];
        EXPECT_NE(edited, shared);
        boxes_->Answer(vcl::IDYES);
        form_->ChangeStockBtn->click();
        EXPECT_EQ(Rows(u"SELECT 品番, 写真１ FROM 在庫データ ORDER BY 品番"_s),
                  (std::vector<QStringList>{{u"X"_s, edited}, {u"Y"_s, shared}}));
        EXPECT_EQ(Rows(u"SELECT 写真１ FROM 商品マスタ"_s), (std::vector<QStringList>{{shared}}));
        EXPECT_EQ(bytes(sharedPath), original);
        EXPECT_TRUE(isBlue(QImage(Tavrel::GetImageFullPath(edited))));
    }
    {
        SCOPED_TRACE("入庫: a pasted picture edited, then OK");
        form_->ManageMode = 2;
        QImage pasted(50, 40, QImage::Format_RGB32);
        pasted.fill(Qt::green);
        QApplication::clipboard()->setImage(pasted);
        testing_support::ScriptedModal modal;
        modal.On<TImageSettingForm>([&](TImageSettingForm& f) {
            f.PasteBtn->click();
            edit(f);
            EXPECT_TRUE(isBlue(f.Image->Picture().BitmapView()));
            EXPECT_EQ(f.ImageType, 2);
            f.OkBtn->click();
        });
        QTest::mouseClick(form_->PhotoSlots->Images[1], Qt::LeftButton, {}, QPoint(10, 10));
        const QString ref = form_->PhotoPaths[1];
        EXPECT_TRUE(ref.endsWith(u".jpg"_s)) << ref.toStdString();
        EXPECT_TRUE(isBlue(QImage(Tavrel::GetImageFullPath(ref))));
    }
}

// With the option that updates the goods master at warehousing and stock change (on at
// first), the commit hands the edited photo, a new file, to the goods master of the item's
// goods ID as well; the other item keeps the stored file.
TEST_F(WarehousingImageDialog, AnEditedPhotoReachesTheGoodsMasterWhileItsOptionIsOn)
{
    ASSERT_NO_FATAL_FAILURE(SetPaintingEditor());
    ASSERT_NO_FATAL_FAILURE(ShareOnePhoto());
    const QString shared = kShared;
    const QScopedValueRollback masterTakesIt(RateInf.ISUPDATEGOODSMASTER, true);

    form_->StockChangeManagement(u"X"_s);
    testing_support::ScriptedModal modal;
    modal.On<TImageSettingForm>([&](TImageSettingForm& f) {
        ASSERT_TRUE(f.EditEnable);
        f.PopupMenuPopup();
        f.EditImageMenu->trigger();
        f.OkBtn->click();
    });
    QTest::mouseClick(form_->PhotoSlots->Images[0], Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(modal.Shown().size(), 1u);
    const QString edited = form_->PhotoPaths[0];
    ASSERT_NE(edited, shared);
    boxes_->Answer(vcl::IDYES);
    form_->ChangeStockBtn->click();
    EXPECT_EQ(Rows(u"SELECT 品番, 写真１ FROM 在庫データ ORDER BY 品番"_s),
              (std::vector<QStringList>{{u"X"_s, edited}, {u"Y"_s, shared}}));
    EXPECT_EQ(Rows(u"SELECT 写真１ FROM 商品マスタ"_s), (std::vector<QStringList>{{edited}}));
    EXPECT_TRUE(QFile::exists(Tavrel::GetImageFullPath(shared))) << "the stored file stays for the other item";
}

} // namespace
} // namespace warehousing_testing

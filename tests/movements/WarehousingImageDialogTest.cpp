// The image dialog opened from the warehousing form's real photo click: a pasted picture
// comes back into the slot as a stored file; a cancel leaves the slot as it was.
#include "tests/movements/WarehousingProject.h"

#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"
#include "model/imaging/ImagePaths.h"
#include "imaging/ClickImage.h"
#include "imaging/PhotoSlots.h"
#include "tests/support/ScriptedModal.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>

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
        ImageSettingForm = nullptr;
        ImageForm = nullptr;
        WarehousingProject::TearDown();
    }
    TImageSettingForm dialog_;
    TImageForm viewer_;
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

} // namespace
} // namespace warehousing_testing

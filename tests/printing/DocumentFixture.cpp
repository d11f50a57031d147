/*
 * Drives the document editor through its widgets, so that a test exercises the same key and mouse
 * handling as a user. Open hands the script to the modal hook and then shows the form; the static
 * helpers are meant to be called from inside that script, while the form is up.
 */
#include "tests/printing/DocumentFixture.h"

#include "model/TVRegIni.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace testing_support {

void DocumentFixture::SetUp()
{
    MainWindowProject::SetUp();
    // Applied again here because clock_ starts from a fixed date, while this call follows today_.
    vcl::SetNowForTesting(QDateTime(today_, QTime(9, 0)));
    TVRegIni().EraseSection(u"history");
}

void DocumentFixture::Open(const std::function<void(TDocumentForm&)>& script)
{
    // Registered before ShowModal, which does not return until the form closes.
    modal_.On<TDocumentForm>([&](TDocumentForm& f) { script(f); });
    DocumentForm->ShowModal();
}

void DocumentFixture::TypeCell(TDocumentForm& f, int row, int col, const QString& text)
{
    f.Grid->setFocus();
    f.Grid->SetRow(row);
    f.Grid->SetCol(col);
    f.Grid->StartEditorMode(true);
    // A failed ASSERT leaves just this helper; the calling script goes on.
    ASSERT_NE(f.Grid->InplaceEditor(), nullptr);
    for (const QChar c : text)
        f.Grid->InplaceEditor()->TypeCharacter(c);
    QTest::keyClick(f.Grid->InplaceEditor(), Qt::Key_Return);
}

void DocumentFixture::TypeTotal(TBorderEdit* box, const QString& text)
{
    box->setFocus();
    // Old content is removed first, so an empty text clears the box.
    box->Edit()->selectAll();
    QTest::keyClick(box->Edit(), Qt::Key_Delete);
    QTest::keyClicks(box->Edit(), text);
}

bool DocumentFixture::ClickHistory(TDocumentForm& f, const QString& date, const QString& customer)
{
    for (int i = 0; i < f.HistListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = f.HistListView->topLevelItem(i);
        // The first match wins, whatever its subject.
        if (item->text(0) == date && item->text(1) == customer) {
            // An item scrolled out of view has no clickable rectangle in the viewport.
            f.HistListView->scrollToItem(item);
            const QRect r = f.HistListView->visualItemRect(item);
            QTest::mouseClick(f.HistListView->viewport(), Qt::LeftButton, {}, r.center());
            return true;
        }
    }
    return false;
}

QStringList DocumentFixture::HistoryRows(const TDocumentForm& f)
{
    QStringList rows;
    for (int i = 0; i < f.HistListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = f.HistListView->topLevelItem(i);
        rows << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
    }
    return rows;
}

void DocumentFixture::SetSystemValue(const QString& name, int value)
{
    TVRegIni().WriteInteger(u"SYSTEM_SETTING", name, value);
}

QString DocumentFixture::Bitmap(const QString& name, int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = files_.File(name);
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

} // namespace testing_support

// The document editor while another copy of the program stores the same person's document
// settings: a change on the page, a print and the closing write only what this editor
// changed, onto what the store holds then.
#include "foundation/setFolderNameFrm.h"
#include "model/TVRegIni.h"
#include "printing/DocumentDialogs.h"
#include "tests/printing/DocumentFixture.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using registry::RegValue;

namespace {

const QString kBill = u"BILL_LABELS"_s;
const QString kSystem = u"SYSTEM_SETTING"_s;

class DocumentSettingsTwoCopies : public testing_support::DocumentFixture {
public:
    // What the file holds of a value, as another copy or the next run reads it.
    static std::optional<QString> Stored(const QString& section, const QString& name)
    {
        const std::optional<RegValue> value = registry::RegistryStore(registry::CurrentStore().FilePath())
                                                  .ReadValue(TVRegIni().FileName() + u'\\' + section, name);
        if (!value)
            return std::nullopt;
        return value->kind == registry::ValueKind::DWord ? QString::number(value->dword) : value->text;
    }
    static void InAnotherCopy(const QString& section, const QString& name, const RegValue& value)
    {
        registry::RegistryStore other(registry::CurrentStore().FilePath());
        other.WriteValue(TVRegIni().FileName() + u'\\' + section, name, value);
    }
    void Relabel(TWinLabel* label, const QString& text)
    {
        modal_.On<TLabelModifyForm>([text](TLabelModifyForm& m) {
            m.LabelValEdit->SetText(text);
            m.ModifyBtn->click();
        });
        QTest::mouseClick(label, Qt::LeftButton);
    }
    void RenameColumn(TDocumentForm& f, int column, const QString& title)
    {
        modal_.On<TsetFolderNameForm>([title](TsetFolderNameForm& m) {
            m.FolderNameEdit->SetText(title);
            m.ShipmentChangeBtn->click();
        });
        const TRect cell = f.Grid->CellRect(column, 0);
        QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, {}, QPoint(cell.Left + 5, cell.Top + 5));
    }
};

} // namespace

// Each way the page saves its kind's settings, beside another copy that stored a label, a
// column title and the logo's place this editor did not change (they stay) and the value the
// person changes here (this later save wins); alone, the section is stored whole, as before.
TEST_F(DocumentSettingsTwoCopies, APageSaveWritesOnlyWhatThisEditorChanged)
{
    struct Action {
        const char* name;
        QString mine;      // the value the person changes
        QString mineValue; // as stored
        std::function<void(DocumentSettingsTwoCopies&, TDocumentForm&)> act;
    };
    const Action actions[] = {
        {"a label", u"RequestLabel"_s, u"ご請求します"_s,
         [](DocumentSettingsTwoCopies& t, TDocumentForm& f) { t.Relabel(f.RequestLabel, u"ご請求します"_s); }},
        {"a column title", u"COLUMN_01"_s, u"商品"_s,
         [](DocumentSettingsTwoCopies& t, TDocumentForm& f) { t.RenameColumn(f, 1, u"商品"_s); }},
        {"the paper, saved by a print", u"PaperSize"_s, u"1"_s,
         [](DocumentSettingsTwoCopies&, TDocumentForm& f) {
             f.B5RBtn->click();
             f.PrintBtn->click();
         }},
    };
    for (const Action& a : actions) {
        for (const bool another : {true, false}) {
            SCOPED_TRACE(std::string(a.name) + (another ? " beside another copy" : " alone"));
            TVRegIni().EraseSection(kBill);
            Open([&](TDocumentForm& f) {
                if (another) {
                    InAnotherCopy(kBill, u"BillLabel"_s, RegValue::String(u"御 請 求 書"_s));
                    InAnotherCopy(kBill, u"COLUMN_03"_s, RegValue::String(u"単価"_s));
                    InAnotherCopy(kBill, u"LogoImage_X"_s, RegValue::DWord(100));
                    InAnotherCopy(kBill, a.mine, RegValue::String(u"他方の値"_s));
                }
                a.act(*this, f);
            });
            EXPECT_EQ(Stored(kBill, a.mine), a.mineValue) << "the person's change";
            if (another) {
                EXPECT_EQ(Stored(kBill, u"BillLabel"_s), u"御 請 求 書"_s);
                EXPECT_EQ(Stored(kBill, u"COLUMN_03"_s), u"単価"_s);
                EXPECT_EQ(Stored(kBill, u"LogoImage_X"_s), u"100"_s);
            } else {
                EXPECT_EQ(Stored(kBill, u"BillLabel"_s), u"請 求 書"_s);
                EXPECT_EQ(Stored(kBill, u"COLUMN_03"_s), Tavrel::GridColumnNames()[3]);
                EXPECT_EQ(Stored(kBill, u"LogoImage_X"_s), u"384"_s);
            }
        }
    }
}

// Another copy switches the shared kind to the delivery note while this editor shows a bill:
// setting or releasing a stamp or the logo reads again the kind this page shows, so the page
// stays a bill, prints as one and stores the picture with the bill's settings. Alone, the same.
TEST_F(DocumentSettingsTwoCopies, AStampOrLogoChangeKeepsTheKindThisEditorShows)
{
    const QString stamp = Bitmap(u"stamp.bmp"_s, 60, 70);
    const QString logo = Bitmap(u"logo.bmp"_s, 100, 50);
    const struct {
        const char* name;
        QString value;  // the value of the bill's settings the change stores
        QString stored; // as stored
        std::function<void(DocumentSettingsTwoCopies&, TDocumentForm&)> act;
    } cases[] = {
        {"a stamp set", u"StampImage2"_s, stamp,
         [&](DocumentSettingsTwoCopies&, TDocumentForm& f) {
             pickFile_ = stamp;
             QTest::mouseClick(f.StampImage2, Qt::LeftButton);
         }},
        {"the logo set", u"LogoImage"_s, logo,
         [&](DocumentSettingsTwoCopies&, TDocumentForm& f) {
             pickFile_ = logo;
             QTest::mouseClick(f.LogoImage, Qt::LeftButton);
         }},
        {"the logo released", u"LogoImage"_s, QString(),
         [](DocumentSettingsTwoCopies&, TDocumentForm& f) { f.LogoMenu->actions().at(1)->trigger(); /* "ロゴ画像の解除" */ }},
    };
    for (const auto& c : cases) {
        for (const bool another : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (another ? " beside another copy" : " alone"));
            TVRegIni().EraseSection(kBill);
            TVRegIni().WriteInteger(kSystem, u"REPORT_TYPE", 0);
            TVRegIni().WriteString(kBill, u"LogoImage", logo);
            Open([&](TDocumentForm& f) {
                ASSERT_TRUE(f.BillBtn->Down());
                if (another)
                    InAnotherCopy(kSystem, u"REPORT_TYPE"_s, RegValue::DWord(1));
                c.act(*this, f);
                EXPECT_TRUE(f.BillBtn->Down());
                EXPECT_FALSE(f.DeliveredBtn->Down());
                EXPECT_EQ(f.BillLabel->Caption(), u"請 求 書"_s);
                EXPECT_EQ(f.ImagePath(c.value == u"StampImage2"_s ? f.StampImage2 : f.LogoImage), c.stored);
                f.PrintBtn->click();
            });
            EXPECT_EQ(Stored(kBill, c.value).value_or(QString()), c.stored);
            ASSERT_FALSE(previewed_.empty());
            bool billTitle = false;
            for (const TQRPlacedItem& printable : previewed_.front())
                billTitle = billTitle || printable.text == u"請 求 書"_s;
            EXPECT_TRUE(billTitle) << "printed as a bill";
            previewed_.clear();
        }
    }
}

// The editor's closing stores its place and size, and of its rounding only what it changed,
// which is nothing: a rounding another copy stored meanwhile stays.
TEST_F(DocumentSettingsTwoCopies, TheClosingKeepsTheRoundingAnotherCopyStored)
{
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "beside another copy" : "alone");
        TVRegIni().EraseSection(kSystem);
        int width = 0;
        Open([&](TDocumentForm& f) {
            width = f.width();
            if (another) {
                InAnotherCopy(kSystem, u"RATETYP01"_s, RegValue::DWord(2));
                InAnotherCopy(kSystem, u"WINDOW_WIDTH"_s, RegValue::DWord(1)); // this copy's own size wins
            }
        });
        EXPECT_EQ(Stored(kSystem, u"RATETYP01"_s), another ? u"2"_s : u"1"_s);
        EXPECT_EQ(Stored(kSystem, u"RATEACCURACY05"_s), u"0"_s);
        EXPECT_EQ(Stored(kSystem, u"WINDOW_WIDTH"_s), QString::number(width));
    }
}

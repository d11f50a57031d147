// The shipment window's look-ups and hand-offs: zip codes, sales-day buttons, candidate
// lists, the map page, the mail compose window and the document editor.
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "model/Globals.h"
#include "model/ZipList.h"
#include "movements/CalendarFrm.h"
#include "movements/MapViewFrm.h"
#include "platform/shell/OpenUrl.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/NarrowText.h"
#include "platform/web/WebView.h"
#include "printing/DocumentFrm.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QUrl>

namespace delivery_testing {
namespace {

using testing_support::ScopedGlobal;
using testing_support::ScopedSeam;

// Checks what the shipment window looks up or passes on, without starting a browser or a mail
// program. SetUp stores one warehousing and one shipment of goods A; most tests then hand
// InShipmentInput a script that fills the fields, presses a button and reads the result. The
// outside world is replaced through ScopedSeam and the program's globals through ScopedGlobal,
// both for the length of a test only. These replacements must be in place before the window opens.
class DeliveryLookups : public DeliveryProject {
protected:
    void SetUp() override
    {
        // The base fixture comes first on the way in and last on the way out, since the goods are
        // written to what it provides.
        DeliveryProject::SetUp();
        AddStock(u"A"_qs, u"商品A"_qs, u"600"_qs, u"1000"_qs);
        Warehouse(u"A"_qs, u"2024/01/01"_qs, 10);
        Ship(u"A"_qs, u"2024/01/02"_qs, 2);
        ASSERT_NE(Load(u"A"_qs), nullptr);
    }
    // The zip test fills a global list that outlives the fixture. Clearing it here also covers a
    // test that stopped at an ASSERT.
    void TearDown() override
    {
        ::ZipList.clear();
        DeliveryProject::TearDown();
    }
    // Opens the window for a shipment of A, runs the script, and closes it.
    void InShipmentInput(std::function<void(TDeliveryForm&)> script)
    {
        // The script has to be registered before ShipmentManagement opens the window. False is the
        // expected answer because the window is closed without a shipment being entered.
        modal_.On<TDeliveryForm>(std::move(script));
        EXPECT_FALSE(form_->ShipmentManagement(u"A"_qs, false));
    }

};

// Blanks and the hyphen are ignored for the look-up, so 100-00012 counts as eight digits and is
// refused. 100000A has the right length and fails on its letter. An unknown code is no error: it
// gains its hyphen and empties the address.
TEST_F(DeliveryLookups, ZipCodesFillTheAddressAndTakeTheirHyphen)
{
    testing_support::TempFolder temp;
    QByteArray lines;
    // The list is written in the narrow encoding with CRLF line ends. The second entry ends in the
    // remark 以下に掲載がない場合, which must not reach the address.
    for (const QString& line : {u"1000001,東京都,千代田区,千代田"_qs, u"0600000,北海道,札幌市中央区,以下に掲載がない場合"_qs})
        lines += QByteArray::fromStdString(ToNarrowString(line)) + "\r\n";
    ASSERT_TRUE(Tavrel::ReadZipListFrom(temp.Write(u"zip.csv"_qs, lines)));
    const QString sevenDigits = u"郵便番号の桁数が７桁ではありません。\n処理を中止します。"_qs;
    struct Case {
        QString typed;
        QString zip, address; // afterwards
        QString message;      // empty: none
    } const cases[] = {
        {u"1000001"_qs, u"100-0001"_qs, u"東京都千代田区千代田"_qs, {}},
        {u" 100-0001 "_qs, u" 100-0001 "_qs, u"東京都千代田区千代田"_qs, {}},
        {u"10000012"_qs, u"10000012"_qs, u"前の住所"_qs, sevenDigits},
        {u"100-00012"_qs, u"100-00012"_qs, u"前の住所"_qs, sevenDigits},
        {u"100000A"_qs, u"100000A"_qs, u"前の住所"_qs, u"郵便番号に不要な文字が入力されています。\n処理を中止します。"_qs},
        {u"9999999"_qs, u"999-9999"_qs, {}, {}},
        {u"0600000"_qs, u"060-0000"_qs, u"北海道札幌市中央区"_qs, {}},
    };
    InShipmentInput([&](TDeliveryForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            f.ZipNumberEdit->SetText(c.typed);
            // A known old address tells the outcomes apart: kept after a refusal, replaced by a
            // hit, emptied when the code is unknown. The second line is the user's own and stays
            // in each case.
            f.AddressEdit->SetText(u"前の住所"_qs);
            f.Address2Edit->SetText(u"二階"_qs);
            const size_t shown = boxes_.Shown().size();
            if (!c.message.isEmpty())
                boxes_.Answer(vcl::IDOK);
            f.ZipToAddressBtn->click();
            ASSERT_EQ(boxes_.Shown().size(), shown + (c.message.isEmpty() ? 0 : 1));
            if (!c.message.isEmpty()) {
                EXPECT_EQ(boxes_.Last().text, c.message);
            }
            EXPECT_EQ(f.ZipNumberEdit->Text(), c.zip);
            EXPECT_EQ(f.AddressEdit->Text(), c.address);
            EXPECT_EQ(f.Address2Edit->Text(), u"二階"_qs);
        }
        // Leaving the zip code: seven digits gain the hyphen, anything else stays as typed.
        const std::pair<QString, QString> exits[] = {
            {u"1234567"_qs, u"123-4567"_qs}, {u"123456"_qs, u"123456"_qs}, {u"12a4567"_qs, u"12a4567"_qs}};
        // The hyphen is added when the field loses the focus, so the focus is moved for real and
        // the events are processed before the text is read.
        for (const auto& [typed, left] : exits) {
            f.ZipNumberEdit->SetText(typed);
            f.ZipNumberEdit->setFocus();
            QApplication::processEvents();
            f.TELEdit->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(f.ZipNumberEdit->Text(), left) << typed.toStdString();
        }
    });
}

// 2024 is a leap year, so both directions meet on 02/29, and the last day of December runs into
// the next year. An empty or unreadable day stays as it is, without a message.
TEST_F(DeliveryLookups, TheDayButtonsStepFromTheSalesDay)
{
    struct Case {
        QString day;
        TButton* TDeliveryForm::*button;
        QString after;
    } const cases[] = {
        {u"2024/02/28"_qs, &TDeliveryForm::NextSalesDayBtn, u"2024/02/29"_qs},
        {u"2024/03/01"_qs, &TDeliveryForm::PrevSalesDayBtn, u"2024/02/29"_qs},
        {u"2024/12/31"_qs, &TDeliveryForm::NextSalesDayBtn, u"2025/01/01"_qs},
        {{}, &TDeliveryForm::NextSalesDayBtn, {}},
        {u"いつか"_qs, &TDeliveryForm::PrevSalesDayBtn, u"いつか"_qs},
    };
    InShipmentInput([&cases](TDeliveryForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.day.toStdString());
            f.SalesDayEdit->SetText(c.day);
            (f.*c.button)->click();
            EXPECT_EQ(f.SalesDayEdit->Text(), c.after);
        }
    });
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(DeliveryLookups, TheSalesDayButtonPicksTheDayInTheCalendar)
{
    // The calendar opens from within the shipment window's script, so its own script must be
    // registered beforehand. The shipment script sets no day, so 2024/06/01 is the day the new
    // input came with.
    modal_.On<TCalendarForm>([](TCalendarForm& c) {
        EXPECT_EQ(c.MonthCalendar->selectedDate(), QDate(2024, 6, 1)) << "opens on the sales day";
        c.MonthCalendar->setSelectedDate(QDate(2024, 2, 29));
        c.OKBtn->click();
    });
    InShipmentInput([](TDeliveryForm& f) {
        f.SalesDayRefBtn->click();
        EXPECT_EQ(f.SalesDayEdit->Text(), u"2024/02/29"_qs);
    });
}

TEST_F(DeliveryLookups, CandidateListsFollowTheMastersInTheirOrder)
{
    // The names are deliberately out of sorted order, so a list that sorted them would fail. The
    // masters must be replaced before SetMasterData fills the lists from them.
    const ScopedGlobal persons(ChargePersonMaster, {{nsLong(1), u"佐藤"_qs, {}}, {nsLong(2), u"阿部"_qs, {}}});
    const ScopedGlobal destinations(ShipmentNameMaster,
                                    {{nsLong(1), u"山田商店"_qs}, {nsLong(2), u"安藤商会"_qs}, {nsLong(3), u"伊藤"_qs}});
    form_->SetMasterData();
    const auto texts = [](const TStringList& list) {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.Strings(i);
        return out;
    };
    EXPECT_EQ(texts(form_->ChargePersonEdit->Items()), (QStringList{u"佐藤"_qs, u"阿部"_qs}));
    EXPECT_EQ(texts(form_->ShipmentNameEdit->Items()), (QStringList{u"山田商店"_qs, u"安藤商会"_qs, u"伊藤"_qs}));
}

// Esc while a candidate list is open closes the list alone: the window and what was typed
// stay. The control: the next Esc, with no list open, closes the window as before.
TEST_F(DeliveryLookups, EscapeWithACandidateListOpenClosesTheListOnly)
{
    // Both names of each master begin with the character typed below, so the list has candidates
    // to show.
    const ScopedGlobal persons(ChargePersonMaster, {{nsLong(1), u"佐藤"_qs, {}}, {nsLong(2), u"佐々木"_qs, {}}});
    const ScopedGlobal destinations(ShipmentNameMaster, {{nsLong(1), u"山田商店"_qs}, {nsLong(2), u"山本"_qs}});
    form_->SetMasterData();
    const struct {
        const char* name;
        XnsSrchItemEdit* TDeliveryForm::*edit;
        QString typed;
    } cases[] = {
        {"出庫先", &TDeliveryForm::ShipmentNameEdit, u"山"_qs},
        {"担当者", &TDeliveryForm::ChargePersonEdit, u"佐"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InShipmentInput([&](TDeliveryForm& form) {
            XnsSrchItemEdit* edit = form.*c.edit;
            // Key events and focus depend on the active window, so the form is made active before
            // the edit gets the focus.
            QApplication::setActiveWindow(&form);
            edit->setFocus();
            edit->setText(c.typed); // as typed: keyClicks takes no kanji
            // Setting the text may not open the list by itself; the Down key then does. Pressing
            // it with the list already open would move the selection.
            if (!edit->GetListShowing())
                QTest::keyClick(edit, Qt::Key_Down);
            ASSERT_TRUE(edit->GetListShowing());
            QTest::keyClick(edit, Qt::Key_Escape);
            EXPECT_FALSE(edit->GetListShowing());
            // Esc must be used up by the list; had it also reached the form, the result would
            // already be mrCancel.
            EXPECT_EQ(form.ModalResult(), mrNone) << "the window stays";
            EXPECT_EQ(edit->GetText(), c.typed) << "what was typed stays";
            QTest::keyClick(edit, Qt::Key_Escape);
            EXPECT_EQ(form.ModalResult(), mrCancel) << "without a list Esc closes the window";
        });
    }
}

TEST_F(DeliveryLookups, TheMapPageGetsTheWholeAddressAsOnePathSegment)
{
    // Where no embedded browser starts, the desktop's browser gets the page.
    const ScopedSeam noBrowser(web::SetViewMaker, web::ViewMaker([](QWidget*, web::LoadFinished, QString& whyNot) {
                                   whyNot = u"none here"_qs;
                                   return static_cast<QWidget*>(nullptr);
                               }));
    TMapViewForm map;
    // Declared after map, so the global pointer is restored before the form it points to is
    // destroyed.
    const ScopedGlobal<TMapViewForm*> global(MapViewForm, &map);
    std::vector<QUrl> opened;
    // The opener reads this by reference, so each case can decide whether the desktop manages to
    // open the page.
    bool desktopOpens = true;
    const ScopedSeam opener(shell::SetUrlOpener, shell::UrlOpener([&](const QUrl& url) {
                                opened.push_back(url);
                                return desktopOpens;
                            }));
    // A bare # or ? would cut the address off as fragment or query, and a bare slash would split
    // it in two. The second line alone is not enough for a map.
    struct Case {
        const char* name;
        QString address, address2;
        bool opens;
        QString message; // empty: none
    } const cases[] = {
        {"only the second line", {}, u"千代田区 1-1"_qs, true, u"住所が入力されていません。\n処理を中止します。"_qs},
        {"blanks, a hash and a question mark", u" 東京都千代田区 1-1 #2? "_qs, {}, true, {}},
        {"a slash", u"大阪市/北区"_qs, {}, true, {}},
        {"a desktop that cannot open it either", u"京都市"_qs, {}, false, u"地図を表示できません。"_qs},
    };
    InShipmentInput([&](TDeliveryForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            opened.clear();
            desktopOpens = c.opens;
            f.AddressEdit->SetText(c.address);
            f.Address2Edit->SetText(c.address2);
            const size_t shown = boxes_.Shown().size();
            if (!c.message.isEmpty())
                boxes_.Answer(vcl::IDOK);
            f.MapBtn->click();
            ASSERT_EQ(boxes_.Shown().size(), shown + (c.message.isEmpty() ? 0 : 1));
            if (!c.message.isEmpty()) {
                EXPECT_TRUE(boxes_.Last().text.contains(c.message)) << boxes_.Last().text.toStdString();
            }
            // Without a first line the button stops at its message and nothing may be opened. The
            // failing desktop, by contrast, is asked once before its message comes.
            if (c.address.isEmpty()) {
                EXPECT_TRUE(opened.empty());
                continue;
            }
            ASSERT_EQ(opened.size(), 1u);
            const QUrl& url = opened[0];
            EXPECT_EQ(url.scheme(), u"https"_qs);
            EXPECT_FALSE(url.hasQuery());
            EXPECT_FALSE(url.hasFragment());
            const QString encoded = url.path(QUrl::FullyEncoded);
            EXPECT_TRUE(encoded.startsWith(u"/maps/place/"_qs));
            // Taken from the encoded path, where a slash of the address is still an escape. Were
            // it left bare, 大阪市/北区 would give only 北区 here.
            const QString segment = encoded.mid(encoded.lastIndexOf(u'/') + 1);
            EXPECT_EQ(QUrl::fromPercentEncoding(segment.toLatin1()), c.address.trimmed());
        }
    });
    EXPECT_FALSE(map.isVisible());
}

TEST_F(DeliveryLookups, TheMailButtonOpensTheComposeWindowForTheAddress)
{
    std::vector<shell::StartRequest> started;
    const ScopedSeam starter(shell::SetProgramStarter, shell::ProgramStarter([&](const shell::StartRequest& request) {
                                 // Records the request and reports success, so no program is
                                 // started and a failure message has no reason to appear.
                                 started.push_back(request);
                                 return true;
                             }));
    struct Case {
        QString mail;
        QString to; // empty: nothing started
    } const cases[] = {
        {{}, {}},
        {u"   "_qs, {}},
        {u" yamada@example.jp "_qs, u"yamada@example.jp"_qs},
    };
    // Blanks alone count as no address, and those around one are trimmed. Nothing is started for
    // an empty one, and no box is shown either.
    InShipmentInput([&](TDeliveryForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mail.toStdString());
            started.clear();
            f.MailEdit->SetText(c.mail);
            f.MailBtn->click();
            if (c.to.isEmpty()) {
                EXPECT_TRUE(started.empty());
                continue;
            }
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].program, u"xdg-email"_qs) << "the compose window, never a direct send";
            ASSERT_EQ(started[0].arguments.size(), 1);
            const QUrl url(started[0].arguments[0]);
            EXPECT_EQ(url.scheme(), u"mailto"_qs);
            EXPECT_EQ(url.path(), c.to);
            // The link carries the address alone; subject or text would appear as a query.
            EXPECT_FALSE(url.hasQuery());
        }
    });
    EXPECT_TRUE(boxes_.Shown().empty());
}

// Two modal windows are nested here: the shipment script presses the button, and the editor's
// script runs before that click returns. Both must be registered before ShipmentReference is
// called.
TEST_F(DeliveryLookups, TheBillButtonHandsTheShipmentRowToTheDocumentEditor)
{
    TDocumentForm document;
    const ScopedGlobal<TDocumentForm*> global(DocumentForm, &document);
    QString shownRow;
    QString shownStock;
    modal_.On<TDocumentForm>([&](TDocumentForm& d) {
        ASSERT_NE(d.SalesData, nullptr);
        ASSERT_NE(d.StockData, nullptr);
        // Copied while the editor is showing, because its pointers are null again once it has
        // closed.
        shownRow = d.SalesData->ID;
        shownStock = d.StockData->品番;
    });
    const QString id = Rows(u"SELECT ID FROM 販売データ"_qs)[0][0];
    modal_.On<TDeliveryForm>([](TDeliveryForm& f) {
        // Row 2 is the warehousing, which has nothing to bill, so the button becomes available
        // only on the shipment in row 3.
        ClickRow(f, 2);
        EXPECT_FALSE(f.MakeBillBtn->Enabled()) << "a warehousing row";
        ClickRow(f, 3);
        ASSERT_TRUE(f.MakeBillBtn->Enabled());
        f.MakeBillBtn->click();
    });
    EXPECT_TRUE(form_->ShipmentReference(u"A"_qs));
    EXPECT_EQ(modal_.Shown(), (std::vector<QString>{u"TDeliveryForm"_qs, u"TDocumentForm"_qs}));
    EXPECT_EQ(shownRow, id);
    EXPECT_EQ(shownStock, u"A"_qs);
    EXPECT_EQ(document.SalesData, nullptr) << "the records are the editor's only while it shows";
}

} // namespace
} // namespace delivery_testing

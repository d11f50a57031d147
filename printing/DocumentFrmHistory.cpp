/*
 * Fills the history list and answers its clicks, sorting, copying and deleting, along with the
 * New, Save and company commands. Stored records are read into history_, sorted there and copied
 * into list items, so a record lives in both places and a removal must reach both. Reloading or
 * re-sorting destroys the items, and with them the records HistRecord points to. A page is then
 * loaded through LoadReport and written through SaveReport or SaveReportAsked.
 */
#include "printing/DocumentFrm.h"

#include "foundation/nsLib.h"
#include "model/StrToHan.h"
#include "platform/vcl/Clock.h"
#include "printing/CompanyInfoFrm.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A history item owns its record.
class THistItem : public QTreeWidgetItem {
public:
    // The base class reads its texts from record before Record is moved out of it, since bases are
    // initialised first. Dates are shown unpadded, such as 2024/3/5.
    explicit THistItem(Tavrel::DocumentHistoryRecord record)
        : QTreeWidgetItem(QStringList{QString::asprintf("%d/%d/%d", record.Year, record.Month, record.Day),
                                      record.Customer, record.Subject}),
          Record(std::move(record))
    {
        setForeground(0, Qt::blue);
    }
    Tavrel::DocumentHistoryRecord Record;
};

} // namespace

const Tavrel::DocumentHistoryRecord* TDocumentForm::HistRecord(const QTreeWidgetItem* item) const
{
    // The cast gives null for no item as well as for an item of another class, so callers can pass
    // currentItem() unchecked.
    const auto* hist = dynamic_cast<const THistItem*>(item);
    return hist ? &hist->Record : nullptr;
}

void TDocumentForm::LoadReportHist()
{
    history_ = Tavrel::ReadDocumentHistory();
    FillHistItems();
}

void TDocumentForm::FillHistItems()
{
    Tavrel::SortDocumentHistory(history_, sortColumn_, sortDirections_);
    HistListView->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(history_.size()));
    for (const Tavrel::DocumentHistoryRecord& record : history_)
        items.push_back(new THistItem(record));
    HistListView->addTopLevelItems(items);
}

// Selecting a row here does not load its page: itemClicked answers mouse clicks, not
// setCurrentItem. Without a match the selection stays as it is.
void TDocumentForm::SelectHistSection(const UnicodeString& section)
{
    for (int i = 0; i < HistListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = HistListView->topLevelItem(i);
        if (HistRecord(item)->Section == section) {
            HistListView->setCurrentItem(item);
            return;
        }
    }
}

void TDocumentForm::HistListViewColumnClick(int column)
{
    if (column < 0 || column > 2)
        return;
    // Another click on the sorted column flips its direction, while a newly chosen column keeps
    // the direction it last had. From the initial state, clicking column 0 turns -1 into 1, and
    // clicking column 1 then sorts by it with its own 1.
    if (column == sortColumn_)
        sortDirections_[column] = -sortDirections_[column];
    else
        sortColumn_ = column;
    FillHistItems();
}

void TDocumentForm::HistListViewClick(QTreeWidgetItem* item)
{
    const Tavrel::DocumentHistoryRecord* record = HistRecord(item);
    if (!record)
        return;
    EndLogoMove();
    // The section the list was read from: a name rebuilt from the shown date would miss a
    // document saved with a date field that was no number.
    LoadReport(record->Section);
}

void TDocumentForm::CopyMenuClick(QObject* /*Sender*/)
{
    const Tavrel::DocumentHistoryRecord* record = HistRecord(HistListView->currentItem());
    if (!record)
        return;
    const QDate today = vcl::Date();
    // A record of today would be its own copy target, so it gets its own message before the target
    // is looked up.
    if (record->Year == today.year() && record->Month == today.month() && record->Day == today.day()) {
        nsLib::InfMsgBox(this, u"今日の日付のデータはコピー出来ません。");
        return;
    }
    const UnicodeString target = Tavrel::DocumentSectionName(
        Tavrel::MakeRegDateString(today.year(), today.month(), today.day()), record->Customer, record->Subject);
    // Once the target is known to be free, SaveReport can write it without the question
    // SaveReportAsked would put.
    if (Tavrel::DocumentExists(target)) {
        nsLib::InfMsgBox(this, u"コピー元を今日の日付にしたデータはすでに存在します。");
        return;
    }
    LoadReport(record->Section);
    YearEdit->SetText(QString::number(today.year()));
    MonthEdit->SetText(QString::number(today.month()));
    DayEdit->SetText(QString::number(today.day()));
    EndLogoMove();
    SaveReport();
    LoadReportHist();
}

void TDocumentForm::DeleteMenuClick(QObject* /*Sender*/)
{
    QTreeWidgetItem* item = HistListView->currentItem();
    const Tavrel::DocumentHistoryRecord* record = HistRecord(item);
    if (!record || !Tavrel::EraseDocument(record->Section))
        return;
    // Copied because record points into item, which is deleted below. Erasing it from history_ as
    // well keeps the row from coming back at the next sort.
    const UnicodeString section = record->Section;
    std::erase_if(history_, [&](const auto& r) { return r.Section == section; });
    delete item;
}

void TDocumentForm::NewBtnClick(QObject* /*Sender*/)
{
    EndLogoMove();
    static_cast<void>(LoadReport(true, {}, {}, {})); // a blank page always loads
    SetMyCompanyInfo();
}

void TDocumentForm::SaveBtnClick(QObject* /*Sender*/)
{
    // Each of the three a whole number, in digits of either width.
    const std::optional<int> year = Tavrel::TypedWholeNumber(YearEdit->Text());
    const std::optional<int> month = Tavrel::TypedWholeNumber(MonthEdit->Text());
    const std::optional<int> day = Tavrel::TypedWholeNumber(DayEdit->Text());
    // QDate also refuses impossible days such as 2023/2/30, and a field that is no number leaves
    // the null date, which is invalid too.
    const QDate date = year && month && day ? QDate(*year, *month, *day) : QDate();
    if (!date.isValid()) {
        YearEdit->setFocus();
        nsLib::ErrMsgBox(this, u"日付の内容が不正です。");
        return;
    }
    EndLogoMove();
    const std::optional<UnicodeString> section = SaveReportAsked();
    if (!section)
        return;
    LoadReportHist();
    // Selected last, because LoadReportHist has just replaced the items.
    SelectHistSection(*section);
}

void TDocumentForm::CompanyInfoBtnClick(QObject* /*Sender*/)
{
    if (CompanyInfoForm->ShowModal() == mrOk)
        SetMyCompanyInfo();
}

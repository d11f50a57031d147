// A figure field hands its rule the value the person's input gives, by value, and nothing of
// the program's writes; on a one-line edit and on a memo alike.
#include "controls/FigureField.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A form with one field of the kind asked, shown by the program as 「1,000」 for 1000.
struct FigureForm {
    TForm form;
    QWidget* widget = nullptr;
    // Declared after the form, so it is destroyed before the form and the widget it was built on.
    std::unique_ptr<Tavrel::FigureField> field;
    std::vector<double> heard; // the values the rule heard of; -1 for unset

    explicit FigureForm(bool onMemo)
    {
        // An unset value is recorded as -1 so that the list can hold plain doubles; no case types
        // a negative figure, so the two cannot be confused.
        const auto rule = [this](const nsDouble& v) { heard.push_back(v.IsNull() ? -1.0 : v.value); };
        if (onMemo) {
            auto* memo = vcl::Place<TMemo>(&form, {8, 8, 120, 21});
            field = std::make_unique<Tavrel::FigureField>(memo, rule);
            widget = memo;
        } else {
            auto* edit = vcl::Place<TEdit>(&form, {8, 8, 120, 21});
            field = std::make_unique<Tavrel::FigureField>(edit, rule);
            widget = edit;
        }
        // Qt gives the keyboard focus only within the active window, so the form is shown and
        // activated before the widget asks for it.
        form.show();
        QApplication::setActiveWindow(&form);
        widget->setFocus();
        // The rule is already connected here, yet no case expects this first 1000 in its list: a
        // value written through Show must stay unheard.
        field->Show(nsDouble(1000.0), QStringLiteral("1,000"));
    }

    // Leaves the field as a whole-number field does.
    void LeaveWhole(const std::optional<nsDouble>& kept)
    {
        // The first function cuts the value to a whole number and the second makes the text to
        // show for it. A value equal to kept is not cut, as the 1000.5 case below shows.
        field->Leave(
            kept, [](const nsDouble& v) { return nsDouble(v.ToStr(0, vtTruncate, true)); },
            [](const nsDouble& v) { return v.ToStrEX(2, vtTruncate, true); });
    }

    // Selects the whole text so that the first key replaces it. The rest arrives key by key, so
    // the rule hears each new value on the way: "12" gives 1, then 12.
    void TypeOver(const QString& text)
    {
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(widget, text);
    }
};

struct FigureFieldCase {
    const char* name;
    std::function<void(FigureForm&)> act;
    // The complete sequence expected after the form is set up, in order and with nothing extra.
    std::vector<double> heard;
    bool edited;
};

} // namespace

TEST(FigureField, TheRuleHearsOfTheValuesThePersonGivesAndOfNoWriteOfTheProgram)
{
    const std::vector<FigureFieldCase> cases{
        {"ShownAndShownAgainInAnotherFormat",
         [](FigureForm& f) { f.field->Show(f.field->Value(), QStringLiteral("1000")); }, {}, false},
        {"TheSeparatorDeleted",
         [](FigureForm& f) {
             // Home and Right put the caret behind the 1, so Delete removes the comma. "1000"
             // still reads as 1000: the text counts as edited, but the rule has nothing to hear.
             QTest::keyClick(f.widget, Qt::Key_Home);
             QTest::keyClick(f.widget, Qt::Key_Right);
             QTest::keyClick(f.widget, Qt::Key_Delete);
         },
         {}, true},
        {"ANewValueTyped", [](FigureForm& f) { f.TypeOver(QStringLiteral("12")); }, {1.0, 12.0}, true},
        {"TypedAndTakenBackByUndo",
         [](FigureForm& f) {
             QTest::keyClick(f.widget, Qt::Key_End);
             // The text becomes "1,0005", which reads as 10005. Undo brings 1000 back as a second
             // change, and the field still counts as edited.
             QTest::keyClicks(f.widget, QStringLiteral("5"));
             QTest::keyClick(f.widget, Qt::Key_Z, Qt::ControlModifier);
         },
         {10005.0, 1000.0}, true},
        {"Cleared",
         [](FigureForm& f) {
             QTest::keyClick(f.widget, Qt::Key_A, Qt::ControlModifier);
             // An emptied field is heard as unset, not as zero.
             QTest::keyClick(f.widget, Qt::Key_Delete);
         },
         {-1.0}, true},
        {"ATypedValueCutOnLeaving",
         [](FigureForm& f) {
             // The key for the point gives "2000.", still 2000, so nothing is heard for it. The
             // second 2000 in the list comes from the cut on leaving.
             f.TypeOver(QStringLiteral("2000.5"));
             f.LeaveWhole(std::nullopt);
         },
         {2.0, 20.0, 200.0, 2000.0, 2000.5, 2000.0}, false},
        {"LeftUntouched", [](FigureForm& f) { f.LeaveWhole(std::nullopt); }, {}, false},
        {"TheKeptValueTypedStandsWholeOnLeaving",
         [](FigureForm& f) {
             // The text shown is shorter than the value behind it. Typing that full value and
             // passing it as kept leaves 1000.5 as the last value heard, with no 1000 after it.
             f.field->Show(nsDouble(1000.5), QStringLiteral("1,000"));
             f.TypeOver(QStringLiteral("1000.5"));
             f.LeaveWhole(nsDouble(1000.5));
         },
         {1.0, 10.0, 100.0, 1000.0, 1000.5}, false},
        {"EmptiedByTheProgramThenTheSameValueTyped",
         [](FigureForm& f) {
             // A write that did not come through Show is taken as seen, so the value typed
             // after it is a change.
             if (auto* memo = qobject_cast<TMemo*>(f.widget))
                 memo->Clear();
             else
                 qobject_cast<TEdit*>(f.widget)->Clear();
             // Pasting brings the text in one change, so 1000 is heard once; typed keys would also
             // give 1, 10 and 100.
             QApplication::clipboard()->setText(QStringLiteral("1000"));
             QTest::keyClick(f.widget, Qt::Key_V, Qt::ControlModifier);
         },
         {1000.0}, true},
        {"ATypedValueLeftWhole",
         [](FigureForm& f) {
             f.TypeOver(QStringLiteral("20"));
             // Take settles the typed value: the field no longer counts as edited, and 20 is not
             // heard a second time.
             f.field->Take(nsDouble(20.0), QStringLiteral("20"));
         },
         {2.0, 20.0}, false},
    };
    for (const bool onMemo : {false, true})
        for (const FigureFieldCase& c : cases) {
            SCOPED_TRACE(std::string(onMemo ? "TMemo " : "TEdit ") + c.name);
            // A fresh form for each case, so that neither the heard values nor the edited state
            // carry over.
            FigureForm f(onMemo);
            c.act(f);
            EXPECT_EQ(f.heard, c.heard);
            EXPECT_EQ(f.field->Edited(), c.edited);
            EXPECT_EQ(f.field->Value().value, nsDouble(f.field->Text()).value) << "the value is the text's";
        }
}

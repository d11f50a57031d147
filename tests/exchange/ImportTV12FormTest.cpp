// Finding the free edition's installation, and the dialog that asks for the new project.
#include "exchange/ImportTV12Frm.h"
#include "exchange/OldVersionSearch.h"
#include "platform/shell/FolderPicker.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/SystemColors.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ScopedSeam;
using testing_support::TempFolder;

namespace {

// An entry whose name ends in TVFREE_is1, in either letter case, gives the folder of its own
// command. The names "TVFREE" and "Tavrel Freeware Edition" give no folder themselves: they show
// that the free edition is there, and the folder is then read from the entry "Tavrel". The last
// two rows drop one half of that pair and expect an empty string.
TEST(OldVersionSearch, FolderFromUninstallEntries)
{
    struct Case {
        const char* name;
        // The order counts: of two entries that match, the later one decides the folder.
        std::vector<Tavrel::UninstallEntry> entries;
        QString folder;
    };
    const Case cases[] = {
        {"installer entry in lower case", {{u"tvfree_is1"_s, u"C:\\Program Files\\tvfree\\unins000.exe"_s}},
         u"C:\\Program Files\\tvfree"_s},
        {"the last of two installer entries",
         {{u"a-TVFREE_is1"_s, u"C:\\a\\unins000.exe"_s}, {u"b-TVFREE_is1"_s, u"D:\\b\\unins000.exe"_s}},
         u"D:\\b"_s},
        {"the entry Tavrel's command line",
         {{u"TVFREE"_s, u""_s}, {u"Tavrel"_s, u"C:\\tvfree\\uninst.exe -c C:\\tvfree\\data\\uninst.log"_s}},
         u"C:\\tvfree"_s},
        {"an option glued to the path",
         {{u"Tavrel Freeware Edition"_s, u""_s}, {u"Tavrel"_s, u"C:\\tvfree\\uninst.exe -cC:\\tvfree\\data\\x.log"_s}},
         u"C:\\tvfree"_s},
        {"a command line without quote or space taken whole",
         {{u"TVFREE"_s, u""_s}, {u"Tavrel"_s, u"C:\\tvfree\\data\\uninst.log"_s}}, u"C:\\tvfree"_s},
        {"the entry Tavrel missing", {{u"TVFREE"_s, u"C:\\x\\y.exe"_s}}, u""_s},
        {"no entry of the free edition", {{u"Tavrel"_s, u"C:\\tvfree\\uninst.exe"_s}, {u"Other"_s, u"C:\\o\\u.exe"_s}},
         u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tavrel::OldFolderFromUninstallEntries(c.entries), c.folder);
    }
}

// The folders are created under drive_c and drive_d but expected back under dosdevices, because
// the search goes through the drive links. With the same folder on both drives, c has to win.
TEST(OldVersionSearch, FixedFoldersOnTheWinePrefixDrives)
{
    struct Case {
        const char* name;
        QStringList present; // below the prefix
        QString found;       // below the prefix, empty for none
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"x86 folder of drive c", {u"drive_c/Program Files (x86)/tvfree"_s}, u"dosdevices/c:/Program Files (x86)/tvfree"_s},
        {"drive c before drive d", {u"drive_c/Program Files/tvfree"_s, u"drive_d/Program Files/tvfree"_s},
         u"dosdevices/c:/Program Files/tvfree"_s},
        {"drive d", {u"drive_d/Program Files (x86)/tvfree"_s}, u"dosdevices/d:/Program Files (x86)/tvfree"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a prefix of its own, or the drive c folder of one row would be found in
        // the drive d row after it.
        TempFolder prefix;
        QDir().mkpath(prefix.File(u"dosdevices"_s));
        QDir().mkpath(prefix.File(u"drive_c"_s));
        QDir().mkpath(prefix.File(u"drive_d"_s));
        // A relative link target is resolved from the folder that holds the link, so "../drive_c"
        // inside dosdevices means drive_c beside it. The folder dosdevices has to exist before the
        // link can be made.
        ASSERT_TRUE(QFile::link(u"../drive_c"_s, prefix.File(u"dosdevices/c:"_s)));
        ASSERT_TRUE(QFile::link(u"../drive_d"_s, prefix.File(u"dosdevices/d:"_s)));
        for (const QString& folder : c.present)
            QDir().mkpath(prefix.File(folder));
        // An empty expectation is passed on as an empty string, since joining it to the prefix
        // would name the prefix itself instead of "not found".
        EXPECT_EQ(Tavrel::FindFixedOldFolder(prefix.Path()), c.found.isEmpty() ? QString() : prefix.File(c.found));
    }
}

// A registry file as Wine writes it: sections relative to the file's root with their
// backslashes doubled, strings escaped, both views of the uninstall key.
const char kSystemReg[] = R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win64

[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other] 1700000000
#time=1d9f2b3c4d5e6f7
"DisplayName"="Other"
"UninstallString"="C:\\other\\uninst.exe"

[Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\a-TVFREE_is1] 1700000001
"UninstallString"="C:\\a\\unins000.exe"

[Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\b-tvfree_is1] 1700000002
"DisplayName"="\x30d5\x30ea\x30fc \"free\""
"UninstallString"=str(2):"D:\\\x30c7\x30fc\x30bf\\tvfree\\unins000.exe"

[Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\b-tvfree_is1\\Deeper] 1700000003
"UninstallString"="E:\\deeper\\x.exe"
)";

TEST(OldVersionSearch, UninstallEntriesFromWineRegistryText)
{
    // The constant is a raw string, so sequences such as \x30d5 arrive here as plain characters
    // and the parser has to decode them, not the compiler.
    const QString text = QString::fromUtf8(kSystemReg);
    const std::vector<Tavrel::UninstallEntry> entries = Tavrel::UninstallEntriesFromWineRegistry(text);
    // The text has four sections below Uninstall, but the one ending in Deeper lies a level too
    // low to be an entry, which leaves three. This is an ASSERT because the lines below index the
    // vector.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, u"Other"_s);
    EXPECT_EQ(entries[0].UninstallString, u"C:\\other\\uninst.exe"_s);
    EXPECT_EQ(entries[1].Name, u"a-TVFREE_is1"_s);
    EXPECT_EQ(entries[2].Name, u"b-tvfree_is1"_s);
    // The value also carries the prefix str(2): and must be read like a plain string. In its three
    // backslashes before x30c7, the first two make one backslash and the third starts the
    // character escape, giving D:\デ and so on.
    EXPECT_EQ(entries[2].UninstallString, u"D:\\データ\\tvfree\\unins000.exe"_s) << "the deeper key's value is not its";
    // Both TVFREE_is1 entries match, and the later one, on drive D, is taken.
    EXPECT_EQ(Tavrel::OldFolderFromUninstallEntries(entries), u"D:\\データ\\tvfree"_s);

    // The user's keys add theirs; the machine's come first.
    TempFolder prefix;
    prefix.Write(u"system.reg"_s, text.toUtf8());
    // These are ordinary literals, so four backslashes in the source are two in the file and one
    // in the parsed name.
    prefix.Write(u"user.reg"_s, "WINE REGISTRY Version 2\n\n"
                                "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tavrel] 1700000004\n"
                                "\"UninstallString\"=\"C:\\\\tvfree\\\\uninst.exe -c C:\\\\tvfree\\\\data\\\\uninst.log\"\n"
                                "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Other] 1700000005\n"
                                "\"UninstallString\"=\"C:\\\\mine\\\\uninst.exe\"\n");
    const std::vector<Tavrel::UninstallEntry> both = Tavrel::ReadWineUninstallEntries(prefix.Path());
    // The two files hold five entries, but Other is in both and counts once: three from the
    // machine and Tavrel from the user.
    ASSERT_EQ(both.size(), 4u);
    // For a name found in both files the machine's value stays, so C:\mine does not replace
    // C:\other.
    EXPECT_EQ(both[0].UninstallString, u"C:\\other\\uninst.exe"_s);
    EXPECT_EQ(both[3].Name, u"Tavrel"_s);
    EXPECT_EQ(both[3].UninstallString, u"C:\\tvfree\\uninst.exe -c C:\\tvfree\\data\\uninst.log"_s);
    // A prefix without registry files gives an empty list, not an error.
    EXPECT_TRUE(Tavrel::ReadWineUninstallEntries(prefix.File(u"none"_s)).empty());
}

// Points WINEPREFIX at a temporary folder, so the dialog's search finds just what a test has put
// there. The form is the last object declared and so is destroyed before the list it points to.
class ImportTV12Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousPrefix_ = qgetenv("WINEPREFIX");
        qputenv("WINEPREFIX", prefix_.Path().toLocal8Bit());
        // The form gets the address of the vector, so projects a test adds later are seen without
        // setting this again.
        form_.AnkenList = &registered_;
    }
    void TearDown() override { qputenv("WINEPREFIX", previousPrefix_); }

    // The script has to be registered before ShowModal, and answers for boxes that come up while
    // the dialog opens have to be queued before calling this. The same form is shown again on
    // later calls.
    void Show(const std::function<void(TImportTV12Form&)>& script)
    {
        modal_.On<TImportTV12Form>(script);
        result_ = form_.ShowModal();
    }

    TempFolder prefix_;
    QByteArray previousPrefix_;
    std::vector<ClsAnkenData> registered_;
    testing_support::ScriptedBoxes boxes_;
    testing_support::ScriptedModal modal_;
    TImportTV12Form form_;
    int result_ = mrNone;
};

// The same form is shown twice, first on an empty prefix and then with the folder in place, so the
// search must run again at each showing and undo the state left by the one before.
TEST_F(ImportTV12Dialog, ShowsTheFoundFolderReadOnlyOrAsksForIt)
{
    // Nothing installed: the warning, and the folder edit open for typing.
    boxes_.Answer(vcl::IDOK);
    bool editable = false;
    Show([&](TImportTV12Form& f) { editable = !f.TV12DirEdit->ReadOnly() && f.TV12DirEdit->Color() == clWindow; });
    EXPECT_TRUE(editable);
    EXPECT_TRUE(boxes_.Last().text.startsWith(u"フリーウェア版Tavrelのインストール情報が見つかりません。"_s));
    EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Warning);

    QDir().mkpath(prefix_.File(u"drive_c/Program Files (x86)/tvfree"_s));
    QDir().mkpath(prefix_.File(u"dosdevices"_s));
    ASSERT_TRUE(QFile::link(u"../drive_c"_s, prefix_.File(u"dosdevices/c:"_s)));
    QString shown;
    bool readOnly = false;
    Show([&](TImportTV12Form& f) {
        shown = f.TV12DirEdit->Text();
        readOnly = f.TV12DirEdit->ReadOnly() && f.TV12DirEdit->Color() == clBtnFace;
    });
    EXPECT_EQ(shown, prefix_.File(u"dosdevices/c:/Program Files (x86)/tvfree"_s));
    EXPECT_TRUE(readOnly);
    // The count covers both showings: the one box is the warning of the first, so the second
    // brought up none.
    EXPECT_EQ(boxes_.Shown().size(), 1u);
}

// Drive c holds a fixed folder that would be found if the registry were not asked first, while the
// registry names a different folder on drive d.
TEST_F(ImportTV12Dialog, TheUninstallEntryOfThePrefixsRegistryGoesBeforeTheFixedFolders)
{
    for (const char* drive : {"c", "d"}) {
        QDir().mkpath(prefix_.File(u"drive_%1"_s.arg(QLatin1String(drive))));
        QDir().mkpath(prefix_.File(u"dosdevices"_s));
        ASSERT_TRUE(QFile::link(u"../drive_%1"_s.arg(QLatin1String(drive)), prefix_.File(u"dosdevices/%1:"_s.arg(QLatin1String(drive)))));
    }
    QDir().mkpath(prefix_.File(u"drive_c/Program Files/tvfree"_s));
    QDir().mkpath(prefix_.File(u"drive_d/old/tvfree"_s));
    prefix_.Write(u"system.reg"_s, "WINE REGISTRY Version 2\n\n"
                                   "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\TVFREE_is1] 1\n"
                                   "\"UninstallString\"=\"D:\\\\old\\\\tvfree\\\\unins000.exe\"\n");
    QString shown;
    Show([&](TImportTV12Form& f) { shown = f.TV12DirEdit->Text(); });
    EXPECT_EQ(shown, prefix_.File(u"dosdevices/d:/old/tvfree"_s));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A key handler refuses a key by setting it to 0. The first half calls the handler directly, the
// second sends real key events to see the folder follow the symbol.
TEST_F(ImportTV12Dialog, SymbolKeysAndTheFolderFollowingTheSymbol)
{
    // The prefix is empty here, so opening the dialog brings up the search's warning, which needs
    // an answer.
    boxes_.Answer(vcl::IDOK);
    Show([&](TImportTV12Form& f) {
        struct Key {
            char16_t key;
            bool passes;
        };
        for (const Key& k : {Key{u' ', false}, Key{u'\r', false}, Key{u'.', false}, Key{u'\b', true},
                             Key{u'-', true}, Key{u'_', true}, Key{u'a', true}, Key{u'7', true}, Key{u'あ', false}}) {
            SCOPED_TRACE(static_cast<int>(k.key));
            // The handler writes to its argument, so it gets a copy and the table's key stays as
            // it was.
            char16_t key = k.key;
            f.SymbolEdit->OnKeyPress(f.SymbolEdit, key);
            EXPECT_EQ(key != 0, k.passes);
        }
        f.PrjPosEdit->SetText(u"/data"_s);
        f.SymbolEdit->setFocus();
        QTest::keyClick(f.SymbolEdit, Qt::Key_A);
        EXPECT_EQ(f.PrjPosEdit->Text(), u"/data/A"_s);
        // The symbol's part of the path is replaced, not added to: after A and B the folder is
        // /data/AB, not /data/A/AB.
        QTest::keyClick(f.SymbolEdit, Qt::Key_B);
        EXPECT_EQ(f.PrjPosEdit->Text(), u"/data/AB"_s);
        QTest::keyClick(f.SymbolEdit, Qt::Key_Period);
        EXPECT_EQ(f.SymbolEdit->Text(), u"AB"_s);

        // The picker must start in the folder now shown, symbol included. The folder it returns is
        // taken as the parent: "/other/" and AB give /other/AB, with no doubled slash.
        ScopedSeam picker{shell::SetFolderPicker, [](const shell::FolderPickRequest& r) -> std::optional<QString> {
                              EXPECT_EQ(r.initialFolder, u"/data/AB"_s);
                              return u"/other/"_s;
                          }};
        f.FLB_01->click();
        EXPECT_EQ(f.PrjPosEdit->Text(), u"/other/AB"_s);
    });
}

// A refusal shows its box, leaves ModalResult at mrNone and so keeps the dialog open. An accepted
// form closes with mrOk and has made the folder.
TEST_F(ImportTV12Dialog, OkRefusesEachFaultAndMakesTheFolder)
{
    TempFolder parent;
    QDir().mkpath(parent.File(u"exists"_s));
    ClsAnkenData abc;
    abc.symbol = u"ABC"_s;
    abc.DIR = parent.File(u"ABC"_s);
    QDir().mkpath(abc.DIR);
    registered_.push_back(abc);
    // Three rows share this text and fill in their own folder: a relative path, a folder that
    // exists already and one whose parent is missing.
    const QString badPath = u"在庫案件データ格納ディレクトリ[%1]の作成に失敗しました。\n不正なパスが指定されています。"_s;
    struct Case {
        const char* name;
        QString symbol, projectName, folder;
        QString box; // empty: accepted
    };
    // Each refused row has a single fault, so the box shown tells which check caught it. A symbol
    // or name made of blanks counts as missing, and "abc" clashes with the registered "ABC". For
    // no/N1 the missing folder "no" is not created along the way.
    const Case cases[] = {
        {"no symbol", u" "_s, u"名前"_s, parent.File(u"n1"_s), u"在庫案件記号を入力してください"_s},
        {"no name", u"N1"_s, u"  "_s, parent.File(u"n1"_s), u"在庫案件名称を入力してください"_s},
        {"a pasted blank", u"A B"_s, u"名前"_s, parent.File(u"n1"_s),
         u"在庫案件記号[A B]に使用できない文字が含まれているか、32文字を超えています。\n英数字と「-」「_」の32文字以内で入力してください。"_s},
        {"registered in another case", u"abc"_s, u"名前"_s, parent.File(u"n1"_s), u"在庫案件記号[abc]は既に存在します"_s},
        {"a relative folder", u"N1"_s, u"名前"_s, u"data/N1"_s, badPath.arg(u"data/N1"_s)},
        {"an existing folder", u"N1"_s, u"名前"_s, parent.File(u"exists"_s), badPath.arg(parent.File(u"exists"_s))},
        {"a missing parent", u"N1"_s, u"名前"_s, parent.File(u"no/N1"_s), badPath.arg(parent.File(u"no/N1"_s))},
        {"inside a registered project's folder", u"N1"_s, u"名前"_s, abc.DIR + u"/N1"_s,
         u"在庫案件データ格納ディレクトリ["_s + abc.DIR + u"/N1]は、在庫案件[ABC]のディレクトリ["_s + abc.DIR +
             u"]の中にあります。\n他の在庫案件のディレクトリの外にあるディレクトリを指定してください。"_s},
        {"accepted", u"N1"_s, u"名前"_s, parent.File(u"N1"_s), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Answer(vcl::IDOK); // the search's warning
        // Boxes are answered in the order they come up: the warning as the dialog opens, then the
        // refusal after OK. The accepted row gets no second answer because it should not ask for
        // one.
        if (!c.box.isEmpty())
            boxes_.Answer(vcl::IDOK);
        // The start value is neither mrOk nor mrNone, so a script that did not run fails both
        // branches.
        int closedWith = -1;
        Show([&](TImportTV12Form& f) {
            f.NameEdit->SetText(c.projectName);
            // Set as a paste would, past the key filter and the validator.
            f.SymbolEdit->setValidator(nullptr);
            f.SymbolEdit->SetText(c.symbol);
            // The folder is set after the symbol, because a change of the symbol may rewrite it.
            f.PrjPosEdit->SetText(c.folder);
            f.OkBtn->click();
            closedWith = f.ModalResult();
        });
        if (c.box.isEmpty()) {
            EXPECT_EQ(closedWith, mrOk);
            // The folder did not exist before, so finding it shows that OK created it.
            EXPECT_TRUE(QDir(c.folder).exists());
        } else {
            EXPECT_EQ(closedWith, mrNone);
            EXPECT_EQ(boxes_.Last().text, c.box);
        }
    }
    // ABC's folder exists, so N1 could have been created in it; its absence shows that the check
    // comes before the folder is made.
    EXPECT_FALSE(QFileInfo::exists(abc.DIR + u"/N1"_s)) << "nothing made inside ABC's folder";
}

} // namespace

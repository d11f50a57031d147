#include "app/Entry.h"

#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "foundation/dao/ProjectDataBase.h"
#include "model/RunLog.h"
#include "model/VendorPages.h"
#include "platform/dao/Engine.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/QuitWhenShown.h"
#include "platform/vcl/Wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace Tavrel {

namespace {

constexpr char16_t kEngineErrorCaption[] = u"データベース エンジン接続エラー";

// What the engine box says, and what goes behind its details button.
struct EngineBoxText {
    QString text;
    QString details;
};

// The engine is SQLCipher, linked into the program: it cannot be missing from a program that
// runs, so the box names the check that failed, as the engine answered it, and the advice
// that follows from it. `reason` is the failure as reported when no check names it.
EngineBoxText EngineErrorText(const std::optional<dao::EngineFault>& fault, const QString& reason)
{
    const QString end = u"Tavrel Zodazoruzivi Revarirを終了して、Orvaneホームページを表示します。"_s;
    if (!fault)
        return {u"データベース エンジン(SQLCipher)を使用できません。\n%1\nもう一度起動して下さい。\n"_s.arg(reason) + end,
                QString()};
    if (fault->failed == dao::EngineFault::Check::Start)
        return {u"データベース エンジン(SQLCipher)の開始に失敗しました。\n"
                u"エンジンの答え: %1\n"
                u"メモリなどのコンピュータの資源が足りない可能性があります。\n"
                u"他のプログラムを終了するか、コンピュータを再起動してから、もう一度起動して下さい。\n"_s.arg(fault->engineText) +
                    end,
                u"sqlite3_initialize() = %1"_s.arg(fault->code)};
    return {u"このプログラムにリンクされたデータベース エンジン(SQLite %1)は暗号化に対応していないため、\n"
            u"暗号化された在庫案件のデータベースを開けません。\n"
            u"暗号化に対応したSQLCipher(パッケージ libsqlcipher-dev)でプログラムを作り直して下さい。\n"
            u"プログラムのフォルダで「make run」をrootで実行すると、パッケージをインストールして作り直します。\n"_s.arg(fault->engineText) +
                end,
            u"sqlite3_compileoption_used(\"HAS_CODEC\") = 0"_s};
}

// The engine box comes before the common caption of the program's boxes is set. The check
// asked again answers as it did at the connection: the engine's start fails the same way,
// and its build does not change.
void ShowEngineErrorBox(const QString& reason)
{
    const EngineBoxText said = EngineErrorText(dao::CheckEngineLibrary(), reason);
    vcl::MessageBoxRequest box;
    box.caption = QString::fromUtf16(kEngineErrorCaption);
    box.text = said.text;
    box.flags = vcl::MB_OK | vcl::MB_ICONHAND;
    box.details = said.details;
    vcl::ShowMessageBox(box);
}

// Makes the project window, and frees every form however the loop ends.
struct FormsGuard {
    FormsGuard() { CreateProjectWindow(); }
    ~FormsGuard() { FreeForms(); }
    FormsGuard(const FormsGuard&) = delete;
    FormsGuard& operator=(const FormsGuard&) = delete;
};

// The reasons of failures go to the run log while the program runs.
class RunLogFailures {
public:
    RunLogFailures() : previous_(vcl::SetFailureLog(RunLogFailureLog())) {}
    ~RunLogFailures() { vcl::SetFailureLog(std::move(previous_)); }
    RunLogFailures(const RunLogFailures&) = delete;
    RunLogFailures& operator=(const RunLogFailures&) = delete;

private:
    vcl::FailureLog previous_;
};

// Makes the other forms once the project window has painted itself. A failure ends the
// program, as it would have before the window was shown. Until then the project window takes
// no input: its commands (在庫管理実行, Enter, a double-click on a project, the menus) need
// the forms made here.
class RestOfTheForms : public QObject {
public:
    // `made` is called once every form exists.
    RestOfTheForms(QWidget* window, std::function<void()> made) : window_(window), made_(std::move(made))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            inputClosed_.emplace();
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &RestOfTheForms::Make, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Make()
    {
        try {
            CreateForms();
            inputClosed_.reset();
            if (made_)
                made_();
        } catch (...) {
            TApplication::ShowException(std::current_exception());
            QCoreApplication::exit(0);
        }
    }

    QPointer<QWidget> window_;
    std::function<void()> made_;
    std::optional<vcl::Wait> inputClosed_;
};

} // namespace

QString SingleInstanceLockPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/_TavrelProfessional"_s;
}

int ProgramEntry(const std::function<int()>& runLoop)
{
    // Held until the program ends. A lock whose copy no longer runs is taken over.
    QLockFile lock(SingleInstanceLockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 0;
    const RunLogFailures failures;

    const vcl::FailureWatch engineFailure;
    if (!ConnectDAO()) {
        ShowEngineErrorBox(engineFailure.Reason());
        // The engine is part of this program here, so there is no download of it to point
        // to: the maker's page stands in for it.
        shell::OpenUrlOrTell(nullptr, QUrl(QString::fromUtf16(kOrvanePage)), QString::fromUtf16(kEngineErrorCaption));
        return 0;
    }

    try {
        FormsGuard forms;
        // The start-up bench reads the memory once every start-up form exists.
        const bool quitWhenShown = qEnvironmentVariableIsSet("TAVREL_QUIT_WHEN_SHOWN");
        vcl::QuitWhenShown shown(true);
        RestOfTheForms rest(ManageForm, [&shown, quitWhenShown] {
            if (quitWhenShown)
                shown.Finish();
        });
        if (quitWhenShown)
            ManageForm->installEventFilter(&shown);
        ManageForm->show();
        if (runLoop)
            runLoop();
        else
            TApplication::exec();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
    return 0;
}

} // namespace Tavrel

/*
 * Makes browser views through two function pointers resolved from a library at run time, so that
 * this code does not link the browser engine itself. MakeWebView hands the request to a
 * replacement maker when one is set, otherwise to the module, which is loaded once and whose
 * outcome, the entries or the reason, is kept for later calls. LoadPage goes to the module's
 * second entry, whichever maker is in place.
 */
#include "platform/web/WebView.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/ModuleLoad.h"

#include <QLibrary>
#include <QWidget>

#include <mutex>
#include <utility>
#include <unistd.h>

namespace web {

namespace {

using CreateEntry = QWidget* (*)(QWidget*, const LoadFinished&);
using LoadEntry = void (*)(QWidget*, const QUrl&);

struct Module {
    CreateEntry create = nullptr;
    LoadEntry load = nullptr;
    QString whyNot;
};

const Module& WebModule()
{
    static Module module;
    static std::once_flag loaded;
    // A failed load is kept as well: later calls get the same whyNot without a second try.
    std::call_once(loaded, [] {
        const QString built = QStringLiteral(TAVREL_WEB_MODULE);
        if (built.isEmpty()) {
            module.whyNot = QStringLiteral("the program was built without Qt WebEngine");
            return;
        }
        static_cast<void>(vcl::LoadModule(QStringLiteral("tavrel_web.so"), built, [](QLibrary& library) {
            const Module found{reinterpret_cast<CreateEntry>(library.resolve("TavrelWebViewCreate")),
                               reinterpret_cast<LoadEntry>(library.resolve("TavrelWebViewLoad")), {}};
            // Both entries or neither: module is filled only when both resolve, so a set create
            // means load is set too.
            if (!found.create || !found.load)
                return false;
            module = found;
            return true;
        }, &module.whyNot)); // the reason stays in the module's whyNot
    });
    return module;
}

ViewMaker& CurrentMaker()
{
    static ViewMaker maker;
    return maker;
}

QWidget* MakeThroughModule(QWidget* parent, LoadFinished finished, QString& whyNot)
{
    // Chromium refuses to run as root with its sandbox on, and turning the sandbox off is the
    // person's choice, not the program's.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        whyNot = QStringLiteral("Chromium does not run as root with its sandbox "
                                "(set QTWEBENGINE_DISABLE_SANDBOX=1 to run it without)");
        return nullptr;
    }
    const Module& module = WebModule();
    if (!module.create) {
        whyNot = QStringLiteral("the web module could not be loaded: %1").arg(module.whyNot);
        return nullptr;
    }
    // The module connects this straight to a Qt signal, so the boundary is put around it here. An
    // empty finished is accepted and skipped.
    const LoadFinished bounded = [finished = std::move(finished)](bool ok) {
        vcl::CallFromQt([&] {
            if (finished)
                finished(ok);
        });
    };
    QWidget* view = module.create(parent, bounded);
    if (!view)
        whyNot = QStringLiteral("the web module could not make a view");
    return view;
}

} // namespace

QWidget* MakeWebView(QWidget* parent, LoadFinished finished, QString& whyNot)
{
    // A maker's null is final; the module is not tried after it.
    if (const ViewMaker& maker = CurrentMaker())
        return maker(parent, std::move(finished), whyNot);
    return MakeThroughModule(parent, std::move(finished), whyNot);
}

ViewMaker SetViewMaker(ViewMaker maker)
{
    return std::exchange(CurrentMaker(), std::move(maker));
}

void LoadPage(QWidget* view, const QUrl& url)
{
    // A null view is dropped before the module is touched.
    if (view && WebModule().load)
        WebModule().load(view, url);
}

} // namespace web

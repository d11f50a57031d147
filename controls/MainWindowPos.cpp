// Restoring and saving the main window's place and the layout of its docked forms.
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "controls/WindowPos.h"
#include "controls/WindowPosLinks.h"
#include "controls/WindowPosScreens.h"

#include "foundation/TSCommonLib.h"
#include "platform/vcl/Format.h"

#include <QWidget>

#include <array>
#include <vector>

namespace Tavrel {

namespace {

// The fields stand in the order DockText writes them: place (1 left panel, 2 bottom panel, 0
// elsewhere), shown, top, left, width and height of the host, then width and height when undocked.
constexpr QStringView kDefaultFolderDock = u"1,1,0,0,100,360,100,360";
constexpr QStringView kDefaultDetailDock = u"2,1,0,0,890,235,950,260";

using DockFields = std::array<int, 8>;

// A field's leading whole number, as the C library reads one: 0 when there is none.
int LeadingInt(const UnicodeString& text)
{
    int at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    long long value = 0;
    // Digits are taken only while the value is below 2^31, so the 64-bit sum cannot overflow
    // however long the text is. Reading ends at the first other character: "-12px" gives -12.
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9' && value < 0x80000000LL; ++at)
        value = value * 10 + (text[at].unicode() - u'0');
    return static_cast<int>(negative ? -value : value);
}

// The eight fields of a dock state; fields missing from a text edited by hand come from
// the default.
DockFields SplitDock(const UnicodeString& text, QStringView fallback)
{
    std::vector<UnicodeString> given;
    std::vector<UnicodeString> defaults;
    TSCommonLib::CSVDivide(text, given);
    TSCommonLib::CSVDivide(fallback.toString(), defaults);
    DockFields fields{};
    // Only a field beyond the end of the given text takes its default: "2,1,5" with the detail
    // default becomes 2,1,5,0,890,235,950,260. A field that is there but holds no number reads as
    // 0. The fallback must therefore hold all eight fields.
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = LeadingInt(i < given.size() ? given[i] : defaults[i]);
    return fields;
}

// One of the sizes the main window keeps; none while that window does not exist.
int* MainWindowSize(const WindowPosLinks& links, int* size)
{
    // The size pointer itself may be null too, so callers test the result before using it.
    return links.MainForm ? size : nullptr;
}

QWidget* DockHost(const QWidget* form)
{
    // A form that is a window of its own can still have a parent widget in Qt, so the parent
    // counts as a host only when the form is not a window.
    return form->isWindow() ? nullptr : form->parentWidget();
}

void Dock(const WindowPosLinks& links, QWidget* form, QWidget* panel)
{
    if (!panel)
        return;
    // A ManualDock handler, when set, does the docking in place of the reparenting. Qt's setParent
    // hides the widget, so it is skipped when the form already sits in the panel, and the callers
    // set the visibility only after docking.
    if (links.ManualDock)
        links.ManualDock(form, panel);
    else if (DockHost(form) != panel)
        form->setParent(panel);
}

void RestoreFolderPanel(const WindowPosLinks& links, const DockFields& f)
{
    QWidget* const form = links.StockFolderForm->Form;
    // A folder form that is already docked and not hidden keeps its present layout; none of the
    // stored fields are applied to it.
    if (DockHost(form) && !form->isHidden())
        return;
    // Top is stored before left, while setGeometry wants x first, hence field 3 before field 2.
    form->setGeometry(f[3], f[2], f[6], f[7]);
    links.StockFolderForm->UndockWidth = f[6];
    links.StockFolderForm->UndockHeight = f[7];
    if (links.LeftPanel)
        links.LeftPanel->resize(f[4], f[5]);
    Dock(links, form, links.LeftPanel);
    form->show();
}

void RestoreDetailForm(const WindowPosLinks& links, const DockFields& f)
{
    QWidget* const form = links.WarehousingForm->Form;
    // Only the position is taken from the settings here; the form keeps its current size, and the
    // stored undocked size is just remembered for later.
    form->setGeometry(f[3], f[2], form->width(), form->height());
    links.WarehousingForm->UndockWidth = f[6];
    links.WarehousingForm->UndockHeight = f[7];
    Dock(links, form, links.BottomPanel);
    // This must follow Dock, which may have hidden the form by reparenting it. Only a stored 1
    // shows it.
    form->setVisible(f[1] == 1);
    if (links.BottomPanel)
        links.BottomPanel->resize(links.BottomPanel->width(), f[5]);
}

// The counterpart of SplitDock: a shown form at 0,0 in a bottom panel of 890 by 235, with an
// undocked size of 950 by 260, gives "2,1,0,0,890,235,950,260".
UnicodeString DockText(const WindowPosLinks& links, const DockedForm& docked)
{
    const QWidget* const form = docked.Form;
    const QWidget* const host = DockHost(form);
    // The host is tested for null first, since otherwise a floating form would match a panel link
    // that is null as well.
    const int where = host && host == links.LeftPanel ? 1 : host && host == links.BottomPanel ? 2 : 0;
    const bool floating = where == 0;
    const QSize area = floating ? form->size() : host->size();
    // Outside the two panels the current size is the undocked size; inside them the form's own
    // size depends on the panel, so the remembered one is written.
    const int undockW = floating ? form->width() : docked.UndockWidth;
    const int undockH = floating ? form->height() : docked.UndockHeight;
    // isHidden asks for the form's own state, so a form whose main window is not on screen still
    // counts as shown.
    return vcl::Format(u"%d,%d,%d,%d,%d,%d,%d,%d", where, form->isHidden() ? 0 : 1, form->geometry().y(),
                       form->geometry().x(),
                       area.width(), area.height(), undockW, undockH);
}

} // namespace

// Each part is restored only when its link is set. The main window comes first because the goods
// window's default place is taken from its geometry.
void LoadWinPos()
{
    const WindowPosLinks& links = GetWindowPosLinks();
    const TVRegIni ini;
    QWidget* const main = links.MainForm;
    if (main) {
        const QRect bounds(ini.ReadInteger(INI_DEF_STANDARD, INI_WINLEFT, 20), ini.ReadInteger(INI_DEF_STANDARD, INI_WINTOP, 20),
                     ini.ReadInteger(INI_DEF_STANDARD, INI_WINWIDTH, 930),
                     ini.ReadInteger(INI_DEF_STANDARD, INI_WINHEIGHT, 650));
        // The normal bounds are set before the maximised state, so that leaving that state brings
        // the window back to them.
        main->setGeometry(OntoNearestScreen(bounds));
        const bool maximized = ini.ReadBool(INI_DEF_STANDARD, INI_WINMAXSIZE, false);
        // Only the maximised bit changes; other window state bits stay as they were.
        main->setWindowState(maximized ? (main->windowState() | Qt::WindowMaximized)
                                       : (main->windowState() & ~Qt::WindowMaximized));
    }
    if (int* const bottomHeight = MainWindowSize(links, links.BottomDockHeight)) {
        // The height never goes below 4: a stored 3, 0 or negative number becomes 4, while 220
        // stays.
        const int height = ini.ReadInteger(INI_DEF_STANDARD, INI_DOK_BTOMHEIGHT, 220);
        *bottomHeight = height <= 3 ? 4 : height;
    }
    if (int* const leftWidth = MainWindowSize(links, links.LeftDockWidth))
        *leftWidth = ini.ReadInteger(INI_DEF_STANDARD, INI_DOK_LEFTWIDTH, 150);
    if (links.StockFolderForm && links.StockFolderForm->Form)
        RestoreFolderPanel(links, SplitDock(ini.ReadString(INI_DEF_STANDARD, INI_DOK_STOCKMANAGER, kDefaultFolderDock),
                                            kDefaultFolderDock));
    if (links.WarehousingForm && links.WarehousingForm->Form)
        RestoreDetailForm(links, SplitDock(ini.ReadString(INI_DEF_STANDARD, INI_DOK_MESSFORM, kDefaultDetailDock),
                                           kDefaultDetailDock));
    if (links.StatusBar)
        links.StatusBar->setVisible(ini.ReadBool(INI_DEF_STANDARD, INI_STATUSBAR, true));
    if (QWidget* const goods = links.GoodsMasterForm) {
        // With the main window at its default 20,20 the goods window defaults to 70,70, the same
        // place ResetWinPos writes.
        const QRect mainBounds = main ? main->geometry() : QRect(20, 20, 930, 650);
        const QRect bounds(ini.ReadInteger(INI_DEF_STANDARD, INI_WINLEFT_GOODMASTER, mainBounds.x() + 50),
                     ini.ReadInteger(INI_DEF_STANDARD, INI_WINTOP_GOODMASTER, mainBounds.y() + 50),
                     ini.ReadInteger(INI_DEF_STANDARD, INI_WINWIDTH_GOODMASTER, 750),
                     ini.ReadInteger(INI_DEF_STANDARD, INI_WINHEIGHT_GOODMASTER, 475));
        goods->setGeometry(OntoNearestScreen(bounds));
    }
}

// Mirrors LoadWinPos: a part whose link is not set adds nothing to the list of values.
void SaveWinPos()
{
    using registry::BoolValue;
    using registry::IntegerValue;
    using registry::TextValue;
    const WindowPosLinks& links = GetWindowPosLinks();
    // The places are this copy's own: they are written as they are, together in one change.
    std::vector<registry::NamedValue> values;
    const auto integer = [&values](QStringView ident, int value) { values.push_back(IntegerValue(ident.toString(), value)); };
    if (const QWidget* const main = links.MainForm) {
        // A maximised window is stored by its normal bounds, so that it comes back there
        // when the user leaves the maximised state.
        const bool maximized = main->isMaximized();
        values.push_back(BoolValue(QString::fromUtf16(INI_WINMAXSIZE), maximized));
        const QRect bounds = maximized ? main->normalGeometry() : main->geometry();
        integer(INI_WINLEFT, bounds.x());
        integer(INI_WINTOP, bounds.y());
        integer(INI_WINWIDTH, bounds.width());
        integer(INI_WINHEIGHT, bounds.height());
    }
    if (const int* const bottomHeight = MainWindowSize(links, links.BottomDockHeight))
        integer(INI_DOK_BTOMHEIGHT, *bottomHeight);
    if (const int* const leftWidth = MainWindowSize(links, links.LeftDockWidth))
        integer(INI_DOK_LEFTWIDTH, *leftWidth);
    if (links.StockFolderForm && links.StockFolderForm->Form)
        values.push_back(TextValue(QString::fromUtf16(INI_DOK_STOCKMANAGER), DockText(links, *links.StockFolderForm)));
    if (links.WarehousingForm && links.WarehousingForm->Form)
        values.push_back(TextValue(QString::fromUtf16(INI_DOK_MESSFORM), DockText(links, *links.WarehousingForm)));
    // As in DockText, the bar's own hidden state counts, not whether its window is on screen at
    // the moment.
    if (links.StatusBar)
        values.push_back(BoolValue(QString::fromUtf16(INI_STATUSBAR), !links.StatusBar->isHidden()));
    if (const QWidget* const goods = links.GoodsMasterForm) {
        const QRect bounds = goods->geometry();
        integer(INI_WINLEFT_GOODMASTER, bounds.x());
        integer(INI_WINTOP_GOODMASTER, bounds.y());
        integer(INI_WINWIDTH_GOODMASTER, bounds.width());
        integer(INI_WINHEIGHT_GOODMASTER, bounds.height());
    }
    TVRegIni().WriteValues(INI_DEF_STANDARD, values);
}

// Writes the settings only and touches no open window: the values take effect when LoadWinPos next
// reads them, and a SaveWinPos called before that writes the current places over them. The main
// window's size here, 1245 by 782, is not the 930 by 650 that LoadWinPos uses for missing entries.
void ResetWinPos()
{
    std::vector<registry::NamedValue> values;
    const auto integer = [&values](QStringView ident, int value) {
        values.push_back(registry::IntegerValue(ident.toString(), value));
    };
    integer(INI_WINMAXSIZE, 0);
    integer(INI_WINLEFT, 20);
    integer(INI_WINTOP, 20);
    integer(INI_WINWIDTH, 1245);
    integer(INI_WINHEIGHT, 782);
    integer(INI_DOK_BTOMHEIGHT, 220);
    integer(INI_DOK_LEFTWIDTH, 150);
    values.push_back(registry::TextValue(QString::fromUtf16(INI_DOK_STOCKMANAGER), QStringLiteral("1,1,0,0,100,372,132,360")));
    // In DockText's field order: bottom panel, shown, top 1, left 1, panel 1227 by 235, undocked
    // 1280 by 467.
    values.push_back(registry::TextValue(QString::fromUtf16(INI_DOK_MESSFORM), QStringLiteral("2,1,1,1,1227,235,1280,467")));
    integer(INI_STATUSBAR, 1);
    integer(INI_WINLEFT_GOODMASTER, 70);
    integer(INI_WINTOP_GOODMASTER, 70);
    integer(INI_WINWIDTH_GOODMASTER, 750);
    integer(INI_WINHEIGHT_GOODMASTER, 475);
    TVRegIni().WriteValues(INI_DEF_STANDARD, values);
}

} // namespace Tavrel

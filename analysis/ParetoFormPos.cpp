/*
 * Carries the Pareto window's rectangle, maximised state and chart options between its controls
 * and the stored settings. Both functions use the same keys, so a key changed in one must be
 * changed in the other. The pointers in the struct are used without a test, so all of them must be
 * set.
 */
#include "analysis/ParetoFormPos.h"

#include "model/TVRegIni.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QWidget>

namespace {

const QString kStandard = QStringLiteral("STANDARD");

} // namespace

namespace Tavrel {

bool SetParetoFormPos(const ParetoFormControls& c)
{
    const TVRegIni ini;
    c.Form->setGeometry(ini.ReadInteger(kStandard, u"SUMMARYOPT_PWINLEFT", 20),
                        ini.ReadInteger(kStandard, u"SUMMARYOPT_PWINTOP", 20),
                        ini.ReadInteger(kStandard, u"SUMMARYOPT_PWINWIDTH", 800),
                        ini.ReadInteger(kStandard, u"SUMMARYOPT_PWINHEIGHT", 500));
    c.PointDrawCheckBox->setChecked(ini.ReadBool(kStandard, u"SUMMARYOPT_PPOINTDRAW", false));
    // setValue holds a stored number to the bar's range, so the range must be set beforehand: on a
    // bar from 16 to 512, a stored 600 becomes 512.
    c.TradeHeightScrollBar->setValue(ini.ReadInteger(kStandard, u"SUMMARYOPT_PTRADEHEIGHT", 50));
    c.ThreeDCBox->setChecked(ini.ReadBool(kStandard, u"SUMMARYOPT_PTHREED", false));
    c.ScrollBar3->setValue(ini.ReadInteger(kStandard, u"SUMMARYOPT_PROTATION", 345));
    c.ScrollBar4->setValue(ini.ReadInteger(kStandard, u"SUMMARYOPT_PELEVATION", 355));
    // Only the maximised bit is changed; the other state bits stay. The rectangle is set first, so
    // that a maximised window has a normal one to go back to.
    const Qt::WindowStates others = c.Form->windowState() & ~Qt::WindowMaximized;
    c.Form->setWindowState(ini.ReadBool(kStandard, u"SUMMARYOPT_PWINMAXSIZE", false) ? others | Qt::WindowMaximized
                                                                                       : others);
    return true;
}

void SaveParetoFormPos(const ParetoFormControls& c)
{
    TVRegIni ini;
    const bool maximised = c.Form->windowState().testFlag(Qt::WindowMaximized);
    ini.WriteBool(kStandard, u"SUMMARYOPT_PWINMAXSIZE", maximised);
    QRect bounds = c.Form->geometry();
    if (maximised) {
        // The rectangle the window had before it was maximised.
        const QRect normal = c.Form->normalGeometry();
        c.Form->setWindowState(c.Form->windowState() & ~Qt::WindowMaximized);
        // Without a valid normal rectangle, the one the window has after leaving the maximised
        // state is kept.
        bounds = normal.isValid() ? normal : c.Form->geometry();
    }
    ini.WriteInteger(kStandard, u"SUMMARYOPT_PWINLEFT", bounds.left());
    ini.WriteInteger(kStandard, u"SUMMARYOPT_PWINTOP", bounds.top());
    ini.WriteInteger(kStandard, u"SUMMARYOPT_PWINWIDTH", bounds.width());
    ini.WriteInteger(kStandard, u"SUMMARYOPT_PWINHEIGHT", bounds.height());
    ini.WriteBool(kStandard, u"SUMMARYOPT_PPOINTDRAW", c.PointDrawCheckBox->isChecked());
    ini.WriteInteger(kStandard, u"SUMMARYOPT_PTRADEHEIGHT", c.TradeHeightScrollBar->value());
    ini.WriteBool(kStandard, u"SUMMARYOPT_PTHREED", c.ThreeDCBox->isChecked());
    ini.WriteInteger(kStandard, u"SUMMARYOPT_PROTATION", c.ScrollBar3->value());
    ini.WriteInteger(kStandard, u"SUMMARYOPT_PELEVATION", c.ScrollBar4->value());
}

} // namespace Tavrel

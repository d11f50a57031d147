/*
 * Tells whether an earlier run ended abnormally from two settings: a section with one key per
 * process that has a project open, and a plain flag. SaveErrorEnd sets both on opening and clears
 * them on a normal close; LoadErrorEnd goes by the marks first and consults the flag only when
 * there are none.
 */
#include "model/ErrorEnd.h"

#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "platform/shell/ProcessMark.h"

#include <QDateTime>
#include <QStringList>

namespace Tavrel {

namespace {

QStringList RunningMarks(const TVRegIni& ini)
{
    QStringList marks;
    ini.ReadSection(INI_RUNNING_COPIES, marks);
    return marks;
}

bool StillRunning(shell::MarkedProcess state)
{
    return state == shell::MarkedProcess::Running || state == shell::MarkedProcess::Elsewhere;
}

} // namespace

bool LoadErrorEnd()
{
    const TVRegIni ini;
    const QStringList marks = RunningMarks(ini);
    bool running = false;
    for (const QString& mark : marks) {
        const shell::MarkedProcess state = shell::StateOfMark(mark);
        // One ended process is enough, even beside copies that still run.
        if (!StillRunning(state))
            return true;
        running = true;
    }
    // Without marks, the flag alone tells (it was set by a version that left none).
    return !running && ini.ReadInteger(INI_DEF_STANDARD, INI_ERROR_END, 0) != 0;
}

void SaveErrorEnd(bool errorEnd)
{
    TVRegIni ini;
    if (errorEnd) {
        ini.WriteString(INI_RUNNING_COPIES, shell::ThisProcessMark(),
                        QDateTime::currentDateTime().toString(Qt::ISODate));
        ini.WriteInteger(INI_DEF_STANDARD, INI_ERROR_END, 1);
        return;
    }
    bool othersRunning = false;
    // The names were read into a list beforehand, so deleting keys does not disturb the loop.
    for (const QString& mark : RunningMarks(ini)) {
        if (StillRunning(shell::StateOfMark(mark)))
            othersRunning = true;
        else
            ini.DeleteKey(INI_RUNNING_COPIES, mark);
    }
    // While another copy runs, the flag stays set for it.
    if (!othersRunning)
        ini.WriteInteger(INI_DEF_STANDARD, INI_ERROR_END, 0);
}

} // namespace Tavrel

// Other windows' places, by each window's name.
#include "controls/WindowPos.h"

#include "controls/WindowPosLinks.h"
#include "controls/WindowPosScreens.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "model/TavrelSettings.h"
#include "platform/vcl/Placement.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Tavrel {

namespace {

// The settings file and section of a window's place, and its value names.
struct PlaceValues {
    // Held through the base type, since PlaceOf puts either a TVRegIni or a TVRegItems here.
    std::unique_ptr<TRegistryIniFile> ini;
    UnicodeString section;
    UnicodeString left, top, width, height;
};

// The window's component name: its object name, else its class name without the "T".
UnicodeString FormName(const QWidget* form)
{
    if (!form->objectName().isEmpty())
        return form->objectName();
    // Qt gives the name of the nearest class with Q_OBJECT. A class TOrderForm becomes OrderForm,
    // and its left edge is stored as ORDERFORMWINLEFT.
    UnicodeString name = QString::fromLatin1(form->metaObject()->className());
    if (name.startsWith(u'T'))
        name.remove(0, 1);
    return name;
}

// Null when the window belongs to a project and none is open.
std::optional<PlaceValues> PlaceOf(const QWidget* form)
{
    PlaceValues place;
    // Both callers have turned away a null form, so an unset ManageForm matches no window here.
    if (form == GetWindowPosLinks().ManageForm) {
        place.ini = std::make_unique<TVRegIni>();
        place.section = QString::fromUtf16(INI_DEF_STANDARD);
    } else {
        if (!SelectAnken)
            return std::nullopt;
        place.ini = std::make_unique<TVRegItems>();
        place.section = SelectAnken->symbol;
    }
    // The name is the key to the stored place: a window whose object name or class is renamed
    // starts without one.
    const UnicodeString prefix = FormName(form).toUpper();
    place.left = prefix + QStringLiteral("WINLEFT");
    place.top = prefix + QStringLiteral("WINTOP");
    place.width = prefix + QStringLiteral("WINWIDTH");
    place.height = prefix + QStringLiteral("WINHEIGHT");
    return place;
}

} // namespace

bool SetWindowPos(QWidget* form, bool positionOnly)
{
    if (!form)
        return true;
    const std::optional<PlaceValues> place = PlaceOf(form);
    // -999 marks a place that is not stored, or no open project. Any other value implies that
    // place is set, which the reads below rely on.
    const int left = place ? place->ini->ReadInteger(place->section, place->left, -999) : -999;
    QRect bounds = form->geometry();
    if (left != -999) {
        bounds.moveTo(left, place->ini->ReadInteger(place->section, place->top, 0));
        // With positionOnly the window keeps its present size.
        if (!positionOnly)
            bounds.setSize({place->ini->ReadInteger(place->section, place->width, 0),
                            place->ini->ReadInteger(place->section, place->height, 0)});
    }
    if (left == -999) {
        form->resize(bounds.size());
        vcl::CentreOnScreen(form);
    } else {
        // Checked after the size is set, because both the overlap with a screen and the fit into
        // it depend on the size.
        form->setGeometry(OntoNearestScreen(bounds));
    }
    // Applies to centred windows too: a top of 30 becomes 100, a top of 50 stays.
    if (form->geometry().y() < 50)
        form->setGeometry(form->geometry().x(), 100, form->width(), form->height());
    return true;
}

bool SaveWindowPos(QWidget* form, bool positionOnly)
{
    if (!form)
        return true;
    const std::optional<PlaceValues> place = PlaceOf(form);
    if (!place)
        return true;
    // geometry() leaves out the window frame, as setGeometry() does, so saving and restoring in
    // turn does not shift the window.
    const QRect bounds = form->geometry();
    place->ini->WriteInteger(place->section, place->left, bounds.x());
    place->ini->WriteInteger(place->section, place->top, bounds.y());
    // With positionOnly a size stored earlier stays as it was.
    if (!positionOnly) {
        place->ini->WriteInteger(place->section, place->width, bounds.width());
        place->ini->WriteInteger(place->section, place->height, bounds.height());
    }
    return true;
}

} // namespace Tavrel

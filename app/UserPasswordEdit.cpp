/*
 * Builds the password edit and hooks its key handler, which rewrites each typed character to upper
 * case in place before the edit takes it.
 */
#include "app/UserPasswordEdit.h"

#include "platform/vcl/Place.h"

#include <QChar>

namespace Tavrel {

TEdit* PlaceUserPasswordEdit(QWidget* parent, const QRect& bounds)
{
    TEdit* const edit = vcl::Place<TEdit>(parent, {bounds.x(), bounds.y(), bounds.width(), bounds.height()});
    edit->SetPasswordChar(u'*');
    edit->SetImeMode(imDisable);
    edit->OnKeyPress = [](QObject*, char16_t& key) { key = QChar(key).toUpper().unicode(); };
    return edit;
}

} // namespace Tavrel

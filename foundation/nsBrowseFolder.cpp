/*
 * Shows the platform's folder picker for callers with wide texts and for callers with CP932
 * buffers. Both overloads go through PickNarrow, which folds a cancelled pick and an empty path
 * into one no-value result and narrows any other choice. Each then delivers that text in its own
 * form, converted back to wide or copied into the caller's buffer.
 */
#include "foundation/nsBrowseFolder.h"

#include "platform/shell/FolderPicker.h"
#include "platform/vcl/NarrowText.h"

#include <cstring>

namespace nsLib {

namespace {

constexpr size_t kNarrowResultBytes = 520;

std::optional<AnsiString> PickNarrow(QWidget* owner, const UnicodeString& title, const UnicodeString& initial,
                                     bool newStyle)
{
    const std::optional<QString> chosen = shell::PickFolder({owner, title, initial, newStyle});
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return ToNarrowString(*chosen);
}

} // namespace

bool ShowBrowseFolderDlg(QWidget* owner, const UnicodeString& title, const UnicodeString& initialFolder,
                         UnicodeString& result, bool newStyle)
{
    const std::optional<AnsiString> chosen =
        PickNarrow(owner, title, ToWideString(ToNarrowString(initialFolder)), newStyle);
    if (!chosen) {
        result.clear();
        return false;
    }
    result = ToWideString(*chosen);
    return true;
}

bool ShowBrowseFolderDlg(QWidget* owner, const char* title, const char* initialFolder, char* result,
                         bool newStyle)
{
    if (result == nullptr)
        return false;
    const std::optional<AnsiString> chosen = PickNarrow(owner, ToWideString(title ? title : ""),
                                                        ToWideString(initialFolder ? initialFolder : ""), newStyle);
    // The terminator needs a byte too: a path of 519 bytes just fits, one of 520 is refused before
    // anything is written.
    if (!chosen || chosen->size() >= kNarrowResultBytes)
        return false;
    std::memcpy(result, chosen->c_str(), chosen->size() + 1);
    return true;
}

} // namespace nsLib

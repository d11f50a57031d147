#pragma once
// The start and tool settings: how the program starts, the stock list's font size and the
// image editor, in the settings store; nothing is cached.
#include "platform/vcl/UnicodeString.h"

#include <optional>
#include <utility>

namespace Tavrel {

[[nodiscard]] bool LoadMinimizeRun();
void SaveMinimizeRun(bool minimize);
[[nodiscard]] bool LoadMinimizeTrayIcon();
void SaveMinimizeTrayIcon(bool toTray);
// The stock list's font size: the stored number, 0 when the setting is not a number.
int LoadStockListFontSize();
void SaveStockListFontSize(int size);
void LoadImgEdit(UnicodeString& name, UnicodeString& path);
// Writes, in one change, what differs from the name and path the person was shown (both
// without them), so that a value left alone keeps what another copy stored meanwhile.
void SaveImgEdit(const UnicodeString& name, const UnicodeString& path,
                 const std::optional<std::pair<UnicodeString, UnicodeString>>& shown = std::nullopt);

} // namespace Tavrel

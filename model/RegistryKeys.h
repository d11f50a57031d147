/*
 * Holds nothing but constants: inline constexpr pointers, so the sources that include them share
 * one definition of each and nothing runs at start-up. A setting is reached by a root, then a
 * section, then a value name, so a value name has a meaning only together with the section that
 * its group's comment gives. The texts are the keys under which settings already lie stored:
 * changing one leaves the old value unread, while renaming a constant changes nothing that is
 * stored. The last two entries are no settings names but grid titles and a file name.
 */
#pragma once
// Names of the settings' roots, sections and values, as the whole program spells them.
// Each is a constant UTF-16 string; pass it wherever a QStringView is taken.

// The three roots below the current user's key.
inline constexpr const char16_t* INI_REG_ROOT = u"Software\\Orvane\\Tavrel";
// A key below INI_REG_ROOT, spelled out in full and not built from it, so a change of the main
// path has to be repeated here and in the history root.
inline constexpr const char16_t* INI_ITEMS_ROOT = u"Software\\Orvane\\Tavrel\\Items";
// Spelled with a small h, unlike Items. Windows ignores case in key names; a store that compares
// case would need exactly this spelling.
inline constexpr const char16_t* INI_REG_HIST_ROOT = u"Software\\Orvane\\Tavrel\\history";

// Section STANDARD of the main root.
inline constexpr const char16_t* INI_DEF_STANDARD = u"STANDARD";
// Constant and stored text differ in several names of this section, here DOK_MESSFORM against
// DOCK_MESSAGE, so a value seen in the settings is best searched for by its text.
inline constexpr const char16_t* INI_DOK_MESSFORM = u"DOCK_MESSAGE";
inline constexpr const char16_t* INI_DOK_STOCKMANAGER = u"DOCK_STKMANAGE";
inline constexpr const char16_t* INI_DOK_BTOMHEIGHT = u"DOCK_BTOMHEIGHT";
inline constexpr const char16_t* INI_DOK_LEFTWIDTH = u"DOCK_LEFTWIDTH";
inline constexpr const char16_t* INI_MINIMIZERUN = u"MINIMIZE_RUN";
inline constexpr const char16_t* INI_MINIMIZETRAYICON = u"MINIMIZE_TRAY_ICON";
inline constexpr const char16_t* INI_WINLEFT = u"WIN_LEFT";
inline constexpr const char16_t* INI_WINTOP = u"WIN_TOP";
inline constexpr const char16_t* INI_WINWIDTH = u"WIN_WIDTH";
inline constexpr const char16_t* INI_WINHEIGHT = u"WIN_HEIGHT";
inline constexpr const char16_t* INI_WINMAXSIZE = u"WIN_MAX";
// These four write WINLEFT without the underscore of WIN_LEFT above, so they cannot be formed by
// adding a suffix to the names of that group. There is no counterpart of WIN_MAX here.
inline constexpr const char16_t* INI_WINLEFT_GOODMASTER = u"WINLEFT_GOODMASTER";
inline constexpr const char16_t* INI_WINTOP_GOODMASTER = u"WINTOP_GOODMASTER";
inline constexpr const char16_t* INI_WINWIDTH_GOODMASTER = u"WINWIDTH_GOODMASTER";
inline constexpr const char16_t* INI_WINHEIGHT_GOODMASTER = u"WINHEIGHT_GOODMASTER";
inline constexpr const char16_t* INI_IMGEDIT_NAME = u"IMGEDIT_NAME";
inline constexpr const char16_t* INI_IMGEDIT_PATH = u"IMGEDIT_PATH";
inline constexpr const char16_t* INI_MANAGE_BACKUPDIR = u"MANAGE_BACKUPDIR";
inline constexpr const char16_t* INI_STATUSBAR = u"STATUSBAR";
inline constexpr const char16_t* INI_INTERVALOFBACKUP = u"INTERVALOFBACKUP";
// The stored text carries the INI_ prefix itself, unlike the other names of this section.
inline constexpr const char16_t* INI_ERROR_END = u"INI_ERROR_END";
// Section of the main root: one value per program that has a project open, named by its
// process mark (platform/shell/ProcessMark.h).
inline constexpr const char16_t* INI_RUNNING_COPIES = u"RUNNING_COPIES";

// Summary options, in the open project's section of the Items root.
inline constexpr const char16_t* INIKEY_SUMMARYOPT_SUMMARYKIND = u"SUMMARYOPT_SUMMARYKIND";
// In this group the constant is INIKEY_ followed by the stored text, letter for letter.
inline constexpr const char16_t* INIKEY_SUMMARYOPT_ABCITEM = u"SUMMARYOPT_ABCITEM";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_ABCFOLDER = u"SUMMARYOPT_ABCFOLDER";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_ISABCDAYRANGE = u"SUMMARYOPT_ISABCDAYRANGE";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_ABCSTARTDAY = u"SUMMARYOPT_ABCSTARTDAY";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_ABCENDDAY = u"SUMMARYOPT_ABCENDDAY";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_A_GROUPRATIO = u"SUMMARYOPT_A_GROUPRATIO";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_B_GROUPRATIO = u"SUMMARYOPT_B_GROUPRATIO";
// The month summary and the day summary each have a year and a month under names of their own, so
// storing one leaves the other as it was.
inline constexpr const char16_t* INIKEY_SUMMARYOPT_MONTHSUMMARYYEAR = u"SUMMARYOPT_MONTHSUMMARYYEAR";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_MONTHSUMMARYMONTH = u"SUMMARYOPT_MONTHSUMMARYMONTH";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_CUTOFFDATE = u"SUMMARYOPT_CUTOFFDATE";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_MONTHSUMMARYFOLDER = u"SUMMARYOPT_MONTHSUMMARYFOLDER";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_DAYSUMMARYYEAR = u"SUMMARYOPT_DAYSUMMARYYEAR";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_DAYSUMMARYMONTH = u"SUMMARYOPT_DAYSUMMARYMONTH";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_DAYSUMMARYFOLDER = u"SUMMARYOPT_DAYSUMMARYFOLDER";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_WSHFOLDER = u"SUMMARYOPT_WSHFOLDER";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_WSHDATATYPE = u"SUMMARYOPT_WSHDATATYPE";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_ISWSHDAYRANGE = u"SUMMARYOPT_ISWSHDAYRANGE";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_WSHSTARTDAY = u"SUMMARYOPT_WSHSTARTDAY";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_WSHENDDAY = u"SUMMARYOPT_WSHENDDAY";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_WSHGOODSTURN = u"SUMMARYOPT_WSHGOODSTURN";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_WSHTRADENAME = u"SUMMARYOPT_WSHTRADENAME";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_WSHSUPPLIERNAME = u"SUMMARYOPT_WSHSUPPLIERNAME";
inline constexpr const char16_t* INIKEY_SUMMARYOPT_WSHSHIPMENTNAME = u"SUMMARYOPT_WSHSHIPMENTNAME";

// The Pareto chart window, in section STANDARD.
inline constexpr const char16_t* INI_SUMMARYOPT_PWINLEFT = u"SUMMARYOPT_PWINLEFT";
// The texts share the SUMMARYOPT_ prefix with the project's options above, but these lie in the
// main root and so are common to all projects. The constant's prefix tells the two apart: INI_
// here, INIKEY_ there.
inline constexpr const char16_t* INI_SUMMARYOPT_PWINTOP = u"SUMMARYOPT_PWINTOP";
inline constexpr const char16_t* INI_SUMMARYOPT_PWINWIDTH = u"SUMMARYOPT_PWINWIDTH";
inline constexpr const char16_t* INI_SUMMARYOPT_PWINHEIGHT = u"SUMMARYOPT_PWINHEIGHT";
// Stored in full as PWINMAXSIZE, where INI_WINMAXSIZE is shortened to WIN_MAX.
inline constexpr const char16_t* INI_SUMMARYOPT_PWINMAXSIZE = u"SUMMARYOPT_PWINMAXSIZE";
inline constexpr const char16_t* INI_SUMMARYOPT_PPOINTDRAW = u"SUMMARYOPT_PPOINTDRAW";
inline constexpr const char16_t* INI_SUMMARYOPT_PTRADEHEIGHT = u"SUMMARYOPT_PTRADEHEIGHT";
inline constexpr const char16_t* INI_SUMMARYOPT_PTHREED = u"SUMMARYOPT_PTHREED";
inline constexpr const char16_t* INI_SUMMARYOPT_PROTATION = u"SUMMARYOPT_PROTATION";
inline constexpr const char16_t* INI_SUMMARYOPT_PELEVATION = u"SUMMARYOPT_PELEVATION";

// Default column titles of the document editor's item grid (blanks as shown).
inline constexpr const char16_t* GRID_COLUMN_NAMES[5] = {u"項目", u"品 目 名", u"数量", u"単 価", u"金額"};

// The zip-code table, appended to the program folder.
inline constexpr const char16_t* ZIP_CODE_CSV = u"/zip.csv";

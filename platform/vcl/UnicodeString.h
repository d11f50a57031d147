#pragma once
// The two string worlds of the program: wide text for forms, SQL and settings,
// narrow CP932 bytes for string-table cells, CSV files, the log, PDF text and mail.
#include <QString>
#include <string>

using UnicodeString = QString;
using AnsiString = std::string;

#pragma once
// Reading back the CSV files the program and other programs write.
#include <QString>
#include <QStringList>

#include <vector>

namespace testing_support {

// The cells of a CSV text whose fields may be quoted (a quote inside doubled); line feeds end
// rows, carriage returns and the closing NUL byte are dropped.
inline std::vector<QStringList> ParseCsv(const QString& text)
{
    std::vector<QStringList> rows(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (ch == u'"')
                quoted = false;
            else
                field += ch;
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            rows.back() << field;
            field.clear();
        } else if (ch == u'\n') {
            rows.back() << field;
            field.clear();
            rows.emplace_back();
        } else if (ch != u'\r' && ch != QChar(0)) {
            field += ch;
        }
    }
    if (!field.isEmpty() || !rows.back().isEmpty())
        rows.back() << field;
    else
        rows.pop_back();
    return rows;
}

} // namespace testing_support

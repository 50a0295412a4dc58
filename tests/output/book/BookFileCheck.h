#pragma once
// Independent readers of the book's output files for the tests: the
// workbook file through Python's zipfile and xml.etree (xlsx_read.py), PDF
// files through poppler's pdfinfo and pdftotext.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace bookcheck {

// The JSON that xlsx_read.py prints for a workbook file (empty on failure).
inline QJsonObject readXlsx(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(KEL_SOURCE_DIR "/tests/output/book/xlsx_read.py"), path});
    // No time limit of its own: on a loaded machine reading a whole book takes
    // minutes, and the test runner's own limit ends a reader that hangs.
    python.waitForFinished(-1);
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The named sheet of readXlsx's result.
inline QJsonObject sheetOf(const QJsonObject& workbook, const QString& name)
{
    for (const auto& s : workbook.value(QStringLiteral("sheets")).toArray())
        if (s.toObject().value(QStringLiteral("name")).toString() == name)
            return s.toObject();
    return {};
}

// A text as pdfText compares it: white space (the ideographic blank too)
// removed, nothing else changed
// (a reader must get the very characters that were printed).
inline QString flat(const QString& text)
{
    QString flat;
    flat.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            flat += c;
    return flat;
}

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page count that pdfinfo reads, -1 when it reads none.
inline int pdfPages(const QString& path)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text of one page (1-based) as pdftotext extracts it, white space
// removed.
inline QString pdfText(const QString& path, int page)
{
    return flat(run(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path,
                     QStringLiteral("-")}));
}

// The text of every page in the order it was drawn (pdftotext -raw), white
// space removed: the lines of a wrapped cell follow each other.
inline QStringList pdfPageTexts(const QString& path)
{
    QStringList pages = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && flat(pages.back()).isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = flat(page);
    return pages;
}

} // namespace bookcheck

#pragma once
// An error of the book engine or of a sheet builder: it ends the report-book
// run, which shows Description + " (" + Number + ")". The numbers follow the
// program's error numbers: 9 no such sheet or a cell out of range, 53 a file
// that cannot be read, 91 no open document or no sheet begun, 457 a field
// number or table ID met twice, 482 a sheet the printer refused, 1004 an
// operation the book refuses (bad name, overlapping merge, file not saved).

#include <QString>

#include <stdexcept>

class BookError : public std::runtime_error
{
public:
    BookError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }
    int Number() const noexcept { return m_number; }
    const QString& Description() const noexcept { return m_description; }

private:
    int m_number;
    QString m_description;
};

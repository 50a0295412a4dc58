#pragma once
// The error of the table engine: a number in the numbering of the Jet engine
// (and of the Basic run time for value conversions) and a description. The
// data-file handle shows "description (number)"; callers test the numbers.

#include <QString>
#include <stdexcept>

namespace DaoErr {
// Basic run-time errors raised by value conversions (DaoValue::To...).
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int ObjectNotSet = 91;   // a handle that refers to nothing
constexpr int InvalidUseOfNull = 94;
// Engine errors.
constexpr int InvalidArgument = 3001;
constexpr int TableExists = 3010;
constexpr int NoCurrentIndex = 3019;
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int DiskFull = 3026;       // the file cannot grow: its disk is full
constexpr int ReadOnly = 3027;
constexpr int InvalidPath = 3044;
constexpr int FileInUse = 3045;
constexpr int NotADatabase = 3049;
constexpr int CannotOpenFile = 3051;
constexpr int NullInIndex = 3058;
constexpr int InvalidName = 3125;
constexpr int NotAValidBookmark = 3159;
constexpr int FieldTooSmall = 3163;
constexpr int FieldNotUpdatable = 3164;
constexpr int RecordDeleted = 3167;
constexpr int DuplicateField = 3191;
constexpr int DatabaseExists = 3204;
constexpr int TableInUse = 3211;
constexpr int InvalidOperation = 3219;
constexpr int InvalidFieldType = 3259;
constexpr int NoFieldDefined = 3264;     // a table or index without fields
constexpr int ItemNotFound = 3265;
constexpr int PrimaryKeyExists = 3283;
constexpr int IndexExists = 3284;
constexpr int NullNotAllowed = 3314;     // Required field left Null
constexpr int ZeroLengthNotAllowed = 3315;
constexpr int NumericOverflow = 3349;
constexpr int ObjectInvalid = 3420;      // closed recordset or database
constexpr int ConversionError = 3421;
constexpr int NotAnIndex = 3800;
constexpr int EngineFailure = 3000;      // an unexpected failure of the storage layer
} // namespace DaoErr

class DaoError : public std::runtime_error
{
public:
    DaoError(int number, const QString& description);

    // The error with the engine's standard description of the number; "|" in
    // that description is replaced by the argument (a name or a path).
    static DaoError Standard(int number, const QString& argument = QString());

    int Number() const noexcept { return number_; }
    const QString& Description() const noexcept { return description_; }

    // The standard description of an error number, "|" standing for a name.
    static QString StandardDescription(int number);

    // Raises the error of that number with its standard description.
    [[noreturn]] static void Raise(int number);
    // Raises the error of that number, "|" in the description replaced by argument.
    [[noreturn]] static void Raise(int number, const QString& argument);
    // Raises the failure of a write to fileName with the errno value code: a
    // full disk or quota (ENOSPC, EDQUOT, EFBIG) as DiskFull, any other as
    // -1 with the system's words for the cause.
    [[noreturn]] static void RaiseWriteFailure(const QString& fileName, int code);

private:
    int number_;
    QString description_;
};

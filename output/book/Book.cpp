/*
 * Owns the sheets and the style table that cells refer to by index. Each sheet lives in its own
 * heap object, so a reference from Sheet or AddSheet stays valid while other sheets are added,
 * copied or deleted. AddStyle only appends, so an index once handed out keeps its meaning. Methods
 * that change the sheet list check positions and names first, so a refused call leaves the book as
 * it was.
 */
#include "output/book/Book.h"

#include "output/book/BookError.h"

Book::Book()
{
    // Style falls back to the first entry, so the table must never be empty.
    m_styles.push_back(BookStyle());
}

Book::Book(const Book& other) : m_styles(other.m_styles)
{
    // Each sheet is cloned; its style indexes still fit because the table was copied in the same
    // order.
    for (const auto& sheet : other.m_sheets)
        m_sheets.push_back(std::make_unique<BookSheet>(*sheet));
}

Book& Book::operator=(const Book& other)
{
    if (this != &other) {
        // The full copy is made before anything is replaced, so a failure while copying leaves
        // this book intact.
        Book copy(other);
        m_sheets = std::move(copy.m_sheets);
        m_styles = std::move(copy.m_styles);
    }
    return *this;
}

void Book::checkIndex(int index) const
{
    if (index < 0 || index >= SheetCount())
        throw BookError(9, QStringLiteral("シート番号 %1 はブックの範囲外です。").arg(index + 1));
}

void Book::checkFreeName(const QString& name, int except) const
{
    if (name.trimmed().isEmpty())
        throw BookError(1004, QStringLiteral("シート名が空です。"));
    // A rename passes the sheet's own position as except, so changing only the case of its name is
    // allowed; a new sheet passes -1.
    const int found = IndexOf(name);
    if (found >= 0 && found != except)
        throw BookError(1004, QStringLiteral("シート名 '%1' は既に使われています。").arg(name));
}

BookSheet& Book::Sheet(int index)
{
    checkIndex(index);
    return *m_sheets[size_t(index)];
}

const BookSheet& Book::Sheet(int index) const
{
    checkIndex(index);
    return *m_sheets[size_t(index)];
}

int Book::IndexOf(const QString& name) const
{
    for (int i = 0; i < SheetCount(); ++i)
        if (m_sheets[size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

BookSheet& Book::SheetNamed(const QString& name)
{
    const int index = IndexOf(name);
    if (index < 0)
        throw BookError(9, QStringLiteral("シート '%1' がありません。").arg(name));
    return *m_sheets[size_t(index)];
}

BookSheet& Book::AddSheet(const QString& name)
{
    checkFreeName(name, -1);
    m_sheets.push_back(std::make_unique<BookSheet>(name));
    return *m_sheets.back();
}

int Book::CopySheet(int index, int after)
{
    checkIndex(index);
    checkIndex(after);
    auto copy = std::make_unique<BookSheet>(*m_sheets[size_t(index)]);
    const QString base = copy->Name();
    // Copying "A" while "A (2)" exists gives "A (3)"; copying "A (2)" itself gives "A (2) (2)".
    for (int n = 2;; ++n) {
        const QString name = base + QStringLiteral(" (%1)").arg(n);
        if (IndexOf(name) < 0) {
            copy->SetName(name);
            break;
        }
    }
    // Sheets behind the insertion point move up by one position.
    m_sheets.insert(m_sheets.begin() + after + 1, std::move(copy));
    return after + 1;
}

void Book::RenameSheet(int index, const QString& name)
{
    checkIndex(index);
    checkFreeName(name, index);
    m_sheets[size_t(index)]->SetName(name);
}

void Book::DeleteSheet(int index)
{
    checkIndex(index);
    m_sheets.erase(m_sheets.begin() + index);
}

int Book::AddStyle(const BookStyle& style)
{
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i] == style)
            return int(i);
    m_styles.push_back(style);
    return int(m_styles.size()) - 1;
}

const BookStyle& Book::Style(int index) const
{
    // Unlike Sheet, an unknown index is no error and gives the default look.
    if (index < 0 || index >= int(m_styles.size()))
        return m_styles.front();
    return m_styles[size_t(index)];
}

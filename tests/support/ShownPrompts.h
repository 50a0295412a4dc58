#pragma once
// The texts of the messages a test was shown, in order. Taking a message
// that was not shown (the last of none, say) fails the test with a word and
// gives an empty text, instead of reading past the list: a test whose
// program showed fewer messages than expected fails alone, and the tests
// after it in the same program still run.

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class ShownPrompts : public QStringList
{
public:
    ShownPrompts() = default;
    ShownPrompts(const QStringList& Texts) : QStringList(Texts) {}

    QString at(qsizetype Index) const
    {
        if (Index < 0 || Index >= size()) {
            if (isEmpty())
                ADD_FAILURE() << "a message was taken, but none was shown";
            else
                ADD_FAILURE() << "message " << Index + 1 << " was taken, but " << size() << " were shown";
            return QString();
        }
        return QStringList::at(Index);
    }
    QString operator[](qsizetype Index) const { return at(Index); }
    QString first() const { return at(0); }
    QString last() const { return at(size() - 1); }
};

/*
 * Sets, compares and prints four-part version numbers. Each initialiser ends in
 * New_MajorMinorBuildRevision, which stores the parts unchecked; CompareTo and ToString only read
 * them.
 */
#include "updatecheck/Version.h"

#include "data/modUtilityMath.h"

#include <QStringList>

void Version::New_Version(const QString& Text)
{
    // The padding guarantees four pieces for the indexing below: "4.1" becomes "4.1.-1.-1.-1",
    // whose fifth piece is unused. Empty text needs its own case, since padding alone would leave
    // an empty first piece, read as 0.
    const QString working = Text.isEmpty() ? QStringLiteral("-1.-1.-1.-1") : Text + QStringLiteral(".-1.-1.-1");
    const QStringList pieces = working.split(QLatin1Char('.'));
    // Read all four before setting any, so that a failing piece leaves the
    // parts as they were.
    const std::int32_t major = modUtilityMath::ValLong(pieces[0]);
    const std::int32_t minor = modUtilityMath::ValLong(pieces[1]);
    const std::int32_t build = modUtilityMath::ValLong(pieces[2]);
    const std::int32_t revision = modUtilityMath::ValLong(pieces[3]);
    New_MajorMinorBuildRevision(major, minor, build, revision);
}

void Version::New_MajorMinor(std::int32_t Major, std::int32_t Minor)
{
    New_MajorMinorBuildRevision(Major, Minor, -1, -1);
}

void Version::New_MajorMinorBuild(std::int32_t Major, std::int32_t Minor, std::int32_t Build)
{
    New_MajorMinorBuildRevision(Major, Minor, Build, -1);
}

void Version::New_MajorMinorBuildRevision(std::int32_t Major, std::int32_t Minor, std::int32_t Build,
                                          std::int32_t Revision)
{
    m_major = Major;
    m_minor = Minor;
    m_build = Build;
    m_revision = Revision;
}

std::int32_t Version::CompareTo(const Version& value) const
{
    const std::int32_t mine[] = {m_major, m_minor, m_build, m_revision};
    const std::int32_t theirs[] = {value.m_major, value.m_minor, value.m_build, value.m_revision};
    for (int i = 0; i < 4; ++i) {
        // The first difference decides, so 4.1 against 4.0.9 gives 1 without reaching Build.
        // Comparing directly avoids the overflow a subtraction could cause.
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

QString Version::ToString() const
{
    QString text = QString::number(m_major) + QLatin1Char('.') + QString::number(m_minor);
    // Revision depends on Build: 4.1.-1.7 prints "4.1". Major and Minor print even when absent, so
    // a new Version gives "-1.-1".
    if (m_build >= 0) {
        text += QLatin1Char('.') + QString::number(m_build);
        if (m_revision >= 0)
            text += QLatin1Char('.') + QString::number(m_revision);
    }
    return text;
}

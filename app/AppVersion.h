#pragma once
// The program's title and version (the project version of the build:
// major.minor.revision), and the texts made of them.

#include <QString>

#ifndef KEL_VERSION_MAJOR
#define KEL_VERSION_MAJOR 4
#define KEL_VERSION_MINOR 10
#define KEL_VERSION_PATCH 1
#endif

namespace AppVersion {

inline constexpr int Major = KEL_VERSION_MAJOR;
inline constexpr int Minor = KEL_VERSION_MINOR;
inline constexpr int Revision = KEL_VERSION_PATCH;

// The application title shown in captions and messages.
inline QString Title()
{
    return QStringLiteral("Kelvane");
}
// The product name of the version information.
inline QString ProductName()
{
    return QStringLiteral("Kelvane");
}
// The legal notice of the version information.
inline QString LegalNotice()
{
    return QStringLiteral("Copyright © Tavro Systems Planning. All rights reserved.");
}

// The version text of the settings key: the major version, a point and the
// first digit of the two-digit minor version (4.11 gives "4.1", 4.5 "4.0").
inline QString VersionKeyText(int major, int minor)
{
    return QString::number(major) + QLatin1Char('.') + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')).left(1);
}
// The full version: major, the minor in two digits and the revision in four
// ("4.11.0005").
inline QString FullVersionText(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor, 2, 10, QLatin1Char('0')).arg(revision, 4, 10, QLatin1Char('0'));
}

} // namespace AppVersion

#pragma once
// One entry of the update-information file: the range of running versions
// it applies to (both bounds inclusive), the version it offers and the
// addresses of the notes on the update and of the update program. A version
// is absent (nullopt) when its attribute is missing or cannot be read; such
// an entry is never chosen. An address is "" when its element is missing.

#include "updatecheck/Version.h"

#include <QString>

#include <optional>

struct UpdateInfo {
    std::optional<Version> VersionScopeMin;
    std::optional<Version> VersionScopeMax;
    std::optional<Version> LatestVersion;
    QString UpdateTextUrl;
    QString UpdateFileUrl;
};

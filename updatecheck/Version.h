#pragma once
// One version number of four parts, Major.Minor.Build.Revision, each a
// signed 32-bit integer; -1 marks an absent part. A new Version has all four
// parts -1; the initialising operations set them.
//
// Reading a text (New_Version): "" reads as -1.-1.-1.-1; otherwise the text
// followed by ".-1.-1.-1" is split at every "." and the first four pieces
// give the parts (more are ignored, missing ones stay -1). Each piece is
// read by its leading number (blanks skipped, a piece without a number is 0)
// rounded to a whole number with halves to even: "4..2" is 4.0.2.-1 and
// "a1" reads 0. std::overflow_error when a piece's number lies outside the
// 32-bit range; the parts then keep their former values.
//
// Comparing (CompareTo, -1 / 0 / 1) goes part by part as signed integers, so
// an absent part ranks below 0: 4.1 < 4.1.0 < 4.1.0.0.
//
// Text form (ToString): Major.Minor, then .Build when Build >= 0, then
// .Revision when also Revision >= 0 ("4.10.0001" prints 4.10.1).

#include <QString>

#include <cstdint>

class Version
{
public:
    Version() = default;

    void New_Version(const QString& Text);
    void New_MajorMinor(std::int32_t Major, std::int32_t Minor);
    void New_MajorMinorBuild(std::int32_t Major, std::int32_t Minor, std::int32_t Build);
    void New_MajorMinorBuildRevision(std::int32_t Major, std::int32_t Minor, std::int32_t Build,
                                     std::int32_t Revision);

    std::int32_t Major() const { return m_major; }
    std::int32_t Minor() const { return m_minor; }
    std::int32_t Build() const { return m_build; }
    std::int32_t Revision() const { return m_revision; }

    std::int32_t CompareTo(const Version& value) const;
    QString ToString() const;

private:
    std::int32_t m_major = -1;
    std::int32_t m_minor = -1;
    std::int32_t m_build = -1;
    std::int32_t m_revision = -1;
};

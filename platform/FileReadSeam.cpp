#include "platform/FileReadSeam.h"

#include <atomic>

namespace {

std::atomic<FileReadSeam*> s_seam{nullptr};

} // namespace

FileReadSeam::FileReadSeam(Hook At, Shown Show, Refused Refuse)
    : m_at(std::move(At)), m_show(std::move(Show)), m_refuse(std::move(Refuse))
{
    s_seam.store(this);
}

FileReadSeam::~FileReadSeam()
{
    FileReadSeam* self = this;
    s_seam.compare_exchange_strong(self, nullptr);
}

void FileReadSeam::Reach(Moment When, const QString& Path)
{
    if (const FileReadSeam* seam = s_seam.load(); seam && seam->m_at)
        seam->m_at(When, Path);
}

void FileReadSeam::Show(const QString& Path, FileVersion& Stamp)
{
    if (const FileReadSeam* seam = s_seam.load(); seam && seam->m_show)
        seam->m_show(Path, Stamp);
}

bool FileReadSeam::Refuses(const QString& Path)
{
    const FileReadSeam* seam = s_seam.load();
    return seam && seam->m_refuse && seam->m_refuse(Path);
}

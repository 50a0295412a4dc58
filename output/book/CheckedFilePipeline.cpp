/*
 * Passes each block qpdf writes to the CheckedFileDevice and turns a short or failed write into an
 * exception.
 */
#include "output/book/CheckedFilePipeline.h"

#include <stdexcept>

CheckedFilePipeline::CheckedFilePipeline(CheckedFileDevice& File)
    : Pipeline("joined file", nullptr)
    , m_file(File)
{
}

void CheckedFilePipeline::write(unsigned char const* Data, size_t Size)
{
    if (m_file.write(reinterpret_cast<const char*>(Data), qint64(Size)) != qint64(Size))
        throw std::runtime_error("write");
}

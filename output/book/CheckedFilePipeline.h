#pragma once
// The end of qpdf's output: a CheckedFileDevice. A write that does not go
// through in full throws (std::runtime_error), which ends QPDFWriter::write
// there, instead of letting qpdf go on writing the rest of the document into
// a file that has already failed.

#include "output/book/CheckedFileDevice.h"

// qpdf without its old smart pointer: std::shared_ptr throughout.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/Pipeline.hh>

class CheckedFilePipeline final : public Pipeline
{
public:
    explicit CheckedFilePipeline(CheckedFileDevice& File);
    void write(unsigned char const* Data, size_t Size) override;
    void finish() override {}

private:
    CheckedFileDevice& m_file;
};

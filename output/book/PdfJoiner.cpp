/*
 * Appends the pages of all parts to the first one in memory, writes the result to a scratch file
 * beside the target and renames it over the target. Failures inside travel as JoinError with the
 * text for the user; Join catches them and turns them into its result. The target is not touched
 * before the rename, which comes after Finish has confirmed the scratch file.
 */
#include "output/book/PdfJoiner.h"

#include "output/book/CheckedFilePipeline.h"

#include <QFile>

// qpdf without its old smart pointer: std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct JoinError
{
    QString text;
};

std::unique_ptr<QPDF> openPart(const QString& path)
{
    auto pdf = std::make_unique<QPDF>();
    // This only keeps warnings from being printed; qpdf still records them, and join asks for them
    // with anyWarnings.
    pdf->setSuppressWarnings(true);
    // A damaged part is an error, never pieced together.
    pdf->setAttemptRecovery(false);
    try {
        pdf->processFile(QFile::encodeName(path).constData());
    } catch (const std::exception&) {
        throw JoinError{QStringLiteral("'%1' は PDF ファイルとして読めません。").arg(path)};
    }
    return pdf;
}

void join(const QStringList& parts, const QString& target, qsizetype pages)
{
    if (parts.isEmpty())
        throw JoinError{QStringLiteral("つなぐ PDF ファイルがありません。")};
    // The first part takes the pages of the others; every part stays open
    // until the file is written, as the copied pages read their streams
    // from it.
    std::vector<std::unique_ptr<QPDF>> open;
    open.push_back(openPart(parts.front()));
    QPDF& whole = *open.front();
    QPDFPageDocumentHelper wholePages(whole);
    qsizetype count = qsizetype(wholePages.getAllPages().size());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        open.push_back(openPart(parts[i]));
        QPDFPageDocumentHelper partPages(*open.back());
        // Inherited page attributes (resources, paper) go onto the pages
        // themselves, so that a copied page keeps them.
        partPages.pushInheritedAttributesToPage();
        for (QPDFPageObjectHelper& page : partPages.getAllPages()) {
            // The false puts the page after the last one, which keeps the order of the parts.
            wholePages.addPage(page, false);
            ++count;
        }
    }
    if (count != pages)
        throw JoinError{QStringLiteral("PDF ファイルのページ数 %1 が印刷したページ数 %2 と合いません。").arg(count).arg(pages)};
    // Asked after the pages of every part were walked, so that warnings raised by that walk count
    // as well.
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (open[size_t(i)]->anyWarnings())
            throw JoinError{QStringLiteral("'%1' は PDF ファイルとして読めません。").arg(parts[i])};

    CheckedFileDevice file;
    if (!file.CreateBeside(target))
        throw JoinError{file.ErrorText()};
    bool written = false;
    try {
        CheckedFilePipeline output(file);
        QPDFWriter writer(whole);
        writer.setOutputPipeline(&output);
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(true);
        writer.write();
        written = file.Finish();
    } catch (const std::exception&) {
        // Closes the scratch file, so that ErrorText can report the device's own failure, if there
        // was one.
        file.Finish();
        written = false;
    }
    QString error = written ? QString() : file.ErrorText();
    // Both names are in one folder, so the rename replaces the target in a single step.
    if (written && ::rename(QFile::encodeName(file.Path()).constData(), QFile::encodeName(target).constData()) != 0)
        error = QStringLiteral("'%1' に書き込めません。%2").arg(target, QString::fromLocal8Bit(std::strerror(errno)));
    if (!error.isEmpty() || !written) {
        QFile::remove(file.Path());
        // The error is empty when qpdf threw although the device took every byte; the general text
        // then stands in.
        throw JoinError{error.isEmpty() ? QStringLiteral("'%1' に書き込めません。").arg(target) : error};
    }
}

} // namespace

bool PdfJoiner::Join(const QStringList& Parts, const QString& Target, qsizetype Pages, QString* Error)
{
    QString why;
    try {
        join(Parts, Target, Pages);
    } catch (const JoinError& e) {
        why = e.text;
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }
    if (Error)
        *Error = why;
    // An empty reason is the sign of success, so every failure thrown by join needs a text.
    return why.isEmpty();
}

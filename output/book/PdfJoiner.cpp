#include "output/book/PdfJoiner.h"

#include <QFile>

// qpdf without its old smart pointer: std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<QPDF> openPart(const QString& path)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    // A damaged part is an error, never pieced together.
    pdf->setAttemptRecovery(false);
    pdf->processFile(QFile::encodeName(path).constData());
    return pdf;
}

bool join(const QStringList& parts, const QString& target, qsizetype pages)
{
    if (parts.isEmpty())
        return false;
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
            wholePages.addPage(page, false);
            ++count;
        }
    }
    if (count != pages)
        return false;
    for (const auto& part : open)
        if (part->anyWarnings())
            return false;
    // The writer keeps the name it is given until it writes.
    const QByteArray targetName = QFile::encodeName(target);
    QPDFWriter writer(whole, targetName.constData());
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(true);
    writer.write();
    return true;
}

} // namespace

bool PdfJoiner::Join(const QStringList& Parts, const QString& Target, qsizetype Pages)
{
    bool joined = false;
    try {
        joined = join(Parts, Target, Pages);
    } catch (const std::exception&) {
        joined = false;
    }
    if (!joined)
        QFile::remove(Target);
    return joined;
}

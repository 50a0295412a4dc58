#pragma once
// The print preview of a book: every page on paper of its own size and
// orientation (a landscape sheet lies on landscape paper, upright), one
// under the other, drawn by BookRenderer as the printer and the PDF file
// get them. A tool bar leafs through the pages, zooms (a whole page, the
// paper's width, larger, smaller), prints the book on the chosen printer and
// closes the window.
//
// Pages are painted when they come into view, so that a long book opens at
// once and holds no page pictures.

#include "output/book/BookRenderer.h"

#include <QDialog>

#include <vector>

class QGraphicsView;
class QLabel;

class BookPreviewDialog final : public QDialog
{
    Q_OBJECT

public:
    // Book must outlive the dialog; PrinterName is the printer the print
    // button prints on ("" the system's default).
    BookPreviewDialog(const Book& Book, const QString& PrinterName, QWidget* Parent = nullptr);
    ~BookPreviewDialog() override;

    int PageCount() const { return int(m_pages.size()); }
    // The page shown at the top of the window, 0-based.
    int CurrentPage() const;
    void ShowPage(int Index);
    // Paper of a page in points, as laid out in the window.
    QSizeF PaperSize(int Index) const;
    // Magnification: 1 shows a point as a point of the screen.
    double Zoom() const { return m_zoom; }
    void SetZoom(double Zoom);
    void FitPage();
    void FitWidth();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void print();
    void updatePageLabel();

    const Book& m_book;
    QString m_printerName;
    std::vector<BookPage> m_pages;
    std::vector<double> m_tops;
    QGraphicsView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    double m_zoom = 1.0;
    bool m_fitted = false;
};

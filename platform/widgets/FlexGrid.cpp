#include "platform/widgets/FlexGrid.h"

#include "platform/Cp932Codec.h"
#include "platform/modNumberConversion.h"
#include "platform/widgets/ComboListSpec.h"
#include "platform/widgets/FlexGridCorner.h"
#include "platform/widgets/FlexGridDelegate.h"
#include "platform/widgets/FlexGridHeader.h"
#include "platform/widgets/FlexGridModel.h"
#include "platform/widgets/NumberFormat.h"
#include "platform/widgets/SystemColors.h"
#include "platform/modUtilityForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
              VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
              VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
              VK_F1 = 112, VK_F2 = 113, VK_F4 = 115;

int virtualKey(const QKeyEvent* e)
{
    const int k = e->key();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    // Any other key has no code. Its native key cannot stand in: an X
    // display gives the keysym there, and a printable character's keysym is
    // its own code, which for "!" to "(" is the code of a page, End, Home or
    // arrow key above, so that a typed "(" would move the cursor down.
    return 0;
}

Qt::Key qtKey(int vk)
{
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: break;
    }
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key(Qt::Key_F1 + (vk - VK_F1));
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return Qt::Key(vk);
    return Qt::Key_unknown;
}

int shiftState(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

int mouseButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The character code of one character: ASCII, or its code page 932 bytes
// (negative for a double-byte character).
int charCode(QChar c)
{
    if (c.unicode() < 128)
        return c.unicode();
    const QByteArray b = Cp932Codec::encode(QString(c));
    if (b.size() == 2)
        return qint16(quint16((quint8(b[0]) << 8) | quint8(b[1])));
    if (b.size() == 1)
        return quint8(b[0]);
    return '?';
}

QString charText(int code)
{
    if (code >= 0 && code < 128)
        return QString(QChar(code));
    QByteArray b;
    if (code < 0 || code > 255) {
        const quint16 u = quint16(qint16(code));
        b.append(char(u >> 8));
        b.append(char(u & 0xFF));
    } else {
        b.append(char(code));
    }
    return Cp932Codec::decode(b);
}

// The text a key-press handler lets through for Typed, whose first
// character it was given the code of: Typed itself while the code is
// unchanged (so that a character code page 932 has no byte of its own for,
// such as a yen sign or an Arabic-Indic digit, arrives as typed), otherwise
// the character of the code it put in its place.
QString keptText(const QString& Typed, int Code)
{
    return !Typed.isEmpty() && Code == charCode(Typed.at(0)) ? Typed : charText(Code);
}

bool isTrueText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0;
}

qint32 leadingWhole(const QString& text)
{
    return modNumberConversion::ValLongClamped(text);
}

bool ancestorOf(const QWidget* parent, const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w == parent)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- creation

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent),
      m_backColor(SystemColors::Window),
      m_foreColor(SystemColors::WindowText),
      m_backColorFixed(SystemColors::ButtonFace),
      m_foreColorFixed(SystemColors::ButtonText),
      m_backColorSel(SystemColors::Highlight),
      m_foreColorSel(SystemColors::HighlightText),
      m_backColorBkg(qint32(0x8000000Cu)),
      m_gridColor(SystemColors::Rgb(192, 192, 192)),
      m_gridColorFixed(SystemColors::Rgb(128, 128, 128)),
      m_sheetBorder(SystemColors::Rgb(128, 128, 128))
{
    m_defaultRowHeight = modUtilityForm::PixelsToTwipsY(fontMetrics().height() + 6);
    m_model = new FlexGridModel(this);
    m_hHeader = new FlexGridHeader(Qt::Horizontal, this);
    m_vHeader = new FlexGridHeader(Qt::Vertical, this);
    setHorizontalHeader(m_hHeader);
    setVerticalHeader(m_vHeader);
    setModel(m_model);
    setItemDelegate(new FlexGridDelegate(this));
    m_corner = new FlexGridCorner(this);
    setCornerButtonEnabled(false);
    QAbstractItemView::setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    m_vHeader->setDefaultSectionSize(modUtilityForm::TwipsToPixelsY(m_defaultRowHeight));
    m_hHeader->setDefaultSectionSize(modUtilityForm::TwipsToPixelsX(m_defaultColWidth));

    connect(qApp, &QApplication::focusChanged, this, &FlexGrid::onFocusChanged);
    connect(m_hHeader, &FlexGridHeader::userResized, this, [this](int col) {
        if (col >= 0 && col < Cols()) {
            m_colsData[size_t(col)].width = modUtilityForm::PixelsToTwipsX(m_hHeader->sectionSize(col));
            emit AfterUserResize(-1, col);
        }
    });
    connect(m_vHeader, &FlexGridHeader::userResized, this, [this](int row) {
        if (row >= 0 && row < Rows()) {
            m_rowsData[size_t(row)].height = modUtilityForm::PixelsToTwipsY(m_vHeader->sectionSize(row));
            emit AfterUserResize(row, -1);
        }
    });
    connect(m_hHeader, &QHeaderView::sectionResized, this, [this] { updateEditorGeometry(); });
    connect(m_vHeader, &QHeaderView::sectionResized, this, [this] { updateEditorGeometry(); });

    setCols(10);
    setRows(50);
    setFixedRows(1);
    setFixedCols(1);
    m_row = m_rowSel = 1;
    m_col = m_colSel = 1;
    setBackColorBkg(m_backColorBkg);
    syncSections();
}

FlexGrid::~FlexGrid()
{
    disconnect(qApp, &QApplication::focusChanged, this, &FlexGrid::onFocusChanged);
}

// ---------------------------------------------------------------- geometry

void FlexGrid::setRows(int rows)
{
    rows = std::max(0, rows);
    const int n = Rows();
    if (rows == n)
        return;
    if (m_editor && m_editRow >= rows)
        CancelEdit();
    if (rows > n) {
        m_model->beginRows(n, rows - 1, true);
        RowRec rec;
        rec.cells.resize(size_t(Cols()));
        m_rowsData.insert(m_rowsData.end(), size_t(rows - n), rec);
        m_model->endRows(true);
    } else {
        m_model->beginRows(rows, n - 1, false);
        m_rowsData.resize(size_t(rows));
        m_model->endRows(false);
    }
    if (m_fixedRows > rows)
        m_fixedRows = rows;
    for (int r = std::min(n, rows); r < rows; ++r)
        syncRowSection(r);
    clampCursor();
    refreshHeaders();
}

void FlexGrid::setCols(int cols)
{
    cols = std::max(0, cols);
    const int n = Cols();
    if (cols == n)
        return;
    if (m_editor && m_editCol >= cols)
        CancelEdit();
    if (cols > n) {
        m_model->beginCols(n, cols - 1, true);
        m_colsData.resize(size_t(cols));
        for (RowRec& r : m_rowsData)
            r.cells.resize(size_t(cols));
        m_model->endCols(true);
    } else {
        m_model->beginCols(cols, n - 1, false);
        m_colsData.resize(size_t(cols));
        for (RowRec& r : m_rowsData)
            r.cells.resize(size_t(cols));
        m_model->endCols(false);
    }
    if (m_fixedCols > cols)
        m_fixedCols = cols;
    for (int c = std::min(n, cols); c < cols; ++c)
        syncColSection(c);
    clampCursor();
    refreshHeaders();
}

void FlexGrid::setFixedRows(int rows)
{
    rows = std::clamp(rows, 0, Rows());
    if (rows == m_fixedRows)
        return;
    const int old = m_fixedRows;
    m_fixedRows = rows;
    for (int r = std::min(old, rows); r < std::max(old, rows); ++r)
        syncRowSection(r);
    clampCursor();
    refreshHeaders();
}

void FlexGrid::setFixedCols(int cols)
{
    cols = std::clamp(cols, 0, Cols());
    if (cols == m_fixedCols)
        return;
    const int old = m_fixedCols;
    const int oldLeft = m_fixedCols + FrozenCols();
    m_fixedCols = cols;
    const int left = m_fixedCols + FrozenCols();
    for (int c = std::min(old, cols); c < std::max(oldLeft, left); ++c)
        syncColSection(c);
    clampCursor();
    refreshHeaders();
}

int FlexGrid::FrozenCols() const
{
    return std::clamp(m_frozenCols, 0, std::max(0, Cols() - m_fixedCols));
}

void FlexGrid::setFrozenCols(int cols)
{
    cols = std::max(0, cols);
    if (cols == m_frozenCols)
        return;
    // An open editor lives in the part of its cell; it is closed first.
    if (m_editor)
        CommitEdit();
    const int oldLeft = m_fixedCols + FrozenCols();
    m_frozenCols = cols;
    const int left = m_fixedCols + FrozenCols();
    for (int c = m_fixedCols; c < std::max(oldLeft, left); ++c)
        syncColSection(c);
    refreshHeaders();
}

void FlexGrid::syncRowSection(int row)
{
    if (row < 0 || row >= Rows())
        return;
    const bool hidden = row < m_fixedRows || m_rowsData[size_t(row)].hidden;
    if (m_vHeader->isSectionHidden(row) != hidden)
        m_vHeader->setSectionHidden(row, hidden);
    if (!hidden) {
        const int px = RowHeightPx(row);
        if (m_vHeader->sectionSize(row) != px)
            m_vHeader->resizeSection(row, px);
    }
}

void FlexGrid::syncColSection(int col)
{
    if (col < 0 || col >= Cols())
        return;
    // Fixed and frozen columns are drawn left of the scrolling cells.
    const bool hidden = col < m_fixedCols + FrozenCols() || m_colsData[size_t(col)].hidden;
    if (m_hHeader->isSectionHidden(col) != hidden)
        m_hHeader->setSectionHidden(col, hidden);
    if (!hidden) {
        const int px = ColWidthPx(col);
        if (m_hHeader->sectionSize(col) != px)
            m_hHeader->resizeSection(col, px);
    }
}

void FlexGrid::syncSections()
{
    for (int r = 0; r < Rows(); ++r)
        syncRowSection(r);
    for (int c = 0; c < Cols(); ++c)
        syncColSection(c);
    refreshHeaders();
}

void FlexGrid::refreshHeaders()
{
    m_hHeader->setVisible(m_fixedRows > 0 && FixedRowsHeightPx() > 0);
    m_vHeader->setVisible(FixedColsWidthPx() + FrozenColsWidthPx() > 0);
    m_hHeader->setStretchLastSection(m_extendLastCol);
    updateGeometries();
    updateAll();
}

void FlexGrid::updateAll()
{
    viewport()->update();
    m_hHeader->viewport()->update();
    m_vHeader->viewport()->update();
    m_corner->update();
}

void FlexGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_corner)
        return;
    const int w = m_vHeader->isVisible() ? m_vHeader->width() : 0;
    const int h = m_hHeader->isVisible() ? m_hHeader->height() : 0;
    m_corner->setGeometry(frameWidth(), frameWidth(), w, h);
    m_corner->setVisible(w > 0 && h > 0);
    m_corner->raise();
    updateEditorGeometry();
}

int FlexGrid::FixedRowsHeightPx() const
{
    int h = 0;
    for (int r = 0; r < m_fixedRows && r < Rows(); ++r)
        if (!m_rowsData[size_t(r)].hidden)
            h += RowHeightPx(r);
    return h;
}

int FlexGrid::FixedColsWidthPx() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols && c < Cols(); ++c)
        if (!m_colsData[size_t(c)].hidden)
            w += ColWidthPx(c);
    return w;
}

int FlexGrid::FrozenColsWidthPx() const
{
    int w = 0;
    for (int c = m_fixedCols; c < m_fixedCols + FrozenCols(); ++c)
        if (!m_colsData[size_t(c)].hidden)
            w += ColWidthPx(c);
    return w;
}

int FlexGrid::RowHeightPx(int row) const
{
    return modUtilityForm::TwipsToPixelsY(RowHeight(row));
}

int FlexGrid::ColWidthPx(int col) const
{
    return modUtilityForm::TwipsToPixelsX(ColWidth(col));
}

// ---------------------------------------------------------------- cursor

void FlexGrid::clampCursor()
{
    auto clampIndex = [](int v, int fixed, int count) {
        if (count <= 0)
            return -1;
        const int low = fixed < count ? fixed : count - 1;
        return std::clamp(v, low, count - 1);
    };
    m_row = clampIndex(m_row, m_fixedRows, Rows());
    m_rowSel = clampIndex(m_rowSel, m_fixedRows, Rows());
    m_col = clampIndex(m_col, m_fixedCols, Cols());
    m_colSel = clampIndex(m_colSel, m_fixedCols, Cols());
}

void FlexGrid::moveCursor(int row, int col, bool extend, bool byUser)
{
    if (Rows() == 0 || Cols() == 0)
        return;
    row = std::clamp(row, 0, Rows() - 1);
    col = std::clamp(col, 0, Cols() - 1);
    if (m_editor && !CommitEdit())
        return;
    const int oldRow = m_row, oldCol = m_col, oldRowSel = m_rowSel, oldColSel = m_colSel;
    if (!extend) {
        if (row != m_row || col != m_col) {
            bool cancel = false;
            emit BeforeRowColChange(oldRow, oldCol, row, col, cancel);
            if (cancel && byUser)
                return;
            m_row = row;
            m_col = col;
        }
        m_rowSel = row;
        m_colSel = col;
    } else {
        m_rowSel = row;
        m_colSel = col;
    }
    const bool cursorMoved = oldRow != m_row || oldCol != m_col;
    if (byUser)
        ShowCell(extend ? m_rowSel : m_row, extend ? m_colSel : m_col);
    if (cursorMoved) {
        probeCurrentCell();
        emit AfterRowColChange(oldRow, oldCol, m_row, m_col);
        emit RowColChange();
    }
    if (cursorMoved || oldRowSel != m_rowSel || oldColSel != m_colSel) {
        emit AfterSelChange(oldRowSel, oldColSel, m_rowSel, m_colSel);
        emit SelChange();
    }
    updateAll();
}

void FlexGrid::setSelectionEnd(int rowSel, int colSel)
{
    moveCursor(rowSel, colSel, true, false);
}

void FlexGrid::probeCurrentCell()
{
    if (!m_editable || m_row < m_fixedRows || m_col < m_fixedCols || m_editor)
        return;
    bool cancel = false;
    emit BeforeEdit(m_row, m_col, cancel);
}

void FlexGrid::setRow(int row)
{
    moveCursor(row, m_col, false, false);
}

void FlexGrid::setCol(int col)
{
    if (m_editor && !CommitEdit())
        return;
    if (col == m_col)
        return;
    moveCursor(m_row, col, false, false);
}

void FlexGrid::setRowSel(int row)
{
    setSelectionEnd(row, m_colSel);
}

void FlexGrid::setColSel(int col)
{
    setSelectionEnd(m_rowSel, col);
}

void FlexGrid::Select(int row1, int col1, int row2, int col2)
{
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (Rows() == 0 || Cols() == 0)
        return;
    moveCursor(row1, col1, false, false);
    if (m_row == std::clamp(row1, 0, Rows() - 1) && m_col == std::clamp(col1, 0, Cols() - 1))
        moveCursor(row2, col2, true, false);
}

void FlexGrid::GetSelection(int& row1, int& col1, int& row2, int& col2) const
{
    row1 = std::min(m_row, m_rowSel);
    row2 = std::max(m_row, m_rowSel);
    col1 = std::min(m_col, m_colSel);
    col2 = std::max(m_col, m_colSel);
}

int FlexGrid::TopRow() const
{
    const int r = m_vHeader->logicalIndexAt(0);
    return r >= 0 ? r : std::min(m_fixedRows, std::max(0, Rows() - 1));
}

void FlexGrid::setTopRow(int row)
{
    if (row < m_fixedRows || row >= Rows())
        return;
    verticalScrollBar()->setValue(m_vHeader->sectionPosition(row));
}

int FlexGrid::LeftCol() const
{
    const int c = m_hHeader->logicalIndexAt(0);
    return c >= 0 ? c : std::min(m_fixedCols, std::max(0, Cols() - 1));
}

void FlexGrid::setLeftCol(int col)
{
    if (col < m_fixedCols || col >= Cols())
        return;
    if (IsFrozenCol(col)) {
        horizontalScrollBar()->setValue(0);
        return;
    }
    horizontalScrollBar()->setValue(m_hHeader->sectionPosition(col));
}

int FlexGrid::BottomRow() const
{
    const int r = m_vHeader->logicalIndexAt(viewport()->height() - 1);
    return r >= 0 ? r : Rows() - 1;
}

int FlexGrid::RightCol() const
{
    const int c = m_hHeader->logicalIndexAt(viewport()->width() - 1);
    return c >= 0 ? c : Cols() - 1;
}

void FlexGrid::ShowCell(int row, int col)
{
    if (row >= m_fixedRows && row < Rows() && !m_vHeader->isSectionHidden(row)) {
        const int pos = m_vHeader->sectionPosition(row);
        const int size = m_vHeader->sectionSize(row);
        QScrollBar* bar = verticalScrollBar();
        if (pos < bar->value())
            bar->setValue(pos);
        else if (pos + size > bar->value() + viewport()->height())
            bar->setValue(pos + size - viewport()->height());
    }
    if (col >= m_fixedCols && col < Cols() && !m_hHeader->isSectionHidden(col)) {
        const int pos = m_hHeader->sectionPosition(col);
        const int size = m_hHeader->sectionSize(col);
        QScrollBar* bar = horizontalScrollBar();
        if (pos < bar->value())
            bar->setValue(pos);
        else if (pos + size > bar->value() + viewport()->width())
            bar->setValue(std::min(pos, pos + size - viewport()->width()));
    }
}

// ---------------------------------------------------------------- texts

QString FlexGrid::TextMatrix(int row, int col) const
{
    return validCell(row, col) ? m_rowsData[size_t(row)].cells[size_t(col)].text : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!validCell(row, col))
        return;
    QString& t = m_rowsData[size_t(row)].cells[size_t(col)].text;
    if (t == text)
        return;
    t = text;
    notifyCellChanged(row, col);
    emit CellChanged(row, col);
}

void FlexGrid::notifyCellChanged(int row, int col)
{
    if (row < m_fixedRows || col < m_fixedCols) {
        m_hHeader->viewport()->update();
        m_vHeader->viewport()->update();
        m_corner->update();
    } else {
        m_model->cellsChanged(row, col, row, col);
    }
}

QString FlexGrid::DisplayText(int row, int col) const
{
    if (!validCell(row, col))
        return QString();
    const QString& text = m_rowsData[size_t(row)].cells[size_t(col)].text;
    if (row < m_fixedRows || col < m_fixedCols || text.isEmpty())
        return text;
    const ColRec& c = m_colsData[size_t(col)];
    if (!c.comboList.isEmpty() && c.comboList != ComboListButton() && c.comboList != QStringLiteral("|...")) {
        const ComboListSpec& list = c.parsedList;
        if (c.listHasData) {
            const QString t = text.trimmed();
            bool numeric = !t.isEmpty();
            for (QChar ch : t)
                numeric = numeric && (ch.isDigit() || ch == QLatin1Char('-'));
            if (numeric) {
                const qint32 id = leadingWhole(t);
                for (const ComboListItem& item : list.Items)
                    if (item.HasItemData && item.ItemData == id)
                        return item.Text;
            }
        }
        return text;
    }
    if (!c.format.isEmpty() && c.dataType != DataTypeBoolean) {
        double v = 0;
        if (NumberFormat::ParseDisplayNumber(text, &v))
            return NumberFormat::Apply(v, c.format);
    }
    return text;
}

QVariant FlexGrid::Cell(CellSetting setting, int row, int col) const
{
    if (!validCell(row, col))
        return setting == CellText || setting == CellTextDisplay ? QVariant(QString()) : QVariant(0);
    const CellRec& c = m_rowsData[size_t(row)].cells[size_t(col)];
    switch (setting) {
    case CellText: return c.text;
    case CellAlignment: return c.alignment;
    case CellBorderBottom: return c.borderBottom;
    case CellBackColor: return c.back;
    case CellForeColor: return c.fore;
    case CellTextDisplay: return DisplayText(row, col);
    case CellData: return c.data.isValid() ? c.data : QVariant(0);
    }
    return QVariant();
}

void FlexGrid::setCell(CellSetting setting, int row1, int col1, int row2, int col2, const QVariant& value)
{
    if (Rows() == 0 || Cols() == 0)
        return;
    if (row2 < row1)
        std::swap(row1, row2);
    if (col2 < col1)
        std::swap(col1, col2);
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, Rows() - 1);
    col2 = std::min(col2, Cols() - 1);
    if (row1 > row2 || col1 > col2)
        return;
    if (setting == CellText) {
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c)
                setTextMatrix(r, c, value.toString());
        return;
    }
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            CellRec& cell = m_rowsData[size_t(r)].cells[size_t(c)];
            switch (setting) {
            case CellBackColor: cell.back = value.toInt(); break;
            case CellForeColor: cell.fore = value.toInt(); break;
            case CellData: cell.data = value; break;
            case CellAlignment: cell.alignment = value.toInt(); break;
            case CellBorderBottom: cell.borderBottom = value.toInt(); break;
            default: break;
            }
        }
    }
    if (setting == CellBackColor || setting == CellForeColor || setting == CellAlignment ||
        setting == CellBorderBottom)
        updateAll();
}

QIcon FlexGrid::CellPicture(int row, int col) const
{
    return validCell(row, col) ? m_rowsData[size_t(row)].cells[size_t(col)].picture : QIcon();
}

void FlexGrid::setCellPicture(int row, int col, const QIcon& picture)
{
    if (!validCell(row, col))
        return;
    QIcon& own = m_rowsData[size_t(row)].cells[size_t(col)].picture;
    if (own.isNull() && picture.isNull())
        return;
    own = picture;
    notifyCellChanged(row, col);
}

QSize FlexGrid::pictureSize(const QIcon& picture, int cellHeight) const
{
    const QList<QSize> sizes = picture.availableSizes();
    QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    const int room = std::max(0, cellHeight - 2);
    if (size.height() > room && size.height() > 0)
        size = QSize(size.width() * room / size.height(), room);
    return size;
}

bool FlexGrid::CellChecked(int row, int col) const
{
    return isTrueText(TextMatrix(row, col));
}

void FlexGrid::AddItem(const QString& text, int index)
{
    if (index < 0 || index > Rows())
        index = Rows();
    RowRec rec;
    rec.cells.resize(size_t(Cols()));
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int c = 0; c < Cols() && c < parts.size(); ++c)
        rec.cells[size_t(c)].text = parts.at(c);
    if (m_editor && index <= m_editRow)
        CommitEdit();
    m_model->beginRows(index, index, true);
    m_rowsData.insert(m_rowsData.begin() + index, rec);
    m_model->endRows(true);
    for (int r = index; r < Rows() && r <= std::max(index, m_fixedRows); ++r)
        syncRowSection(r);
    clampCursor();
    if (index < m_fixedRows)
        refreshHeaders();
    updateAll();
}

void FlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= Rows())
        return;
    if (m_editor && m_editRow == index)
        CancelEdit();
    m_model->beginRows(index, index, false);
    m_rowsData.erase(m_rowsData.begin() + index);
    m_model->endRows(false);
    if (m_fixedRows > Rows())
        m_fixedRows = Rows();
    for (int r = index; r < Rows() && r <= m_fixedRows; ++r)
        syncRowSection(r);
    clampCursor();
    if (index < m_fixedRows)
        refreshHeaders();
    updateAll();
}

// ---------------------------------------------------------------- rows and columns

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        return m_defaultRowHeight;
    const int h = m_rowsData[size_t(row)].height;
    return h >= 0 ? h : m_defaultRowHeight;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    twips = std::max(0, twips);
    if (row < 0) {
        m_defaultRowHeight = twips;
        for (RowRec& r : m_rowsData)
            r.height = -1;
        m_vHeader->setDefaultSectionSize(modUtilityForm::TwipsToPixelsY(twips));
        syncSections();
        return;
    }
    if (row >= Rows())
        return;
    m_rowsData[size_t(row)].height = twips;
    syncRowSection(row);
    if (row < m_fixedRows)
        refreshHeaders();
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        return m_defaultColWidth;
    const int w = m_colsData[size_t(col)].width;
    return w >= 0 ? w : m_defaultColWidth;
}

void FlexGrid::setColWidth(int col, int twips)
{
    twips = std::max(0, twips);
    if (col < 0) {
        m_defaultColWidth = twips;
        for (ColRec& c : m_colsData)
            c.width = -1;
        m_hHeader->setDefaultSectionSize(modUtilityForm::TwipsToPixelsX(twips));
        syncSections();
        return;
    }
    if (col >= Cols())
        return;
    m_colsData[size_t(col)].width = twips;
    syncColSection(col);
    if (col < m_fixedCols + FrozenCols())
        refreshHeaders();
}

bool FlexGrid::RowHidden(int row) const
{
    return row >= 0 && row < Rows() && m_rowsData[size_t(row)].hidden;
}

void FlexGrid::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= Rows() || m_rowsData[size_t(row)].hidden == hidden)
        return;
    m_rowsData[size_t(row)].hidden = hidden;
    syncRowSection(row);
    if (row < m_fixedRows)
        refreshHeaders();
}

bool FlexGrid::ColPictureOnly(int col) const
{
    return col >= 0 && col < Cols() && m_colsData[size_t(col)].pictureOnly;
}

void FlexGrid::setColPictureOnly(int col, bool pictureOnly)
{
    if (col < 0 || col >= Cols() || m_colsData[size_t(col)].pictureOnly == pictureOnly)
        return;
    m_colsData[size_t(col)].pictureOnly = pictureOnly;
    viewport()->update();
}

bool FlexGrid::ColHidden(int col) const
{
    return col >= 0 && col < Cols() && m_colsData[size_t(col)].hidden;
}

void FlexGrid::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= Cols() || m_colsData[size_t(col)].hidden == hidden)
        return;
    if (hidden && m_editor && m_editCol == col)
        CommitEdit();
    m_colsData[size_t(col)].hidden = hidden;
    syncColSection(col);
    if (col < m_fixedCols + FrozenCols())
        refreshHeaders();
}

QVariant FlexGrid::RowData(int row) const
{
    return row >= 0 && row < Rows() ? m_rowsData[size_t(row)].data : QVariant();
}

void FlexGrid::setRowData(int row, const QVariant& data)
{
    if (row >= 0 && row < Rows())
        m_rowsData[size_t(row)].data = data;
}

QString FlexGrid::ColComboList(int col) const
{
    return col >= 0 && col < Cols() ? m_colsData[size_t(col)].comboList : QString();
}

void FlexGrid::setColComboList(int col, const QString& list)
{
    if (col < 0 || col >= Cols())
        return;
    ColRec& c = m_colsData[size_t(col)];
    c.comboList = list;
    c.parsedList = ParseComboList(list);
    c.listHasData = false;
    for (const ComboListItem& item : c.parsedList.Items)
        c.listHasData = c.listHasData || item.HasItemData;
    updateAll();
}

void FlexGrid::setComboList(const QString& list)
{
    m_comboList = list;
    viewport()->update();
}

QString FlexGrid::ColFormat(int col) const
{
    return col >= 0 && col < Cols() ? m_colsData[size_t(col)].format : QString();
}

void FlexGrid::setColFormat(int col, const QString& format)
{
    if (col < 0 || col >= Cols())
        return;
    m_colsData[size_t(col)].format = format;
    viewport()->update();
}

int FlexGrid::ColDataType(int col) const
{
    return col >= 0 && col < Cols() ? m_colsData[size_t(col)].dataType : 0;
}

void FlexGrid::setColDataType(int col, int type)
{
    if (col >= 0 && col < Cols()) {
        m_colsData[size_t(col)].dataType = type;
        viewport()->update();
    }
}

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < Cols() ? m_colsData[size_t(col)].alignment : AlignGeneral;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0) {
        for (ColRec& c : m_colsData)
            c.alignment = alignment;
    } else if (col < Cols()) {
        m_colsData[size_t(col)].alignment = alignment;
    }
    viewport()->update();
}

int FlexGrid::FixedAlignment(int col) const
{
    return col >= 0 && col < Cols() ? m_colsData[size_t(col)].fixedAlignment : AlignCenter;
}

void FlexGrid::setFixedAlignment(int col, int alignment)
{
    if (col < 0) {
        for (ColRec& c : m_colsData)
            c.fixedAlignment = alignment;
    } else if (col < Cols()) {
        m_colsData[size_t(col)].fixedAlignment = alignment;
    }
    updateAll();
}

int FlexGrid::ColSort(int col) const
{
    return col >= 0 && col < Cols() ? m_colsData[size_t(col)].sort : 0;
}

void FlexGrid::setColSort(int col, int order)
{
    if (col >= 0 && col < Cols())
        m_colsData[size_t(col)].sort = order;
}

bool FlexGrid::MergeRow(int row) const
{
    return row >= 0 && row < Rows() && m_rowsData[size_t(row)].merge;
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    if (row < 0) {
        for (RowRec& r : m_rowsData)
            r.merge = merge;
    } else if (row < Rows()) {
        m_rowsData[size_t(row)].merge = merge;
    }
    updateAll();
}

bool FlexGrid::MergeCol(int col) const
{
    return col >= 0 && col < Cols() && m_colsData[size_t(col)].merge;
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    if (col < 0) {
        for (ColRec& c : m_colsData)
            c.merge = merge;
    } else if (col < Cols()) {
        m_colsData[size_t(col)].merge = merge;
    }
    updateAll();
}

// ---------------------------------------------------------------- sorting

void FlexGrid::setSort(int order)
{
    if (order <= 0 || Rows() <= m_fixedRows || Cols() <= m_fixedCols)
        return;
    int first = m_fixedRows, last = Rows() - 1;
    if (m_row != m_rowSel) {
        first = std::max(m_fixedRows, std::min(m_row, m_rowSel));
        last = std::max(m_row, m_rowSel);
    }
    QList<QPair<int, int>> keys;
    for (int c = std::min(m_col, m_colSel); c <= std::max(m_col, m_colSel); ++c) {
        const int o = order == 10 ? ColSort(c) : order;
        if (o > 0)
            keys << qMakePair(c, o);
    }
    sortRows(first, last, keys);
}

void FlexGrid::sortRows(int first, int last, const QList<QPair<int, int>>& keys)
{
    if (keys.isEmpty() || first >= last)
        return;
    if (m_editor)
        CommitEdit();
    auto compare = [&](const RowRec& a, const RowRec& b) {
        for (const auto& [col, order] : keys) {
            const QString& ta = a.cells[size_t(col)].text;
            const QString& tb = b.cells[size_t(col)].text;
            int cmp = 0;
            const bool descending = order % 2 == 0;
            if (order == 1 || order == 2) {
                // Numbers first, in numeric order, then texts.
                double va = 0, vb = 0;
                const bool na = NumberFormat::ParseDisplayNumber(ta, &va);
                const bool nb = NumberFormat::ParseDisplayNumber(tb, &vb);
                if (na && nb)
                    cmp = va < vb ? -1 : va > vb ? 1 : 0;
                else if (na != nb)
                    cmp = na ? -1 : 1;
                else
                    cmp = ta.compare(tb, Qt::CaseInsensitive);
            } else if (order == 3 || order == 4) {
                double va = 0, vb = 0;
                NumberFormat::ParseDisplayNumber(ta, &va);
                NumberFormat::ParseDisplayNumber(tb, &vb);
                cmp = va < vb ? -1 : va > vb ? 1 : 0;
            } else if (order == 5 || order == 6) {
                cmp = ta.compare(tb, Qt::CaseInsensitive);
            } else {
                cmp = ta.compare(tb, Qt::CaseSensitive);
            }
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    };
    std::stable_sort(m_rowsData.begin() + first, m_rowsData.begin() + last + 1, compare);
    for (int r = first; r <= last; ++r)
        syncRowSection(r);
    m_model->cellsChanged(first, 0, last, Cols() - 1);
    updateAll();
}

// ---------------------------------------------------------------- settings

void FlexGrid::setSelectionMode(int mode)
{
    m_selectionMode = mode;
    updateAll();
}

void FlexGrid::setAllowUserResizing(int mode)
{
    m_allowUserResizing = mode;
    m_hHeader->setSectionResizeMode(canResizeColumns() ? QHeaderView::Interactive : QHeaderView::Fixed);
    m_vHeader->setSectionResizeMode(canResizeRows() ? QHeaderView::Interactive : QHeaderView::Fixed);
    syncSections();
}

void FlexGrid::setHighLight(int mode)
{
    m_highLight = mode;
    viewport()->update();
}

void FlexGrid::setFocusRect(int mode)
{
    m_focusRect = mode;
    viewport()->update();
}

void FlexGrid::setScrollTrack(bool track)
{
    m_scrollTrack = track;
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setTracking(true);
}

void FlexGrid::setGridLines(int lines)
{
    m_gridLines = lines;
    viewport()->update();
}

void FlexGrid::setGridLinesFixed(int lines)
{
    m_gridLinesFixed = lines;
    updateAll();
}

void FlexGrid::setMergeCells(int mode)
{
    m_mergeCells = mode;
    updateAll();
}

void FlexGrid::setScrollBars(int bars)
{
    m_scrollBars = bars;
    setHorizontalScrollBarPolicy((bars == 1 || bars == 3) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((bars == 2 || bars == 3) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::setExtendLastCol(bool extend)
{
    m_extendLastCol = extend;
    refreshHeaders();
}

void FlexGrid::setRedraw(int redraw)
{
    const bool wasOn = m_redraw != 0;
    m_redraw = redraw;
    const bool on = redraw != 0;
    setUpdatesEnabled(on);
    if (on && !wasOn) {
        refreshHeaders();
        updateAll();
    }
}

void FlexGrid::setBackColor(qint32 c)
{
    m_backColor = c;
    viewport()->update();
}

void FlexGrid::setForeColor(qint32 c)
{
    m_foreColor = c;
    viewport()->update();
}

void FlexGrid::setBackColorFixed(qint32 c)
{
    m_backColorFixed = c;
    updateAll();
}

void FlexGrid::setForeColorFixed(qint32 c)
{
    m_foreColorFixed = c;
    updateAll();
}

void FlexGrid::setBackColorSel(qint32 c)
{
    m_backColorSel = c;
    viewport()->update();
}

void FlexGrid::setForeColorSel(qint32 c)
{
    m_foreColorSel = c;
    viewport()->update();
}

void FlexGrid::setBackColorBkg(qint32 c)
{
    m_backColorBkg = c;
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, SystemColors::ToQColor(c));
    pal.setColor(QPalette::Window, SystemColors::ToQColor(c));
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->update();
}

void FlexGrid::setGridColor(qint32 c)
{
    m_gridColor = c;
    viewport()->update();
}

void FlexGrid::setGridColorFixed(qint32 c)
{
    m_gridColorFixed = c;
    updateAll();
}

void FlexGrid::setSheetBorder(qint32 c)
{
    m_sheetBorder = c;
}

// ---------------------------------------------------------------- placement

int FlexGrid::ClientWidth() const
{
    int w = contentsRect().width();
    if (verticalScrollBar()->isVisible())
        w -= verticalScrollBar()->width();
    return modUtilityForm::PixelsToTwipsX(std::max(0, w));
}

int FlexGrid::ClientHeight() const
{
    int h = contentsRect().height();
    if (horizontalScrollBar()->isVisible())
        h -= horizontalScrollBar()->height();
    return modUtilityForm::PixelsToTwipsY(std::max(0, h));
}

int FlexGrid::Left() const
{
    return modUtilityForm::PixelsToTwipsX(x());
}

int FlexGrid::Top() const
{
    return modUtilityForm::PixelsToTwipsY(y());
}

int FlexGrid::Width() const
{
    return modUtilityForm::PixelsToTwipsX(width());
}

int FlexGrid::Height() const
{
    return modUtilityForm::PixelsToTwipsY(height());
}

void FlexGrid::Move(int left, int top, int width, int height)
{
    setGeometry(modUtilityForm::TwipsToPixelsX(left), modUtilityForm::TwipsToPixelsY(top), std::max(0, modUtilityForm::TwipsToPixelsX(width)),
                std::max(0, modUtilityForm::TwipsToPixelsY(height)));
}

// ---------------------------------------------------------------- painting

QString FlexGrid::effectiveList(int row, int col) const
{
    Q_UNUSED(row);
    return !m_comboList.isEmpty() ? m_comboList : ColComboList(col);
}

bool FlexGrid::hasDropButton(int row, int col) const
{
    if (row != m_row || col != m_col || !m_editable || m_editor || ColDataType(col) == DataTypeBoolean)
        return false;
    return !effectiveList(row, col).isEmpty();
}

QRect FlexGrid::buttonRect(const QRect& cellRect) const
{
    const int w = std::min(cellRect.height(), 18);
    return QRect(cellRect.right() - w + 1, cellRect.top(), w, cellRect.height());
}

void FlexGrid::paintDataCell(QPainter* p, const QRect& rect, int row, int col) const
{
    if (!validCell(row, col))
        return;
    const CellRec& cell = m_rowsData[size_t(row)].cells[size_t(col)];
    const bool current = row == m_row && col == m_col;
    int r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    bool inSel = row >= r1 && row <= r2 && col >= c1 && col <= c2;
    if (m_selectionMode == 1 || m_selectionMode == 3)
        inSel = row >= r1 && row <= r2;
    else if (m_selectionMode == 2)
        inSel = col >= c1 && col <= c2;
    const bool highlight = m_highLight == 1 || (m_highLight == 2 && m_focusInside);
    const bool selected = highlight && inSel && !(current && m_focusRect != 0 && m_selectionMode == 0);

    p->save();
    p->setClipRect(rect);
    const qint32 back = selected ? m_backColorSel : (cell.back ? cell.back : m_backColor);
    const qint32 fore = selected ? m_foreColorSel : (cell.fore ? cell.fore : m_foreColor);
    p->fillRect(rect, SystemColors::ToQColor(back));
    const ColRec& c = m_colsData[size_t(col)];
    QRect textRect = rect.adjusted(3, 0, -3, 0);
    if (hasDropButton(row, col))
        textRect.setRight(buttonRect(rect).left() - 2);
    if (!cell.picture.isNull() && c.dataType != DataTypeBoolean) {
        const QSize size = pictureSize(cell.picture, rect.height());
        const QRect at(rect.left() + 2, rect.top() + (rect.height() - size.height()) / 2, size.width(),
                       size.height());
        cell.picture.paint(p, at);
        textRect.setLeft(at.right() + 3);
    }
    if (c.dataType == DataTypeBoolean) {
        QStyleOptionButton opt;
        const int s = std::min(13, rect.height() - 2);
        opt.rect = QRect(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
        opt.state = QStyle::State_Enabled | (isTrueText(cell.text) ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, this);
    } else if (!c.pictureOnly) {
        const QString text = DisplayText(row, col);
        int align = Qt::AlignVCenter;
        double dummy;
        switch (cell.alignment ? cell.alignment : c.alignment) {
        case AlignLeft: align |= Qt::AlignLeft; break;
        case AlignCenter: align |= Qt::AlignHCenter; break;
        case AlignRight: align |= Qt::AlignRight; break;
        default:
            align |= NumberFormat::ParseDisplayNumber(text, &dummy) ? Qt::AlignRight : Qt::AlignLeft;
            break;
        }
        p->setPen(SystemColors::ToQColor(fore));
        p->drawText(textRect, align | Qt::TextSingleLine, text);
    }
    if (hasDropButton(row, col)) {
        const QRect b = buttonRect(rect);
        QStyleOptionButton opt;
        opt.rect = b;
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, p, this);
        const QString list = effectiveList(row, col);
        if (list == ComboListButton() || list == QStringLiteral("|...")) {
            p->setPen(palette().color(QPalette::ButtonText));
            p->drawText(b, Qt::AlignCenter, QStringLiteral("..."));
        } else {
            QStyleOption arrow;
            arrow.rect = b.adjusted(3, 3, -3, -3);
            arrow.state = QStyle::State_Enabled;
            arrow.palette = palette();
            style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, p, this);
        }
    }
    if (m_gridLines != 0) {
        p->setPen(SystemColors::ToQColor(m_gridColor));
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (cell.borderBottom) {
        p->setPen(SystemColors::ToQColor(cell.borderBottom));
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (current && m_focusRect != 0 && m_focusInside && !m_editor) {
        QPen pen(SystemColors::ToQColor(m_foreColor));
        pen.setWidth(m_focusRect == 2 ? 2 : 1);
        if (m_focusRect == 1)
            pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->drawRect(rect.adjusted(1, 1, m_focusRect == 2 ? -2 : -2, m_focusRect == 2 ? -2 : -2));
    }
    p->restore();
}

void FlexGrid::paintFixedArea(QPainter* p, const QList<int>& rows, const QList<int>& cols,
                              const QList<QPair<int, int>>& rowSpans, const QList<QPair<int, int>>& colSpans,
                              const QRect& inView) const
{
    const qsizetype nr = rows.size(), nc = cols.size();
    if (nr == 0 || nc == 0)
        return;
    std::vector<bool> covered(size_t(nr * nc), false);
    auto at = [&](qsizetype i, qsizetype j) { return covered[size_t(i * nc + j)]; };
    for (qsizetype i = 0; i < nr; ++i) {
        for (qsizetype j = 0; j < nc; ++j) {
            if (at(i, j))
                continue;
            const int r = rows[i], c = cols[j];
            const QString text = TextMatrix(r, c);
            qsizetype i2 = i, j2 = j;
            if (m_mergeCells != 0 && !text.isEmpty()) {
                if (MergeRow(r))
                    while (j2 + 1 < nc && !at(i, j2 + 1) && TextMatrix(r, cols[j2 + 1]) == text)
                        ++j2;
                if (MergeCol(c)) {
                    for (;;) {
                        if (i2 + 1 >= nr)
                            break;
                        bool same = true;
                        for (qsizetype k = j; k <= j2 && same; ++k)
                            same = !at(i2 + 1, k) && TextMatrix(rows[i2 + 1], cols[k]) == text;
                        if (!same)
                            break;
                        ++i2;
                    }
                }
            }
            for (qsizetype a = i; a <= i2; ++a)
                for (qsizetype b = j; b <= j2; ++b)
                    covered[size_t(a * nc + b)] = true;
            const int x = colSpans[j].first;
            const int y = rowSpans[i].first;
            const int w = colSpans[j2].first + colSpans[j2].second - x;
            const int h = rowSpans[i2].first + rowSpans[i2].second - y;
            const QRect rect(x, y, w, h);
            const CellRec& cell = m_rowsData[size_t(r)].cells[size_t(c)];
            p->fillRect(rect, SystemColors::ToQColor(cell.back ? cell.back : m_backColorFixed));
            if (m_gridLinesFixed != 0) {
                p->setPen(SystemColors::ToQColor(m_gridColorFixed));
                p->drawLine(rect.topRight(), rect.bottomRight());
                p->drawLine(rect.bottomLeft(), rect.bottomRight());
            }
            int align = Qt::AlignVCenter | Qt::TextWordWrap;
            switch (FixedAlignment(c)) {
            case AlignLeft: align |= Qt::AlignLeft; break;
            case AlignRight: align |= Qt::AlignRight; break;
            default: align |= Qt::AlignHCenter; break;
            }
            QString shown = text;
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            p->setPen(SystemColors::ToQColor(cell.fore ? cell.fore : m_foreColorFixed));
            QRect textRect = rect;
            if (inView.isValid() && (i2 > i || j2 > j) && !inView.contains(rect) && rect.intersects(inView))
                textRect = rect.intersected(inView);
            p->drawText(textRect.adjusted(2, 1, -2, -1), align, shown);
        }
    }
}

// ---------------------------------------------------------------- mouse

void FlexGrid::cellAt(const QPoint& pos, int& row, int& col) const
{
    row = m_vHeader->logicalIndexAt(pos.y());
    col = -1;
    if (pos.x() >= 0) {
        col = m_hHeader->logicalIndexAt(pos.x());
    } else {
        // The frozen cells end at the viewport's left edge.
        int x = -FrozenColsWidthPx();
        for (int c = m_fixedCols; c < m_fixedCols + FrozenCols() && col < 0; ++c) {
            if (m_colsData[size_t(c)].hidden)
                continue;
            const int w = ColWidthPx(c);
            if (pos.x() >= x && pos.x() < x + w)
                col = c;
            x += w;
        }
    }
    if (row < 0 || col < 0)
        row = col = -1;
}

QRect FlexGrid::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || !IsFrozenCol(index.column()))
        return QTableView::visualRect(index);
    const int row = index.row(), col = index.column();
    if (row < m_fixedRows || m_vHeader->isSectionHidden(row) || m_colsData[size_t(col)].hidden)
        return QRect();
    int x = -FrozenColsWidthPx();
    for (int c = m_fixedCols; c < col; ++c)
        if (!m_colsData[size_t(c)].hidden)
            x += ColWidthPx(c);
    return QRect(x, m_vHeader->sectionViewportPosition(row), ColWidthPx(col), m_vHeader->sectionSize(row));
}

QModelIndex FlexGrid::indexAt(const QPoint& point) const
{
    int row, col;
    cellAt(point, row, col);
    return row >= 0 ? m_model->index(row, col) : QModelIndex();
}

void FlexGrid::frozenMouseEvent(QMouseEvent* e)
{
    const QPointF at = viewport()->mapFromGlobal(e->globalPosition());
    QMouseEvent moved(e->type(), at, e->globalPosition(), e->button(), e->buttons(), e->modifiers(),
                      e->pointingDevice());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (!m_focusInside)
            setFocus(Qt::MouseFocusReason);
        mousePressEvent(&moved);
        break;
    case QEvent::MouseMove: mouseMoveEvent(&moved); break;
    case QEvent::MouseButtonRelease: mouseReleaseEvent(&moved); break;
    case QEvent::MouseButtonDblClick: mouseDoubleClickEvent(&moved); break;
    default: break;
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    m_mouseRow = row;
    m_mouseCol = col;
    const int button = mouseButton(e->button());
    const int shift = shiftState(e->modifiers());
    const QPointF pos = mapFromGlobal(e->globalPosition());
    m_pressButton = button;
    bool cancel = false;
    emit BeforeMouseDown(button, shift, pos.x(), pos.y(), cancel);
    if (!cancel && button == 1)
        dataPress(e);
    emit MouseDown(button, shift, pos.x(), pos.y());
}

void FlexGrid::dataPress(QMouseEvent* e)
{
    const int row = m_mouseRow, col = m_mouseCol;
    if (row < 0 || col < 0)
        return;
    const QRect rect = visualRect(m_model->index(row, col));
    if (row == m_row && col == m_col && hasDropButton(row, col)
        && buttonRect(rect).contains(e->position().toPoint())) {
        const QString list = effectiveList(row, col);
        if (list == ComboListButton() || list == QStringLiteral("|...")) {
            emit CellButtonClick(row, col);
        } else {
            EditCell();
            ShowComboDropDown();
        }
        return;
    }
    moveCursor(row, col, (e->modifiers() & Qt::ShiftModifier) != 0, true);
    if (m_row == row && m_col == col && m_editable == 2 && ColDataType(col) == DataTypeBoolean
        && !(e->modifiers() & Qt::ShiftModifier))
        toggleCheck(row, col);
    m_dragSelecting = true;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_dragSelecting || !(e->buttons() & Qt::LeftButton))
        return;
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    if (row >= m_fixedRows && col >= m_fixedCols && (row != m_rowSel || col != m_colSel))
        moveCursor(row, col, true, true);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    m_dragSelecting = false;
    const QPointF pos = mapFromGlobal(e->globalPosition());
    emit MouseUp(mouseButton(e->button()), shiftState(e->modifiers()), pos.x(), pos.y());
    emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    emit DblClick();
    int row, col;
    cellAt(e->position().toPoint(), row, col);
    if (e->button() == Qt::LeftButton && m_editable == 2 && row == m_row && col == m_col
        && ColDataType(col) != DataTypeBoolean)
        EditCell();
}

void FlexGrid::fixedMousePress(QMouseEvent* e, int row, int col)
{
    if (hasFocus() == false && !m_focusInside)
        setFocus(Qt::MouseFocusReason);
    m_mouseRow = row;
    m_mouseCol = col;
    const int button = mouseButton(e->button());
    const int shift = shiftState(e->modifiers());
    const QPointF pos = mapFromGlobal(e->globalPosition());
    bool cancel = false;
    emit BeforeMouseDown(button, shift, pos.x(), pos.y(), cancel);
    m_dragSelecting = false;
    if (!cancel && button == 1 && row >= 0 && col >= 0 && Rows() > m_fixedRows && Cols() > m_fixedCols) {
        const bool extend = (e->modifiers() & Qt::ShiftModifier) != 0;
        if (row < m_fixedRows && col < m_fixedCols) {
            if (m_allowBigSelection)
                Select(m_fixedRows, m_fixedCols, Rows() - 1, Cols() - 1);
        } else if (col < m_fixedCols) {
            if (m_allowBigSelection) {
                if (extend)
                    Select(m_row, m_fixedCols, row, Cols() - 1);
                else
                    Select(row, m_fixedCols, row, Cols() - 1);
                m_dragSelecting = true;
            }
        } else if (row < m_fixedRows) {
            if (m_explorerBar != 0) {
                int order = ColSort(col) == 1 ? 2 : 1;
                emit BeforeSort(col, order);
                if (order > 0) {
                    sortRows(m_fixedRows, Rows() - 1, {qMakePair(col, order)});
                    setColSort(col, order);
                    emit AfterSort(col, order);
                }
            } else if (m_allowBigSelection) {
                if (extend)
                    Select(m_fixedRows, m_col, Rows() - 1, col);
                else
                    Select(m_fixedRows, col, Rows() - 1, col);
                m_dragSelecting = true;
            }
        }
    }
    emit MouseDown(button, shift, pos.x(), pos.y());
}

void FlexGrid::fixedMouseMove(QMouseEvent* e, int row, int col)
{
    if (!m_dragSelecting || !(e->buttons() & Qt::LeftButton))
        return;
    // A row drag goes on over the frozen cells beside the row headers.
    if (col >= 0 && col < m_fixedCols + FrozenCols() && row >= m_fixedRows && row != m_rowSel)
        setSelectionEnd(row, Cols() - 1);
    else if (row >= 0 && row < m_fixedRows && col >= m_fixedCols && col != m_colSel)
        setSelectionEnd(Rows() - 1, col);
}

void FlexGrid::fixedMouseRelease(QMouseEvent* e)
{
    m_dragSelecting = false;
    const QPointF pos = mapFromGlobal(e->globalPosition());
    emit MouseUp(mouseButton(e->button()), shiftState(e->modifiers()), pos.x(), pos.y());
    emit Click();
}

void FlexGrid::fixedMouseDoubleClick(QMouseEvent*, int, int)
{
    emit DblClick();
}

// ---------------------------------------------------------------- keys

int FlexGrid::nextVisibleRow(int row, int step) const
{
    for (int r = row + step; r >= m_fixedRows && r < Rows(); r += step)
        if (!RowHidden(r))
            return r;
    return row;
}

int FlexGrid::nextVisibleCol(int col, int step) const
{
    for (int c = col + step; c >= m_fixedCols && c < Cols(); c += step)
        if (!ColHidden(c))
            return c;
    return col;
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    int vk = virtualKey(e);
    const int shift = shiftState(e->modifiers());
    if (vk != 0) {
        emit KeyDown(vk, shift);
        if (vk == 0)
            return;
    }
    // An Esc that no handler took belongs to the window, as in any other
    // control: a dialog cancels. (An open cell editor takes the first Esc
    // itself and ends the edit.)
    if (vk == VK_ESCAPE && !m_editor) {
        e->ignore();
        return;
    }
    if (Rows() <= m_fixedRows || Cols() <= m_fixedCols)
        return;
    // Alt+Down or F4 on a list cell opens its editor with the list shown;
    // on a cell with a button they press the button, as its click does.
    if (((vk == VK_DOWN && shift == 4) || (vk == VK_F4 && shift == 0)) && m_editable
        && validCell(m_row, m_col) && m_row >= m_fixedRows && m_col >= m_fixedCols) {
        const QString list = effectiveList(m_row, m_col);
        if (list == ComboListButton() || list == QStringLiteral("|...")) {
            emit CellButtonClick(m_row, m_col);
            return;
        }
        if (!list.isEmpty()) {
            EditCell();
            ShowComboDropDown();
            return;
        }
    }
    const bool extend = (shift & 1) != 0;
    int r = extend ? m_rowSel : m_row;
    int c = extend ? m_colSel : m_col;
    bool navigate = true;
    switch (vk) {
    case VK_UP: r = nextVisibleRow(r, -1); break;
    case VK_DOWN: r = nextVisibleRow(r, 1); break;
    case VK_LEFT: c = nextVisibleCol(c, -1); break;
    case VK_RIGHT: c = nextVisibleCol(c, 1); break;
    case VK_HOME:
        c = nextVisibleCol(m_fixedCols - 1, 1);
        if (shift & 2)
            r = nextVisibleRow(m_fixedRows - 1, 1);
        break;
    case VK_END:
        c = nextVisibleCol(Cols(), -1);
        if (shift & 2)
            r = nextVisibleRow(Rows(), -1);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const int page = std::max(1, viewport()->height() / std::max(1, modUtilityForm::TwipsToPixelsY(m_defaultRowHeight)) - 1);
        for (int i = 0; i < page; ++i)
            r = nextVisibleRow(r, vk == VK_NEXT ? 1 : -1);
        break;
    }
    default: navigate = false; break;
    }
    if (navigate) {
        moveCursor(r, c, extend, true);
        return;
    }
    if (vk == VK_F2 && shift == 0) {
        EditCell();
        return;
    }
    // The character of the key. Ctrl (not AltGr's Ctrl+Alt) with a letter
    // is a command and types nothing: it gives the letter's control
    // character (Ctrl+V 22), as the keyboard gives it on Windows and X11,
    // whatever text the event carries (the Command key's on macOS and a
    // synthesized key carry the letter itself).
    QString text = e->text();
    if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::ControlModifier
        && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        text = QString(QChar(e->key() - Qt::Key_A + 1));
    int ascii = 0;
    if (vk == VK_RETURN)
        ascii = 13;
    else if (vk == VK_ESCAPE)
        ascii = 27;
    else if (vk == VK_BACK)
        ascii = 8;
    else if (text.size() == 1)
        ascii = charCode(text.at(0));
    else if (text.size() > 1)
        ascii = charCode(text.at(0));
    if (ascii == 0)
        return;
    // A key given to the grid itself while an editor is open (the editor
    // lost the focus to the grid) ends that edit first: the key then acts
    // on the current cell as on any other, never going nowhere. (A key the
    // editor passed on is the editor's.)
    if (m_editor && hasFocus() && !CommitEdit())
        return;
    emit KeyPress(ascii);
    if (ascii == 0 || m_editor)
        return;
    const QString list = effectiveList(m_row, m_col);
    if (ascii == 13) {
        if (!m_editable)
            return;
        if (list == ComboListButton())
            emit CellButtonClick(m_row, m_col);
        else if (!list.isEmpty() && list != QStringLiteral("|..."))
            EditCell();
        return;
    }
    if (ascii == 32 && ColDataType(m_col) == DataTypeBoolean) {
        toggleCheck(m_row, m_col);
        return;
    }
    if (!m_editable || ColDataType(m_col) == DataTypeBoolean)
        return;
    if (ascii == 8) {
        const QString empty;
        startEdit(&empty);
        return;
    }
    if (ascii >= 32 || ascii < 0) {
        const QString typed = keptText(text, ascii);
        startEdit(&typed);
    }
}

void FlexGrid::keyReleaseEvent(QKeyEvent* e)
{
    int vk = virtualKey(e);
    if (vk != 0)
        emit KeyUp(vk, shiftState(e->modifiers()));
    e->accept();
}

void FlexGrid::PostKeyDown(int keyCode, int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & 1)
        m |= Qt::ShiftModifier;
    if (shift & 2)
        m |= Qt::ControlModifier;
    if (shift & 4)
        m |= Qt::AltModifier;
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, qtKey(keyCode), m));
}

void FlexGrid::inputMethodEvent(QInputMethodEvent* e)
{
    if (!m_editor && m_editable && m_row >= m_fixedRows && m_col >= m_fixedCols
        && (!e->preeditString().isEmpty() || !e->commitString().isEmpty())) {
        emit ImeStartComposition();
        if (!m_editor) {
            const QString empty;
            startEdit(&empty);
        }
    }
    if (m_editLine || (m_editCombo && m_editCombo->isEditable())) {
        QCoreApplication::sendEvent(m_editor, e);
        return;
    }
    e->ignore();
}

// ---------------------------------------------------------------- focus

void FlexGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    // The open editor lost the focus to the grid itself: a press on the
    // grid's scroll bar or corner. The edit ends once the press is done, as
    // a press elsewhere ends it, so that the keys that follow start an entry
    // of their own on the current cell.
    if (now == this && m_editor && old && (old == m_editor || m_editor->isAncestorOf(old)))
        QMetaObject::invokeMethod(
            this,
            [this, editor = QPointer<QWidget>(m_editor)] {
                if (editor && m_editor == editor && hasFocus())
                    CommitEdit();
            },
            Qt::QueuedConnection);
    const bool inside = now && ancestorOf(this, now);
    if (inside && !m_focusInside) {
        m_focusInside = true;
        emit GotFocus();
        updateAll();
    } else if (!inside && m_focusInside) {
        m_focusInside = false;
        if (m_editor)
            CommitEdit();
        emit LostFocus();
        updateAll();
    }
}

void FlexGrid::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        updateAll();
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    m_vHeader->viewport()->update();
    m_hHeader->viewport()->update();
    updateEditorGeometry();
    emit AfterScroll();
}

bool FlexGrid::viewportEvent(QEvent* e)
{
    // Whatever repaints the cells repaints the frozen ones beside them.
    if (e->type() == QEvent::Paint && FrozenCols() > 0)
        m_vHeader->viewport()->update();
    return QTableView::viewportEvent(e);
}

void FlexGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (FrozenCols() > 0 && topLeft.column() < m_fixedCols + FrozenCols()
        && bottomRight.column() >= m_fixedCols)
        m_vHeader->viewport()->update();
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    updateEditorGeometry();
}

// ---------------------------------------------------------------- editing

void FlexGrid::EditCell()
{
    startEdit(nullptr);
}

void FlexGrid::startEdit(const QString* initialText)
{
    if (m_editor || !m_editable || !validCell(m_row, m_col) || m_row < m_fixedRows || m_col < m_fixedCols)
        return;
    const int row = m_row, col = m_col;
    ShowCell(row, col);
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    if (cancel || m_editor)
        return;
    if (ColDataType(col) == DataTypeBoolean)
        return;
    const QString list = effectiveList(row, col);
    if (list == ComboListButton()) {
        emit CellButtonClick(row, col);
        return;
    }
    cancel = false;
    emit StartEdit(row, col, cancel);
    if (cancel || m_editor || row != m_row || col != m_col)
        return;
    const bool isCombo = !list.isEmpty() && list != QStringLiteral("|...");
    const QString text = TextMatrix(row, col);
    // The editor of a frozen cell lives in the part that draws the frozen
    // cells, so that it stays with its cell when the grid scrolls.
    QWidget* editorParent = IsFrozenCol(col) ? m_vHeader->viewport() : viewport();
    // A cell's own list (set for the edit by a BeforeEdit handler) keeps
    // the entry's text in the cell; a column list keeps its item data.
    const bool ownList = !m_comboList.isEmpty();
    if (isCombo) {
        const ComboListSpec parsed = ParseComboList(list);
        auto* combo = new QComboBox(editorParent);
        combo->setEditable(parsed.Editable);
        // An editable list takes the text as typed: its entries are chosen
        // from the list, never completed into a typed text ("0.8" in a list
        // holding 0.85 would become 0.85).
        if (parsed.Editable)
            combo->setCompleter(nullptr);
        bool withData = false;
        for (const ComboListItem& item : parsed.Items) {
            QString shown = item.Text;
            for (const QString& extra : item.Columns)
                shown += QStringLiteral("  ") + extra;
            combo->addItem(shown);
            withData = withData || item.HasItemData;
        }
        fitListToEntries(combo);
        int index = -1;
        for (int i = 0; i < parsed.Items.size() && index < 0; ++i) {
            const ComboListItem& item = parsed.Items.at(i);
            if (withData && !ownList
                    ? (!text.trimmed().isEmpty() && item.HasItemData && item.ItemData == leadingWhole(text))
                    : item.Text == text)
                index = i;
        }
        combo->setCurrentIndex(index);
        if (parsed.Editable) {
            combo->lineEdit()->setText(index >= 0 ? parsed.Items.at(index).Text : text);
            if (initialText)
                combo->lineEdit()->setText(*initialText);
            connect(combo->lineEdit(), &QLineEdit::textChanged, this, &FlexGrid::onEditorTextChanged);
        } else if (initialText && !initialText->isEmpty()) {
            for (int i = 0; i < parsed.Items.size(); ++i)
                if (parsed.Items.at(i).Text.startsWith(*initialText, Qt::CaseInsensitive)) {
                    combo->setCurrentIndex(i);
                    break;
                }
        }
        if (parsed.Editable) {
            // An entry chosen from the list puts its own text into the box,
            // without the columns shown beside it in the list ("0.85", not
            // "0.85  露出型"), as the cell holds it.
            QStringList texts;
            for (const ComboListItem& item : parsed.Items)
                texts << item.Text;
            connect(combo, &QComboBox::currentIndexChanged, this, [combo, texts](int i) {
                if (i >= 0 && i < texts.size() && combo->lineEdit()->text() != texts.at(i))
                    combo->lineEdit()->setText(texts.at(i));
            });
        }
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { emit ChangeEdit(); });
        // The open list of a choice-only list has the keyboard; its keys
        // are watched as the editor's are.
        if (!parsed.Editable)
            combo->view()->installEventFilter(this);
        m_choiceSearch.clear();
        m_editCombo = combo;
        m_editor = combo;
    } else {
        auto* line = new QLineEdit(editorParent);
        line->setFrame(false);
        line->setText(initialText ? *initialText : text);
        line->setCursorPosition(int(line->text().size()));
        connect(line, &QLineEdit::textChanged, this, &FlexGrid::onEditorTextChanged);
        m_editLine = line;
        m_editor = line;
    }
    m_editRow = row;
    m_editCol = col;
    m_editList = list;
    m_editOwnList = ownList;
    m_lastEditText = EditText();
    m_lastComboIndex = ComboIndex();
    m_editor->installEventFilter(this);
    updateEditorGeometry();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    viewport()->update();
    emit SetupEditWindow(row, col, m_editor, isCombo);
    if (initialText && m_editLine)
        emit ChangeEdit();
}

void FlexGrid::fitListToEntries(QComboBox* combo)
{
    // The open list is at least as wide as its longest entry, however
    // narrow the cell: entries cut short ("1.…ない", "0.…出型") cannot be
    // told apart.
    QAbstractItemView* view = combo->view();
    QWidget* popup = view->window();
    int width = view->sizeHintForColumn(0) + 2 * view->frameWidth();
    if (auto* frame = qobject_cast<QFrame*>(popup); frame && frame != view)
        width += 2 * frame->frameWidth();
    if (combo->count() > combo->maxVisibleItems())
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    popup->setMinimumWidth(width);
}

void FlexGrid::updateEditorGeometry()
{
    if (!m_editor || !validCell(m_editRow, m_editCol))
        return;
    QRect r = visualRect(m_model->index(m_editRow, m_editCol));
    r.adjust(0, 0, -1, -1);
    QWidget* parent = m_editor->parentWidget();
    if (parent != viewport())
        r.moveTopLeft(parent->mapFrom(this, viewport()->mapTo(this, r.topLeft())));
    m_editor->setGeometry(r);
}

QString FlexGrid::editorValue() const
{
    if (m_editLine)
        return m_editLine->text();
    if (!m_editCombo)
        return QString();
    const ComboListSpec parsed = ParseComboList(m_editList);
    const int index = m_editCombo->currentIndex();
    auto valueOf = [&](int i) {
        const ComboListItem& item = parsed.Items.at(i);
        return item.HasItemData && !m_editOwnList ? QString::number(item.ItemData) : item.Text;
    };
    if (m_editCombo->isEditable()) {
        const QString typed = m_editCombo->lineEdit()->text();
        if (index >= 0 && index < parsed.Items.size() && parsed.Items.at(index).Text == typed)
            return valueOf(index);
        return typed;
    }
    if (index >= 0 && index < parsed.Items.size())
        return valueOf(index);
    return TextMatrix(m_editRow, m_editCol);
}

void FlexGrid::FinishEdits(const QWidget* Parent)
{
    for (FlexGrid* grid : Parent->findChildren<FlexGrid*>()) {
        if (grid->EditWindow() && !grid->CommitEdit())
            grid->CancelEdit();
    }
}

bool FlexGrid::CommitEdit()
{
    if (!m_editor || m_inCommit)
        return true;
    m_inCommit = true;
    const int row = m_editRow, col = m_editCol;
    bool cancel = false;
    emit ValidateEdit(row, col, cancel);
    if (cancel || !m_editor) {
        m_inCommit = false;
        if (m_editor)
            m_editor->setFocus();
        return !m_editor;
    }
    const QString value = editorValue();
    m_lastComboIndex = ComboIndex();
    m_lastComboData = ComboData(m_lastComboIndex);
    closeEditor();
    setTextMatrix(row, col, value);
    m_inCommit = false;
    emit AfterEdit(row, col);
    return true;
}

void FlexGrid::CancelEdit()
{
    if (!m_editor)
        return;
    const int row = m_editRow, col = m_editCol;
    m_lastComboIndex = -1;
    closeEditor();
    emit AfterEdit(row, col);
}

void FlexGrid::closeEditor()
{
    QWidget* editor = m_editor;
    if (!editor)
        return;
    const bool hadFocus = editor->hasFocus() || (m_editCombo && m_editCombo->lineEdit()
                                                 && m_editCombo->lineEdit()->hasFocus());
    editor->removeEventFilter(this);
    editor->disconnect(this);
    if (m_editCombo && m_editCombo->lineEdit())
        m_editCombo->lineEdit()->disconnect(this);
    m_editor = nullptr;
    m_editLine = nullptr;
    m_editCombo = nullptr;
    m_editRow = m_editCol = -1;
    if (hadFocus || m_focusInside)
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    editor->deleteLater();
    viewport()->update();
}

QWidget* FlexGrid::EditWindow() const
{
    return m_editor;
}

QString FlexGrid::EditText() const
{
    if (m_editLine)
        return m_editLine->text();
    if (m_editCombo) {
        if (m_editCombo->isEditable())
            return m_editCombo->lineEdit()->text();
        const ComboListSpec parsed = ParseComboList(m_editList);
        const int i = m_editCombo->currentIndex();
        return i >= 0 && i < parsed.Items.size() ? parsed.Items.at(i).Text : QString();
    }
    return QString();
}

void FlexGrid::setEditText(const QString& text)
{
    if (m_editLine) {
        m_editLine->setText(text);
    } else if (m_editCombo) {
        if (m_editCombo->isEditable()) {
            m_editCombo->lineEdit()->setText(text);
        } else {
            const ComboListSpec parsed = ParseComboList(m_editList);
            for (int i = 0; i < parsed.Items.size(); ++i)
                if (parsed.Items.at(i).Text == text) {
                    m_editCombo->setCurrentIndex(i);
                    break;
                }
        }
    }
}

namespace {
QLineEdit* lineOf(QLineEdit* line, QComboBox* combo)
{
    return line ? line : (combo ? combo->lineEdit() : nullptr);
}
} // namespace

int FlexGrid::EditSelStart() const
{
    const QLineEdit* l = lineOf(m_editLine, m_editCombo);
    if (!l)
        return 0;
    return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
}

void FlexGrid::setEditSelStart(int pos)
{
    if (QLineEdit* l = lineOf(m_editLine, m_editCombo))
        l->setCursorPosition(std::clamp(pos, 0, int(l->text().size())));
}

int FlexGrid::EditSelLength() const
{
    const QLineEdit* l = lineOf(m_editLine, m_editCombo);
    return l ? int(l->selectedText().size()) : 0;
}

void FlexGrid::setEditSelLength(int length)
{
    if (QLineEdit* l = lineOf(m_editLine, m_editCombo)) {
        const int start = EditSelStart();
        l->setSelection(start, std::clamp(length, 0, int(l->text().size()) - start));
    }
}

int FlexGrid::ComboIndex() const
{
    return m_editCombo ? m_editCombo->currentIndex() : m_lastComboIndex;
}

void FlexGrid::setComboIndex(int index)
{
    if (m_editCombo)
        m_editCombo->setCurrentIndex(index);
    else
        m_lastComboIndex = index;
}

qint32 FlexGrid::ComboData(int index) const
{
    if (!m_editCombo && index < 0)
        return m_lastComboData;
    if (index < 0)
        index = ComboIndex();
    const ComboListSpec parsed = ParseComboList(m_editor ? m_editList : effectiveList(m_row, m_col));
    return index >= 0 && index < parsed.Items.size() ? parsed.Items.at(index).ItemData : 0;
}

int FlexGrid::ComboCount() const
{
    return ParseComboList(m_editor ? m_editList : effectiveList(m_row, m_col)).Count;
}

QString FlexGrid::ComboItem(int index) const
{
    const ComboListSpec parsed = ParseComboList(m_editor ? m_editList : effectiveList(m_row, m_col));
    return index >= 0 && index < parsed.Items.size() ? parsed.Items.at(index).Text : QString();
}

void FlexGrid::ShowComboDropDown()
{
    if (!m_editCombo)
        return;
    QPointer<QComboBox> combo = m_editCombo;
    QTimer::singleShot(0, this, [combo] {
        if (combo && combo->isVisible())
            combo->showPopup();
    });
}

bool FlexGrid::ComboDroppedDown() const
{
    return m_editCombo && m_editCombo->view() && m_editCombo->view()->isVisible();
}

void FlexGrid::SendEditMessage(EditMessage message)
{
    QLineEdit* l = lineOf(m_editLine, m_editCombo);
    if (!l)
        return;
    switch (message) {
    case EditCopyMessage: l->copy(); break;
    case EditCutMessage: l->cut(); break;
    case EditPasteMessage: l->paste(); break;
    case EditDeleteMessage: l->del(); break;
    }
}

void FlexGrid::onEditorTextChanged()
{
    QLineEdit* l = lineOf(m_editLine, m_editCombo);
    if (!l)
        return;
    const QString now = l->text();
    if (m_editMaxLength > 0) {
        const qsizetype bytes = Cp932Codec::byteLength(now);
        if (bytes > m_editMaxLength && bytes > Cp932Codec::byteLength(m_lastEditText)) {
            // Refuse what goes beyond the limit; a longer text the edit
            // started with is kept.
            const int pos = std::max(0, l->cursorPosition() - int(now.size() - m_lastEditText.size()));
            const QSignalBlocker block(l);
            l->setText(m_lastEditText);
            l->setCursorPosition(pos);
            return;
        }
    }
    m_lastEditText = now;
    emit ChangeEdit();
}

void FlexGrid::emitKeyPressEdit(QString& text, bool Commit)
{
    QString kept;
    for (QChar c : text) {
        if (Commit && c.unicode() < 0x20) {
            kept += c;
            continue;
        }
        int code = charCode(c);
        emit KeyPressEdit(m_editRow, m_editCol, code);
        if (code == 0)
            continue;
        kept += keptText(QString(c), code);
    }
    text = kept;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e)
{
    // A key that the open list of a choice-only list cannot take goes on to
    // the next cell.
    if (e->type() == QEvent::KeyPress && m_editCombo && !m_editCombo->isEditable()
        && watched == m_editCombo->view()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter takes the highlighted entry and ends the edit as Enter in
        // the closed editor does: one press stores the choice and moves on.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            takeHighlightedChoice();
            endEditAsEnter();
            return true;
        }
        if (!choiceListTakesNoKey(k))
            return false;
        passKeyOnFromChoiceList(k);
        return true;
    }
    // Keys reach the editor itself (a combo box passes them on to its own
    // line edit).
    if (!m_editor || watched != m_editor)
        return QTableView::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool handled = false;
        handleEditorKey(k, handled);
        return handled;
    }
    if (e->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(e);
        if (!im->commitString().isEmpty()) {
            QString commit = im->commitString();
            emitKeyPressEdit(commit, true);
            im->setCommitString(commit, im->replacementStart(), im->replacementLength());
        }
        return false;
    }
    return QTableView::eventFilter(watched, e);
}

void FlexGrid::handleEditorKey(QKeyEvent* k, bool& handled)
{
    const int row = m_editRow, col = m_editCol;
    int vk = virtualKey(k);
    const int shift = shiftState(k->modifiers());
    if (vk != 0) {
        emit KeyDownEdit(row, col, vk, shift);
        if (vk == 0 || !m_editor) {
            handled = true;
            return;
        }
    }
    QLineEdit* line = lineOf(m_editLine, m_editCombo);
    const bool dropped = ComboDroppedDown();
    switch (vk) {
    case VK_ESCAPE:
        if (dropped)
            return;
        CancelEdit();
        handled = true;
        return;
    case VK_TAB:
        if (CommitEdit())
            focusNextPrevChild(!(shift & 1));
        handled = true;
        return;
    case VK_RETURN: {
        // An open list takes Enter as its own (the open list of a
        // choice-only list ends the edit with it, in eventFilter).
        if (dropped)
            return;
        endEditAsEnter();
        handled = true;
        return;
    }
    case VK_UP:
    case VK_DOWN:
        if (m_editCombo)
            return; // moves in the list
        if (CommitEdit())
            moveCursor(nextVisibleRow(m_row, vk == VK_DOWN ? 1 : -1), m_col, false, true);
        handled = true;
        return;
    case VK_LEFT:
        if (line && !line->hasSelectedText() && line->cursorPosition() == 0 && shift == 0) {
            if (CommitEdit())
                moveCursor(m_row, nextVisibleCol(m_col, -1), false, true);
            handled = true;
        }
        return;
    case VK_RIGHT:
        if (line && !line->hasSelectedText() && line->cursorPosition() == line->text().size() && shift == 0) {
            if (CommitEdit())
                moveCursor(m_row, nextVisibleCol(m_col, 1), false, true);
            handled = true;
        }
        return;
    default: break;
    }
    if (m_editCombo && !m_editCombo->isEditable() && choiceListTakesNoKey(k)) {
        passKeyOnFromChoiceList(k);
        handled = true;
        return;
    }
    QString text = k->text();
    if (text.isEmpty() || (text.size() == 1 && text.at(0).unicode() < 32 && text.at(0).unicode() != 8))
        return;
    const QString original = text;
    emitKeyPressEdit(text);
    if (text == original)
        return;
    handled = true;
    if (!text.isEmpty() && line)
        line->insert(text);
}

bool FlexGrid::choiceListTakesNoKey(const QKeyEvent* k)
{
    // A printable key, Shift the only modifier; a space opens or chooses in
    // the list.
    const QString text = k->text();
    if (text.isEmpty() || text.at(0).unicode() <= 32 || text.at(0).unicode() == 127
        || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // The list searches its entries by their beginnings, the keys typed in
    // quick succession together, else the key alone.
    auto found = [this](const QString& start) {
        for (int i = 0; i < m_editCombo->count(); ++i)
            if (m_editCombo->itemText(i).startsWith(start, Qt::CaseInsensitive))
                return true;
        return false;
    };
    const bool goesOn = m_choiceSearchTime.isValid()
                        && m_choiceSearchTime.elapsed() < QApplication::keyboardInputInterval();
    for (const QString& start : {goesOn ? m_choiceSearch + text : QString(), text}) {
        if (!start.isEmpty() && found(start)) {
            m_choiceSearch = start;
            m_choiceSearchTime.start();
            return false;
        }
    }
    return true;
}

void FlexGrid::passKeyOnFromChoiceList(const QKeyEvent* k)
{
    // The list keeps its choice and ends as by Enter, which moves the cursor
    // on; the key then reaches what has the keyboard now (the next cell
    // starts its edit with it), as if typed there.
    endEditAsEnter();
    if (m_editor)
        return; // the edit was refused and goes on: no cell to pass the key to
    const std::unique_ptr<QEvent> again(k->clone());
    QWidget* target = QApplication::focusWidget();
    QCoreApplication::sendEvent(target ? target : this, again.get());
}

void FlexGrid::takeHighlightedChoice()
{
    // What a list does with Enter: the highlighted entry becomes its choice.
    const QModelIndex at = m_editCombo->view()->currentIndex();
    if (at.isValid() && (at.flags() & Qt::ItemIsEnabled))
        m_editCombo->setCurrentIndex(at.row());
}

void FlexGrid::endEditAsEnter()
{
    // Enter ends the edit (an open list closes first): the handlers of the
    // key may store it and move the cursor on, else it is stored where it
    // is.
    if (ComboDroppedDown())
        m_editCombo->hidePopup();
    int ascii = 13;
    emit KeyPressEdit(m_editRow, m_editCol, ascii);
    if (ascii != 0 && m_editor)
        CommitEdit();
}

void FlexGrid::toggleCheck(int row, int col)
{
    if (!m_editable || !validCell(row, col))
        return;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    if (cancel)
        return;
    emit StartEdit(row, col, cancel);
    if (cancel)
        return;
    setTextMatrix(row, col, CellChecked(row, col) ? QStringLiteral("False") : QStringLiteral("True"));
    emit AfterEdit(row, col);
}

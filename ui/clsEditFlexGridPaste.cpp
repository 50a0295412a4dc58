// The grid's paste: the one rule every grid of the program follows when
// text lines or rows copied in the grid are pasted onto its cells (see
// clsEditFlexGrid::Paste), the lines pasted onto a list's new row made rows
// of their own, and the word that names what a paste left out.
#include "ui/clsEditFlexGrid.h"

#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "platform/modNumberConversion.h"
#include "platform/widgets/NumberFormat.h"
#include "ui/modUtilityConvert.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/modEditFlexGrid.h"
#include "ui/modTextEntry.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// A column's caption as the paste's word names it: a unit in brackets at
// its end is left off (「幅[m]」 is named 「幅」).
QString withoutUnit(const QString& Caption)
{
    static const QRegularExpression unit(QStringLiteral("\\s*[\\[［][^\\]］]*[\\]］]$"));
    QString name = Caption;
    name.remove(unit);
    return name.isEmpty() ? Caption : name;
}

// A column's caption as the name of a value that changed another: its words
// before any unit or alternative in brackets (「面積[㎡](周長[m])」 is named
// 「面積」).
QString fieldName(const QString& Caption)
{
    static const QRegularExpression bracket(QStringLiteral("[\\[［(（]"));
    const QString name = Caption.left(Caption.indexOf(bracket)).trimmed();
    return name.isEmpty() ? withoutUnit(Caption) : name;
}

} // namespace

EntryRuling clsEditFlexGrid::RoundedByCell(int Row, int Col, const QString& Given) const
{
    const QString format = CellFormat(Row, Col);
    if (format.isEmpty())
        return {};
    const std::optional<double> given = modNumberConversion::ParseNumber(Given);
    double held = 0;
    if (!given || !std::isfinite(*given) || !NumberFormat::ParseDisplayNumber(mfgSheet->TextMatrix(Row, Col), &held))
        return {};
    const int places = modUtilityConvert::DecimalPlaces(format);
    // Only the rounding to the cell's places: a value a window's rule
    // changed otherwise is that rule's to name.
    if (held == *given || modUtilityMath::RoundOff(*given, places) != held)
        return {};
    return EntryRuling::Rounded(withoutUnit(ColCaption(Col)), places, Given,
                                mfgSheet->DisplayText(Row, Col).trimmed());
}

bool clsEditFlexGrid::Paste()
{
    auto clear = [this] {
        m_pasteLeftOut.clear();
        m_pasteNameRefused.clear();
        m_pasteNameRefusedCol.clear();
        m_pasteNameLeftOut.clear();
    };
    clear();
    m_pasteWanted = int(modTextEntry::PastedLines(ClipboardText()).size());
    const bool result = PasteCells();
    const QString word = m_pasteLeftOut.isEmpty() ? QString()
                                                   : modTextEntry::PasteLeftOutMessage(m_pasteWanted, m_pasteLeftOut);
    clear();
    if (!word.isEmpty()) {
        MsgBox(word, MessageBoxService::Exclamation);
        if (mfgSheet)
            mfgSheet->setFocus();
    }
    return result;
}

void clsEditFlexGrid::setPasteItemRule(std::function<bool(int Row)> RowIsItem, const QString& NamelessReason)
{
    m_pasteRowIsItem = std::move(RowIsItem);
    m_pasteNamelessReason = NamelessReason;
}

void clsEditFlexGrid::PasteLeftOutAdd(const QString& Reason, const QList<int>& Lines, const QString& Values,
                                      const QString& Outcome, int Place)
{
    if (Lines.isEmpty())
        return;
    for (modTextEntry::LeftOutLines& out : m_pasteLeftOut)
        if (out.Reason == Reason && out.Values == Values && out.Outcome == Outcome) {
            for (int line : Lines)
                if (!out.Lines.contains(line))
                    out.Lines << line;
            std::sort(out.Lines.begin(), out.Lines.end());
            return;
        }
    QList<int> lines = Lines;
    std::sort(lines.begin(), lines.end());
    m_pasteLeftOut << modTextEntry::LeftOutLines{Reason, lines, Values, Outcome, Place};
}

QString clsEditFlexGrid::PasteRowsFullReason() const
{
    const ::FlexGrid* g = mfgSheet;
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    if (g->Rows() - g->FixedRows() >= m_maxDataRows)
        return PasteBudgetReason();
    // The rows the user sees: a paste passes hidden rows by.
    int shown = 0;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (!g->RowHidden(r))
            ++shown;
    return QStringLiteral("この表には %1 行しかないため").arg(numbers.toString(shown));
}

QString clsEditFlexGrid::PasteBudgetReason() const
{
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    return !m_pasteRowsFullReason.isEmpty()
               ? m_pasteRowsFullReason
               : QStringLiteral("この表には %1 行までしか入らないため").arg(numbers.toString(m_maxDataRows));
}

void clsEditFlexGrid::setColPasteNote(int Col, const QString& Note)
{
    if (Note.isEmpty())
        m_colPasteNotes.remove(Col);
    else
        m_colPasteNotes.insert(Col, Note);
}

QString clsEditFlexGrid::DisabledPasteReason() const
{
    return m_disabledPasteReason.isEmpty() ? QStringLiteral("この表は今は入力できないため") : m_disabledPasteReason;
}

std::pair<QString, QString> clsEditFlexGrid::PasteValueRefusal(int Row, int Col, bool Locked) const
{
    if (Row < 0)
        Row = mfgSheet->Row();
    if (Col < 0)
        Col = mfgSheet->Col();
    const QString caption = withoutUnit(ColCaption(Col));
    // A locked or disabled cell is one the row does not open (a row
    // without its item, a wall whose width its kind computes, a computed
    // cell).
    if (CellLocked(Row, Col) || CellDisabled(Row, Col)) {
        if (!Locked)
            return {};
        if (m_lockedPasteReason)
            if (auto why = m_lockedPasteReason(Row, Col); !why.first.isEmpty())
                return why;
        const QString column = caption.isEmpty() ? QStringLiteral("この列") : caption;
        return {column + QStringLiteral("はこの行では入力できないため"), column + QStringLiteral("はこの行では入力できず")};
    }
    // A cell chosen by its button shows what its button chose, never a
    // pasted text.
    const bool button = CellButtonOnly(Row, Col) || CellButton(Row, Col);
    if (!CellReadOnly(Row, Col) && !mfgSheet->ColPictureOnly(Col) && !CellButtonOnly(Row, Col))
        return {};
    QString note = m_colPasteNotes.value(Col);
    if (note.isEmpty() && button)
        note = QStringLiteral("「...」ボタンで選びます");
    // A grid whose rows have titles (計算時刻) names the cell by its row:
    // the column's other cells may take text.
    QString title;
    if (mfgSheet->FixedCols() > 0 && !m_rowNumberVisible) {
        title = modUtilityString::RemoveControlChars(
                    mfgSheet->TextMatrix(Row, mfgSheet->FixedCols() - 1).replace(QLatin1Char('\n'), QString()))
                    .trimmed();
        bool number = false;
        title.toInt(&number);
        if (number)
            title.clear();
    }
    const QString column = !title.isEmpty() ? (caption.isEmpty() ? title : QStringLiteral("%1（%2）").arg(title, caption))
                           : caption.isEmpty() ? QStringLiteral("この列")
                                               : caption + QStringLiteral("の列");
    const QString noted = note.isEmpty() ? QString() : QStringLiteral("（%1）").arg(note);
    return {column + QStringLiteral("には文字が入らないため") + noted, column + QStringLiteral("には文字が入らず") + noted};
}

QString clsEditFlexGrid::PastedRowReason(int Row) const
{
    if (m_pasteNameRefused.contains(Row)) {
        const int col = m_pasteNameRefusedCol.value(Row);
        if (const QString unheld = modTextEntry::UnheldReason(NameCaption(col), m_pasteNameRefused.value(Row));
            !unheld.isEmpty())
            return unheld;
    }
    return m_pasteNameLeftOut.value(Row, m_pasteNamelessReason);
}

bool clsEditFlexGrid::PasteCellTakesNoText() const
{
    return IsEditable() && !Editing() && !IsRowSelected(-1) && !PasteValueRefusal(-2, -2).first.isEmpty();
}

QString clsEditFlexGrid::PasteRefusedNotice() const
{
    const ::FlexGrid* g = mfgSheet;
    if (!g || !IsEditable() || !ClipboardHasText() || Editing() || CopiedRowsOnClipboard() || PasteEnabled())
        return QString();
    const int row = g->Row(), col = g->Col();
    if (row < g->FixedRows() || col < g->FixedCols() || (!CellLocked(row, col) && !CellDisabled(row, col)))
        return QString();
    // A row that opens its cells with its item (a list's new row before its
    // name) says so.
    if (m_pasteRowIsItem && !m_pasteNamelessReason.isEmpty() && !m_pasteRowIsItem(row)) {
        const QString caption = withoutUnit(ColCaption(col));
        return QStringLiteral("%1、%2には貼り付けていません。")
            .arg(m_pasteNamelessReason, caption.isEmpty() ? QStringLiteral("この列") : caption);
    }
    return PasteValueRefusal(row, col, true).first + QStringLiteral("、貼り付けていません。");
}

QString clsEditFlexGrid::TypedEntryRefusal(const QString& Typed) const
{
    const ::FlexGrid* g = mfgSheet;
    if (!g || !IsEditable() || Editing())
        return QString();
    const int row = g->Row(), col = g->Col();
    if (row < g->FixedRows() || col < g->FixedCols() || row >= g->Rows() || col >= g->Cols())
        return QString();
    // A check box and a choice-only list take their keys (Space, the first
    // letters of an entry) as choices.
    const int kind = CellEditKind(row, col);
    if (kind == EditKindCheckBox || kind == EditKindList)
        return QString();
    const bool locked = CellLocked(row, col) || CellDisabled(row, col);
    const bool chosenOnly = CellButtonOnly(row, col) || g->ColPictureOnly(col)
                            || ((kind & EditKindButtonBit) && !CellTypeable(row, col));
    if (!locked && !chosenOnly)
        return QString();
    const QString kept = Typed.isEmpty() ? QStringLiteral("何も入れていません。")
                                         : QStringLiteral("「%1」は入れていません。").arg(Typed);
    // A row that opens its cells with its item (a list's new row before its
    // name) says so.
    if (locked && m_pasteRowIsItem && !m_pasteNamelessReason.isEmpty() && !m_pasteRowIsItem(row)) {
        const QString caption = withoutUnit(ColCaption(col));
        return QStringLiteral("%1、%2には%3")
            .arg(m_pasteNamelessReason, caption.isEmpty() ? QStringLiteral("この列") : caption, kept);
    }
    const QString why = locked ? PasteValueRefusal(row, col, true).first : PasteValueRefusal(row, col).first;
    return why.isEmpty() ? QString() : why + QStringLiteral("、") + kept;
}

bool clsEditFlexGrid::TakePasteRuling(const EntryRuling& Ruling)
{
    if (!m_pasteWriting || Ruling.IsNone())
        return false;
    if (m_pasteWindowRuling.IsNone())
        m_pasteWindowRuling = Ruling;
    return true;
}

void clsEditFlexGrid::RefuseEntry(int Row, int Col, const EntryRuling& Ruling)
{
    if (!TakePasteRuling(Ruling))
        emit EntryRefused(Row, Col, Ruling.Message());
}

bool clsEditFlexGrid::PasteCells()
{
    ::FlexGrid* g = mfgSheet;
    bool result = false;
    // A paste of nothing (an empty clipboard) changes nothing: neither the
    // selected cells nor the text selected in the editor are emptied.
    if (ClipboardText().isEmpty())
        return false;
    if (Editing()) {
        g->SendEditMessage(::FlexGrid::EditPasteMessage);
        emit CellSum(SelectionSum());
        return true;
    }
    const bool rowPaste = CopiedRowsOnClipboard();
    if (!rowPaste && !m_pasteTextOffered) {
        bool handled = false;
        m_pasteTextOffered = true;
        emit BeforePasteText(handled);
        m_pasteTextOffered = false;
        if (handled) {
            emit CellSum(SelectionSum());
            return true;
        }
    }
    bool cellChangedEnabled = false;
    if (rowPaste) {
        bool cancel = false;
        QList<QVariant> datas = modEditFlexGrid::CopiedRowDatas;
        emit BeforePasteRows(datas, modEditFlexGrid::CopiedRowCount, cellChangedEnabled, cancel);
        if (cancel) {
            emit CellSum(SelectionSum());
            return false;
        }
    }
    // Lines end with CR LF, LF (the Linux clipboard) or CR; a last line
    // without a line break is pasted too.
    const QStringList lines = modTextEntry::PastedLines(ClipboardText());
    const int n = int(lines.size());
    int w = 1;
    for (const QString& line : lines)
        if (!line.isEmpty())
            w = std::max(w, int(line.count(QLatin1Char('\t'))) + 1);

    int r1, c1, r2, c2;
    bool locked = false;
    if (rowPaste) {
        GetSelectionRange(r1, c1, r2, c2);
        if (r2 - r1 + 1 < n)
            r2 = r1 + n - 1;
        const int wanted = r2 - r1 + 1;
        // The rows the grid's budget has no room for are named.
        const int placeable = RowsInsertable(r1, wanted);
        QList<int> noRoom;
        for (int line = std::max(placeable, 0) + 1; line <= wanted; ++line)
            noRoom << line;
        m_pasteWanted = std::max(m_pasteWanted, wanted);
        if (placeable <= 0) {
            PasteLeftOutAdd(PasteBudgetReason(), noRoom);
            emit CellSum(SelectionSum());
            return false;
        }
        if (!cellChangedEnabled) {
            EventLock();
            locked = true;
        }
        if (!InsertRowsAt(r1, placeable)) {
            if (locked)
                EventUnlock();
            emit CellSum(SelectionSum());
            return false;
        }
        PasteLeftOutAdd(PasteBudgetReason(), noRoom);
        r2 = r1 + placeable - 1;
        c1 = g->FixedCols();
        c2 = g->Cols() - 1;
        r2 = std::min(r2, g->Rows() - 1);
        g->Select(r1, c1, r2, c2);
    }
    WaitCursor(true);
    SetRedraw(false);
    if (!rowPaste)
        GetSelectionRange(r1, c1, r2, c2);
    const bool single = !rowPaste && r1 == r2 && c1 == c2;
    const int rowLimit = single ? INT_MAX : r2;
    const int colLimit = single ? INT_MAX : c2;
    int stopRow = r1, stopCol = c1;
    QString noted;
    bool accepted = false;
    const bool dataChangedBefore = m_dataChanged;
    // What the text paste wrote: the line of each row, and the cells'
    // texts before it, so that a row left without its item is put back.
    QMap<int, int> rowLine;
    QMap<int, QList<std::pair<int, QString>>> rowBefore;
    // The lines that changed a cell.
    QSet<int> linesWrote;
    // The values each line left out, by their place (from 1) and reason;
    // those onto cells the row locks by their column's caption, so that one
    // reason names them all.
    struct ValueOut {
        std::pair<QString, QString> Why;
        QString LockedColumn;
    };
    QMap<int, QMap<int, ValueOut>> valuesOut;
    // The values each line wrote, but not as given (bounded to a range),
    // by their place.
    QMap<int, QMap<int, EntryRuling>> valuesChanged;
    // The cells a value of the line was left out of, changed by a later
    // value of the line (an area written after 幅 and 高さ empties them):
    // the clause that says what became of each, by the value's place, and
    // the later value's reason.
    QMap<int, QMap<int, std::pair<QString, QString>>> cellsChanged;
    // A value left out, and the row's name left out with it when the value
    // was the name's (the row holds no item for that reason, not for want
    // of a name); a name cell the row locks is one it opens with its item.
    auto valueOut = [&](int Line, int Place, int Row, int Col, const ValueOut& Out) {
        valuesOut[Line].insert(Place, Out);
        if (Col >= 0 && Col < g->Cols() && ColIsName(Col) && Out.LockedColumn.isEmpty()
            && !m_pasteNameLeftOut.contains(Row))
            m_pasteNameLeftOut.insert(Row, Out.Why.first);
    };
    bool rowsWrapped = false, colsWrapped = false;
    int rowsInRange = 0, colsInRange = 0;
    int j = 0;
    int r = r1;
    for (; r <= rowLimit; ++r) {
        if (r >= g->Rows())
            break;
        if (j >= n) {
            if (single)
                break;
            rowsWrapped = true;
            j = 0;
        }
        if (g->RowHidden(r))
            continue;
        ++rowsInRange;
        QStringList cells = lines.at(j).isEmpty() ? QStringList() : lines.at(j).split(QLatin1Char('\t'));
        // The values the line gives (an empty line gives the empty value).
        // The cells past them keep what they hold: a line shorter than the
        // block gives them no value, and an empty text written there would
        // run the page's rule for an emptied cell (an emptied wall area
        // empties the wall's width and height). An empty line empties its
        // row's cells.
        const qsizetype lineValues = std::max<qsizetype>(1, cells.size());
        const bool emptyLine = lines.at(j).isEmpty();
        while (cells.size() < w)
            cells << QString();
        int k = 0;
        int c = c1;
        int colsHere = 0;
        // The cells this line's values were meant for, by the value's
        // place, and what each showed once the value was written or left
        // out: a later value of the line may change it by the window's rule
        // (an area written after 幅 and 高さ empties them), and the value is
        // then named with what became of it; a cell whose value was left
        // out, with what it held.
        struct Written {
            int Col;
            int Place;
            QString Shown;
            bool LeftOut;
            QString Held; // as the cell showed it
        };
        QList<Written> written;
        for (; c <= colLimit; ++c) {
            if (c >= g->Cols())
                break;
            if (k >= w) {
                if (single)
                    break;
                colsWrapped = true;
                k = 0;
            }
            if (g->ColHidden(c))
                continue;
            ++colsHere;
            if (!rowPaste && k >= lineValues && !emptyLine) {
                ++k;
                continue;
            }
            // A picture-only column shows a picture chosen by its button,
            // and a cell chosen by its button what it chose: a pasted piece
            // of text goes into neither.
            if (rowPaste || (CellWritable(r, c) && !g->ColPictureOnly(c) && !CellButtonOnly(r, c))) {
                // A text cell takes the pasted text by the text rule first,
                // so that a name cell is judged by what the rule leaves of
                // it. A number cell keeps its value when the pasted text is
                // no number, a required cell when it is empty, a name cell
                // when it is empty or blanks, and the window's rule may put
                // a value back when the cell changes: each value refused is
                // named with its rule's reason (a name's line by its row's,
                // when the row holds no item afterwards).
                const bool textCell =
                    !rowPaste && CellEditKind(r, c) != EditKindList && CellFormat(r, c).isEmpty();
                QString text = cells.at(k);
                EntryRuling refusal;
                QString notice;
                if (textCell) {
                    // A piece the rule leaves with nothing (a lone NEL) is,
                    // for a name, the empty text it leaves, judged by the
                    // name's rule.
                    const modTextEntry::Taken taken = TakeCellText(r, c, QString(), text);
                    if (taken.Refused && !(taken.NothingLeft && ColIsName(c)))
                        refusal = taken.Ruling;
                    text = taken.Refused ? QString() : taken.Text;
                    notice = taken.Refused ? QString() : taken.Notice;
                }
                if (refusal.IsNone() && !rowPaste)
                    refusal = EntryRefusal(r, c, text);
                if (refusal.IsNone() && !accepted) {
                    accepted = true;
                    emit EntryAccepted();
                }
                const QString before = g->TextMatrix(r, c);
                // What a rule did with a value the line gave (not the empty
                // text of a cell past the line's values): a value refused
                // is left out (a name's refusal does not name its row's
                // reason), a value taken changed is named with what it
                // became.
                auto refuse = [&](const EntryRuling& Why) {
                    if (k >= lineValues || Why.IsNone())
                        return;
                    if (Why.Changed())
                        valuesChanged[j].insert(k + 1, Why);
                    else
                        valueOut(j, k + 1, r, ColIsName(c) ? -1 : c, {{Why.Reason(), Why.Joined()}, {}});
                };
                // A value written ends its entry as a commit of the same
                // value typed there does: the window's rules that act when
                // an entry ends act on it too.
                auto endEntry = [&] {
                    if (!rowPaste && g)
                        emit g->AfterEdit(r, c);
                };
                m_pasteWindowRuling = {};
                if (!refusal.IsNone()) {
                    refuse(refusal);
                    if (!rowPaste && ColIsName(c) && !m_pasteNameRefused.contains(r)) {
                        m_pasteNameRefused.insert(r, cells.at(k));
                        m_pasteNameRefusedCol.insert(r, c);
                    }
                } else if (!rowPaste && CellEditKind(r, c) == EditKindList) {
                    m_pasteWriting = true;
                    const bool listed = SetListCellByText(r, c, text);
                    if (listed)
                        endEntry();
                    m_pasteWriting = false;
                    if (!listed && !text.isEmpty() && text != g->DisplayText(r, c)) {
                        const QString value = withoutUnit(ColCaption(c)) + QStringLiteral("「%1」").arg(text);
                        valueOut(j, k + 1, r, c,
                                 {{value + QStringLiteral("は一覧にないため"), value + QStringLiteral("は一覧になく")}, {}});
                    }
                    refuse(m_pasteWindowRuling.GivenAs(cells.at(k)));
                } else {
                    m_pasteWriting = !rowPaste;
                    SetCellText(r, c, text);
                    endEntry();
                    m_pasteWriting = false;
                    // A number the cell holds rounded to its places (2.7
                    // in a count of whole rooms holds 3) is named with
                    // what it became, as a bounded one is.
                    if (m_pasteWindowRuling.IsNone() && !rowPaste)
                        m_pasteWindowRuling = RoundedByCell(r, c, text);
                    if (m_pasteWindowRuling.IsNone() && !noted.contains(notice))
                        noted += notice;
                    refuse(m_pasteWindowRuling.GivenAs(cells.at(k)));
                }
                m_pasteWindowRuling = {};
                if (!rowPaste && k < lineValues) {
                    const QString by = fieldName(ColCaption(c)) + QStringLiteral("「%1」").arg(cells.at(k).trimmed());
                    for (Written& e : written) {
                        if (g->TextMatrix(r, e.Col) == e.Shown)
                            continue;
                        e.Shown = g->TextMatrix(r, e.Col);
                        const QString now = g->DisplayText(r, e.Col);
                        if (e.LeftOut) {
                            const QString column = withoutUnit(ColCaption(e.Col));
                            const QString held = e.Held.trimmed().isEmpty()
                                                     ? column
                                                     : QStringLiteral("%1の %2 ").arg(column, e.Held.trimmed());
                            cellsChanged[j].insert(
                                e.Place,
                                {EntryRuling::Overwritten(QString(), by, now).Reason(),
                                 now.trimmed().isEmpty()
                                     ? QStringLiteral("を貼り付けなかった%1は空にしました").arg(held)
                                     : QStringLiteral("を貼り付けなかった%1は %2 にしました").arg(held, now.trimmed())});
                        } else if (!valuesChanged.value(j).contains(e.Place)) {
                            valuesChanged[j].insert(e.Place, EntryRuling::Overwritten(cells.at(e.Place - 1), by, now));
                        }
                    }
                    const bool leftOut = valuesOut.value(j).contains(k + 1);
                    written << Written{c, k + 1, g->TextMatrix(r, c), leftOut,
                                       leftOut ? g->DisplayText(r, c) : QString()};
                }
                if (!rowPaste && g->TextMatrix(r, c) != before) {
                    rowBefore[r] << std::pair<int, QString>{c, before};
                    linesWrote.insert(j);
                }
            } else if (!rowPaste && !cells.at(k).trimmed().isEmpty() && cells.at(k) != g->DisplayText(r, c)) {
                const auto why = PasteValueRefusal(r, c, true);
                const bool windowsReason = m_lockedPasteReason && !m_lockedPasteReason(r, c).first.isEmpty();
                if ((CellLocked(r, c) || CellDisabled(r, c)) && !windowsReason) {
                    const QString caption = withoutUnit(ColCaption(c));
                    valueOut(j, k + 1, r, c, {why, caption.isEmpty() ? QStringLiteral("この列") : caption});
                } else if (!why.first.isEmpty()) {
                    valueOut(j, k + 1, r, c, {why, {}});
                }
            }
            ++k;
        }
        colsInRange = std::max(colsInRange, colsHere);
        // The values of the line that found no column.
        if (!rowPaste && !colsWrapped && k < w) {
            const bool pastEnd = c >= g->Cols();
            const QLocale numbers(QLocale::Japanese, QLocale::Japan);
            const std::pair<QString, QString> why =
                pastEnd ? std::pair<QString, QString>{QStringLiteral("その右に列はないため"), QStringLiteral("その右に列はなく")}
                        : std::pair<QString, QString>{
                              QStringLiteral("選択した範囲には %1 列しかないため").arg(numbers.toString(colsHere)),
                              QStringLiteral("選択した範囲には %1 列しかなく").arg(numbers.toString(colsHere))};
            // The column each value would have found, for a name's.
            int would = c;
            for (int kk = k; kk < w; ++kk) {
                while (would < g->Cols() && g->ColHidden(would))
                    ++would;
                if (!cells.at(kk).trimmed().isEmpty())
                    valueOut(j, kk + 1, r, pastEnd ? -1 : would, {why, {}});
                ++would;
            }
        }
        if (!rowPaste && !rowLine.contains(r))
            rowLine.insert(r, j);
        stopCol = c;
        ++j;
    }
    stopRow = r;
    if (single) {
        r2 = stopRow - 1;
        c2 = stopCol - 1;
    }
    if (rowPaste) {
        c1 = g->FixedCols();
        c2 = g->Cols() - 1;
    }
    r2 = std::max(r2, r1);
    c2 = std::max(c2, c1);

    if (!rowPaste) {
        // The lines that found no row: past the last row, or beyond the
        // range selected.
        if (!rowsWrapped && j < n) {
            const QLocale numbers(QLocale::Japanese, QLocale::Japan);
            QList<int> out;
            for (int line = j + 1; line <= n; ++line)
                out << line;
            PasteLeftOutAdd(single ? PasteRowsFullReason()
                                   : QStringLiteral("選択した範囲には %1 行しかないため").arg(numbers.toString(rowsInRange)),
                            out);
        }
        // The rows pasted onto that hold no item afterwards (those it wrote
        // and those it could write nothing into) are put back as they
        // were, and their lines named; a paste of one line onto one row is
        // an entry into it, as typed there.
        if (rowLine.size() > 1 && m_pasteRowIsItem) {
            int restored = 0;
            EventLock();
            for (auto it = rowLine.begin(); it != rowLine.end(); ++it) {
                const int row = it.key();
                if (m_pasteRowIsItem(row))
                    continue;
                for (const auto& [col, before] : rowBefore.value(row)) {
                    m_formatOnChange = false;
                    g->setTextMatrix(row, col, before);
                    m_formatOnChange = true;
                }
                if (rowBefore.contains(row))
                    ++restored;
                PasteLeftOutAdd(PastedRowReason(row), {it.value() + 1});
            }
            EventUnlock();
            // Every row it changed put back: the paste changed nothing.
            if (restored == rowBefore.size())
                m_dataChanged = dataChangedBefore;
        }
        // The values left out: a line none of whose values found a cell is
        // a line left out, named by the reason of its first value.
        for (auto it = valuesOut.begin(); it != valuesOut.end(); ++it) {
            const int line = it.key() + 1;
            const QMap<int, ValueOut>& out = it.value();
            const QStringList pieces = lines.at(it.key()).split(QLatin1Char('\t'));
            // The values the line gives with a text. (An empty value a cell
            // refused, meant for a cell that must hold one, is among the
            // values left out, which both tests below count as left out
            // already.)
            QList<int> given;
            for (int k = 0; k < pieces.size(); ++k)
                if (!pieces.at(k).trimmed().isEmpty())
                    given << k + 1;
            const int first = out.firstKey();
            bool suffix = true;
            for (int place : given)
                if (place >= first && !out.contains(place))
                    suffix = false;
            // The reasons in the order of the values, joined; the cells the
            // row locks in one (「幅・高さはこの行では入力できないため」).
            QStringList reasons;
            QList<std::pair<QString, QString>> whys;
            QStringList locked;
            qsizetype lockedAt = -1;
            for (auto v = out.begin(); v != out.end(); ++v) {
                if (v.value().LockedColumn.isEmpty()) {
                    if (!whys.contains(v.value().Why))
                        whys << v.value().Why;
                    continue;
                }
                if (!locked.contains(v.value().LockedColumn))
                    locked << v.value().LockedColumn;
                if (lockedAt < 0) {
                    lockedAt = whys.size();
                    whys << std::pair<QString, QString>{};
                }
            }
            if (lockedAt >= 0) {
                const QString columns = locked.join(QStringLiteral("・"));
                whys[lockedAt] = {columns + QStringLiteral("はこの行では入力できないため"),
                                  columns + QStringLiteral("はこの行では入力できず")};
            }
            for (qsizetype i = 0; i < whys.size(); ++i)
                reasons << (i + 1 < whys.size() ? whys.at(i).second : whys.at(i).first);
            const QString reason = reasons.join(QStringLiteral("、"));
            // Left out whole when none of its values found a cell and it
            // changed none (an empty value may have emptied one).
            bool lineOut = !linesWrote.contains(it.key());
            for (int place : given)
                if (!out.contains(place))
                    lineOut = false;
            if (lineOut) {
                PasteLeftOutAdd(reason, {line});
                continue;
            }
            QString values;
            if (suffix && out.size() > 1) {
                values = QStringLiteral("%1 番目から後").arg(first);
            } else {
                QStringList places;
                for (auto v = out.begin(); v != out.end(); ++v)
                    places << QString::number(v.key());
                values = places.join(QStringLiteral("、")) + QStringLiteral(" 番目");
            }
            PasteLeftOutAdd(reason, {line}, values, QString(), first);
        }
        // The values written not as given, each with what it became; a
        // line of several values names the value's place.
        for (auto it = valuesChanged.begin(); it != valuesChanged.end(); ++it) {
            const bool several = lines.at(it.key()).contains(QLatin1Char('\t'));
            for (auto v = it.value().begin(); v != it.value().end(); ++v)
                PasteLeftOutAdd(v.value().Reason(), {it.key() + 1},
                                several ? QStringLiteral("%1 番目").arg(v.key()) : QString(), v.value().Outcome(),
                                v.key());
        }
        // The cells of values left out that a later value changed, each
        // with what it held and what it shows now.
        for (auto it = cellsChanged.begin(); it != cellsChanged.end(); ++it)
            for (auto v = it.value().begin(); v != it.value().end(); ++v)
                PasteLeftOutAdd(v.value().first, {it.key() + 1}, QStringLiteral("%1 番目").arg(v.key()),
                                v.value().second, v.key());
    }
    RowNumberRefresh(-1, 0);
    g->Select(r1, c1, r2, c2);
    RowHeaderSelectionPaint();
    SetRedraw(true);
    WaitCursor(false);
    if (rowPaste)
        m_dataChanged = true;
    result = true;
    if (!noted.isEmpty())
        emit EntryNoted(r1, c1, noted);
    if (rowPaste) {
        const int count = r2 - r1 + 1;
        QList<QVariant> datas;
        for (int i = 0; i < count; ++i)
            datas << (modEditFlexGrid::CopiedRowDatas.isEmpty()
                          ? QVariant()
                          : modEditFlexGrid::CopiedRowDatas.at(i % modEditFlexGrid::CopiedRowDatas.size()));
        emit AfterPasteRows(r1, r2, datas, count);
        if (locked)
            EventUnlock();
    }
    emit CellSum(SelectionSum());
    return result;
}

bool clsEditFlexGrid::PasteOntoNewRows(const NewRowPaste& How)
{
    ::FlexGrid* g = mfgSheet;
    const QString text = ClipboardText();
    if (!g || g->EditWindow() != nullptr || text.isEmpty() || CopiedRowsOnClipboard() || !m_pasteRowIsItem)
        return false;
    const auto& rowIsItem = m_pasteRowIsItem;
    const QStringList lines = modTextEntry::PastedLines(text);
    const int n = int(lines.size());
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    GetSelectionRange(r1, c1, r2, c2);
    const int fr = g->FixedRows();
    // The new row: the blank last row; a full grid has none.
    const int first = g->Rows() > fr && !rowIsItem(g->Rows() - 1) ? g->Rows() - 1 : g->Rows();
    const int last = r1 + n - 1;
    // A paste from one cell runs down as many rows as it has lines; one
    // onto cells of the new row alone is taken as such a paste too. Other
    // selections bound the paste themselves.
    const bool single = r1 == r2 && c1 == c2;
    const bool onNewRow = r1 == r2 && r1 == first;
    if ((How.OneLineTyped && n < 2) || !(single || onNewRow) || last < first)
        return false;
    const int budget = m_maxDataRows;

    // Every line gets a row of its own, as a blank new row, so that the
    // grid's paste writes it under the rules of a row typed there (the name
    // makes the item); the rows are counted against the budget only after
    // the nameless ones are gone. A paste of a thousand lines more than the
    // grid holds stops there.
    const int cap = fr + budget + 1000;
    const int height = g->Rows() > fr ? g->RowHeight(g->Rows() - 1) : 315;
    EventLock();
    while (g->Rows() <= last && g->Rows() < cap) {
        g->setRows(g->Rows() + 1);
        const int row = g->Rows() - 1;
        g->setRowData(row, QVariant());
        g->setRowHeight(row, height);
        if (How.MakeRow)
            How.MakeRow(row);
    }
    EventUnlock();
    const int given = g->Rows();
    if (onNewRow && !single)
        g->Select(r1, c1, std::min(last, given - 1), c2);
    // The lines beyond the rows given are named by the paste itself, with
    // the budget's reason (the grid holds more rows than its budget then).
    PasteCells();
    int pastedRow1 = 0, pastedCol1 = 0, pastedRow2 = 0, pastedCol2 = 0;
    GetSelectionRange(pastedRow1, pastedCol1, pastedRow2, pastedCol2);

    // The rows of the lines on new rows: one that holds no item (no name,
    // or a name refused) is taken out again, with whatever else it showed.
    const int newStart = std::max(r1, first);
    QList<int> kept, noRoom;
    EventLock();
    SetRedraw(false);
    for (int r = std::min(last, given - 1); r >= newStart; --r) {
        if (!rowIsItem(r)) {
            PasteLeftOutAdd(PastedRowReason(r), {r - r1 + 1});
            ReleaseRowAttributes(r);
            g->RemoveItem(r);
        } else {
            kept.prepend(r - r1 + 1);
        }
    }
    // The blank row a new item added below them.
    while (g->Rows() > newStart + kept.size() && !rowIsItem(g->Rows() - 1)) {
        ReleaseRowAttributes(g->Rows() - 1);
        g->RemoveItem(g->Rows() - 1);
    }
    // The items beyond the budget, those of the last lines.
    for (int over = g->Rows() - fr - budget; over > 0 && !kept.isEmpty(); --over) {
        noRoom.prepend(kept.takeLast());
        const int row = g->Rows() - 1;
        if (How.DropItem)
            How.DropItem(row);
        ReleaseRowAttributes(row);
        g->RemoveItem(row);
    }
    PasteLeftOutAdd(PasteRowsFullReason(), noRoom);
    if (How.AddNewRow)
        How.AddNewRow();
    SetRedraw(true);
    EventUnlock();
    RowNumberRefresh(-1, 0);

    // The rows pasted stay selected.
    const int top = std::min(r1, g->Rows() - 1);
    const int bottom = std::min(newStart + int(kept.size()) - 1, g->Rows() - 1);
    g->Select(top, pastedCol1, std::max(top, bottom), pastedCol2);
    g->ShowCell(std::max(top, bottom), pastedCol1);
    return true;
}

bool clsEditFlexGrid::SetListCellByText(int Row, int Col, const QString& Text)
{
    ::FlexGrid* g = mfgSheet;
    const QString colList = g->ColComboList(Col);
    CellAttributes* rec = Record(Row, Col);
    const QString listText = !colList.isEmpty() ? colList : (rec ? rec->ComboList : QString());
    if (listText.isEmpty())
        return false;
    const ComboListSpec list = ParseComboList(listText);
    int found = -1;
    for (int i = 0; i < list.Items.size() && found < 0; ++i)
        if (list.Items.at(i).Text == Text)
            found = i;
    if (found < 0)
        return false;
    const ComboListItem& item = list.Items.at(found);
    if (!colList.isEmpty()) {
        if (item.HasItemData) {
            m_formatOnChange = false;
            g->setTextMatrix(Row, Col, QString::number(item.ItemData));
            m_formatOnChange = true;
        } else {
            SetCellText(Row, Col, Text);
        }
    } else {
        rec->ListIndex = found;
        rec->ItemData = item.ItemData;
        SetCellText(Row, Col, Text);
    }
    return true;
}

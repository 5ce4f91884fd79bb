/*
 * Prints a table of texts on a PrintCanvas, breaking it into pages that each open with the
 * settings' running header. setUpPage has to run first: it fixes the font, line height, column gap
 * and origin in m_setup, which every later step reads. printGrid then measures the columns, prints
 * the first header and walks the rows, reading each row's control cell through rowCodes to decide
 * bold, blank lines and page breaks. startNewPage turns the page and reprints the header, and m_y,
 * the running top of the next line, is shared by all these steps.
 */
#include "GridPrinter.h"

#include "ProcessFormats.h"
#include "TextConstants.h"

#include <algorithm>

namespace wirs {

namespace {
// The header is printed small, whatever the body's size.
constexpr int HeaderPointSize = 8;
// "J" alone keeps three lines together: a pair's two rows and the line below them.
constexpr int DefaultLinesToKeep = 3;
} // namespace

GridPrinter::GridPrinter(PrintCanvas &canvas, const PrintSettings &settings, QDate today)
    : m_canvas(canvas), m_settings(settings)
{
    // The date text is formed once here, so every page's header shows the same date.
    const ProcessFormats formats = currentFormats();
    m_dateText = shortDateText(today, formats.shortDateFormat, formats.dateSeparator);
}

PrintFont GridPrinter::settingsFont() const
{
    return {m_settings.fontName, m_settings.fontSize, m_settings.fontStyle & 0x0F, m_settings.characterSet,
            m_settings.fontColour};
}

const PageSetup &GridPrinter::setUpPage()
{
    m_canvas.setFont(settingsFont());
    // Line height comes from the sample text's height in the body font and the line spacing
    // setting; each margin is turned into dots with its own axis's resolution.
    m_setup.lineHeight = lineHeight(m_canvas.textHeight(text(LineHeightSample)), m_settings.lineSpacing);
    m_setup.columnGap = m_canvas.textWidth(text(ColumnGapSample));
    const QRect area = m_canvas.printableArea();
    m_setup.originX = area.left() + marginInDots(m_settings.leftMargin, m_canvas.dotsPerInchX());
    m_setup.originY = area.top() + marginInDots(m_settings.topMargin, m_canvas.dotsPerInchY());
    return m_setup;
}

int GridPrinter::printPageHeader()
{
    const int x = m_setup.originX;
    const int y = m_setup.originY;
    const HeaderParts parts = splitHeader(m_settings.header);
    const int page = m_canvas.pageNumber();
    const auto expanded = [&](const QString &part) { return expandHeaderPart(part, page, m_dateText); };

    // Only the size changes for the header: family, style and colour stay those of the current
    // font, and the settings' size is put back before returning.
    PrintFont font = m_canvas.font();
    font.pointSize = HeaderPointSize;
    m_canvas.setFont(font);

    const QRect area = m_canvas.printableArea();
    const int rightEdge = area.left() + area.width();
    const QString left = expanded(parts.left);
    if (!left.isEmpty())
        m_canvas.drawText(x, y, left);
    if (!parts.centre.isEmpty()) {
        const QString centre = expanded(parts.centre);
        // The centre part is centred between x 0 and the right edge, not between the margins.
        m_canvas.drawText((rightEdge - m_canvas.textWidth(centre)) / 2, y, centre);
    }
    if (!parts.right.isEmpty()) {
        const QString right = expanded(parts.right);
        // The right part ends as far from the right edge as x is from 0. Example: right edge 4800,
        // x 300, text 600 wide gives a start at 3900 and an end at 4500.
        m_canvas.drawText(rightEdge - m_canvas.textWidth(right) - x, y, right);
    }

    font.pointSize = m_settings.fontSize;
    m_canvas.setFont(font);
    // Two line heights below the header's top leave one empty line before the body.
    return y + 2 * m_setup.lineHeight;
}

GridPrinter::RowCodes GridPrinter::rowCodes(const QString &controlCell)
{
    RowCodes codes;
    codes.bold = controlCell.contains(printcode::Bold);
    codes.emptyLineBefore = controlCell.contains(printcode::EmptyLineBefore);
    codes.textRow = controlCell.contains(printcode::TextRow);
    const qsizetype keep = controlCell.indexOf(printcode::KeepTogether);
    if (keep < 0)
        return codes;
    // The count is read from the characters after the keep code's position.
    QString count = controlCell.mid(keep + 1);
    // Without a digit right after the code, the default number of lines is kept.
    if (count.isEmpty() || !count.front().isDigit()) {
        codes.linesToKeep = DefaultLinesToKeep;
        return codes;
    }
    // Trailing non-digits such as other codes are dropped, so a 2 followed by letters reads as 2;
    // non-digits in the middle make toInt fail, and the count falls back to 1.
    while (!count.isEmpty() && !count.back().isDigit())
        count.chop(1);
    bool ok = false;
    const int n = count.toInt(&ok);
    // Example: a count of 2 keeps 4 lines, while a failed parse keeps 3, the same as the default.
    codes.linesToKeep = (ok ? n : 1) + 2;
    return codes;
}

int GridPrinter::bottom() const
{
    const QRect area = m_canvas.printableArea();
    // A line fits when its top plus one line height does not pass this bottom edge.
    return area.top() + area.height();
}

void GridPrinter::startNewPage()
{
    m_canvas.newPage();
    m_y = printPageHeader();
}

QList<int> GridPrinter::columnWidths(const PrintGrid &grid, int printedColumns) const
{
    QList<int> widths(printedColumns, 0);
    for (const QStringList &row : grid) {
        // Text rows are left out so that their free-running text does not widen the columns;
        // missing cells count as empty, and widths use the font current at the call.
        if (rowCodes(row.value(printedColumns)).textRow)
            continue;
        for (int c = 0; c < printedColumns; ++c)
            widths[c] = std::max(widths[c], m_canvas.textWidth(row.value(c)));
    }
    return widths;
}

void GridPrinter::printGrid(const Justifications &justifications, const PrintGrid &grid)
{
    qsizetype columns = 0;
    for (const QStringList &row : grid)
        columns = std::max(columns, row.size());
    // The widest row sets the column count, and its last column holds control codes and is not
    // printed. An empty grid gives no printed columns, yet the header still prints.
    const int printedColumns = static_cast<int>(std::max<qsizetype>(columns - 1, 0));
    const QList<int> widths = columnWidths(grid, printedColumns);

    m_y = printPageHeader();
    const int line = m_setup.lineHeight;
    for (const QStringList &row : grid) {
        // The control cell is read at the control column's index, so a row shorter than the widest
        // one has no codes.
        const RowCodes codes = rowCodes(row.value(printedColumns));
        // The blank line is added first. If the next line would then not fit, the page turns and
        // the blank is not carried over.
        if (codes.emptyLineBefore) {
            m_y += line;
            if (m_y + line > bottom())
                startNewPage();
        }
        if (codes.linesToKeep > 0 && m_y + codes.linesToKeep * line > bottom())
            startNewPage();
        if (m_y + line > bottom())
            startNewPage();

        PrintFont font = m_canvas.font();
        // The style is set afresh for each row, so bold from one row never carries to the next.
        font.style = (m_settings.fontStyle & 0x0F) | (codes.bold ? PrintSettings::Bold : 0);
        m_canvas.setFont(font);

        if (codes.textRow) {
            const QString first = row.value(0);
            // A text row ignores column widths: its second cell follows the first after one column
            // gap.
            m_canvas.drawText(m_setup.originX, m_y, first);
            m_canvas.drawText(m_setup.originX + m_canvas.textWidth(first) + m_setup.columnGap, m_y,
                              row.value(1));
        } else {
            printRow(row, widths, justifications, printedColumns);
        }
        m_y += line;
    }
}

void GridPrinter::printRow(const QStringList &row, const QList<int> &widths,
                           const Justifications &justifications, int printedColumns)
{
    int x = m_setup.originX;
    for (int c = 0; c < printedColumns; ++c) {
        // NoPrint columns take no space, and later columns move left to fill it.
        const Justification just = justifications.value(c, Justification::Left);
        if (just == Justification::NoPrint)
            continue;
        const QString cell = row.value(c);
        const int w = widths[c];
        const int t = m_canvas.textWidth(cell);
        // Example: width 100 and text 40 draw a centred cell at x+30 and a right-justified one at
        // x+60.
        int at = x;
        if (just == Justification::Center)
            at = x + (w - t) / 2;
        else if (just == Justification::Right)
            at = x + w - t;
        // Empty cells are not drawn, but their column's width and gap are still advanced.
        if (!cell.isEmpty())
            m_canvas.drawText(at, m_y, cell);
        x += w + m_setup.columnGap;
    }
}

} // namespace wirs

/*
 * Prints a table of text rows on a print canvas. After its printed cells, each row carries a
 * control cell of print codes (bold, empty line before, text row, keep together), and that cell is
 * never printed. setUpPage must run first, because it sets the body font, line height and origin.
 * printGrid measures the columns, shrinks the font while they are too wide, and splits them into
 * bands with the repeated columns in each band. printBand then walks the rows, breaking pages as
 * the codes and the bottom edge demand and repeating the page header and heading row on each new
 * page.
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

// The date text is fixed once, in the process's short date format, for the header's date field.
GridPrinter::GridPrinter(PrintCanvas &canvas, const PrintSettings &settings, QDate today)
    : m_canvas(canvas), m_settings(settings)
{
    const ProcessFormats formats = currentFormats();
    m_dateText = shortDateText(today, formats.shortDateFormat, formats.dateSeparator);
}

// Sets the body font at this size and remeasures the line height and column gap from sample texts,
// so every later width and line step follows the new size.
void GridPrinter::useBodySize(int points)
{
    m_pointSize = points;
    PrintFont font = printFont(m_settings);
    font.pointSize = points;
    m_canvas.setFont(font);
    m_setup.lineHeight = lineHeight(m_canvas.textHeight(text(LineHeightSample)), m_settings.lineSpacing);
    m_setup.columnGap = m_canvas.textWidth(text(ColumnGapSample));
}

const PageSetup &GridPrinter::setUpPage()
{
    useBodySize(m_settings.fontSize);
    const QRect area = m_canvas.printableArea();
    // Each margin is converted to dots at its own axis's resolution and added to the printable
    // area's corner.
    m_setup.originX = area.left() + marginInDots(m_settings.leftMargin, m_canvas.dotsPerInchX());
    m_setup.originY = area.top() + marginInDots(m_settings.topMargin, m_canvas.dotsPerInchY());
    return m_setup;
}

// Draws the header parts in the small header font, restores the body size, and returns the first
// body line: the header line plus one blank line.
int GridPrinter::printPageHeader()
{
    const int x = m_setup.originX;
    const int y = m_setup.originY;
    const HeaderParts parts = splitHeader(m_settings.header);
    const int page = m_canvas.pageNumber();
    const auto expanded = [&](const QString &part) { return expandHeaderPart(part, page, m_dateText); };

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
        // Centred between x 0 and the right edge: with a right edge of 4800 and a text 800 wide,
        // it starts at 2000.
        m_canvas.drawText((rightEdge - m_canvas.textWidth(centre)) / 2, y, centre);
    }
    if (!parts.right.isEmpty()) {
        const QString right = expanded(parts.right);
        // Ends as far from the right edge as the left part starts: with origin 300 and right edge
        // 4800, a text 500 wide starts at 4000.
        m_canvas.drawText(rightEdge - m_canvas.textWidth(right) - x, y, right);
    }

    font.pointSize = m_pointSize;
    m_canvas.setFont(font);
    return y + 2 * m_setup.lineHeight;
}

// A keep-together code followed by a number keeps that many rows plus two; without a number right
// after it, the default of three applies.
GridPrinter::RowCodes GridPrinter::rowCodes(const QString &controlCell)
{
    RowCodes codes;
    codes.bold = controlCell.contains(printcode::Bold);
    codes.emptyLineBefore = controlCell.contains(printcode::EmptyLineBefore);
    codes.textRow = controlCell.contains(printcode::TextRow);
    const qsizetype keep = controlCell.indexOf(printcode::KeepTogether);
    if (keep < 0)
        return codes;
    QString count = controlCell.mid(keep + 1);
    if (count.isEmpty() || !count.front().isDigit()) {
        codes.linesToKeep = DefaultLinesToKeep;
        return codes;
    }
    // The rest of the cell must read as a number once trailing non-digits are dropped: "2x" gives
    // 2 + 2 = 4 lines, while "2x3" does not read and counts as 1, giving 3.
    while (!count.isEmpty() && !count.back().isDigit())
        count.chop(1);
    bool ok = false;
    const int n = count.toInt(&ok);
    codes.linesToKeep = (ok ? n : 1) + 2;
    return codes;
}

int GridPrinter::bottom() const
{
    const QRect area = m_canvas.printableArea();
    return area.top() + area.height();
}

int GridPrinter::availableWidth() const
{
    const QRect area = m_canvas.printableArea();
    return area.left() + area.width() - m_setup.originX;
}

// m_pageFresh set here stops the first row on the page from breaking again at once.
void GridPrinter::startNewPage()
{
    m_canvas.newPage();
    m_y = printPageHeader();
    printHeading();
    m_pageFresh = true;
}

void GridPrinter::printHeading()
{
    // The titles head table rows only: a page that holds nothing but lines of text after the
    // table (a legend, say) goes without them.
    if (!m_headingPrinted || m_headingRow < 0 || m_nextRow > m_lastTableRow)
        return;
    // The style is the settings' low four bits, plus bold when the heading's own control cell asks
    // for it.
    const QStringList &heading = m_grid->at(m_headingRow);
    PrintFont font = m_canvas.font();
    font.style = (m_settings.fontStyle & 0x0F) |
                 (rowCodes(heading.value(m_widths.size())).bold ? PrintSettings::Bold : 0);
    m_canvas.setFont(font);
    printRow(heading, int(m_widths.size()));
    m_y += m_setup.lineHeight;
}

// Each column is as wide as its widest cell at the current font; text rows are left out because
// they print across the columns.
QList<int> GridPrinter::columnWidths(const PrintGrid &grid, int printedColumns) const
{
    QList<int> widths(printedColumns, 0);
    for (const QStringList &row : grid) {
        if (rowCodes(row.value(printedColumns)).textRow)
            continue;
        for (int c = 0; c < printedColumns; ++c)
            widths[c] = std::max(widths[c], m_canvas.textWidth(row.value(c)));
    }
    return widths;
}

namespace {

int printedColumnCount(const PrintGrid &grid)
{
    qsizetype columns = 0;
    for (const QStringList &row : grid)
        columns = std::max(columns, row.size());
    return static_cast<int>(std::max<qsizetype>(columns - 1, 0));
}

// A column with no justification given prints left-justified; only NoPrint hides it.
QList<int> shownColumns(const Justifications &justifications, int printedColumns)
{
    QList<int> shown;
    for (int c = 0; c < printedColumns; ++c)
        if (justifications.value(c, Justification::Left) != Justification::NoPrint)
            shown << c;
    return shown;
}

// Widths 100, 200 and 50 with a gap of 10 give 370.
int spanWidth(const QList<int> &columns, const QList<int> &widths, int gap)
{
    int width = 0;
    for (const int c : columns)
        width += widths[c];
    return width + std::max(int(columns.size()) - 1, 0) * gap;
}

// The columns split into bands that each fit the width; every band holds the repeated columns
// and at least one other, so no column is lost even when one alone is wider than the page.
QList<QList<int>> columnBands(const QList<int> &shown, const QList<int> &widths, int gap,
                              const QList<int> &repeated, int available)
{
    if (spanWidth(shown, widths, gap) <= available)
        return {shown};
    QList<int> fixed;
    QList<int> rest;
    for (const int c : shown)
        (repeated.contains(c) ? fixed : rest) << c;
    // With only repeated columns, there is nothing to spread over bands.
    if (rest.isEmpty())
        return {shown};
    // A column joins the current band unless the band already has a column of its own and would
    // then overflow; in that case the band is closed and a new one starts from the repeated
    // columns. Sorting keeps the grid's column order.
    QList<QList<int>> bands;
    QList<int> current = fixed;
    bool hasOwn = false;
    for (const int c : rest) {
        QList<int> candidate = current;
        candidate << c;
        std::sort(candidate.begin(), candidate.end());
        if (hasOwn && spanWidth(candidate, widths, gap) > available) {
            bands << current;
            candidate = fixed;
            candidate << c;
            std::sort(candidate.begin(), candidate.end());
        }
        current = candidate;
        hasOwn = true;
    }
    bands << current;
    return bands;
}

} // namespace

// Measures at the settings' font size without shrinking: the left margin plus the span of the
// shown columns.
int GridPrinter::gridWidth(PrintCanvas &canvas, const PrintSettings &settings,
                           const Justifications &justifications, const PrintGrid &grid)
{
    GridPrinter printer(canvas, settings, QDate());
    const PageSetup setup = printer.setUpPage();
    const int printed = printedColumnCount(grid);
    const int columns = spanWidth(shownColumns(justifications, printed), printer.columnWidths(grid, printed),
                                  setup.columnGap);
    return setup.originX - canvas.printableArea().left() + columns;
}

bool printsLandscape(PrintCanvas &portraitCanvas, const PrintSettings &settings,
                     const Justifications &justifications, const PrintGrid &grid)
{
    if (settings.orientation == PrintSettings::Landscape)
        return true;
    return GridPrinter::gridWidth(portraitCanvas, settings, justifications, grid) >
           portraitCanvas.printableArea().width();
}

void GridPrinter::printGrid(const Justifications &justifications, const PrintGrid &grid,
                            const QList<int> &repeatedColumns)
{
    const int printedColumns = printedColumnCount(grid);
    const QList<int> shown = shownColumns(justifications, printedColumns);
    m_grid = &grid;
    m_justifications = justifications;
    m_widths = columnWidths(grid, printedColumns);

    // Too wide: a smaller font before anything is cut or carried over.
    const int available = availableWidth();
    // Each step scales the size by available over needed width, drops at least one point, and
    // never goes below the minimum: size 10, available 900 and needed 1000 give 9.
    while (m_pointSize > MinFontSize && spanWidth(shown, m_widths, m_setup.columnGap) > available) {
        const int width = spanWidth(shown, m_widths, m_setup.columnGap);
        const int scaled = int(qint64(m_pointSize) * std::max(available, 0) / width);
        useBodySize(std::clamp(scaled, MinFontSize, m_pointSize - 1));
        m_widths = columnWidths(grid, printedColumns);
    }

    // The heading is the first table row; past the last table row, new pages get no heading.
    m_headingRow = -1;
    m_lastTableRow = -1;
    for (qsizetype r = 0; r < grid.size(); ++r) {
        if (rowCodes(grid[r].value(printedColumns)).textRow)
            continue;
        if (m_headingRow < 0)
            m_headingRow = r;
        m_lastTableRow = r;
    }

    const QList<QList<int>> bands =
        columnBands(shown, m_widths, m_setup.columnGap, repeatedColumns, available);
    // Each band starts on its own page and walks every row again, so the heading counts as
    // unprinted until the band reaches it.
    for (qsizetype b = 0; b < bands.size(); ++b) {
        m_band = bands[b];
        m_headingPrinted = false;
        if (b > 0)
            m_canvas.newPage();
        m_y = printPageHeader();
        m_pageFresh = true;
        // A page whose header leaves no room for a line: every other page is the same, so the
        // rows print here (the printer clips them) rather than one to a page.
        m_noLineFits = m_y + m_setup.lineHeight > bottom();
        printBand(grid, printedColumns);
    }
    m_grid = nullptr;
}

void GridPrinter::printBand(const PrintGrid &grid, int printedColumns)
{
    const int line = m_setup.lineHeight;
    for (qsizetype r = 0; r < grid.size(); ++r) {
        m_nextRow = r;
        const QStringList &row = grid[r];
        const RowCodes codes = rowCodes(row.value(printedColumns));
        // There is no break on a page that has printed nothing yet, so a row that cannot fit an
        // empty page prints there.
        const bool mayBreak = !m_pageFresh && !m_noLineFits;
        if (codes.emptyLineBefore) {
            m_y += line;
            if (m_y + line > bottom() && mayBreak)
                startNewPage();
        }
        // With a line height of 50 and a count of 3, the row goes to a new page unless 150 dots
        // remain above the bottom.
        if (codes.linesToKeep > 0 && m_y + codes.linesToKeep * line > bottom() && !m_pageFresh && mayBreak)
            startNewPage();
        if (m_y + line > bottom() && !m_pageFresh && mayBreak)
            startNewPage();

        PrintFont font = m_canvas.font();
        font.style = (m_settings.fontStyle & 0x0F) | (codes.bold ? PrintSettings::Bold : 0);
        m_canvas.setFont(font);

        // A text row prints its first two cells side by side from the origin, ignoring column
        // widths and bands.
        if (codes.textRow) {
            const QString first = row.value(0);
            m_canvas.drawText(m_setup.originX, m_y, first);
            m_canvas.drawText(m_setup.originX + m_canvas.textWidth(first) + m_setup.columnGap, m_y,
                              row.value(1));
        } else {
            printRow(row, printedColumns);
        }
        if (r == m_headingRow)
            m_headingPrinted = true;
        m_pageFresh = false;
        m_y += line;
    }
}

void GridPrinter::printRow(const QStringList &row, int printedColumns)
{
    int x = m_setup.originX;
    for (const int c : m_band) {
        if (c >= printedColumns)
            continue;
        const Justification just = m_justifications.value(c, Justification::Left);
        const QString cell = row.value(c);
        const int w = m_widths[c];
        const int t = m_canvas.textWidth(cell);
        int at = x;
        // A column 300 wide holding a text 100 wide offsets it by 100 when centred and by 200 when
        // right-justified.
        if (just == Justification::Center)
            at = x + (w - t) / 2;
        else if (just == Justification::Right)
            at = x + w - t;
        if (!cell.isEmpty())
            m_canvas.drawText(at, m_y, cell);
        x += w + m_setup.columnGap;
    }
}

} // namespace wirs

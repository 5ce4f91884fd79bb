#pragma once

#include "PrintCanvas.h"
#include "PrintGrid.h"
#include "PrintSettings.h"

#include <QDate>
#include <QList>
#include <QString>

namespace wirs {

// Where a print job's lines go, worked out from the settings and the canvas.
struct PageSetup {
    int originX = 0;
    int originY = 0;
    int lineHeight = 0;
    int columnGap = 0;
    bool operator==(const PageSetup &) const = default;
};

// Prints grids of texts page by page on a canvas, with the running header of the settings at the
// top of every page. Any program's table goes through it: it knows nothing of start lists.
class GridPrinter {
public:
    // `today` fills the header's "DATA", in the process-wide short date format.
    GridPrinter(PrintCanvas &canvas, const PrintSettings &settings, QDate today);

    // Sets the canvas font and works out the line height, the column gap and the page origin
    // (margins from the printable area's top left corner). Call once the job is open.
    const PageSetup &setUpPage();
    const PageSetup &pageSetup() const { return m_setup; }

    // Prints the header at the page origin and returns the y of the first line below it.
    int printPageHeader();

    // Prints the grid from the current page on; one justification per printed column (the last
    // column holds control codes). Missing justifications print left. The first row that is not
    // a text row holds the column titles and stands again at the top of every further page that
    // still holds table rows.
    // Columns wider than the page are never cut: the font shrinks (down to MinFontSize) until
    // they fit, and when even that is not enough the columns go on further pages, each band
    // repeating `repeatedColumns` at its left.
    void printGrid(const Justifications &justifications, const PrintGrid &grid,
                   const QList<int> &repeatedColumns = {});

    // The body font size the last grid printed in (the settings' size unless it had to shrink).
    int pointSize() const { return m_pointSize; }

    // The width the grid's printed columns take from the printable area's left edge, the left
    // margin included, in the settings' font: what printGrid measures before it prints.
    static int gridWidth(PrintCanvas &canvas, const PrintSettings &settings,
                         const Justifications &justifications, const PrintGrid &grid);

    // The control codes of a row, read once.
    struct RowCodes {
        bool bold = false;
        bool emptyLineBefore = false;
        bool textRow = false;
        int linesToKeep = 0; // 0 without "J"
    };
    static RowCodes rowCodes(const QString &controlCell);

private:
    void useBodySize(int points);
    void startNewPage();
    int bottom() const;
    int availableWidth() const;
    QList<int> columnWidths(const PrintGrid &grid, int printedColumns) const;
    void printBand(const PrintGrid &grid, int printedColumns);
    void printRow(const QStringList &row, int printedColumns);
    void printHeading();

    PrintCanvas &m_canvas;
    const PrintSettings &m_settings;
    QString m_dateText;
    PageSetup m_setup;
    int m_pointSize = 0;
    int m_y = 0;

    // The grid being printed.
    const PrintGrid *m_grid = nullptr;
    Justifications m_justifications;
    QList<int> m_widths;
    QList<int> m_band; // the columns of the current band, in order
    qsizetype m_headingRow = -1;
    qsizetype m_lastTableRow = -1; // the titles stand on no page that begins past it
    qsizetype m_nextRow = 0;       // the row about to be printed
    bool m_headingPrinted = false;
    // Nothing but the page header and the column titles on the page yet: a row that does not fit
    // here would not fit on any page, so it prints here rather than on page after page.
    bool m_pageFresh = true;
    bool m_noLineFits = false;
};

// Whether a grid has to print on a landscape page: when the settings ask for it, or when its
// columns are wider than the portrait page that `portraitCanvas` measures.
bool printsLandscape(PrintCanvas &portraitCanvas, const PrintSettings &settings,
                     const Justifications &justifications, const PrintGrid &grid);

} // namespace wirs

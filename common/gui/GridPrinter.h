#pragma once

#include "PrintCanvas.h"
#include "PrintGrid.h"
#include "PrintSettings.h"

#include <QDate>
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
    GridPrinter(PrintCanvas &canvas, const PrintSettings &settings, QDate today = QDate::currentDate());

    // Sets the canvas font and works out the line height, the column gap and the page origin
    // (margins from the printable area's top left corner). Call once the job is open.
    const PageSetup &setUpPage();
    const PageSetup &pageSetup() const { return m_setup; }

    // Prints the header at the page origin and returns the y of the first line below it.
    int printPageHeader();

    // Prints the grid from the current page on; one justification per printed column (the last
    // column holds control codes). Missing justifications print left.
    void printGrid(const Justifications &justifications, const PrintGrid &grid);

    // The control codes of a row, read once.
    struct RowCodes {
        bool bold = false;
        bool emptyLineBefore = false;
        bool textRow = false;
        int linesToKeep = 0; // 0 without "J"
    };
    static RowCodes rowCodes(const QString &controlCell);

private:
    PrintFont settingsFont() const;
    void startNewPage();
    int bottom() const;
    QList<int> columnWidths(const PrintGrid &grid, int printedColumns) const;
    void printRow(const QStringList &row, const QList<int> &widths, const Justifications &justifications,
                  int printedColumns);

    PrintCanvas &m_canvas;
    const PrintSettings &m_settings;
    QString m_dateText;
    PageSetup m_setup;
    int m_y = 0;
};

} // namespace wirs

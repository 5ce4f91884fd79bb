#pragma once

#include "PrintCanvas.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace wirs::test {

// A canvas of simple metrics that records what is drawn: every character is `charWidth` dots
// wide (whatever the font), every text `textHeight` dots high.
class RecordingCanvas : public PrintCanvas {
public:
    struct Text {
        int page;
        int x;
        int y;
        QString text;
        PrintFont font;
    };

    int charWidth = 10;
    int height = 50;
    QRect area{0, 0, 4800, 6600};
    int dpiX = 600;
    int dpiY = 600;
    // When set, texts widen and narrow with the font size (charWidth at 10 points).
    bool widthFollowsSize = false;

    void setFont(const PrintFont &font) override { m_font = font; }
    PrintFont font() const override { return m_font; }
    int textWidth(const QString &text) const override
    {
        const int width = int(text.size()) * charWidth;
        return widthFollowsSize ? width * m_font.pointSize / 10 : width;
    }
    int textHeight(const QString &) const override { return height; }
    void drawText(int x, int y, const QString &text) override
    {
        m_texts.append({m_page, x, y, text, m_font});
    }
    void newPage() override { ++m_page; }
    int pageNumber() const override { return m_page; }
    QRect printableArea() const override { return area; }
    int dotsPerInchX() const override { return dpiX; }
    int dotsPerInchY() const override { return dpiY; }

    const QList<Text> &texts() const { return m_texts; }
    // The first drawn text equal to `text`, or nullptr.
    const Text *find(const QString &text) const
    {
        for (const Text &t : m_texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    // Every drawn text of one page, in drawing order.
    QStringList textsOnPage(int page) const
    {
        QStringList out;
        for (const Text &t : m_texts)
            if (t.page == page)
                out << t.text;
        return out;
    }

private:
    PrintFont m_font;
    int m_page = 1;
    QList<Text> m_texts;
};

} // namespace wirs::test

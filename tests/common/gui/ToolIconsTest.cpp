/*
 * Checks the icons that wirs::toolIcon returns for every value in AllToolIcons. Each icon must be
 * non-null and offer each of ToolIconSizes. Each such pixmap must be painted in part but not in
 * full. No two icons may render to equal images at 16 or 48 pixels. All images go through imageOf,
 * so every pixel count and comparison works on one format and one scale.
 */
#include "ToolIcons.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Failure messages print the icon as its plain enum number.
int iconNumber(wirs::ToolIcon icon)
{
    return int(icon);
}

// How many pixels of the image are not fully transparent.
int paintedPixels(const QImage &image)
{
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++painted;
    return painted;
}

QImage imageOf(wirs::ToolIcon icon, int size)
{
    // Asks for exactly size × size at device pixel ratio 1, so the screen's scaling cannot change
    // the pixel counts, then converts to ARGB32 so qAlpha reads a real alpha channel.
    return wirs::toolIcon(icon)
        .pixmap(QSize(size, size), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(ToolIcons, EveryIconHasAPaintedPixmapOfEverySize)
{
    for (const wirs::ToolIcon icon : wirs::AllToolIcons) {
        const QIcon qicon = wirs::toolIcon(icon);
        ASSERT_FALSE(qicon.isNull()) << "icon " << iconNumber(icon);
        for (const int size : wirs::ToolIconSizes) {
            SCOPED_TRACE(testing::Message() << "icon " << iconNumber(icon) << ", " << size << " px");
            EXPECT_TRUE(qicon.availableSizes().contains(QSize(size, size)));
            const QImage image = imageOf(icon, size);
            ASSERT_EQ(image.size(), QSize(size, size));
            const int painted = paintedPixels(image);
            // The lower bound is a twentieth of the square in integer division: at 16 px that is
            // 256 / 20 = 12, so at least 13 pixels must be painted.
            EXPECT_GT(painted, size * size / 20) << "a face that can be seen";
            EXPECT_LT(painted, size * size) << "a shape, not a filled square";
        }
    }
}

TEST(ToolIcons, EveryIconLooksDifferent)
{
    // Each unordered pair is compared once, since b starts after a, at one small and one large
    // size.
    for (const int size : {16, 48}) {
        for (size_t a = 0; a < wirs::AllToolIcons.size(); ++a) {
            for (size_t b = a + 1; b < wirs::AllToolIcons.size(); ++b) {
                EXPECT_NE(imageOf(wirs::AllToolIcons[a], size), imageOf(wirs::AllToolIcons[b], size))
                    << "icons " << iconNumber(wirs::AllToolIcons[a]) << " and "
                    << iconNumber(wirs::AllToolIcons[b]) << " at " << size << " px";
            }
        }
    }
}

} // namespace

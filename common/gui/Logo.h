#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace wirs {

// The suite's logo band, drawn rather than shipped as an image: the program's name on a
// card-table green with the four suit symbols.
QPixmap drawLogo(const QSize &size, const QString &programName);
// A small square emblem (one suit symbol) for the about box.
QPixmap drawEmblem(int side, int suit);

} // namespace wirs

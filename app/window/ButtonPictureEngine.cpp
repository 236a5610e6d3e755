/*
 * Painting, pixmap and actual-size requests all go through pixmap(), which has pictureFor() pick
 * one of four icons, by disabled state and by size in device pixels, and lets that icon do the
 * scaling. An icon is filled on its first use and kept for later calls.
 */
#include "window/ButtonPictureEngine.h"

#include <QPaintDevice>
#include <QPainter>

#include <utility>

ButtonPictureEngine::ButtonPictureEngine(QSize size, QString normal, QString normalTwice,
                                         QString disabled, QString disabledTwice)
    : size_(size), files_{{std::move(normal), std::move(normalTwice)},
                          {std::move(disabled), std::move(disabledTwice)}} {}

bool ButtonPictureEngine::drawsDisabled(QIcon::Mode mode) const {
    return mode == QIcon::Disabled && !files_[1][0].isEmpty();
}

QIcon &ButtonPictureEngine::pictureFor(const QSize &size, QIcon::Mode mode) {
    const int disabled = drawsDisabled(mode) ? 1 : 0;
    // One side too long is enough: for an 18 x 21 picture, a request of 18 x 21 gives 0 and one of
    // 18 x 22 gives 1.
    const int twice = size.width() <= size_.width() && size.height() <= size_.height() ? 0 : 1;
    QIcon &picture = pictures_[disabled][twice];
    if (picture.isNull()) {
        // Entered under its own mode, since Qt would grey a disabled picture again if it were
        // filed as Normal.
        picture.addFile(files_[disabled][twice], QSize(),
                        disabled != 0 ? QIcon::Disabled : QIcon::Normal);
    }
    return picture;
}

// The picture's own engine, asked at a ratio of 1: the size is already in
// device pixels.
QPixmap ButtonPictureEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) {
    return pictureFor(size, mode).pixmap(size, 1.0, mode, state);
}

QPixmap ButtonPictureEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                                          qreal) {
    return pixmap(size, mode, state);
}

QSize ButtonPictureEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) {
    // The size comes from the pixmap itself, so asking for it can read the file.
    return pixmap(size, mode, state).size();
}

void ButtonPictureEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                                QIcon::State state) {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    // At a ratio of 2, a 32 x 32 rectangle asks for 64 x 64 pixels and so gets the double-size
    // picture.
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, drawn);
}

QList<QSize> ButtonPictureEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    if (state != QIcon::Off || (mode == QIcon::Disabled && !drawsDisabled(mode)) ||
        (mode != QIcon::Normal && mode != QIcon::Disabled)) {
        return {};
    }
    return {size_, size_ * 2};
}

// A picture button's pictures, each read from its file only when first
// drawn. At start-up most buttons are disabled, so their normal pictures
// wait until the first drop, and on a screen of normal density the
// double-size pictures are never read (nor the image plugins loaded that
// reading them takes). Each picture is drawn as a QIcon holding only it
// draws it: same choice of picture, scaling and generated disabled look.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QSize>
#include <QString>

class ButtonPictureEngine : public QIconEngine {
public:
    // The normal picture at its size and its double-size twin; the disabled
    // ones likewise, or empty names where the button has none (Qt then
    // greys the normal picture).
    ButtonPictureEngine(QSize size, QString normal, QString normalTwice, QString disabled,
                        QString disabledTwice);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ButtonPictureEngine"); }
    QIconEngine *clone() const override { return new ButtonPictureEngine(*this); }

private:
    ButtonPictureEngine(const ButtonPictureEngine &other) = default;
    bool drawsDisabled(QIcon::Mode mode) const;
    // The picture for a size in device pixels: the one at its size when the
    // size fits it, else the double-size one.
    QIcon &pictureFor(const QSize &size, QIcon::Mode mode);

    QSize size_;
    QString files_[2][2]; // [disabled][double size]
    QIcon pictures_[2][2];
};

// The window's style, except that button faces are filled with the button's
// own palette colour under a plain bevel: the toolkit's styles lighten and
// desaturate it into a near-white gradient.
#pragma once

#include <QProxyStyle>

class ButtonFaceStyle : public QProxyStyle {
    Q_OBJECT

public:
    // One instance for all buttons, owned by the application.
    static ButtonFaceStyle *instance();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    using QProxyStyle::QProxyStyle;
};

#include "window/ButtonFaceStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

ButtonFaceStyle *ButtonFaceStyle::instance() {
    static QPointer<ButtonFaceStyle> style;
    if (style.isNull()) {
        // A style of the application's kind, which the proxy then owns.
        style = new ButtonFaceStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

void ButtonFaceStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                    QPainter *painter, const QWidget *widget) const {
    if (element != PE_PanelButtonCommand && element != PE_PanelButtonTool) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The bevel's light and dark shades, worked out from the face colour.
    const QColor face = option->palette.color(QPalette::Button);
    const QPalette shades(face);
    const bool sunken = option->state & (State_Sunken | State_On);
    const QBrush fill(face);
    qDrawWinButton(painter, option->rect, shades, sunken, &fill);
}

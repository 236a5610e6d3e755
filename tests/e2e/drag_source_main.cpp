// drag_source [--at X,Y] [--lifetime SECONDS] (--text TEXT | FILE...)
//
// Shows a 48 x 48 window at X,Y (screen pixels, outside any window manager's
// placement). A left button press on it starts a copy drag of the FILEs as
// file URLs, or of TEXT as plain text. The program ends by itself after
// SECONDS (30 unless told), so a driver that dies cannot leave it behind.
#include "DragSource.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption at(QStringLiteral("at"), QStringLiteral("Window position."),
                                QStringLiteral("x,y"), QStringLiteral("0,0"));
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("Drag plain text."),
                                  QStringLiteral("text"));
    const QCommandLineOption lifetime(QStringLiteral("lifetime"),
                                      QStringLiteral("Seconds before the program ends."),
                                      QStringLiteral("seconds"), QStringLiteral("30"));
    parser.addOptions({at, text, lifetime});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to drag."));
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.isEmpty() == !parser.isSet(text)) {
        std::fputs("drag_source: give either --text TEXT or files\n", stderr);
        return 2;
    }
    const QStringList position = parser.value(at).split(QLatin1Char(','));
    if (position.size() != 2) {
        std::fputs("drag_source: --at wants x,y\n", stderr);
        return 2;
    }

    DragSource source(files, parser.value(text));
    source.setGeometry(position[0].toInt(), position[1].toInt(), 48, 48);
    source.show();
    QTimer::singleShot(parser.value(lifetime).toInt() * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}

// drag_source [--at X,Y] [--lifetime SECONDS] (--text TEXT | --uri-list FILE | FILE...)
//
// Shows a 48 x 48 window at X,Y (screen pixels, outside any window manager's
// placement). A left button press on it starts a copy drag of the FILEs as
// file URLs, of TEXT as plain text, or of the bytes of FILE as a
// text/uri-list. The program ends by itself after
// SECONDS (30 unless told), so a driver that dies cannot leave it behind.
#include "DragSource.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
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
    const QCommandLineOption uriList(QStringLiteral("uri-list"),
                                     QStringLiteral("Drag the file's bytes as text/uri-list."),
                                     QStringLiteral("file"));
    parser.addOptions({at, text, lifetime, uriList});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to drag."));
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (int(!files.isEmpty()) + int(parser.isSet(text)) + int(parser.isSet(uriList)) != 1) {
        std::fputs("drag_source: give one of --text TEXT, --uri-list FILE or files\n", stderr);
        return 2;
    }
    QByteArray uriListBytes;
    if (parser.isSet(uriList)) {
        QFile file(parser.value(uriList));
        if (!file.open(QIODevice::ReadOnly) || (uriListBytes = file.readAll()).isEmpty()) {
            std::fputs("drag_source: cannot read the --uri-list file\n", stderr);
            return 2;
        }
    }
    const QStringList position = parser.value(at).split(QLatin1Char(','));
    if (position.size() != 2) {
        std::fputs("drag_source: --at wants x,y\n", stderr);
        return 2;
    }

    DragSource source(files, parser.value(text), uriListBytes);
    source.setGeometry(position[0].toInt(), position[1].toInt(), 48, 48);
    source.show();
    QTimer::singleShot(parser.value(lifetime).toInt() * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}

// text_window [--at X,Y] [--lifetime SECONDS]
//
// Another program's window for the walks that turn to it: a text field,
// titled "another program", 200 x 60 at X,Y. Like every Qt program it
// stamps its user time (_NET_WM_USER_TIME) at each click and key, which
// window managers weigh against an activation request. Ends by itself after
// SECONDS (30 unless told).
#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption at(QStringLiteral("at"), QStringLiteral("Window position."),
                                QStringLiteral("x,y"), QStringLiteral("0,0"));
    const QCommandLineOption lifetime(QStringLiteral("lifetime"),
                                      QStringLiteral("Seconds before the program ends."),
                                      QStringLiteral("seconds"), QStringLiteral("30"));
    parser.addOptions({at, lifetime});
    parser.process(app);
    const QStringList position = parser.value(at).split(QLatin1Char(','));

    QLineEdit field;
    field.setWindowTitle(QStringLiteral("another program"));
    field.setGeometry(position.value(0).toInt(), position.value(1).toInt(), 200, 60);
    field.show();
    QTimer::singleShot(parser.value(lifetime).toInt() * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}

// The references for the program's start-up: a bare Qt Widgets window of the
// same size, shown as soon as the application exists; with the argument
// "--label", the same window with one line of text, so that the table can
// tell the cost of Qt's font set-up (paid by every window that shows text)
// from the rest.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(356, 244);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto *label = new QLabel(QStringLiteral("Input Files"), &window);
        label->move(12, 12);
    }
    window.show();
    return app.exec();
}

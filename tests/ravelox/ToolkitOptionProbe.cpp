// Hands QApplication what the program would: the program's name and the
// Qt options that CommandLine kept apart, followed here by the last argument
// when CommandLine took it for a FILE, to see that Qt takes each option with
// exactly the value that CommandLine gave it, and no more. Prints what Qt
// left, one argument a line, then "--" and the full names that CommandLine
// made of the FILEs.
#include "ravelox/CommandLine.h"

#include <QApplication>

#include <cstdio>
#include <vector>

int main(int argc, char **argv) {
    CommandLine line = CommandLine::parse(argc, argv, "/folder");
    if (line.action() != CommandLine::Action::Run) {
        std::fputs(line.refusal().c_str(), stderr);
        return 3;
    }
    std::vector<char *> toQt = line.toolkitArguments();
    toQt.pop_back(); // its null
    if (!line.fileNames().empty()) {
        toQt.push_back(argv[argc - 1]);
    }
    toQt.push_back(nullptr);
    int count = static_cast<int>(toQt.size()) - 1;
    QApplication app(count, toQt.data());
    for (const QString &argument : QCoreApplication::arguments()) {
        std::printf("%s\n", qPrintable(argument));
    }
    std::printf("--\n");
    for (const QByteArray &name : line.fileNames()) {
        std::printf("%s\n", name.constData());
    }
    return 0;
}

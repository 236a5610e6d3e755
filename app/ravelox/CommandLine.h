// The program's arguments: `ravelox [OPTION]... [FILE]...`, read before the
// toolkit starts, so that --help, --version and a wrong option need no
// display. Qt's own options are kept apart and handed to QApplication; the
// FILEs become full paths, byte for byte, as the window's list holds them.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

class CommandLine {
public:
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    // argv[0] is the program's name; currentFolder is the working folder's
    // bytes, empty when it cannot be read (then a relative FILE is refused).
    static CommandLine parse(int argc, char **argv, const QByteArray &currentFolder);

    // The working folder as bytes; empty when the system cannot tell it.
    static QByteArray currentFolder();

    static std::string helpText();
    static std::string versionText();

    Action action() const { return action_; }
    // For Refuse: what went wrong and how to get help, for standard error.
    const std::string &refusal() const { return refusal_; }
    int exitStatus() const { return exitStatus_; }
    // The program's name and Qt's options in their order, pointing into argv,
    // ended by a null pointer as QApplication expects.
    std::vector<char *> &toolkitArguments() { return toolkitArguments_; }
    // Full paths, in the order given.
    std::vector<std::u16string> takeFiles() { return std::move(files_); }
    const std::vector<std::u16string> &files() const { return files_; }

private:
    void refuse(int status, const std::string &what);

    Action action_ = Action::Run;
    std::string refusal_;
    int exitStatus_ = 0;
    std::vector<char *> toolkitArguments_;
    std::vector<std::u16string> files_;
};

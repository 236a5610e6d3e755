// The program's arguments: `ravelox [OPTION]... [FILE]...`, read before the
// toolkit starts, so that --help, --version and a wrong option need no
// display. Qt's own options are kept apart and handed to QApplication; the
// FILEs become full names, byte for byte, which listText tidies into the
// texts of the window's list.
#pragma once

#include <QByteArray>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CommandLine {
public:
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    // How one of Qt's options takes its value.
    enum class Value {
        None,          // -reverse
        Next,          // -platform NAME
        NextOrEq,      // -style NAME or -style=NAME
        EqualsOnly,    // -qmljsdebugger=PORT
        NextOrEqToNext // -session ID, or -session=ID handed to Qt as -session ID
    };
    struct ToolkitOption {
        std::string_view name;
        Value value;
    };
    // The options that QApplication, QGuiApplication and the X11 platform
    // read from the command line, each with one dash or two.
    static std::span<const ToolkitOption> toolkitOptions();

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
    // The program's name and Qt's options in their order, pointing into argv
    // (or into this object for an option it splits), ended by a null pointer
    // as QApplication expects.
    std::vector<char *> &toolkitArguments() { return toolkitArguments_; }
    // The FILEs as full names, the current folder before a relative one, in
    // the order given and untidied: tidying asks the file system.
    std::vector<QByteArray> takeFileNames() { return std::move(fileNames_); }
    const std::vector<QByteArray> &fileNames() const { return fileNames_; }

    // The list's text for a full name: tidied as the system resolves it
    // (PathTidier), which may wait on a mount that does not answer.
    static std::u16string listText(const QByteArray &fullName);

private:
    void refuse(int status, const std::string &what);
    char *ownedArgument(std::string_view text);

    Action action_ = Action::Run;
    std::string refusal_;
    int exitStatus_ = 0;
    std::vector<char *> toolkitArguments_;
    // Arguments made here rather than taken from argv; each keeps its place
    // in memory when the object moves.
    std::vector<std::unique_ptr<char[]>> ownedArguments_;
    std::vector<QByteArray> fileNames_;
};

/*
 * Sorts the program's arguments into options for the toolkit, file names and an action, and
 * supplies the texts for help, version and refusals. parse reads left to right and stops at the
 * first help or version request or the first fault; only when all arguments pass does it make the
 * file names absolute, using the folder that currentFolder reports. Each fault goes through
 * refuse, which replaces whatever was gathered so far with a message and an exit status. File
 * names stay bytes throughout parsing and become text only in listText.
 */
#include "ravelox/CommandLine.h"

#include "filesystem/PathTidier.h"
#include "pathtext/PathCodec.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

#ifndef RAVELOX_VERSION
#error "RAVELOX_VERSION must name the program's version"
#endif

namespace {

// The usage line spells the name out on its own, so a change here needs the same change there.
constexpr std::string_view kProgram = "ravelox";

using Value = CommandLine::Value;
using ToolkitOption = CommandLine::ToolkitOption;

// As Qt 6.4 reads them; -title, -icon and -geometry only when xcb is the
// platform, -display, -name, -visual, -nograb and -dograb only by the xcb
// platform. The test of the list runs QApplication on each.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", Value::Next},
    {"platformpluginpath", Value::Next},
    {"platformtheme", Value::Next},
    {"plugin", Value::Next},
    {"qwindowgeometry", Value::Next},
    {"qwindowicon", Value::Next},
    {"qwindowtitle", Value::Next},
    {"geometry", Value::Next},
    {"icon", Value::Next},
    {"title", Value::Next},
    {"display", Value::Next},
    {"name", Value::Next},
    {"visual", Value::Next},
    {"session", Value::NextOrEqToNext},
    {"style", Value::NextOrEq},
    {"stylesheet", Value::NextOrEq},
    {"qmljsdebugger", Value::EqualsOnly},
    {"reverse", Value::None},
    {"widgetcount", Value::None},
    {"testability", Value::None},
    {"nograb", Value::None},
    {"dograb", Value::None},
};

// Takes the name without dashes or '='. The match is exact, so abbreviations and other letter case
// find nothing. The pointer leads into the static table and stays valid.
const ToolkitOption *toolkitOption(std::string_view name) {
    for (const ToolkitOption &option : kToolkitOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '\'';
    result += text;
    result += '\'';
    return result;
}

constexpr std::string_view kUsage = "Usage: ravelox [OPTION]... [FILE]...\n";

} // namespace

// Most toolkit arguments are argv's own pointers, so argv must outlive the result.
CommandLine CommandLine::parse(int argc, char **argv, const QByteArray &currentFolder) {
    CommandLine line;
    line.toolkitArguments_.push_back(argv[0]);
    // Held back until the options are read, so that a later --help or wrong option wins over a
    // missing current folder.
    std::vector<QByteArray> paths;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" and an empty argument count as file names, as does everything after "--".
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            paths.emplace_back(argv[i]);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const bool longForm = argument.starts_with("--");
        const std::string_view body = argument.substr(longForm ? 2 : 1);
        // Without '=', find gives npos and name is the whole body. "-style=" still counts as
        // having a value, an empty one: name has 5 characters, body 6.
        const std::string_view name = body.substr(0, body.find('='));
        const bool hasEquals = name.size() != body.size();
        // Only the two-dash forms count: "-help" goes on to the table, is not found there and is
        // refused as 'h'.
        if (longForm && (name == "help" || name == "version")) {
            if (hasEquals) {
                line.refuse(2, "option '--" + std::string(name) + "' doesn't allow an argument");
                return line;
            }
            line.action_ = name == "help" ? Action::ShowHelp : Action::ShowVersion;
            return line;
        }
        const ToolkitOption *option = toolkitOption(name);
        // "-platform=xcb" and "-reverse=1" do not fit, nor does "-qmljsdebugger" without '=';
        // "-style" fits either way.
        const bool fits =
            option != nullptr &&
            (hasEquals ? option->value == Value::NextOrEq || option->value == Value::EqualsOnly ||
                             option->value == Value::NextOrEqToNext
                       : option->value != Value::EqualsOnly);
        if (!fits) {
            if (longForm) {
                line.refuse(2, "unrecognized option " + quoted(argument));
            } else {
                line.refuse(2, "invalid option -- " + quoted(argument.substr(1, 1)));
            }
            return line;
        }
        // "-session=abc" is handed on as "-session" and "abc". The first piece ends at '=' rather
        // than at a NUL, so it cannot point into argv and needs a copy.
        if (hasEquals && option->value == Value::NextOrEqToNext) {
            // Qt reads this option's value only as the next argument.
            line.toolkitArguments_.push_back(
                line.ownedArgument(argument.substr(0, argument.find('='))));
            line.toolkitArguments_.push_back(line.ownedArgument(body.substr(name.size() + 1)));
            continue;
        }
        line.toolkitArguments_.push_back(argv[i]);
        const bool takesNext = option->value == Value::Next || option->value == Value::NextOrEq ||
                               option->value == Value::NextOrEqToNext;
        // The next argument is the value whatever it looks like: in "-title --help" the window is
        // titled "--help" and no help is shown. Advancing i keeps the value from being read again
        // as an option or a file.
        if (!hasEquals && takesNext) {
            if (i + 1 >= argc) {
                line.refuse(2, "option " + quoted(argument) + " requires an argument");
                return line;
            }
            line.toolkitArguments_.push_back(argv[++i]);
        }
    }
    // An argv array ends with a null pointer. The returns above leave without adding it.
    line.toolkitArguments_.push_back(nullptr);

    // Joined as bytes, in whatever encoding the file system holds the name;
    // listText tidies it.
    for (QByteArray &path : paths) {
        if (!path.startsWith('/')) {
            // Only a relative name needs the folder, so absolute names pass even when it is
            // unknown.
            if (currentFolder.isEmpty()) {
                line.refuse(1, "cannot tell the current folder, so " + quoted(path.toStdString()) +
                                   " has no full path");
                return line;
            }
            // From "/home/u", "raw/a.mp4" becomes "/home/u/raw/a.mp4"; the root folder already
            // ends in a slash and gets no second one.
            path.prepend(currentFolder.endsWith('/') ? currentFolder : currentFolder + '/');
        }
        line.fileNames_.push_back(std::move(path));
    }
    return line;
}

std::span<const ToolkitOption> CommandLine::toolkitOptions() {
    return kToolkitOptions;
}

std::u16string CommandLine::listText(const QByteArray &fullName) {
    return PathCodec::decodeToUtf16(PathTidier::tidied(fullName));
}

// Each copy has its own heap block, so its address holds while further copies are added.
char *CommandLine::ownedArgument(std::string_view text) {
    auto &owned = ownedArguments_.emplace_back(std::make_unique<char[]>(text.size() + 1));
    std::memcpy(owned.get(), text.data(), text.size());
    owned[text.size()] = '\0';
    return owned.get();
}

// Status 2, a wrong command line, also gets the usage lines; status 1 gets the message alone. The
// toolkit pointers are cleared along with the copies some of them point to, so none is left
// dangling.
void CommandLine::refuse(int status, const std::string &what) {
    action_ = Action::Refuse;
    exitStatus_ = status;
    refusal_ = std::string(kProgram) + ": " + what + "\n";
    if (status == 2) {
        refusal_ += std::string(kUsage) + "Try 'ravelox --help' for more information.\n";
    }
    toolkitArguments_.clear();
    ownedArguments_.clear();
    fileNames_.clear();
}

// An empty result means that getcwd failed, which parse checks for. The QByteArray copies the
// characters, so the buffer can be freed before returning.
QByteArray CommandLine::currentFolder() {
    // glibc sizes the buffer itself.
    char *folder = ::getcwd(nullptr, 0);
    if (folder == nullptr) {
        return {};
    }
    QByteArray bytes(folder);
    std::free(folder);
    return bytes;
}

// The exit statuses and option rules described here are set in parse and must change together with
// it.
std::string CommandLine::helpText() {
    return std::string(kUsage) +
           "Join files into one, in the order shown in the window's list.\n"
           "The FILEs start in the list as if dropped onto it together: folders, and\n"
           "names that do not exist or cannot be examined, are refused with a message,\n"
           "the list is sorted, and an output file is proposed beside the first file.\n"
           "\n"
           "      --help       display this help and exit\n"
           "      --version    output version information and exit\n"
           "      --           end the options; every later argument is a FILE\n"
           "\n"
           "A FILE that does not begin with '/' is taken from the current folder; '.',\n"
           "'..' and repeated slashes in a name are resolved as the system does.\n"
           "Qt's own options, such as -platform NAME, -display DISPLAY, -style STYLE\n"
           "and -reverse, are passed to Qt.\n"
           "\n"
           "Exit status is 0 when the window is closed, 2 for a wrong option, and 1 for\n"
           "any other trouble.\n";
}

std::string CommandLine::versionText() {
    return std::string(kProgram) + " " + RAVELOX_VERSION + "\n" +
           "Copyright (C) 2026 the Ravelox authors\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

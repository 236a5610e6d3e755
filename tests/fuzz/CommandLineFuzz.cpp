// The program's arguments. The input's first byte chooses the current
// folder; the rest, split at its NULs, gives the arguments. Whatever they
// are, the parse ends; when it runs the program, every FILE comes back as
// its exact bytes after the folder, in order, every argument is either a
// FILE, "--", or one of Qt's options or its value, and what goes to Qt comes
// from the arguments alone. The names' tidying leaves no "." and no empty
// component and gives its own result back.
#include "PropertyCheck.h"
#include "pathtext/PathCodec.h"
#include "ravelox/CommandLine.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Under a folder that does not exist, a ".." asks nothing of any real one.
const QByteArray kFolders[] = {"", "/", "/ravelox-fuzz-none/work"};
constexpr int kMostArguments = 64;

std::optional<CommandLine::Value> optionValue(std::string_view name) {
    for (const CommandLine::ToolkitOption &option : CommandLine::toolkitOptions()) {
        if (option.name == name) {
            return option.value;
        }
    }
    return std::nullopt;
}

bool takesNext(CommandLine::Value value) {
    return value == CommandLine::Value::Next || value == CommandLine::Value::NextOrEq ||
           value == CommandLine::Value::NextOrEqToNext;
}

// The name of an option argument, without its dashes and its "=value".
std::string_view optionName(std::string_view argument) {
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

// The FILEs among the arguments of a parse that runs the program.
QByteArrayList filesAmong(const QByteArrayList &arguments) {
    QByteArrayList files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            files.append(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (!argument.contains('=')) {
            const auto value = optionValue(optionName(argument.toStdString()));
            PROPERTY(value.has_value());
            if (takesNext(*value)) {
                ++i;
            }
        }
    }
    return files;
}

void checkTidied(const QByteArray &name) {
    const std::u16string text = CommandLine::listText(name);
    const QByteArray tidied = PathCodec::encode(QStringView(text));
    PROPERTY(tidied.startsWith('/'));
    PROPERTY(!tidied.contains("//") && !tidied.contains("/./") && !tidied.endsWith("/."));
    PROPERTY(CommandLine::listText(tidied) == text);
    if (!name.contains("/../") && !name.endsWith("/..")) {
        // Without a "..", nothing but dots and slashes goes.
        QByteArrayList kept;
        for (const QByteArray &component : name.split('/')) {
            if (!component.isEmpty() && component != ".") {
                kept.append(component);
            }
        }
        QByteArray expected = '/' + kept.join('/');
        if (!kept.isEmpty() && (name.endsWith('/') || name.endsWith("/."))) {
            expected.append('/');
        }
        PROPERTY(tidied == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray &folder = kFolders[data[0] % 3];
    QByteArrayList arguments =
        QByteArray(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size) - 1)
            .split('\0')
            .mid(0, kMostArguments);
    QByteArrayList argvStrings = QByteArrayList{"ravelox"} + arguments;
    std::vector<char *> argv;
    for (QByteArray &argument : argvStrings) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    // Moved once, as main() gets it: what goes to Qt must stay valid.
    CommandLine parsed = CommandLine::parse(int(argv.size()) - 1, argv.data(), folder);
    CommandLine line = std::move(parsed);
    if (line.action() == CommandLine::Action::Refuse) {
        PROPERTY(line.exitStatus() == 1 || line.exitStatus() == 2);
        PROPERTY(line.refusal().starts_with("ravelox: ") && line.refusal().ends_with('\n'));
        PROPERTY(line.fileNames().empty());
        return 0;
    }
    PROPERTY(line.exitStatus() == 0 && line.refusal().empty());
    if (line.action() != CommandLine::Action::Run) {
        PROPERTY(arguments.contains("--help") || arguments.contains("--version"));
        return 0;
    }

    std::vector<char *> &toQt = line.toolkitArguments();
    PROPERTY(toQt.size() >= 2 && toQt.front() == argv.front() && toQt.back() == nullptr);
    const QByteArray everything = argvStrings.join('\0');
    for (std::size_t i = 1; i + 1 < toQt.size(); ++i) {
        const QByteArray argument(toQt[i]);
        PROPERTY(everything.contains(argument));
        if (argument.startsWith('-') && argument.size() > 1) {
            const auto value = optionValue(optionName(argument.toStdString()));
            PROPERTY(value.has_value());
            if (!argument.contains('=') && takesNext(*value)) {
                PROPERTY(i + 2 < toQt.size());
                ++i;
            }
        }
    }

    const QByteArrayList files = filesAmong(arguments);
    PROPERTY(line.fileNames().size() == std::size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray &name = line.fileNames()[std::size_t(i)];
        const QByteArray &file = files[i];
        if (file.startsWith('/')) {
            PROPERTY(name == file);
        } else {
            PROPERTY(name == (folder.endsWith('/') ? folder : folder + '/') + file);
            if (folder == kFolders[2]) {
                checkTidied(name);
            }
        }
    }
    return 0;
}

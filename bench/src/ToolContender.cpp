/*
 * Runs an external command with the inputs appended to its own arguments and its standard output
 * written to the output file.
 */
#include "ToolContender.h"

#include <QProcess>
#include <QStringList>

std::string ToolContender::name() const {
    std::string text;
    for (const std::string &word : command_) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

bool ToolContender::merge(const std::vector<std::string> &inputs, const std::string &output) {
    QStringList arguments;
    for (std::size_t i = 1; i < command_.size(); ++i) {
        arguments << QString::fromStdString(command_[i]);
    }
    for (const std::string &input : inputs) {
        arguments << QString::fromStdString(input);
    }
    QProcess tool;
    tool.setStandardOutputFile(QString::fromStdString(output), QIODevice::Truncate);
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QString::fromStdString(command_.front()), arguments);
    // -1 waits without a time limit. A tool that cannot start, crashes or exits with a non-zero
    // code counts as a failed merge.
    return tool.waitForFinished(-1) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

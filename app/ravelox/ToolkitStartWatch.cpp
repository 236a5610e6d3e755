#include "ravelox/ToolkitStartWatch.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// One watch at a time: Qt's handler is a plain function.
QtMessageHandler handlerBefore = nullptr;
QByteArray displayNotReached;
bool displayFailed = false;
QByteArray pluginNamed;
bool pluginMissing = false;

bool inCategory(const QMessageLogContext &context, const char *category) {
    return context.category != nullptr && std::strcmp(context.category, category) == 0;
}

// The name between the quotes of 'the Qt platform plugin "NAME"'.
QByteArray quotedPlugin(const QByteArray &message) {
    const QByteArray before = "platform plugin \"";
    const qsizetype start = message.indexOf(before);
    if (start < 0) {
        return {};
    }
    const qsizetype nameStart = start + before.size();
    const qsizetype end = message.indexOf('"', nameStart);
    return end < 0 ? QByteArray() : message.mid(nameStart, end - nameStart);
}

// The line said for a fatal message of Qt's start, from what the platform
// plugins reported before it.
QByteArray startFailure(const QByteArray &fatalMessage) {
    if (!fatalMessage.contains("platform plugin")) {
        return "ravelox: " + fatalMessage.trimmed() + '\n';
    }
    QByteArray line = "ravelox: cannot open display";
    if (!displayNotReached.isEmpty()) {
        line += ' ' + displayNotReached;
    } else if (!pluginNamed.isEmpty() && pluginMissing) {
        line += ": Qt has no platform plugin \"" + pluginNamed + '"';
    } else if (!pluginNamed.isEmpty() && !displayFailed) {
        line += ": the Qt platform plugin \"" + pluginNamed + "\" could not start";
    }
    return line + '\n';
}

} // namespace

ToolkitStartWatch::ToolkitStartWatch() {
    handlerBefore = qInstallMessageHandler(&ToolkitStartWatch::handle);
    previous_ = handlerBefore;
}

ToolkitStartWatch::~ToolkitStartWatch() {
    finish();
}

void ToolkitStartWatch::finish() {
    if (!finished_) {
        qInstallMessageHandler(previous_);
        finished_ = true;
    }
}

void ToolkitStartWatch::handle(QtMsgType type, const QMessageLogContext &context,
                               const QString &message) {
    const QByteArray text = message.toLocal8Bit();
    // What a platform plugin says of its failure is said once, in the line
    // of the fatal message that follows it.
    if (inCategory(context, "qt.qpa.xcb") && text.startsWith("could not connect to display")) {
        displayFailed = true;
        displayNotReached = text.sliced(std::strlen("could not connect to display")).trimmed();
        return;
    }
    if (inCategory(context, "qt.qpa.plugin") && !quotedPlugin(text).isEmpty()) {
        pluginNamed = quotedPlugin(text);
        pluginMissing = text.startsWith("Could not find");
        return;
    }
    if (type == QtFatalMsg) {
        const QByteArray line = startFailure(text);
        // No stdio: its buffers may be in any state inside Qt's start.
        const ssize_t written = ::write(STDERR_FILENO, line.constData(), line.size());
        static_cast<void>(written);
        ::_exit(1);
    }
    if (handlerBefore != nullptr) {
        handlerBefore(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

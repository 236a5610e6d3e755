// Each of Qt's options that the command line passes on, handed to a real
// QApplication on Xvfb with xcb and on the offscreen platform, with its
// value and a file after it: Qt must take the option and its value and
// leave the file, so that the list of Qt's options cannot drift from what
// Qt reads.
#include "ravelox/CommandLine.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <map>
#include <string>

namespace {

struct OptionUse {
    QByteArray value; // none for an option without one
    bool xcbOnly;     // read only when xcb is the platform
};

// A value that each option takes without trouble on both platforms; the
// platform and the display are the row's own.
const std::map<std::string_view, OptionUse> kUses = {
    {"platform", {"", false}},
    {"platformpluginpath", {"/nonexistent", false}},
    {"platformtheme", {"none", false}},
    {"plugin", {"none", false}},
    {"qwindowgeometry", {"200x100+10+10", false}},
    {"qwindowicon", {"/nonexistent.png", false}},
    {"qwindowtitle", {"Title", false}},
    {"geometry", {"200x100+10+10", true}},
    {"icon", {"/nonexistent.png", true}},
    {"title", {"Title", true}},
    {"display", {"", true}},
    {"name", {"ravelox-test", true}},
    {"visual", {"0x21", true}},
    {"session", {"session-id", false}},
    {"style", {"Fusion", false}},
    {"stylesheet", {"/nonexistent.qss", false}},
    {"qmljsdebugger", {"port:0", false}},
    {"reverse", {{}, false}},
    {"widgetcount", {{}, false}},
    {"testability", {{}, false}},
    {"nograb", {{}, true}},
    {"dograb", {{}, true}},
};

const QByteArray kFile = "part-1.bin";

} // namespace

class ToolkitOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void qtTakesTheOptionAndLeavesTheFile_data();
    void qtTakesTheOptionAndLeavesTheFile();

private:
    QProcess xvfb_;
    QByteArray display_;
};

void ToolkitOptionsTest::initTestCase() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        return;
    }
    // Xvfb picks a free display and writes its number to the pipe.
    xvfb_.start(xvfb,
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("640x480x24")});
    if (!xvfb_.waitForStarted(10000)) {
        return;
    }
    while (!xvfb_.canReadLine() && xvfb_.waitForReadyRead(10000)) {
    }
    const QByteArray number = xvfb_.readLine().trimmed();
    if (!number.isEmpty()) {
        display_ = ':' + number;
    }
}

void ToolkitOptionsTest::cleanupTestCase() {
    if (xvfb_.state() != QProcess::NotRunning) {
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }
}

void ToolkitOptionsTest::qtTakesTheOptionAndLeavesTheFile_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("xcbOnly");
    for (const QString &platform : {QStringLiteral("xcb"), QStringLiteral("offscreen")}) {
        for (const CommandLine::ToolkitOption &option : CommandLine::toolkitOptions()) {
            const auto use = kUses.find(option.name);
            QVERIFY2(use != kUses.end(), option.name.data());
            const QByteArray name(option.name.data(), qsizetype(option.name.size()));
            QByteArray value = use->second.value;
            if (name == "platform") {
                value = platform.toLatin1();
            } else if (name == "display") {
                value = display_.isEmpty() ? QByteArray(":0") : display_;
            }
            QList<QByteArrayList> forms;
            using V = CommandLine::Value;
            if (option.value == V::None) {
                forms.append({'-' + name});
                forms.append({"--" + name});
            }
            if (option.value == V::Next || option.value == V::NextOrEq ||
                option.value == V::NextOrEqToNext) {
                forms.append({'-' + name, value});
                forms.append({"--" + name, value});
            }
            if (option.value != V::None && option.value != V::Next) {
                forms.append({'-' + name + '=' + value});
            }
            for (QByteArrayList form : forms) {
                const QByteArray row = platform.toLatin1() + ": " + form.join(' ');
                form.append(kFile);
                QTest::newRow(row.constData()) << platform << form << use->second.xcbOnly;
            }
        }
    }
}

void ToolkitOptionsTest::qtTakesTheOptionAndLeavesTheFile() {
    QFETCH(QString, platform);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, xcbOnly);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    if (platform == QLatin1String("xcb")) {
        if (display_.isEmpty()) {
            QSKIP("Xvfb is not installed");
        }
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
        if (environment.contains(QStringLiteral("ASAN_OPTIONS"))) {
            // libxkbcommon-x11 strndup()s keymap names out of X replies that
            // carry no terminating zero, which strict string checks report.
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                   QStringLiteral(":strict_string_checks=0"));
        }
    } else {
        environment.remove(QStringLiteral("DISPLAY"));
    }
    QProcess probe;
    probe.setProcessEnvironment(environment);
    QStringList texts;
    for (const QByteArray &argument : arguments) {
        texts.append(QString::fromLatin1(argument));
    }
    probe.start(QStringLiteral(RAVELOX_TOOLKIT_OPTION_PROBE), texts);
    QVERIFY(probe.waitForFinished(30000));
    const QByteArray errors = probe.readAllStandardError();
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
             errors.constData());
    const QByteArrayList lines = probe.readAllStandardOutput().split('\n');
    const qsizetype split = lines.indexOf("--");
    QVERIFY2(split > 0, errors.constData());
    const QByteArrayList leftByQt = lines.mid(1, split - 1);
    QByteArrayList files = lines.mid(split + 1);
    files.removeAll(QByteArray());

    QCOMPARE(files, QByteArrayList{"/folder/" + kFile});
    if (xcbOnly && platform != QLatin1String("xcb")) {
        // Only xcb reads it: elsewhere Qt may leave it, and the file after it.
        if (leftByQt != QByteArrayList{kFile}) {
            QCOMPARE(leftByQt, arguments);
        }
    } else {
        QCOMPARE(leftByQt, QByteArrayList{kFile});
    }
}

QTEST_GUILESS_MAIN(ToolkitOptionsTest)
#include "ToolkitOptionsTest.moc"

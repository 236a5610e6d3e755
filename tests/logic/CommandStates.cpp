/*
 * Puts the button states held by a FakePlatform, and the states expected for an item count, into
 * texts of one format, so that a test can compare them with one QCOMPARE. Both functions must name
 * the buttons in the same order.
 */
#include "CommandStates.h"

#include <utility>

namespace {

const std::pair<CommandButton, const char *> kButtons[] = {
    {CommandButton::CmdReset, "Reset"}, {CommandButton::CmdDelete, "Delete"},
    {CommandButton::CmdGo, "Go"},       {CommandButton::CmdUp, "Up"},
    {CommandButton::CmdDown, "Down"},   {CommandButton::CmdSort0, "Sort0"},
    {CommandButton::CmdSort1, "Sort1"}, {CommandButton::CmdExit, "Exit"}};

QString stateText(std::optional<bool> enabled) {
    if (!enabled) {
        return QStringLiteral("-");
    }
    return *enabled ? QStringLiteral("on") : QStringLiteral("off");
}

} // namespace

QString commandStates(const FakePlatform &platform) {
    QStringList states;
    for (const auto &[button, name] : kButtons) {
        states.append(QString::fromLatin1(name) + u':' + stateText(platform.buttonEnabled(button)));
    }
    return states.join(u' ');
}

QString commandStatesFor(int itemCount) {
    const QString one = stateText(itemCount >= 1);
    const QString two = stateText(itemCount >= 2);
    // With one item, %1 is "on" and %2 is "off": "Reset:on Delete:on Go:on Up:off ...".
    return QStringLiteral("Reset:%1 Delete:%1 Go:%1 Up:%2 Down:%2 Sort0:%2 Sort1:%2 Exit:-")
        .arg(one, two);
}

// Where the window's design puts each control, in twips inside the window,
// with the control's tool tip: the table the window's layout tests check
// the real window against, written down apart from the program's own.
#pragma once

#include <QRect>

struct DesignedPlace {
    const char *control;
    QRect twips;
    const char *toolTip;
};

inline constexpr DesignedPlace kDesignedPlaces[] = {
    {"PathInList", {780, 1200, 4455, 2355}, "Drop Input Files Here!!"},
    {"PathOut", {780, 830, 4455, 285}, "Output File"},
    {"CmdUp", {180, 1200, 435, 435}, "Up"},
    {"CmdDown", {180, 1680, 435, 435}, "Down"},
    {"CmdSort0", {180, 2160, 435, 435}, "Sort"},
    {"CmdDelete", {180, 3120, 435, 435}, "Clear"},
    {"ExtDefault", {780, 460, 915, 285}, "Default Extention"},
    {"CmdGo", {3540, 120, 975, 615}, "Do Merge"},
    {"SepaMode", {780, 60, 1935, 315}, "Separate Mode"},
    {"CmdExit", {4560, 120, 675, 615}, "Exit"},
    {"ChkOverWrite", {1920, 460, 795, 255}, "Overwrite"},
    {"CmdReset", {2820, 120, 675, 615}, "Reset"},
    {"CmdSort1", {180, 2640, 435, 435}, "Sort"},
    {"Label3", {60, 120, 735, 255}, ""},
    {"Label2", {60, 525, 735, 255}, ""},
    {"Label1", {60, 885, 735, 255}, ""},
};

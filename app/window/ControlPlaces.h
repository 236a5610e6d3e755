// Where each of the window's controls stands: left, top, width and height in
// twips inside the window. The window builds its controls from this table.
#pragma once

#include "window/ControlFactory.h"

namespace ControlPlaces {

using ControlFactory::Place;

inline constexpr Place PathInList{780, 1200, 4455, 2355};
inline constexpr Place PathOut{780, 830, 4455, 285};
inline constexpr Place CmdUp{180, 1200, 435, 435};
inline constexpr Place CmdDown{180, 1680, 435, 435};
inline constexpr Place CmdSort0{180, 2160, 435, 435};
inline constexpr Place CmdDelete{180, 3120, 435, 435};
inline constexpr Place ExtDefault{780, 460, 915, 285};
inline constexpr Place CmdGo{3540, 120, 975, 615};
inline constexpr Place SepaMode{780, 60, 1935, 315};
inline constexpr Place CmdExit{4560, 120, 675, 615};
inline constexpr Place ChkOverWrite{1920, 460, 795, 255};
inline constexpr Place CmdReset{2820, 120, 675, 615};
inline constexpr Place CmdSort1{180, 2640, 435, 435};
inline constexpr Place Label3{60, 120, 735, 255};
inline constexpr Place Label2{60, 525, 735, 255};
inline constexpr Place Label1{60, 885, 735, 255};

} // namespace ControlPlaces

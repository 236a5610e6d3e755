// How long the window waits, held still, for work that runs beside it before
// it shows anything, and when its wait dialog offers to end the program: the
// same for the merge's calls and for the file system's questions.
#pragma once

#include <chrono>

namespace WaitTimes {

// Work done within this leaves the window as work done on its own thread
// would: no event is handled meanwhile.
inline constexpr std::chrono::milliseconds kQuietWait{50};
// Then the dialog shows over the window.
inline constexpr std::chrono::milliseconds kShowAfter{500};
// Once the work has stood still for this long, the dialog offers End Ravelox.
inline constexpr std::chrono::milliseconds kOfferEndAfter{2000};

} // namespace WaitTimes

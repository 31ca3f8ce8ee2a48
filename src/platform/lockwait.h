#pragma once
// How long the program waits for another workstation's lock, on a database or on a file, before it
// gives up and tells its user that the file is in use: one wait for both, so that a user who meets
// a held file learns of it as soon as one who meets a held database.
#include <chrono>

namespace platform {

inline constexpr std::chrono::milliseconds lockWait{5000};

}  // namespace platform

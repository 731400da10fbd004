// This build's version and its date, as the version line, the pages and the logs show them.
#pragma once

namespace valdore {

inline constexpr const char* VERSION_PROGRAMME = "10.25.2C";
inline constexpr const char* DATE_VERSION = "08/11/2022";

}  // namespace valdore

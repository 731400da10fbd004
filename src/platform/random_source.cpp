#include "platform/random_source.h"

#include <chrono>

namespace valdore {

SourceHasard::SourceHasard()
    : moteur_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

SourceHasard& SourceHasard::commune() {
  static SourceHasard s;
  return s;
}

}  // namespace valdore

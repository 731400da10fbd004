// For tests of calls that fail with the program's error: the message they raise.
#pragma once

#include "base/errors.h"

#include <functional>
#include <string>

namespace valdore {

// The message the call raises as the program's error; "" when it does not raise.
inline std::string message_de(const std::function<void()>& f) {
  try {
    f();
  } catch (const erreur_gene& e) {
    return e.message();
  }
  return "";
}

}  // namespace valdore

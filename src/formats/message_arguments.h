// A message with its arguments given in place (the key and a braced list of values): it
// builds the argument list, composes the message and frees the list again (its texts and
// numbers with it), so that a message shown once leaves nothing behind.
#pragma once

#include "lang/lists.h"
#include "lang/messages.h"

#include <initializer_list>
#include <string>

namespace valdore {

inline std::string message(const std::string& cle, std::initializer_list<Alo*> arguments) {
  Alo* l = nullptr;
  for (auto it = arguments.end(); it != arguments.begin();) l = cons(*--it, l);
  std::string r = message(cle, l);
  liberer(l);
  return r;
}

}  // namespace valdore

// The lookup of a symbol by its name, written one way everywhere: sym("nom").
#pragma once

#include <string>
#include <string_view>

#include "lang/values.h"

namespace valdore {

// The interned symbol of a name (StrToSym).
inline Symbole* sym(std::string_view nom) { return StrToSym(std::string(nom)); }

}  // namespace valdore

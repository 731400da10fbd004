// The lookup of a symbol by its name, written one way everywhere: sym("nom").
#pragma once

#include "lang/values.h"

#include <string>
#include <string_view>

namespace valdore {

// The interned symbol of a name (StrToSym).
inline Symbole* sym(std::string_view nom) { return StrToSym(std::string(nom)); }

}  // namespace valdore

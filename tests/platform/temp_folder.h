// Kept for the tests that include it by this name; the helper is support/temp_folder.h.
#pragma once

#include "support/temp_folder.h"

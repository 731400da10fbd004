// The dialog window answers the questions of this executable's tests.
#include "support/window_port.h"

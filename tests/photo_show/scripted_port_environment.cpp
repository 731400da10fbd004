// The scripted port answers the questions of this executable's tests.
#include "support/scripted_port.h"

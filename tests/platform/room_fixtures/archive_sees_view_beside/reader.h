#pragma once
// An archive room that reaches the view tree beside it rather than through the include path.
#include "../view/gestures.h"

#pragma once
// A view room may see pictures; a comment naming "platform/archive/plist.h" is no include.
#include "platform/color.h"
#include "platform/picture/image.h"

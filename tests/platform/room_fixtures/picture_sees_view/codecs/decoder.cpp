// A picture room whose codec reaches into the view tree, two folders down.
#include "platform/picture/image.h"
#  include  "platform/view/view.h"

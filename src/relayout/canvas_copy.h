#pragma once
// A project's canvas copied view by view: the copy shares the layers' pictures (which are never changed
// in place) and nothing else, so re-laying it leaves the original, and an editor showing it, untouched.
#include "storage/drawing_canvas.h"

namespace plakio::relayout {

// Layers, labels and the container's order of views as they are, the canvas colour with its identity
// and the title. Not what the original's folder holds: a project saved from the copy gets files of its own.
storage::DrawingCanvas copyOf(const storage::DrawingCanvas& source);

} // namespace plakio::relayout

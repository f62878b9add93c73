#pragma once
// A layer on the clipboard as Plakio's own data, so that a paste in another project (or another Plakio)
// makes it again with its styling: the layer's record, its image view's state and its label's state as
// the project files keep them, and its picture as PNG. What comes back from the clipboard is outside
// input: it is read through the project files' guarded readers and checked before anything is made.
#include "editor/layer_commands.h"
#include "platform/files.h"
#include "platform/picture/image.h"

#include <optional>
#include <string>

namespace plakio::editor {

std::optional<Bytes> encodeLayerSnapshot(const LayerSnapshot& snapshot, const ImageCodec& codec);
// Nothing, with the reason in `error`, for data that is not a layer this program could have written.
std::optional<LayerSnapshot> decodeLayerSnapshot(const Bytes& data, const ImageCodec& codec, std::string* error);

} // namespace plakio::editor

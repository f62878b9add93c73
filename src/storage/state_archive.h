#pragma once
// The project files' view of the keyed archive: flat dictionaries of state values and the layer list.
#include "platform/content_limits.h"
#include "platform/files.h"
#include "platform/text_types.h"
#include "storage/drawing_layer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace plakio::storage {

// The kinds of value the state files hold. monostate stands for the archive's null.
using StateValue = std::variant<std::monostate, std::string, double, std::int64_t, bool, Font, Shadow, Color>;
// In the order the keys are written.
using StateEntries = std::vector<std::pair<std::string, StateValue>>;
using StateDictionary = std::map<std::string, StateValue>;

Bytes archiveStateDictionary(const StateEntries& entries);
// Nothing (and a message in `error`) when the bytes are not a keyed archive of a dictionary.
std::optional<StateDictionary> unarchiveStateDictionary(const Bytes& bytes, std::string* error);

Bytes archiveLayerList(const std::vector<LayerRef>& layers);
// Records in file order (front-most first). Fails on anything but an array of layer records, and on a
// list of more than `maxLayers` records (checked before any record is decoded).
std::optional<std::vector<LayerRef>> unarchiveLayerList(const Bytes& bytes, std::string* error,
                                                        std::size_t maxLayers = limits::kMaxLayers);

// Typed reads of a state dictionary.
const std::string* stateString(const StateDictionary& d, const std::string& key);
// A number, or a numeric string; nothing otherwise.
std::optional<double> stateNumber(const StateDictionary& d, const std::string& key);

} // namespace plakio::storage

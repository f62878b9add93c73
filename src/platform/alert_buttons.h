#pragma once
// How an alert offers its actions as buttons: in the request's order with a cancel last, and the one
// Enter presses.
#include "platform/services.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace plakio {

// Indices into the request's actions, in the order the buttons are shown: the others as given, then the
// cancels.
std::vector<std::size_t> alertButtonOrder(const AlertRequest& request);

// The button Enter presses, by its place in that order: the first that is not a cancel; an alert whose
// only button is a cancel (an "Ok" that acknowledges an error) takes Enter for it. Nothing when only
// several cancels are offered.
std::optional<std::size_t> alertEnterButton(const AlertRequest& request);

} // namespace plakio

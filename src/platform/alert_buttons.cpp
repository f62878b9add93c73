/*
 * Orders an alert's buttons so that cancels come last, and finds the shown position that Enter
 * activates.
 */
#include "platform/alert_buttons.h"

namespace plakio {

std::vector<std::size_t> alertButtonOrder(const AlertRequest& request) {
    std::vector<std::size_t> order, cancels;
    for (std::size_t i = 0; i < request.actions.size(); ++i)
        (request.actions[i].style == AlertActionStyle::Cancel ? cancels : order).push_back(i);
    order.insert(order.end(), cancels.begin(), cancels.end());
    return order;
}

std::optional<std::size_t> alertEnterButton(const AlertRequest& request) {
    const std::vector<std::size_t> order = alertButtonOrder(request);
    for (std::size_t shown = 0; shown < order.size(); ++shown)
        if (request.actions[order[shown]].style != AlertActionStyle::Cancel) return shown;
    // Reached only when every action is a cancel. A single cancel still takes Enter.
    if (order.size() == 1) return 0;
    return std::nullopt;
}

} // namespace plakio

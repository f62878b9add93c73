#include "platform/testing/fakes.h"

namespace plakio::testing {

bool RecordingAlerts::press(const std::string& title, const std::vector<std::string>& fieldTexts) {
    if (shown.empty()) return false;
    for (const auto& action : shown.back().actions)
        if (action.title == title) {
            if (action.handler) action.handler(fieldTexts);
            return true;
        }
    return false;
}

} // namespace plakio::testing

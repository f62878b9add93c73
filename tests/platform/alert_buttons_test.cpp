// The order of an alert's buttons and the one Enter presses.
#include "platform/alert_buttons.h"

#include <gtest/gtest.h>

#include <string>

namespace plakio {
namespace {

AlertRequest alertWith(const std::string& styles) {
    AlertRequest request;
    for (const char c : styles)
        request.actions.push_back({std::string(1, c), c == 'c'   ? AlertActionStyle::Cancel
                                                      : c == 'x' ? AlertActionStyle::Destructive
                                                                 : AlertActionStyle::Default,
                                   {}});
    return request;
}

TEST(AlertButtons, CancelsComeLastAndEnterPressesTheFirstOtherOrALoneOk) {
    struct Case {
        const char* styles; // d default, x destructive, c cancel, in the request's order
        std::vector<std::size_t> order;
        std::optional<std::size_t> enter;
    };
    const Case cases[] = {
        {"dc", {0, 1}, 0},
        {"cdd", {1, 2, 0}, 0},
        {"cx", {1, 0}, 0},             // "Delete Drawing" / "Cancel"
        {"c", {0}, 0},                 // an error's lone "Ok"
        {"cc", {0, 1}, std::nullopt},  // no answer is the obvious one
        {"", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const AlertRequest request = alertWith(c.styles);
        EXPECT_EQ(alertButtonOrder(request), c.order) << c.styles;
        EXPECT_EQ(alertEnterButton(request), c.enter) << c.styles;
    }
}

} // namespace
} // namespace plakio

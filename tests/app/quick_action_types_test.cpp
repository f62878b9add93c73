// The quick actions' types: the application's identifier and a suffix per ad format, matched exactly.
#include "app/quick_action_types.h"

#include <gtest/gtest.h>

namespace plakio {
namespace {

TEST(QuickActionTypes, AreTheIdentifierAndTheFormatsSuffix) {
    const std::pair<QuickAction, const char*> table[] = {
        {QuickAction::Carousel, "org.plakio.Plakio.Carousel"},
        {QuickAction::Image, "org.plakio.Plakio.Image"},
        {QuickAction::Link, "org.plakio.Plakio.Link"},
        {QuickAction::Event, "org.plakio.Plakio.Event"},
    };
    for (const auto& [action, type] : table) {
        EXPECT_EQ(quickActionType(action), type);
        EXPECT_EQ(quickActionForType(type), action) << type;
        // Another identifier makes other types, which ours do not match.
        EXPECT_EQ(quickActionForType(quickActionType(action, "com.example.App"), "com.example.App"), action);
        EXPECT_FALSE(quickActionForType(quickActionType(action, "com.example.App")));
    }
}

TEST(QuickActionTypes, AnythingElseIsNoAction) {
    for (const char* type : {"", "Carousel", ".Image", "org.plakio.Plakio", "org.plakio.Plakio.", "org.plakio.Plakio.link",
                             "ORG.PLAKIO.PLAKIO.LINK", " org.plakio.Plakio.Link", "org.plakio.Plakio.Link\n",
                             "org.plakio.Plakio.Story"})
        EXPECT_FALSE(quickActionForType(type)) << '"' << type << '"';
}

} // namespace
} // namespace plakio

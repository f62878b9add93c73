// One QGuiApplication for the whole test binary, offscreen unless told otherwise, the tips at a faster pace.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PlakioPlugin)

namespace {

class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The tour and the swipe hint play four times faster than designed: the tests wait for what they
        // show, not for how long it takes, and the real pace would take a minute of each walk.
        if (!qEnvironmentVariableIsSet("PLAKIO_TIPS_PACE")) qputenv("PLAKIO_TIPS_PACE", "4");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        QGuiApplication::setApplicationName(QStringLiteral("Plakio"));
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[9] = "ui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

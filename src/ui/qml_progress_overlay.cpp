/*
 * Shows one message at a time through the shared `present`. Progress stays up until `dismiss`,
 * while success and error texts start a single-shot timer that calls `dismiss` itself. Each new
 * message stops any earlier timer.
 */
#include "qml_progress_overlay.h"

#include <algorithm>

namespace plakio::ui {

QmlProgressOverlay::QmlProgressOverlay(QObject* parent) : QObject(parent) {
    fadeTimer_.setSingleShot(true);
    connect(&fadeTimer_, &QTimer::timeout, this, [this] { dismiss(); });
}

int QmlProgressOverlay::displayMilliseconds(const QString& text) {
    // For example, 10 characters give 1500 + 600 = 2100 ms, and from 59 characters on the result
    // is capped at 5000 ms.
    return std::clamp(1500 + 60 * static_cast<int>(text.size()), 1500, 5000);
}

void QmlProgressOverlay::present(const QString& mode, const std::string& text, bool fades) {
    // Stops an earlier fade so that a success followed by progress does not hide the progress
    // early.
    fadeTimer_.stop();
    shown_ = true;
    mode_ = mode;
    text_ = QString::fromStdString(text);
    if (fades) fadeTimer_.start(displayMilliseconds(text_));
    emit changed();
}

void QmlProgressOverlay::showProgress(const std::string& status) {
    present(QStringLiteral("progress"), status, false);
}
void QmlProgressOverlay::showSuccess(const std::string& text) { present(QStringLiteral("success"), text, true); }
void QmlProgressOverlay::showError(const std::string& text) { present(QStringLiteral("error"), text, true); }

void QmlProgressOverlay::dismiss() {
    fadeTimer_.stop();
    // Hiding an overlay that is already hidden emits nothing, and `mode_` keeps its value either
    // way.
    if (!shown_) return;
    shown_ = false;
    emit changed();
}

} // namespace plakio::ui

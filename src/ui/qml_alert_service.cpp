/*
 * Keeps one alert request on screen in `current_` and queues the rest in `queue_` in arrival
 * order. `show` appends a request, and `showNext` moves the front of the queue into `current_`,
 * clearing any validation complaint. Each property getter reads only `current_`, and QML rereads
 * them all on `changed`. `press` maps a displayed button back to its action, runs validation for
 * non-cancel buttons, then advances the queue before calling the action's handler.
 */
#include "qml_alert_service.h"

#include "platform/alert_buttons.h"

#include <QVariantMap>

namespace plakio::ui {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QString styleName(AlertStyle style) {
    switch (style) {
    case AlertStyle::Plain:
        return QStringLiteral("plain");
    case AlertStyle::Info:
        return QStringLiteral("info");
    case AlertStyle::Warning:
        return QStringLiteral("warning");
    case AlertStyle::Error:
        return QStringLiteral("error");
    case AlertStyle::Success:
        return QStringLiteral("success");
    case AlertStyle::Edit:
        return QStringLiteral("edit");
    }
    // Reached only for a value outside the listed enumerators, which falls back to the plain look.
    return QStringLiteral("plain");
}

QString actionStyleName(AlertActionStyle style) {
    switch (style) {
    case AlertActionStyle::Default:
        return QStringLiteral("default");
    case AlertActionStyle::Cancel:
        return QStringLiteral("cancel");
    case AlertActionStyle::Destructive:
        return QStringLiteral("destructive");
    }
    // Likewise, a value outside the enumerators is drawn as an ordinary button.
    return QStringLiteral("default");
}

} // namespace

QmlAlertService::QmlAlertService(QObject* parent) : QObject(parent) {}

void QmlAlertService::show(AlertRequest request) {
    queue_.push_back(std::move(request));
    // With nothing on screen the request is shown at once; otherwise it only waits, and `changed`
    // still fires because `waiting` has grown. For example, three calls in a row show the first
    // and leave `waiting` at 2.
    if (!current_)
        showNext();
    else
        emit changed();
}

void QmlAlertService::showNext() {
    // Reset first so that an empty queue leaves no alert at all and `active` turns false.
    current_.reset();
    if (!queue_.empty()) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
    }
    // A complaint belongs to the alert it was about, so it never carries over to the next one.
    if (!validationMessage_.isEmpty()) {
        validationMessage_.clear();
        emit validationMessageChanged();
    }
    emit changed();
}

QUrl QmlAlertService::sound() const {
    // Gives an empty URL when there is no alert, the alert names no sound, or no finder was set.
    if (!current_ || current_->soundName.empty() || !soundFinder_) return {};
    return soundFinder_(current_->soundName);
}

QString QmlAlertService::title() const {
    return current_ ? q(current_->title) : QString();
}
QString QmlAlertService::message() const {
    return current_ ? q(current_->message) : QString();
}
QString QmlAlertService::style() const {
    return current_ ? styleName(current_->style) : QString();
}

QVariantList QmlAlertService::fields() const {
    QVariantList list;
    if (!current_) return list;
    for (const AlertTextField& f : current_->textFields)
        list.append(QVariantMap{{QStringLiteral("placeholder"), q(f.placeholder)},
                                {QStringLiteral("text"), q(f.text)},
                                {QStringLiteral("numeric"), f.numeric}});
    return list;
}

std::vector<size_t> QmlAlertService::buttonOrder() const {
    return current_ ? alertButtonOrder(*current_) : std::vector<size_t>{};
}

int QmlAlertService::enterButton() const {
    const std::optional<size_t> enter = current_ ? alertEnterButton(*current_) : std::nullopt;
    // -1 tells QML that Enter presses nothing.
    return enter ? static_cast<int>(*enter) : -1;
}

QVariantList QmlAlertService::buttons() const {
    QVariantList list;
    // `buttonOrder` is empty when no alert is shown, so `current_` is only read while it holds a
    // request.
    for (size_t i : buttonOrder()) {
        const AlertAction& a = current_->actions[i];
        list.append(QVariantMap{{QStringLiteral("title"), q(a.title)},
                                {QStringLiteral("style"), actionStyleName(a.style)}});
    }
    return list;
}

QStringList QmlAlertService::editField(int index, const QStringList& fieldTexts) {
    // Hands the texts back unchanged when there is no alert, the request has no edit hook, or the
    // index is negative.
    if (!current_ || !current_->fieldEdited || index < 0) return fieldTexts;
    std::vector<std::string> texts;
    for (const QString& t : fieldTexts)
        texts.push_back(t.toStdString());
    QStringList out;
    for (const std::string& t : current_->fieldEdited(static_cast<size_t>(index), texts))
        out << q(t);
    return out;
}

void QmlAlertService::press(int index, const QStringList& fieldTexts) {
    if (!current_) return;
    const auto order = buttonOrder();
    // `index` counts in displayed order and is mapped through `order` to the request's actions.
    // For example, with actions [Cancel, OK] and the cancel placed last, order is [1, 0], so
    // press(0) runs OK.
    if (index < 0 || static_cast<size_t>(index) >= order.size()) return;
    std::vector<std::string> texts;
    for (const QString& t : fieldTexts)
        texts.push_back(t.toStdString());
    // Taken by value because `showNext` replaces `current_`, which would otherwise destroy the
    // action before its handler runs.
    AlertAction action = current_->actions[order[static_cast<size_t>(index)]];
    if (action.style != AlertActionStyle::Cancel && current_->validation) {
        const std::string complaint = current_->validation(texts);
        if (!complaint.empty()) {
            validationMessage_ = q(complaint);
            emit validationMessageChanged();
            return;
        }
    }
    // The alert is gone before its action runs, so an action may show the next alert itself.
    showNext();
    if (action.handler) action.handler(texts);
}

} // namespace plakio::ui

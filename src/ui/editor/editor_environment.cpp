/*
 * Installs the editor environment on a QML engine as a named child, together with its two image
 * providers, and finds it again by that name.
 */
#include "editor/editor_environment.h"

#include "editor/editor_icons.h"

#include <QQmlEngine>
#include <QQuickImageProvider>

namespace plakio::ui {

namespace {

// `install` and `of` must agree on this name; `of` looks only at the engine's direct children.
const char* const kObjectName = "plakioEditorEnvironment";

} // namespace

EditorEnvironment* EditorEnvironment::install(QQmlEngine& engine, EditorEnvironmentServices services) {
    auto* environment = new EditorEnvironment(std::move(services), &engine);
    environment->setObjectName(QString::fromLatin1(kObjectName));
    engine.addImageProvider(QStringLiteral("editoricon"), new EditorIconProvider);
    engine.addImageProvider(QStringLiteral("layerpreview"), new KeyedImageProvider(environment->layerPreviews_));
    return environment;
}

EditorEnvironment* EditorEnvironment::of(const QQmlEngine* engine) {
    if (!engine) return nullptr;
    return engine->findChild<EditorEnvironment*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
}

} // namespace plakio::ui

#pragma once
// Finding the screens' items by their object names, as the UI tests drive them.
#include <QQuickItem>
#include <QString>

namespace plakio::ui::testsupport {

// Depth-first through the visual children, the root first.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

} // namespace plakio::ui::testsupport

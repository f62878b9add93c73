#pragma once
// Finds a named item on the screen. Items are found through the item tree (what is on the screen), not
// through the object tree: a StackView's pages are not object children of the window's content item.
#include <QQuickItem>
#include <QString>

namespace plakio::ui {

inline QQuickItem* findScreenItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findScreenItem(child, name)) return found;
    return nullptr;
}

} // namespace plakio::ui

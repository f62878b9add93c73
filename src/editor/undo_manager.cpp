/*
 * Keeps finished groups on two deques and routes each group by state: one committed while undoing
 * lands on the redo stack, any other on the undo stack, and a registration outside undo and redo
 * also empties the redo stack.
 */
#include "editor/undo_manager.h"

#include <utility>

namespace plakio::editor {

// A negative limit counts as 0, which means no limit.
UndoManager::UndoManager(int levelsOfUndo) : levels_(levelsOfUndo < 0 ? 0 : levelsOfUndo) {}

void UndoManager::setLevelsOfUndo(int levels) {
    levels_ = levels < 0 ? 0 : levels;
    trim(undoStack_);
    trim(redoStack_);
}

void UndoManager::beginUndoGrouping() {
    ++depth_;
}

void UndoManager::endUndoGrouping() {
    if (depth_ == 0) return; // an unbalanced end closes nothing
    // Only the outermost end commits; open_ is emptied as it is handed over.
    if (--depth_ == 0) commit(std::exchange(open_, {}));
}

void UndoManager::registerUndo(std::function<void()> action) {
    if (!action) return;
    // A fresh step invalidates what could be redone; steps that undo or redo produce do not.
    if (!undoing_ && !redoing_) redoStack_.clear();
    if (depth_ > 0) {
        open_.push_back(std::move(action));
        return;
    }
    Group single;
    single.push_back(std::move(action));
    commit(std::move(single));
}

void UndoManager::commit(Group group) {
    if (group.empty()) return;
    auto& stack = undoing_ ? redoStack_ : undoStack_;
    stack.push_back(std::move(group));
    trim(stack);
}

void UndoManager::trim(std::deque<Group>& stack) const {
    if (levels_ == 0) return;
    // With a limit of 3 and a fourth group pushed, the oldest group, at the front, goes.
    while (stack.size() > static_cast<std::size_t>(levels_))
        stack.pop_front();
}

void UndoManager::closeOpenGroups() {
    if (depth_ == 0) return;
    depth_ = 0;
    commit(std::exchange(open_, {}));
}

void UndoManager::replay(std::deque<Group>& from, bool& flag) {
    if (from.empty()) return;
    Group group = std::move(from.back());
    from.pop_back();
    flag = true;
    // Whatever the actions register while replaying is collected as one group, the step back.
    beginUndoGrouping();
    // The guard closes the replay group and clears the flag even when an action throws.
    struct Reset {
        UndoManager& self;
        bool& flag;
        ~Reset() {
            self.closeOpenGroups();
            flag = false;
        }
    } reset{*this, flag};
    // The last registered action runs first, so a group of A then B undoes B before A.
    for (auto it = group.rbegin(); it != group.rend(); ++it)
        (*it)();
}

void UndoManager::undo() {
    closeOpenGroups();
    // An undo or redo asked for while a replay is running does nothing.
    if (undoing_ || redoing_) return;
    replay(undoStack_, undoing_);
}

void UndoManager::redo() {
    closeOpenGroups();
    if (undoing_ || redoing_) return;
    replay(redoStack_, redoing_);
}

void UndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
    open_.clear();
    depth_ = 0;
}

} // namespace plakio::editor

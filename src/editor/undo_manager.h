#pragma once
// The editor's undo manager: grouped, replayable steps. An action registered while undoing becomes the
// redo step of the group being undone, one registered while redoing becomes an undo step again, and one
// registered at any other time is a new undo step that makes the redo history meaningless, so it goes.
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace plakio::editor {

class UndoManager {
  public:
    // 0 means no limit; otherwise the oldest groups are dropped beyond the limit.
    explicit UndoManager(int levelsOfUndo = 99);

    // Kept so that callers can switch it off as the platform expects; steps are never grouped
    // automatically here, each registration outside a group is a group of its own.
    void setGroupsByEvent(bool on) { groupsByEvent_ = on; }
    bool groupsByEvent() const { return groupsByEvent_; }

    // Groups nest; whatever is registered between the outermost begin and end is undone as one step.
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return depth_; }

    void registerUndo(std::function<void()> action);

    bool canUndo() const { return !undoStack_.empty() || hasOpenActions(); }
    bool canRedo() const { return !redoStack_.empty(); }
    // Run the most recent group's actions, last registered first. A group still open is closed first.
    void undo();
    void redo();
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    void removeAllActions();

    int levelsOfUndo() const { return levels_; }
    void setLevelsOfUndo(int levels);
    std::size_t undoCount() const { return undoStack_.size(); }
    std::size_t redoCount() const { return redoStack_.size(); }

  private:
    using Group = std::vector<std::function<void()>>;

    bool hasOpenActions() const { return depth_ > 0 && !open_.empty(); }
    void closeOpenGroups();
    void commit(Group group);
    void trim(std::deque<Group>& stack) const;
    void replay(std::deque<Group>& from, bool& flag);

    int levels_;
    bool groupsByEvent_ = true;
    bool undoing_ = false;
    bool redoing_ = false;
    int depth_ = 0;
    Group open_;
    // Most recent group at the back.
    std::deque<Group> undoStack_;
    std::deque<Group> redoStack_;
};

} // namespace plakio::editor

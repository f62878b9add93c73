/*
 * Tests UndoManager through its public calls alone: closures registered as steps, groups that fold
 * registrations into one step, redo stacks fed by what a running undo registers, the bounded
 * history and clearing. Most tests change Tracked values, sometimes inside an outer group, then
 * check counts, flags and values after undo and redo. The manager keeps no copy of a Tracked, only
 * closures that call back into it.
 */
#include "editor/undo_manager.h"

#include <gtest/gtest.h>

#include <vector>

using plakio::editor::UndoManager;

namespace {

// A value whose every change is registered as a step that sets it back, the way the editor's translate
// and transform operations register themselves with swapped values.
struct Tracked {
    explicit Tracked(UndoManager& manager) : undo(manager) {}
    // Held by reference, and the closures capture this, so a Tracked must outlive every step it
    // registered.
    UndoManager& undo;
    int value = 0;

    // Registers before assigning, so the closure captures the value being replaced. With grouped
    // false, the registration joins any group the caller opened, or else becomes a step of its
    // own.
    void set(int v, bool grouped = true) {
        const int old = value;
        if (grouped) undo.beginUndoGrouping();
        // When this runs during an undo, set(old) registers a move back to the newer value, and
        // the manager files it as a redo step. During a redo it lands on the undo stack again.
        undo.registerUndo([this, old] { set(old); });
        if (grouped) undo.endUndoGrouping();
        value = v;
    }
};

} // namespace

TEST(UndoManagerTest, UndoRestoresAndRedoIsFedByWhatTheUndoRegistered) {
    UndoManager undo;
    Tracked t{undo};
    t.set(1);
    t.set(2);
    ASSERT_EQ(undo.undoCount(), 2u);
    EXPECT_FALSE(undo.canRedo());

    undo.undo();
    EXPECT_EQ(t.value, 1);
    EXPECT_EQ(undo.undoCount(), 1u);
    EXPECT_EQ(undo.redoCount(), 1u);

    undo.undo();
    EXPECT_EQ(t.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.redoCount(), 2u);

    undo.redo();
    EXPECT_EQ(t.value, 1);
    undo.redo();
    EXPECT_EQ(t.value, 2);
    EXPECT_FALSE(undo.canRedo());
    // Redoing registered the steps again: the history can be walked back once more.
    EXPECT_EQ(undo.undoCount(), 2u);
    undo.undo();
    EXPECT_EQ(t.value, 1);
}

TEST(UndoManagerTest, FlagsTellWhichWayARegistrationGoes) {
    UndoManager undo;
    std::vector<std::pair<bool, bool>> seen;
    // step captures itself by reference, so each run registers the same callable again. The first
    // registration is made outside undo and redo, so it records nothing.
    std::function<void()> step = [&] {
        seen.emplace_back(undo.isUndoing(), undo.isRedoing());
        undo.registerUndo(step);
    };
    undo.registerUndo(step);
    undo.undo();
    undo.redo();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(true, false));
    EXPECT_EQ(seen[1], std::make_pair(false, true));
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_FALSE(undo.isRedoing());
}

TEST(UndoManagerTest, AGroupRunsItsActionsLastRegisteredFirstAsOneStep) {
    UndoManager undo;
    std::vector<int> order;
    undo.beginUndoGrouping();
    for (int i = 1; i <= 3; ++i)
        undo.registerUndo([&order, i] { order.push_back(i); });
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 1u);
    undo.undo();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManagerTest, NestedGroupsFoldIntoTheOutermost) {
    UndoManager undo;
    Tracked a{undo}, b{undo};
    undo.beginUndoGrouping();
    a.set(5); // opens and closes a group of its own inside the outer one
    b.set(7);
    EXPECT_EQ(undo.undoCount(), 0u) << "nothing is a step before the outer group closes";
    undo.endUndoGrouping();
    ASSERT_EQ(undo.undoCount(), 1u);

    // Undo runs the group's closures in reverse, b's before a's. Each one's set opens and closes
    // its own group while the undo runs.
    undo.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
    // Both inverse registrations made during the undo became a single redo step.
    ASSERT_EQ(undo.redoCount(), 1u);
    undo.redo();
    EXPECT_EQ(a.value, 5);
    EXPECT_EQ(b.value, 7);
}

TEST(UndoManagerTest, RegistrationOutsideAGroupIsAStepOfItsOwn) {
    UndoManager undo;
    Tracked t{undo};
    t.set(1, false);
    t.set(2, false);
    EXPECT_EQ(undo.undoCount(), 2u);
    undo.undo();
    EXPECT_EQ(t.value, 1);
}

TEST(UndoManagerTest, EmptyGroupsAreNoSteps) {
    UndoManager undo;
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    undo.endUndoGrouping(); // unbalanced: ignored
    EXPECT_FALSE(undo.canUndo());
    undo.undo(); // nothing to undo: harmless
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManagerTest, ANewStepClearsRedoButStepsMadeByUndoAndRedoDoNot) {
    UndoManager undo;
    Tracked t{undo};
    t.set(1);
    t.set(2);
    t.set(3);
    undo.undo();
    undo.undo();
    ASSERT_EQ(undo.redoCount(), 2u);
    // Values go 1, 2, 3. Two undos leave 1, with redo moves to 2 and 3. This redo sets 2 and keeps
    // the move to 3.
    undo.redo(); // registers onto the undo stack, keeps the remaining redo step
    EXPECT_EQ(undo.redoCount(), 1u);
    EXPECT_EQ(t.value, 2);

    // A registration made outside undo and redo is a new step and empties the redo stack, so the
    // move to 3 is lost.
    t.set(10);
    EXPECT_FALSE(undo.canRedo());
    undo.redo(); // nothing: the old future is gone
    EXPECT_EQ(t.value, 10);
    undo.undo();
    EXPECT_EQ(t.value, 2);
}

TEST(UndoManagerTest, KeepsOnlyTheNewestStepsUpToTheLimit) {
    struct Case {
        int levels;
        int steps;
        size_t kept;
    };
    for (const Case c :
         {Case{99, 100, 99}, Case{99, 99, 99}, Case{99, 5, 5}, Case{3, 10, 3}, Case{0, 150, 150}}) {
        UndoManager undo(c.levels);
        EXPECT_EQ(undo.levelsOfUndo(), c.levels);
        Tracked t{undo};
        for (int i = 1; i <= c.steps; ++i)
            t.set(i);
        EXPECT_EQ(undo.undoCount(), c.kept) << c.levels << "/" << c.steps;
        while (undo.canUndo())
            undo.undo();
        // The oldest steps were dropped, so the walk back ends where the kept history starts.
        EXPECT_EQ(t.value, c.steps - static_cast<int>(c.kept)) << c.levels << "/" << c.steps;
    }
}

TEST(UndoManagerTest, TheDefaultLimitIs99) {
    EXPECT_EQ(UndoManager().levelsOfUndo(), 99);
}

TEST(UndoManagerTest, UndoClosesAGroupLeftOpen) {
    UndoManager undo;
    Tracked t{undo};
    undo.beginUndoGrouping();
    t.set(4);
    EXPECT_TRUE(undo.canUndo());
    // The outer group is still open. Undo closes it, then undoes the set made inside it.
    undo.undo();
    EXPECT_EQ(t.value, 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST(UndoManagerTest, RemoveAllActionsForgetsBothHistories) {
    UndoManager undo;
    Tracked t{undo};
    t.set(1);
    t.set(2);
    undo.undo();
    undo.beginUndoGrouping();
    // Called with a group open, it also resets the grouping level, so the next set forms a step of
    // its own.
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.groupingLevel(), 0);
    t.set(3);
    EXPECT_EQ(undo.undoCount(), 1u);
}

TEST(UndoManagerTest, GroupingByEventIsOnlyRemembered) {
    UndoManager undo;
    EXPECT_TRUE(undo.groupsByEvent());
    undo.setGroupsByEvent(false);
    EXPECT_FALSE(undo.groupsByEvent());
}

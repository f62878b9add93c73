"""Reads Plakio's window as a screen reader does, over AT-SPI, and walks it from screen to screen with the
accessible actions alone: the gallery, the new-project picker, the editor, its text tab and the export
chooser. On every screen each control in view (button, tab, swatch, slider, list and its rows, text field,
alert) must have a name; the walk fails naming every control that has none.

    accessibility_walk.py PLAKIO DATA_DIR

Run inside a session bus with the accessibility bus started (accessibility_test.sh does both).
"""
import os
import subprocess
import sys
import time

import pyatspi

# The roles a user reaches and a screen reader announces by name.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LINK,
}
PATIENCE = 40.0


def fail(message):
    print("accessibility walk: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, condition, patience=PATIENCE):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.2)
    fail("gave up waiting for " + what)


def plakio_application(process):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == process.pid:
                return app
        except Exception:
            continue
    return None


def shown(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def walk(accessible, visit, depth=0):
    """Every accessible in view below `accessible`, depth first."""
    if depth > 60:
        return
    try:
        count = accessible.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = accessible.getChildAtIndex(i)
        except Exception:
            continue
        if child is None or not shown(child):
            continue
        visit(child)
        walk(child, visit, depth + 1)


def controls(app):
    found = []
    walk(app, lambda a: found.append(a) if a.getRole() in CONTROL_ROLES else None)
    return found


def describe(accessible):
    path = []
    node = accessible
    while node is not None and len(path) < 6:
        try:
            path.append("%s '%s'" % (node.getRoleName(), node.name))
            node = node.parent
        except Exception:
            break
    return " < ".join(path)


def check_screen(app, screen):
    found = controls(app)
    if not found:
        fail("the %s shows no control at all to a screen reader" % screen)
    unnamed = [c for c in found if not (c.name or "").strip()]
    for c in unnamed:
        print("  unnamed on the %s: %s" % (screen, describe(c)), file=sys.stderr)
    print("%s: %d controls, all named" % (screen, len(found)) if not unnamed else
          "%s: %d controls, %d unnamed" % (screen, len(found), len(unnamed)))
    return len(unnamed)


def find(app, roles, name):
    """The first control in view with this name and one of these roles."""
    roles = roles if isinstance(roles, (set, frozenset, list, tuple)) else {roles}
    matches = []
    walk(app, lambda a: matches.append(a) if a.getRole() in roles and a.name == name else None)
    return matches[0] if matches else None


# A tab and a menu's item may be read as buttons or rows, depending on how Qt maps them.
TAB = (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PUSH_BUTTON)
MENU_ITEM = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PUSH_BUTTON)


def press(app, role, name):
    """Presses a control the way a screen reader does: its first action."""
    control = wait_for("'%s'" % name, lambda: find(app, role, name))
    actions = control.queryAction()
    if actions.nActions < 1:
        fail("'%s' offers no action to press it" % name)
    # A control that takes the focus may offer "SetFocus" before its press.
    names = [actions.getName(i).lower() for i in range(actions.nActions)]
    actions.doAction(names.index("press") if "press" in names else 0)


def main():
    plakio, data_dir = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    env.pop("QT_QPA_PLATFORM", None)
    process = subprocess.Popen([plakio, "--device", "tablet", "--data-dir", data_dir], env=env)
    try:
        app = wait_for("Plakio on the accessibility bus", lambda: plakio_application(process))
        unnamed = 0
        wait_for("the gallery's new-project item", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "New Project"))
        unnamed += check_screen(app, "gallery")

        press(app, pyatspi.ROLE_PUSH_BUTTON, "New Project")
        wait_for("the new-project picker", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Link ad"))
        unnamed += check_screen(app, "new-project picker")

        press(app, pyatspi.ROLE_PUSH_BUTTON, "Link ad")
        wait_for("the editor's tabs", lambda: find(app, TAB, "Text"))
        time.sleep(1.5)  # the catalogue slides in
        unnamed += check_screen(app, "editor")
        # A wallpaper on the canvas, so that there is something to export.
        press(app, pyatspi.ROLE_PUSH_BUTTON, "Design 1")
        time.sleep(1.5)

        press(app, TAB, "Text")
        wait_for("the text tab's add button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Add Text"))
        time.sleep(1.0)  # the tab slides in
        unnamed += check_screen(app, "text tab")

        press(app, pyatspi.ROLE_PUSH_BUTTON, "Menu")
        wait_for("the editor's menu", lambda: find(app, MENU_ITEM, "Export"))
        time.sleep(0.5)  # the menu folds open
        unnamed += check_screen(app, "editor's menu")
        press(app, MENU_ITEM, "Export")
        wait_for("the export chooser", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Export as JPG"))
        time.sleep(1.0)
        unnamed += check_screen(app, "export chooser")

        if unnamed:
            fail("%d controls have no name a screen reader could say" % unnamed)
        print("accessibility walk: every control of the gallery, the editor, the text tab and the export "
              "chooser has a name")
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


if __name__ == "__main__":
    main()

"""A screen reader's view of the finder, read over AT-SPI as Orca reads it.

Usage: atspi-client.py COMMAND [ARGUMENTS]
PROGRAM is NAME:PID, the application's name and its process (a program that ended may
stay listed for a moment).
  tree PROGRAM DONE           waits until PROGRAM's report holds DONE, then prints every
                              object as "depth|role|name|states"
  search-again PROGRAM DONE TEXT CANCEL
                              clicks the button named TEXT through its action, and checks
                              that the report empties and fills again (text-inserted
                              events) up to DONE; then closes the open-device dialog that
                              comes with its button CANCEL; prints the focus, enabled and
                              window events seen
  choose PROGRAM INDEX        selects line INDEX of the open-device dialog's list through
                              the Selection interface and reads it back
  click PROGRAM TEXT          clicks the button named TEXT through its action
  refused-clicks PROGRAM TEXT...
                              checks that each button named TEXT of the main dialog, which
                              the open-device dialog disables, is neither enabled nor
                              sensitive, and that a click through its action is not taken
                              (no search empties the report before a choice in the list
                              made after it)
  caret PROGRAM LINE          puts the report's caret at the start of the line that begins
                              with LINE through the Text interface, waits for the
                              caret-moved event and reads the caret and its line back
  responsive PROGRAM TEXT SECONDS
                              while a search holds the window (TEXT in the report, the
                              search's end not), reads the report's text again and again:
                              every answer must come within a second
  report-centre PROGRAM       prints the screen position of the report's centre, from its
                              Component extents
  caret-keys PROGRAM          prints "listening", then waits for the report to take the
                              focus and its caret to reach the end of the text (as the
                              keys the test presses move it), and prints what it saw
  line-by-keys PROGRAM INDEX  prints "listening", then waits for line INDEX of the device
                              list to be told selected and the list's selection to be
                              told changed (as the Down key the test presses does)
  absent PROGRAM SECONDS      checks that PROGRAM does not show up on the bus
Exit status 0 when every check held; what failed goes to standard error.
"""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

DEADLINE = 20.0


def pump(seconds=0.05):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, condition, seconds=DEADLINE):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = condition()
        except GLib.Error:
            value = None
        if value:
            return value
        pump()
    sys.exit(f"timed out waiting for {what}")


def application(program):
    name, pid = program.split(":")
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_name() == name and app.get_process_id() == int(pid):
                return app
        except GLib.Error:
            pass  # gone meanwhile
    return None


def states(accessible):
    names = [Atspi.StateType(s).value_nick for s in accessible.get_state_set().get_states()]
    return ",".join(sorted(names))


def walk(accessible, depth=0):
    yield depth, accessible
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, role, name=None):
    for _, accessible in walk(root):
        if accessible.get_role_name() == role and (name is None or accessible.get_name() == name):
            return accessible
    return None


def report_text(app):
    report = find(app.get_child_at_index(0), "text")
    if report is None:
        return ""
    text = report.get_text_iface()
    return text.get_text(0, text.get_character_count())


def print_tree(root):
    for depth, accessible in walk(root):
        print(f"{depth}|{accessible.get_role_name()}|{accessible.get_name()}|{states(accessible)}")


def tree(program, done):
    enabled = []
    listener = Atspi.EventListener.new(
        lambda event: event.detail1 == 1 and enabled.append(event.source.get_name()))
    listener.register("object:state-changed:enabled")
    app = wait_for(program, lambda: application(program))
    wait_for(f"'{done}' in the report", lambda: done in report_text(app))
    wait_for("the open-device dialog", lambda: app.get_child_count() == 2)
    pump(0.3)
    print_tree(app)
    report = find(app, "text")
    text = report.get_text_iface()
    count = text.get_character_count()
    # The Text interface as Orca reads it: a line at the caret, and a character's place.
    line = text.get_string_at_offset(0, Atspi.TextGranularity.LINE)
    print(f"line 0|{line.content!r}|{line.start_offset}-{line.end_offset}")
    print(f"characters|{count}")
    print(f"caret|{text.get_caret_offset()}")
    extents = text.get_character_extents(0, Atspi.CoordType.WINDOW)
    print(f"first character|{extents.width > 0 and extents.height > 0}")
    labelled = [r.get_target(0).get_name() for r in report.get_relation_set()
                if r.get_relation_type() == Atspi.RelationType.LABELLED_BY]
    print(f"report labelled by|{','.join(labelled)}")
    print(f"enabled|{','.join(enabled)}")
    print("text|" + report_text(app).replace("\n", "\\n"))


def search_again(program, done, button_name, cancel_name):
    app = wait_for(program, lambda: application(program))
    wait_for(f"'{done}' in the report", lambda: done in report_text(app))
    seen = {"insert": [], "focus": [], "delete": 0, "window": []}

    def on_event(event):
        if event.type.startswith("window:"):
            seen["window"].append(event.type)
        elif event.type.startswith("object:text-changed:insert"):
            seen["insert"].append(event.any_data)
        elif event.type.startswith("object:text-changed:delete"):
            seen["delete"] += 1
        elif event.type.startswith("object:state-changed:focused") and event.detail1 == 1:
            seen["focus"].append(event.source.get_name())

    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:text-changed:insert", "object:text-changed:delete",
                 "object:state-changed:focused", "window:"):
        listener.register(kind)
    pump(0.3)
    action = enabled_button(app, button_name).get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    if names != ["click"]:
        sys.exit(f"actions of '{button_name}': {names}")
    action.do_action(0)
    wait_for("the report to empty", lambda: seen["delete"] > 0)
    wait_for(f"'{done}' again", lambda: any(done in text for text in seen["insert"]))
    # After the search the open-device dialog comes up, and goes with Cancel.
    dialog = wait_for("the open-device dialog", lambda: app.get_child_count() == 2 and
                      app.get_child_at_index(1))
    wait_for("the focus in the open-device dialog", lambda: seen["focus"])
    enabled_button(dialog, cancel_name).get_action_iface().do_action(0)
    wait_for("the open-device dialog to go", lambda: app.get_child_count() == 1)
    pump(0.5)
    print(f"inserted|{len(seen['insert'])}")
    print(f"focus|{','.join(seen['focus'])}")
    print(f"window|{','.join(seen['window'])}")


def enabled_button(app, name):
    return wait_for(f"button '{name}' enabled", lambda: (
        lambda b: b if b is not None and "enabled" in states(b).split(",") else None)(
        find(app, "push button", name)))


def click(program, name):
    app = wait_for(program, lambda: application(program))
    enabled_button(app, name).get_action_iface().do_action(0)


def refused_clicks(program, *names):
    app = wait_for(program, lambda: application(program))
    dialog = wait_for("the open-device dialog", lambda: app.get_child_count() == 2 and
                      app.get_child_at_index(1))
    device_list = wait_for("the device list", lambda: find(dialog, "list"))
    seen = {"delete": 0, "selection": 0}

    def on_event(event):
        if event.type.startswith("object:text-changed:delete"):
            seen["delete"] += 1
        elif event.type.startswith("object:selection-changed"):
            seen["selection"] += 1

    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:text-changed:delete", "object:selection-changed"):
        listener.register(kind)
    pump(0.3)
    for name in names:
        button = find(app.get_child_at_index(0), "push button", name)
        if button is None:
            sys.exit(f"no button '{name}'")
        told = states(button).split(",")
        if "enabled" in told or "sensitive" in told:
            sys.exit(f"'{name}' of a disabled dialog is told {told}")
        button.get_action_iface().do_action(0)
    # A choice in the list is posted after the clicks and runs after them: once it is
    # told, a click that was taken would have run (a search empties the report first).
    selection = device_list.get_selection_iface()
    selected = selection.get_selected_child(0).get_index_in_parent()
    if not selection.select_child(1 - selected):
        sys.exit("select_child failed")
    wait_for("the list's selection-changed event", lambda: seen["selection"] > 0)
    pump(0.3)
    if seen["delete"]:
        sys.exit(f"a click in the disabled dialog was taken: the report was emptied")


def caret(program, line_start):
    app = wait_for(program, lambda: application(program))
    report = find(app, "text")
    offset = report_text(app).index(line_start)
    moves = []
    listener = Atspi.EventListener.new(lambda event: moves.append(event.detail1))
    listener.register("object:text-caret-moved")
    pump(0.3)
    text = report.get_text_iface()
    if not text.set_caret_offset(offset):
        sys.exit("set_caret_offset failed")
    wait_for(f"a caret-moved event to {offset}", lambda: offset in moves)
    print(f"caret|{text.get_caret_offset()}")
    line = text.get_string_at_offset(offset, Atspi.TextGranularity.LINE)
    if text.get_caret_offset() != offset or not line.content.startswith(line_start):
        sys.exit(f"caret {text.get_caret_offset()} (expected {offset}), line {line.content!r}")


def report_centre(program):
    app = wait_for(program, lambda: application(program))
    extents = find(app, "text").get_extents(Atspi.CoordType.SCREEN)
    print(f"{extents.x + extents.width // 2} {extents.y + extents.height // 2}")


def caret_keys(program):
    app = wait_for(program, lambda: application(program))
    report = find(app, "text")
    seen = {"focus": False, "moves": []}

    def on_event(event):
        if event.source.get_role_name() != "text":
            return
        if event.type.startswith("object:state-changed:focused") and event.detail1 == 1:
            seen["focus"] = True
        elif event.type.startswith("object:text-caret-moved"):
            seen["moves"].append(event.detail1)

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:focused")
    listener.register("object:text-caret-moved")
    pump(0.3)
    print("listening", flush=True)
    end = report.get_text_iface().get_character_count()
    wait_for("the report's focus and its caret at the end",
             lambda: seen["focus"] and end in seen["moves"])
    print(f"moves|{','.join(map(str, seen['moves']))}")


def line_by_keys(program, index):
    app = wait_for(program, lambda: application(program))
    wait_for("the open-device dialog", lambda: app.get_child_count() == 2)
    seen = {"selected": [], "changed": False}

    def on_event(event):
        role = event.source.get_role_name()
        if role == "list item" and event.type.startswith("object:state-changed:selected"):
            if event.detail1 == 1:
                seen["selected"].append(event.source.get_index_in_parent())
        elif role == "list" and event.type.startswith("object:selection-changed"):
            seen["changed"] = True

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:selected")
    listener.register("object:selection-changed")
    pump(0.3)
    print("listening", flush=True)
    wait_for(f"line {index} told selected", lambda: index in seen["selected"] and seen["changed"])


def responsive(program, searching, seconds):
    app = wait_for(program, lambda: application(program))
    wait_for(f"'{searching}' in the report", lambda: searching in report_text(app))
    report = find(app, "text").get_text_iface()
    end = time.monotonic() + seconds
    answers = 0
    slowest = 0.0
    while time.monotonic() < end:
        start = time.monotonic()
        text = report.get_text(0, report.get_character_count())
        slowest = max(slowest, time.monotonic() - start)
        answers += 1
        time.sleep(0.05)
    print(f"answers|{answers}")
    print(f"slowest|{slowest:.3f}")
    if slowest > 1.0 or "... done." in text:
        sys.exit(f"the slowest answer took {slowest:.2f} s; the report: {text!r}")


def choose(program, index):
    app = wait_for(program, lambda: application(program))
    dialog = wait_for("the open-device dialog", lambda: app.get_child_count() == 2 and
                      app.get_child_at_index(1))
    device_list = wait_for("the device list", lambda: find(dialog, "list"))
    changes = []
    listener = Atspi.EventListener.new(lambda event: changes.append(event.source.get_role_name()))
    listener.register("object:selection-changed")
    pump(0.3)
    selection = device_list.get_selection_iface()
    if not selection.select_child(index):
        sys.exit("select_child failed")
    item = device_list.get_child_at_index(index)
    chosen = wait_for("the selection", lambda: selection.get_n_selected_children() == 1 and (
        lambda child: child if child.get_name() == item.get_name() else None)(
        selection.get_selected_child(0)))
    if chosen.get_name() != item.get_name() or "selected" not in states(item).split(","):
        sys.exit(f"selected '{chosen.get_name()}', line {index} is '{item.get_name()}' "
                 f"({states(item)})")
    wait_for("the list's selection-changed event", lambda: "list" in changes)
    print(f"selected|{chosen.get_name()}")


def absent(program, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if application(program) is not None:
            sys.exit(f"{program} is on the accessibility bus")
        pump(0.2)


def main():
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "tree":
        tree(*arguments)
    elif command == "search-again":
        search_again(*arguments)
    elif command == "choose":
        choose(arguments[0], int(arguments[1]))
    elif command == "click":
        click(*arguments)
    elif command == "refused-clicks":
        refused_clicks(*arguments)
    elif command == "caret":
        caret(*arguments)
    elif command == "report-centre":
        report_centre(*arguments)
    elif command == "caret-keys":
        caret_keys(*arguments)
    elif command == "line-by-keys":
        line_by_keys(arguments[0], int(arguments[1]))
    elif command == "responsive":
        responsive(arguments[0], arguments[1], float(arguments[2]))
    elif command == "absent":
        absent(arguments[0], float(arguments[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

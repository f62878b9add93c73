import QtQuick
import QtQuick.Controls
import Plakio

// The text field a label is typed through, docked above the editor's toolbar while a label is being
// typed: the desktop's input method reaches it (accents, composed characters, emoji), Enter starts a new
// line, and Done, Ctrl+Enter or Escape end the typing. What is typed goes to the label at once.
Rectangle {
    id: bar
    objectName: "typingBar"

    required property TextBridge bridge
    property real unit: 1

    visible: bridge.typing
    color: Theme.card
    height: Math.max(editor.implicitHeight, doneButton.implicitHeight) + 16 * unit

    // The field takes the label's text when typing starts, and only then: afterwards it is the source.
    property bool loading: false
    onVisibleChanged: {
        if (!visible) {
            // Hidden, the field keeps the keyboard otherwise, and takes the editor's Ctrl+Z as its own
            // text's undo.
            editor.focus = false
            return
        }
        loading = true
        editor.text = bridge.typingText
        loading = false
        editor.cursorPosition = editor.length
        editor.forceActiveFocus()
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: Theme.mutedInk
        opacity: 0.3
    }

    ScrollView {
        id: scroller
        anchors { left: parent.left; right: doneButton.left; top: parent.top; bottom: parent.bottom; margins: 8 * bar.unit }
        TextArea {
            id: editor
            objectName: "labelTextArea"
            wrapMode: TextEdit.Wrap
            placeholderText: qsTr("Type your text")
            font.pixelSize: 17 * bar.unit
            color: Theme.ink
            inputMethodHints: Qt.ImhMultiLine
            Accessible.name: qsTr("Label Text")
            onTextChanged: if (!bar.loading && bar.visible) bar.bridge.type(text)
            Keys.onPressed: (event) => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                        && (event.modifiers & Qt.ControlModifier)) {
                    bar.bridge.done()
                    event.accepted = true
                } else if (event.key === Qt.Key_Escape) {
                    bar.bridge.done()
                    event.accepted = true
                }
            }
        }
    }

    Button {
        id: doneButton
        objectName: "typingDoneButton"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 8 * bar.unit }
        text: qsTr("Done")
        font.pixelSize: 16 * bar.unit
        font.bold: true
        onClicked: bar.bridge.done()
    }
}

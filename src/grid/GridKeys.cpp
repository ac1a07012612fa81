/*
 * Converts Qt key, modifier and mouse-button values into the classic codes and masks the grid's
 * events carry, decides what a key does in a cell editor, and finds where the active cell wraps at
 * a row's ends; the functions keep no state and count rows and columns from 1.
 */
#include "grid/GridKeys.h"

namespace gridkeys {

int keyCode(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey; // ASCII upper case
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    // Qt numbers the function keys in order, so F1 gives 112, F5 gives 116 and F16 gives 127.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    case Qt::Key_Escape:
        return Escape;
    case Qt::Key_Left:
        return Left;
    case Qt::Key_Up:
        return Up;
    case Qt::Key_Right:
        return Right;
    case Qt::Key_Down:
        return Down;
    case Qt::Key_Insert:
        return Insert;
    case Qt::Key_Delete:
        return Delete;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    default:
        return 0;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ShiftKey;
    if (modifiers & Qt::ControlModifier) shift |= CtrlKey;
    if (modifiers & Qt::AltModifier) shift |= AltKey;
    return shift;
}

int mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int mouseButtons(Qt::MouseButtons buttons)
{
    int result = 0;
    if (buttons & Qt::LeftButton) result |= 1;
    if (buttons & Qt::RightButton) result |= 2;
    if (buttons & Qt::MiddleButton) result |= 4;
    return result;
}

// Up needs a row above the selected one and Down a row below it; with selected 0 both are raised.
// Ctrl must be the only modifier, so Ctrl+Shift+Insert inserts after and Ctrl+Shift+Delete is
// raised.
EditorAction editorAction(int keyCode, int shift, qint32 selected, qint32 listCount)
{
    if (keyCode == Up && selected > 1) return EditorAction::SelectPrevious;
    if (keyCode == Down && selected > 0 && selected < listCount) return EditorAction::SelectNext;
    if (keyCode == Insert) return shift == CtrlKey ? EditorAction::InsertBefore : EditorAction::InsertAfter;
    if (keyCode == Delete && shift == CtrlKey) return EditorAction::DeleteRow;
    return EditorAction::Raise;
}

CellMove moveRight(int column, int columns, qint32 selected, qint32 listCount)
{
    // Column 5 of 5 on row 3 of 10 wraps to row 4, column 1; on the last row nothing moves.
    if (column < columns) return {true, 0, column + 1};
    if (selected < listCount) return {true, selected + 1, 1};
    return {false, 0, column};
}

CellMove moveLeft(int column, int columns, qint32 selected)
{
    // From column 1 the cell wraps to the last column of the row above; on row 1 it stays.
    if (column > 1) return {true, 0, column - 1};
    if (selected > 1) return {true, selected - 1, columns};
    return {false, 0, column};
}

} // namespace gridkeys

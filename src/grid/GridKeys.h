#pragma once

#include <QtGlobal>
#include <qnamespace.h>

// Key codes and decisions of the grid's cell editors. Keys travel as the classic key codes
// (Enter 13, Left 37, Up 38, Right 39, Down 40, Insert 45, Delete 46, letters as upper-case
// ASCII) and the shift state as a mask (1 Shift, 2 Ctrl, 4 Alt), which is what the grid's
// KeyDown event hands its host.
namespace gridkeys {

enum Code
{
    Enter = 13,
    Escape = 27,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
};
enum ShiftMask
{
    ShiftKey = 1,
    CtrlKey = 2,
    AltKey = 4
};

// From a Qt key and modifiers; 0 for a key that has no classic code.
int keyCode(int qtKey);
int shiftState(Qt::KeyboardModifiers modifiers);
// Mouse buttons the same classic way (1 left, 2 right, 4 middle): the one button that changed,
// 0 for any other, or the mask of those held.
int mouseButton(Qt::MouseButton button);
int mouseButtons(Qt::MouseButtons buttons);

// What a key pressed in a cell editor does.
enum class EditorAction
{
    SelectPrevious, // Up
    SelectNext,     // Down
    InsertBefore,   // Ctrl+Insert: a new row takes the selected row's number
    InsertAfter,    // Insert with any other shift state
    DeleteRow,      // Ctrl+Delete
    Raise,          // handed to the grid's host through KeyDown
};
EditorAction editorAction(int keyCode, int shift, qint32 selected, qint32 listCount);

// Right at the end of the last column, or Left at the start of the first: where the active cell
// goes. `row` is the row to select when it changes (0 when it stays).
struct CellMove
{
    bool moves = false;
    qint32 row = 0;
    int column = 0;
};
CellMove moveRight(int column, int columns, qint32 selected, qint32 listCount);
CellMove moveLeft(int column, int columns, qint32 selected);

} // namespace gridkeys

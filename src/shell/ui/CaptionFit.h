#pragma once

class QLabel;
class QWidget;

namespace captionfit {
// A caption whose place is fixed by its neighbours takes a smaller font where the screen font
// is wider than the design's, so that it is read whole.
void shrinkToFit(QLabel *caption);
// A centred caption with room beside it keeps its centre but grows to its text where the screen
// font is wider than the design's.
void growCentred(QLabel *caption);
// A control beside a caption's words moves right, where the screen font makes the words wider
// than the design's, so that it stands clear of them: `wordsRight` is where they end, in the
// control's parent's coordinates.
void standAfter(QWidget *control, int wordsRight);
} // namespace captionfit

#pragma once

class QLabel;

namespace captionfit {
// A caption whose place is fixed by its neighbours takes a smaller font where the screen font
// is wider than the design's, so that it is read whole.
void shrinkToFit(QLabel *caption);
// A centred caption with room beside it keeps its centre but grows to its text where the screen
// font is wider than the design's.
void growCentred(QLabel *caption);
} // namespace captionfit

#pragma once

class QLabel;

namespace captionfit {
// A caption whose place is fixed by its neighbours takes a smaller font where the screen font
// is wider than the design's, so that it is read whole.
void shrinkToFit(QLabel *caption);
} // namespace captionfit

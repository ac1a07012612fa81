/*
 * Fits captions to a screen font wider than the design's, by shrinking a caption's font, widening
 * it about its centre, or pushing a neighbouring control right.
 */
#include "shell/ui/CaptionFit.h"

#include <QLabel>

#include <algorithm>

namespace captionfit {
void shrinkToFit(QLabel *caption)
{
    QFont f = caption->font();
    // Half-point steps with a floor of 6 points: a caption at 8.5 that never fits stops after five
    // steps.
    while (caption->sizeHint().width() > caption->width() && f.pointSizeF() > 6) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        caption->setFont(f);
    }
}

void growCentred(QLabel *caption)
{
    const int need = caption->sizeHint().width();
    if (need <= caption->width()) return;
    const QRect r = caption->geometry();
    caption->setGeometry(r.center().x() - need / 2, r.y(), need, r.height());
}

void standAfter(QWidget *control, int wordsRight)
{
    constexpr int Gap = 4;
    control->move(std::max(control->x(), wordsRight + Gap), control->y());
}
} // namespace captionfit

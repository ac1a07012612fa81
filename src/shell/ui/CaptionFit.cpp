#include "shell/ui/CaptionFit.h"

#include <QLabel>

namespace captionfit {
void shrinkToFit(QLabel *caption)
{
    QFont f = caption->font();
    while (caption->sizeHint().width() > caption->width() && f.pointSizeF() > 6) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        caption->setFont(f);
    }
}
} // namespace captionfit

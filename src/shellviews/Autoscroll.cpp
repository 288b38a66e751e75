#include "Autoscroll.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QScrollBar>

void ScrollNearTheEdges(QAbstractScrollArea& View, int X, int Y)
{
    QScrollBar& vertical = *View.verticalScrollBar();
    QScrollBar& horizontal = *View.horizontalScrollBar();
    const int m = QFontMetrics(View.font()).height();
    const int hbar = horizontal.maximum() > horizontal.minimum() ? 16 : 0;
    const int vbar = vertical.maximum() > vertical.minimum() ? 16 : 0;
    // The mouse position is the viewport's, so the edges are the viewport's too: measured against
    // the whole widget, the header and the frame would push the bottom edge out of reach.
    if (Y < m)
        vertical.triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (Y > View.viewport()->height() - vbar - m)
        vertical.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (X < m)
        horizontal.triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (X > View.viewport()->width() - hbar - m)
        horizontal.triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

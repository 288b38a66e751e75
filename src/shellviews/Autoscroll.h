#pragma once

class QAbstractScrollArea;

// Scrolls View one step towards an edge that the mouse, at (X, Y) in the viewport, is within a
// line's height of: dragging near the edge of a folder view shows what lies beyond it.
void ScrollNearTheEdges(QAbstractScrollArea& View, int X, int Y);

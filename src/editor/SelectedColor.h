#pragma once

#include "platform/Colors.h"
#include "platform/Events.h"

// The colours of selected text. A change fires OnChange, on which the editor repaints.
class TSelectedColor : public TObject {
public:
    TSelectedColor() = default;
    ~TSelectedColor() override = default;

    TColor Background() const { return FBackground; }
    void SetBackground(TColor Value);
    TColor Foreground() const { return FForeground; }
    void SetForeground(TColor Value);

    TNotifyEvent OnChange;

private:
    TColor FBackground = clHighlight;
    TColor FForeground = clHighlightText;
};

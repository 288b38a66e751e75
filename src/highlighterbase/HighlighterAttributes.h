#pragma once

#include <string>

#include "platform/Colors.h"
#include "platform/Events.h"
#include "platform/Font.h"
#include "platform/RegistryStore.h"

class Registry;

// The display style of one kind of token: colours and font style. A colour of clNone means the
// editor's own colour. Setters that change a value fire OnChange.
class THighlighterAttributes : public TObject {
public:
    explicit THighlighterAttributes(const std::string& AName);
    ~THighlighterAttributes() override = default;

    // Copies name, colours and style; fires OnChange once when a colour or the style differed
    // (a different name alone fires nothing).
    virtual void Assign(const THighlighterAttributes& Source);
    virtual void Changed();
    // Reads the colours and style from the older "colour settings" layout (16-colour table indexes
    // and flags). True only when everything was read.
    virtual bool LoadFromColorSettings(RegistryRoot RootKey, const std::string& Key, const std::string& AttrName,
                                       bool OldStyle);

    // Against an open registry object: the subkey Name relative to its key, values "Background",
    // "Foreground" and "Style". The registry's key is opened again afterwards.
    bool LoadFromRegistry(Registry& Reg);
    bool SaveToRegistry(Registry& Reg);

    TColor Background() const { return FBackground; }
    void SetBackground(TColor Value);
    TColor Foreground() const { return FForeground; }
    void SetForeground(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    const std::string& Name() const { return FName; }

    TNotifyEvent OnChange;

private:
    TColor FBackground = clNone;
    TColor FForeground = clNone;
    std::string FName;
    TFontStyles FStyle = 0;
};

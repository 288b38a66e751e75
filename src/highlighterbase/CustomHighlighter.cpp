/*
 * Supplies what highlighters share: a name-ordered list of owned attributes, change and
 * destruction notices, and registry storage of the attributes. The two skipping methods are built
 * only on the scanner's virtual methods, so a language works without its own faster versions.
 */
#include "CustomHighlighter.h"

#include "platform/Registry.h"

TCustomHighlighter::TCustomHighlighter() : FAttrChangeHooks(this), FFreeNotifications(this)
{
    FAttributes.SetDuplicates(TDuplicates::dupError);
    // Sorting means that adding an attribute can shift the indexes of those already there.
    FAttributes.SetSorted(true);
}

TCustomHighlighter::~TCustomHighlighter()
{
    // Fired while the attributes still exist. The derived part is already destroyed, so
    // subscribers must not call the language's own methods.
    FFreeNotifications.Fire();
    for (int i = FAttributes.Count() - 1; i >= 0; --i)
        delete static_cast<THighlighterAttributes*>(FAttributes.GetObject(i));
}

int TCustomHighlighter::AttrCount() const { return FAttributes.Count(); }

THighlighterAttributes* TCustomHighlighter::Attribute(int Index) const
{
    if (Index < 0 || Index >= FAttributes.Count())
        return nullptr;
    return static_cast<THighlighterAttributes*>(FAttributes.GetObject(Index));
}

TCharSet TCustomHighlighter::IdentifierChars() const
{
    TCharSet set;
    for (int c = 33; c <= 255; ++c)
        set.set(static_cast<size_t>(c));
    return set;
}

void TCustomHighlighter::SetDefaultFilter(const std::string& Value)
{
    if (FDefaultFilter != Value)
        FDefaultFilter = Value;
}

THighlighterAttributes* TCustomHighlighter::AddAttribute(std::unique_ptr<THighlighterAttributes> Attr)
{
    if (!Attr)
        return nullptr;
    // Ownership is released only after the list has accepted the attribute; if adding throws, the
    // unique_ptr still frees it.
    FAttributes.AddObject(Attr->Name(), Attr.get());
    return Attr.release();
}

void TCustomHighlighter::SetAttributesOnChange(const TNotifyEvent& Event)
{
    for (int i = FAttributes.Count() - 1; i >= 0; --i)
        Attribute(i)->OnChange = Event;
}

void TCustomHighlighter::AttributeChanged(TObject*) { FAttrChangeHooks.Fire(); }

void TCustomHighlighter::NextToEndOfLine()
{
    while (!EndOfLine())
        Next();
}

void TCustomHighlighter::NextToPosition(int Pos)
{
    // A token at 4 of length 3 ends at 7: it is skipped for Pos 7 but kept for Pos 6.
    while (!EndOfLine() && GetTokenPos() + static_cast<int>(GetToken().size()) <= Pos)
        Next();
}

bool TCustomHighlighter::LoadFromRegistry(RegistryRoot RootKey, const std::string& Key)
{
    Registry reg(RootKey);
    if (!reg.OpenKeyReadOnly(Key))
        return false;
    bool result = true;
    // Attributes loaded before a failure keep their new values.
    for (int i = 0; i < AttrCount() && result; ++i)
        result = Attribute(i)->LoadFromRegistry(reg);
    return result;
}

bool TCustomHighlighter::SaveToRegistry(RegistryRoot RootKey, const std::string& Key)
{
    Registry reg(RootKey);
    if (!reg.OpenKey(Key, true))
        return false;
    bool result = true;
    for (int i = 0; i < AttrCount() && result; ++i)
        result = Attribute(i)->SaveToRegistry(reg);
    reg.CloseKey();
    return result;
}

#include "Dialogs.h"

#include <utility>

namespace {

class TNoDialogs : public IDialogs {
public:
    int MessageBox(const std::string&, const std::string&, unsigned Flags) override
    {
        // The low four bits select the buttons: MB_YESNO | MB_ICONQUESTION is 0x24, which gives 4
        // and so IDYES.
        switch (Flags & 0xF) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        default:
            return IDOK;
        }
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    void Beep(unsigned) override {}
    std::optional<std::vector<std::string>> OpenFile(const TFileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const TFileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SelectFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<TColor> ChooseColor(TColor) override { return std::nullopt; }
    std::optional<TFont> ChooseFont(const TFont&, bool) override { return std::nullopt; }
};

IDialogs* gBackend = nullptr;

}  // namespace

IDialogs& Dialogs()
{
    static TNoDialogs none;
    return gBackend ? *gBackend : none;
}

IDialogs* SetDialogsBackend(IDialogs* Backend) { return std::exchange(gBackend, Backend); }

int BeepAndAsk(const std::string& Text, const std::string& Caption, unsigned Flags)
{
    // Keeps only the icon bits, so 0x24 beeps as MB_ICONQUESTION (0x20).
    Dialogs().Beep(Flags & 0xF0);
    return Dialogs().MessageBox(Text, Caption, Flags);
}

/*
 * Routes icon requests to the installed backend, or to a stand-by object that finds none, so
 * callers always get a usable reference.
 */
#include "IconSource.h"

#include <utility>

namespace {

class TNoIcons : public IIconSource {
public:
    int IconCount(const std::string&) override { return 0; }
    std::optional<TIconPicture> ExtractIcon(const std::string&, int) override { return std::nullopt; }
};

TNoIcons gNoIcons;
IIconSource* gBackend = nullptr;

}  // namespace

IIconSource& IconSource() { return gBackend ? *gBackend : gNoIcons; }

IIconSource* SetIconSourceBackend(IIconSource* Backend) { return std::exchange(gBackend, Backend); }

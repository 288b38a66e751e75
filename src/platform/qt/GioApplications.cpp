/*
 * Asks GIO which applications handle a MIME type, starts one on a set of files and reports the
 * user's data and config folders. Applications are passed around by id: the listing and the
 * default lookup return ids, and launching searches the installed applications for one. GIO
 * objects stay inside, held by smart pointers that drop one reference each, and callers receive
 * plain strings.
 */
#include "GioApplications.h"

#include <gio/gio.h>

#include <memory>

namespace {

struct TUnref {
    void operator()(gpointer Object) const { g_object_unref(Object); }
};
using TAppInfo = std::unique_ptr<GAppInfo, TUnref>;

// Every application for the type, in GIO's order (the default first), each once.
std::vector<TAppInfo> AllFor(const std::string& MimeType)
{
    std::vector<TAppInfo> apps;
    if (MimeType.empty())
        return apps;
    gchar* type = g_content_type_from_mime_type(MimeType.c_str());
    // Falls back to the MIME type itself when GIO has no content type for it.
    GList* list = g_app_info_get_all_for_type(type ? type : MimeType.c_str());
    g_free(type);
    for (GList* node = list; node; node = node->next)
        apps.emplace_back(static_cast<GAppInfo*>(node->data));  // takes the list's reference
    // Frees only the list nodes; the references they carried now belong to apps.
    g_list_free(list);
    return apps;
}

}  // namespace

std::vector<TGioApplication> GioApplicationsFor(const std::string& MimeType)
{
    std::vector<TGioApplication> result;
    for (const TAppInfo& app : AllFor(MimeType)) {
        const char* id = g_app_info_get_id(app.get());
        const char* name = g_app_info_get_name(app.get());
        // An entry without an id is left out, since GioLaunch could not find it again.
        if (!id || !g_app_info_should_show(app.get()))
            continue;
        result.push_back({id, name ? name : id});
    }
    return result;
}

std::string GioDefaultApplicationFor(const std::string& MimeType)
{
    if (MimeType.empty())
        return std::string();
    gchar* type = g_content_type_from_mime_type(MimeType.c_str());
    const TAppInfo app(g_app_info_get_default_for_type(type ? type : MimeType.c_str(), FALSE));
    g_free(type);
    const char* id = app ? g_app_info_get_id(app.get()) : nullptr;
    // The id belongs to app, so it is copied into the returned string before app is released.
    return id ? id : std::string();
}

bool GioLaunch(const std::string& ApplicationId, const std::vector<std::string>& Paths, std::string& Error)
{
    GAppInfo* app = nullptr;
    std::vector<TAppInfo> owned;
    // Look the entry up among the ones GIO knows for any type: the id alone names it.
    GList* all = g_app_info_get_all();
    for (GList* node = all; node; node = node->next) {
        auto* info = static_cast<GAppInfo*>(node->data);
        owned.emplace_back(info);
        const char* id = g_app_info_get_id(info);
        // The first match is kept and the loop runs on, so that every entry's reference ends up in
        // owned. That vector also keeps app valid until the function returns.
        if (!app && id && ApplicationId == id)
            app = info;
    }
    g_list_free(all);
    if (!app) {
        Error = "The application " + ApplicationId + " is not installed.";
        return false;
    }
    GList* uris = nullptr;
    for (const std::string& path : Paths) {
        GFile* file = g_file_new_for_path(path.c_str());
        // g_file_get_uri returns a new string, which the list owns until g_list_free_full frees it
        // with the nodes. With no Paths the list stays null and the application starts without
        // files.
        uris = g_list_append(uris, g_file_get_uri(file));
        g_object_unref(file);
    }
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_uris(app, uris, nullptr, &error);
    g_list_free_full(uris, g_free);
    if (!launched) {
        // Error is written only on failure, with GIO's message if there is one; it must be copied
        // before g_error_free releases it.
        Error = error && error->message ? error->message : "The application could not be started.";
        if (error)
            g_error_free(error);
        return false;
    }
    return true;
}

std::string GioUserDataDir() { return g_get_user_data_dir(); }

std::string GioUserConfigDir() { return g_get_user_config_dir(); }

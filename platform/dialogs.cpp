/*
 * Opens GTK file choosers and message boxes from JSON arguments and answers each one through its
 * Responder once the user has responded. run_dialog picks the dialog by operation name;
 * open_chooser or show_message builds it, connects a response handler that owns the responder,
 * shows it and returns at once. The answer comes later from that handler, on the main loop, and
 * the handler then releases the dialog. Missing or wrongly typed arguments read as empty text or
 * false instead of failing.
 */
#include "platform/dialogs.h"

#include <string>

#include "platform/g_callbacks.h"

namespace lumvik {
namespace {

// If args is not an object, find gives end(), so the result is an empty string here too and
// nothing throws.
std::string text_arg(const nlohmann::json& args, const char* key) {
  auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool bool_arg(const nlohmann::json& args, const char* key) {
  auto it = args.find(key);
  return it != args.end() && it->is_boolean() && it->get<bool>();
}

// filters: [{name, extensions: ["json", ...]}]
void add_filters(GtkFileChooser* chooser, const nlohmann::json& args) {
  auto filters = args.find("filters");
  if (filters == args.end() || !filters->is_array()) return;
  for (const auto& entry : *filters) {
    if (!entry.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text_arg(entry, "name").c_str());
    auto extensions = entry.find("extensions");
    if (extensions != entry.end() && extensions->is_array()) {
      for (const auto& extension : *extensions) {
        if (!extension.is_string()) continue;
        std::string text = extension.get<std::string>();
        // "json" becomes the pattern "*.json", while "*" stays as it is and matches every name.
        // The temporary string lives until the call returns.
        gtk_file_filter_add_pattern(filter, text == "*" ? "*" : ("*." + text).c_str());
      }
    }
    // The chooser takes over the new filter's floating reference, so there is nothing to release
    // here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

std::string path_of(GFile* file) {
  char* raw = g_file_get_path(file);
  // g_file_get_path gives null for a file without a local path, and a std::string must not be
  // built from null; such a file becomes an empty string.
  std::string path = raw ? raw : "";
  g_free(raw);
  return path;
}

// The chosen path, the list of them, or null when cancelled.
nlohmann::json chosen(GtkNativeDialog* dialog, gint response, bool multiple) {
  nlohmann::json result = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (multiple) {
      result = nlohmann::json::array();
      GSList* files = gtk_file_chooser_get_files(chooser);
      // The list and the files in it both belong to the caller, so each file is released in the
      // loop and the list itself after it.
      for (GSList* item = files; item; item = item->next) {
        result.push_back(path_of(G_FILE(item->data)));
        g_object_unref(item->data);
      }
      g_slist_free(files);
    } else if (GFile* file = gtk_file_chooser_get_file(chooser)) {
      result = path_of(file);
      g_object_unref(file);
    }
  }
  return result;
}

void open_chooser(GtkWindow* parent, bool save, const nlohmann::json& args, std::shared_ptr<Responder> responder,
                  std::function<void(const std::string&)> save_chosen) {
  // Saving names a single file, so "directory" and "multiple" are ignored when save is set.
  bool directory = !save && bool_arg(args, "directory");
  GtkFileChooserAction action = save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
  std::string title = text_arg(args, "title");
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title.c_str(), parent, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  const bool multiple = !save && bool_arg(args, "multiple");
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_file_chooser_set_create_folders(chooser, save || bool_arg(args, "canCreateDirectories"));
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, args);
  std::string default_path = text_arg(args, "defaultPath");
  if (!default_path.empty()) {
    if (save) {
      // "/home/a/show.json" opens the folder "/home/a" with "show.json" filled in. For a bare
      // "show.json" the folder part is ".", so only the name is set and the chooser picks its own
      // folder.
      char* folder = g_path_get_dirname(default_path.c_str());
      char* name = g_path_get_basename(default_path.c_str());
      if (g_path_is_absolute(default_path.c_str())) gtk_file_chooser_set_current_folder(chooser, folder);
      gtk_file_chooser_set_current_name(chooser, name);
      g_free(folder);
      g_free(name);
    } else if (g_file_test(default_path.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, default_path.c_str());
    }
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The handler, and with it the responder, goes with the dialog.
  connect_signal<void(GtkNativeDialog*, gint)>(
      dialog, "response",
      [responder = std::move(responder), multiple, save, save_chosen = std::move(save_chosen)](GtkNativeDialog* shown,
                                                                                              gint response) {
        // The choice is read from the dialog itself, so this has to come before the dialog is
        // released below.
        const nlohmann::json answer = chosen(shown, response, multiple);
        // A cancelled save is null and not a string, so it never reaches save_chosen.
        if (save && answer.is_string() && save_chosen) save_chosen(answer.get<std::string>());
        responder->resolve(answer.dump());
        g_object_unref(shown);
      });
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void show_message(GtkWindow* parent, const nlohmann::json& args, std::shared_ptr<Responder> responder) {
  std::string kind = text_arg(args, "kind");
  GtkMessageType type = kind == "error" ? GTK_MESSAGE_ERROR : kind == "warning" ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
  // The message goes in through "%s" so that a percent sign in it is shown and not read as a
  // format.
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s",
                                             text_arg(args, "message").c_str());
  std::string title = text_arg(args, "title");
  if (!title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  connect_signal<void(GtkDialog*, gint)>(dialog, "response", [responder = std::move(responder)](GtkDialog* shown, gint) {
    // Whichever way the box is closed, the answer is the same null.
    responder->resolve("null");
    gtk_widget_destroy(GTK_WIDGET(shown));
  });
  gtk_widget_show(dialog);
}

}  // namespace

bool run_dialog(GtkWindow* parent, std::string_view operation, const nlohmann::json& args,
                std::shared_ptr<Responder> responder, std::function<void(const std::string&)> save_chosen) {
  if (operation == "plugin:dialog|open") {
    open_chooser(parent, false, args, std::move(responder), nullptr);
  } else if (operation == "plugin:dialog|save") {
    open_chooser(parent, true, args, std::move(responder), std::move(save_chosen));
  } else if (operation == "plugin:dialog|message") {
    show_message(parent, args, std::move(responder));
  } else {
    // Nothing has been shown or answered at this point, so the answer is left to the caller.
    return false;
  }
  return true;
}

}  // namespace lumvik

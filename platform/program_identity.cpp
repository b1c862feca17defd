#include "platform/program_identity.h"

#include <cstring>

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include "platform/program_icon_drawing.h"

namespace lumvik {

void set_program_name() {
  // Left to GLib, the name would be whatever path the program was started by.
  g_set_prgname(kWindowClass);
}

void set_window_class_and_icon() {
  gdk_set_program_class(kWindowClass);
  GList* icons = nullptr;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    GInputStream* stream = g_memory_input_stream_new_from_data(kProgramIconSvg, std::strlen(kProgramIconSvg), nullptr);
    GdkPixbuf* icon = gdk_pixbuf_new_from_stream_at_scale(stream, size, size, TRUE, nullptr, nullptr);
    g_object_unref(stream);
    if (!icon) break;  // no SVG loader: every size would fail alike
    icons = g_list_append(icons, icon);
  }
  if (icons) gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

bool write_program_icon(const std::string& folder, const std::string& name) {
  g_mkdir_with_parents(folder.c_str(), 0700);
  const std::string path = folder + "/" + name + ".svg";
  return g_file_set_contents(path.c_str(), kProgramIconSvg, -1, nullptr) != FALSE;
}

}  // namespace lumvik

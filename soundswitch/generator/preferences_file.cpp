/*
 * Builds the preferences dictionary with libplist and returns it serialized as binary or XML.
 */
#include "soundswitch/generator/preferences_file.h"

#include <plist/plist.h>

#include <cstdlib>

namespace lumvik::generator {

std::vector<std::uint8_t> preferences_plist(const std::string& soundswitch_path, PlistForm form) {
  plist_t root = plist_new_dict();
  // The dictionary takes ownership of each node set in it, so freeing the root at the end frees
  // them too.
  plist_dict_set_item(root, "SoundSwitchPath", plist_new_string(soundswitch_path.c_str()));
  plist_dict_set_item(root, "LastOpenedVersion", plist_new_string("2.11.0"));
  char* data = nullptr;
  std::uint32_t length = 0;
  if (form == PlistForm::binary) plist_to_bin(root, &data, &length);
  else plist_to_xml(root, &data, &length);
  // The bytes are copied before libplist's buffer is freed.
  std::vector<std::uint8_t> bytes(data, data + length);
  std::free(data);
  plist_free(root);
  return bytes;
}

}  // namespace lumvik::generator

/*
 * Turns a JSON description into files on disk: a project folder, or a home folder's preferences.
 * Most keys have defaults, so a short description is enough; a missing required key or a value of
 * the wrong type throws, and the two public functions turn that into a failed result. The autoloop
 * files come before the index files, because the loop that writes them also collects the records
 * the indexes list. Files are written one at a time, so a failure midway leaves the earlier ones
 * in place.
 */
#include "soundswitch/generator/project_folder.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "soundswitch/format/container_writer.h"
#include "soundswitch/format/index_file.h"
#include "soundswitch/generator/broken_field.h"
#include "soundswitch/generator/preferences_file.h"
#include "soundswitch/generator/sample_autoloop.h"
#include "soundswitch/generator/sample_index.h"
#include "soundswitch/generator/venue_file.h"
#include "soundswitch/project/project_files.h"
#include "soundswitch/projects/project_list.h"

namespace lumvik::generator {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

Result<void> write_bytes(const fs::path& path, const Bytes& bytes) {
  std::error_code error;
  // The error is not looked at here: if the folder could not be made, the stream fails to open and
  // the test below reports it.
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) return fail(path.string() + ": can't write");
  return {};
}

// Only a missing key gives the fallback. A key that is present but is not a string, or not a GUID,
// throws, so a typing mistake is not quietly replaced.
Guid guid_field(const json& j, const char* key, Guid fallback = {}) {
  if (!j.contains(key)) return fallback;
  const auto id = parse_guid_text(j.at(key).get<std::string>());
  if (!id) throw std::runtime_error(std::string("not a GUID: ") + j.at(key).get<std::string>());
  return *id;
}

AttributeSpec attribute_of(const json& j) {
  AttributeSpec a;
  a.id = j.value("id", 1u);
  a.name = j.value("name", std::string("Dimmer"));
  a.channel = j.value("channel", 0u);
  // An explicit null counts as absent; without the second test, get would throw on it.
  if (j.contains("fine") && !j.at("fine").is_null()) a.fine = j.at("fine").get<std::uint32_t>();
  a.from = j.value("from", 0u);
  a.to = j.value("to", 255u);
  for (const json& r : j.value("ranges", json::array())) {
    // value() returns the type of its default, so the uint16_t defaults give values that fit a
    // braced initializer, which refuses narrowing.
    a.ranges.push_back({r.value("from", std::uint16_t{0}), r.value("to", std::uint16_t{255}), r.value("action", 0u),
                        r.value("name", std::string("Open"))});
  }
  return a;
}

VenueFileSpec venue_file_of(const json& j) {
  // The string "sample" stands for the whole built-in sample. Any other value that is not an
  // object throws at the first value() call below.
  if (j.is_string() && j.get<std::string>() == "sample") return sample_venue_file();
  VenueFileSpec spec;
  for (const json& p : j.value("profiles", json::array())) {
    ProfileSpec profile{guid_field(p, "id"), p.value("name", std::string("Profile")),
                        p.value("manufacturer", std::string("Maker")), {}, std::nullopt};
    for (const json& m : p.value("modes", json::array())) {
      ModeSpec mode{m.value("name", std::string("Mode")), m.value("channels", 1u), {}};
      for (const json& c : m.value("cells", json::array())) {
        CellSpec cell{c.value("name", std::string("Cell")), {}};
        for (const json& a : c.value("attributes", json::array())) cell.attributes.push_back(attribute_of(a));
        mode.cells.push_back(std::move(cell));
      }
      profile.modes.push_back(std::move(mode));
    }
    // Kept apart from the modes listed above, so a description can declare a count that differs
    // from them.
    if (p.contains("declaredModes")) profile.declared_modes = p.at("declaredModes").get<std::uint32_t>();
    spec.profiles.push_back(std::move(profile));
  }
  for (const json& v : j.value("venues", json::array())) {
    VenueSpec venue{guid_field(v, "id"), v.value("name", std::string("Venue")), {}, std::nullopt};
    for (const json& l : v.value("lights", json::array())) {
      LightSpec light{l.value("name", std::string("Light")), l.value("node", 0u), l.value("cells", 1u),
                      guid_field(l, "profile"), l.value("mode", 0u), l.value("channel", 0u),
                      l.value("invertPan", false), l.value("invertTilt", false), l.value("category", 2u), {}};
      // The raw byte is set beside the bool, so a description can ask for values other than 0 and
      // 1.
      if (l.contains("invertPanByte")) light.odd.invert_pan_byte = l.at("invertPanByte").get<std::uint8_t>();
      if (l.contains("invertTiltByte")) light.odd.invert_tilt_byte = l.at("invertTiltByte").get<std::uint8_t>();
      if (l.contains("treeLeaves")) light.odd.tree_leaves = l.at("treeLeaves").get<std::uint32_t>();
      venue.lights.push_back(std::move(light));
    }
    // Without this key the venue has no slot table at all, while an empty object gives a table
    // with its first run, no bank names and no looks.
    if (v.contains("lookSlots")) {
      const json& t = v.at("lookSlots");
      LookTableSpec table{t.value("firstRun", true), std::nullopt, {}};
      if (t.contains("bankNames")) table.bank_names = t.at("bankNames").get<std::vector<std::string>>();
      for (const json& l : t.value("looks", json::array())) {
        // The slot has no default: a look without one throws.
        LookSlotSpec look{l.at("slot").get<std::uint32_t>(), l.value("name", std::string("Look")), {}, l.value("fadeIn", 0.0)};
        // Each intensity is a two-element array, number then level, such as [1, 0.5]; a shorter
        // one throws.
        for (const json& i : l.value("intensities", json::array())) look.intensities.emplace_back(i.at(0).get<std::uint32_t>(), i.at(1).get<double>());
        table.looks.push_back(std::move(look));
      }
      venue.look_slots = std::move(table);
    }
    spec.venues.push_back(std::move(venue));
  }
  spec.padding = j.value("padding", std::size_t{0});
  spec.position_lists = j.value("positionLists", 1u);
  spec.trees_first = j.value("treesFirst", false);
  // Left at the spec's own default when absent, which an empty array in the description would
  // replace.
  if (j.contains("positionOrder")) spec.position_order = j.at("positionOrder").get<std::vector<std::uint32_t>>();
  for (const json& p : j.value("positions", json::array())) {
    PositionSpec position{guid_field(p, "id"), p.value("name", std::string("Position")), p.value("colour", 0xFFFFFFFFu), {}};
    const json venues = p.value("venues", json::object());  // kept alive while its items are walked
    // The object's keys are the venues' GUIDs as text, and each value is the array of heads for
    // that venue.
    for (const auto& [venue, heads] : venues.items()) {
      std::vector<PositionHead> list;
      for (const json& h : heads) list.push_back({h.value("node", 0u), h.value("pan", 0u), h.value("tilt", 0u)});
      position.venues.emplace_back(*parse_guid_text(venue), std::move(list));
    }
    spec.positions.push_back(std::move(position));
  }
  for (const json& c : j.value("attributeCues", json::array())) {
    spec.attribute_cues.push_back({guid_field(c, "id"), c.value("name", std::string("Cue")), guid_field(c, "venue"),
                                   c.value("entries", 1u)});
  }
  return spec;
}

// Both keys hold a field's index in the marks, counted from 0. When both are given, breakField
// wins and the cut is not made. Only the damaged bytes are kept; the expected error that comes
// with them is dropped.
Bytes maybe_broken(Bytes bytes, const FieldMarks& marks, const json& j) {
  if (j.contains("breakField")) return break_field(bytes, marks.at(j.at("breakField").get<std::size_t>())).bytes;
  if (j.contains("cutAtField")) return cut_at_field(bytes, marks.at(j.at("cutAtField").get<std::size_t>())).bytes;
  return bytes;
}

Result<void> write_autoloops(const json& description, const fs::path& folder) {
  std::vector<SlotRecord> records;
  for (const json& a : description.value("autoloops", json::array())) {
    SampleShape shape;
    for (const json& v : a.value("venues", json::array())) shape.venues.push_back(*parse_guid_text(v.get<std::string>()));
    shape.tracks = a.value("tracks", 2u);
    shape.points = a.value("points", 3u);
    shape.movements = a.value("movements", 1u);
    shape.bars = a.value("bars", 16u);
    shape.sub_version = a.value("subVersion", 13u);
    // Required, since the file's name and the index record both depend on it.
    const std::uint32_t slot = a.at("slot").get<std::uint32_t>();
    // Falls back to the slot, so two autoloops described alike still get different seeds.
    shape.seed = a.value("seed", slot);
    FieldMarks marks;
    const Bytes bytes = write_container(sample_autoloop(shape), &marks);
    // The damage touches only the autoloop's own file; the record below still carries the
    // described name and bars, so a broken file can be listed as if it were whole.
    LUMVIK_TRY_VOID(write_bytes(folder / autoloop_file_name(slot), maybe_broken(bytes, marks, a)));
    // With "indexed": false the file is on disk but no index record names it.
    if (a.value("indexed", true)) records.push_back({slot, a.value("name", std::string("Autoloop")), shape.bars});
  }
  const json index_break = description.value("indexBreakField", json::object());
  // Both index files are written even when there are no autoloops. Each call is given the full
  // list of records; nothing here sorts them by kind.
  for (const auto& [kind, name] : {std::pair{kIndexKind, kIndexFileName}, std::pair{kIndexExKind, kIndexExFileName}}) {
    Bytes bytes;
    FieldMarks marks;
    // Fails when a name cannot be a text field, for example one with a control character or more
    // than 300 UTF-16 units. The autoloop files are already written by then.
    if (!write_index_file(factory_index_file(kind, records), bytes, &marks)) return fail("an autoloop's name can't be written");
    // The file must be named in full, as "SoundSwitchAutoLoops.bin"; any other text leaves both
    // indexes whole. Once it matches, "field" is required.
    if (index_break.value("file", std::string()) == name)
      bytes = break_field(bytes, marks.at(index_break.at("field").get<std::size_t>())).bytes;
    LUMVIK_TRY_VOID(write_bytes(folder / name, bytes));
  }
  return {};
}

}  // namespace

Result<void> write_project_folder(const json& description, const fs::path& folder) {
  // The JSON library's exceptions and guid_field's runtime_error both derive from std::exception,
  // so one handler serves the helpers called from here.
  try {
    Bytes venues;
    // Without "venueFile" the default is the string "sample", which venue_file_of takes as the
    // built-in sample.
    if (!write_venue_file(venue_file_of(description.value("venueFile", json("sample"))), venues))
      return fail("the venue file's description doesn't fit its layout");
    LUMVIK_TRY_VOID(write_bytes(folder / kVenueFileName, venues));
    if (description.contains("ssproj")) {
      const json& ssproj = description.at("ssproj");
      // A string is written exactly as given, so a description can supply text that is not valid
      // JSON; any other value is written as JSON indented by 2.
      const std::string text = ssproj.is_string() ? ssproj.get<std::string>() : ssproj.dump(2);
      LUMVIK_TRY_VOID(write_bytes(folder / kProjectFileName, Bytes(text.begin(), text.end())));
    }
    return write_autoloops(description, folder);
  } catch (const std::exception& failure) {
    return fail(std::string("a description the generator can't follow: ") + failure.what());
  }
}

Result<void> write_preferences(const json& description, const fs::path& home) {
  try {
    // Any form other than "xml" gives binary, a misspelled one included.
    const auto form = description.value("form", std::string("binary")) == "xml" ? PlistForm::xml : PlistForm::binary;
    // The path has no default, so a description without "soundSwitchPath" throws and no
    // preferences are written.
    return write_bytes(soundswitch_preferences_file(home),
                       preferences_plist(description.at("soundSwitchPath").get<std::string>(), form));
  } catch (const std::exception& failure) {
    return fail(std::string("a description the generator can't follow: ") + failure.what());
  }
}

}  // namespace lumvik::generator

/*
 * Salvages show ids and names from an index that the strict reader refused. The JSON library's
 * event reader drives Collector, which keeps a stack of the open containers and gives each one a
 * role taken from its parent. Strings are picked up by role and position, and an entry is stored
 * when its container closes. A syntax error therefore ends the reading without losing what was
 * stored before it.
 */
#include "core/shows/index_recovery.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"
#include "core/files/path_name.h"
#include "core/shows/show_names.h"

namespace lumvik {
namespace {


// Where a container sits in the index: its root, the shows list, one show entry, or
// anywhere else (skipped).
enum class Role { root, shows, entry, other };

// One open container. The id and name are filled in only for a show entry and wait here until it
// closes.
struct Open {
  Role role;
  bool is_object;
  std::string key;        // objects: the key of the value that comes next
  std::size_t index = 0;  // arrays: the position of the value that comes next
  std::optional<std::string> id;
  std::optional<std::string> name;
};

// Follows the reader's events, keeping every entry that ends before the text does.
class Collector final : public nlohmann::json_sax<nlohmann::json> {
 public:
  RecoveredIndex recovered;

  bool null() override { return value_done(); }
  bool boolean(bool) override { return value_done(); }
  bool number_integer(number_integer_t) override { return value_done(); }
  bool number_unsigned(number_unsigned_t) override { return value_done(); }
  bool number_float(number_float_t, const string_t&) override { return value_done(); }
  bool binary(binary_t&) override { return value_done(); }
  bool string(string_t& text) override {
    if (!open_.empty()) {
      Open& at = open_.back();
      // An entry may be an object or a two-element array, so {"id":"a","name":"B"} and ["a","B"]
      // give the same show. With a repeated key the first string wins.
      const bool first = at.is_object ? at.key == "id" : at.index == 0;
      const bool second = at.is_object ? at.key == "name" : at.index == 1;
      if (at.role == Role::entry && first && !at.id) at.id = text;
      if (at.role == Role::entry && second && !at.name) at.name = text;
      const bool active = at.is_object ? at.key == "active" : at.index == 0;
      if (at.role == Role::root && active && !recovered.active) recovered.active = text;
    }
    return value_done();
  }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool key(string_t& key) override {
    // A key event comes only inside an object, so the stack is not empty here.
    open_.back().key = key;
    return true;
  }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool open(bool is_object) {
    // Returning false stops the reader, which bounds the stack for deeply nested text.
    if (open_.size() >= kMaxJsonDepth) return false;
    Role role = Role::other;
    if (open_.empty()) {
      role = Role::root;
    } else {
      const Open& at = open_.back();
      const bool shows = at.is_object ? at.key == "shows" : at.index == 1;
      if (at.role == Role::root && shows) role = Role::shows;
      // Containers inside an entry keep the role other, so an "id" nested deeper is not taken for
      // the show's own.
      if (at.role == Role::shows) role = Role::entry;
    }
    open_.push_back(Open{role, is_object, {}, 0, {}, {}});
    return true;
  }

  bool close() {
    Open done = std::move(open_.back());
    open_.pop_back();
    // An entry cut off by the end of the text never gets here, and one without a string id and a
    // string name is dropped.
    if (done.role == Role::entry && done.id && done.name) keep(*done.id, *done.name);
    return value_done();
  }

  bool value_done() {
    // Runs after the value has been looked at, so string() still sees that value's own position.
    if (!open_.empty() && !open_.back().is_object) ++open_.back().index;
    return true;
  }

  void keep(const std::string& id, const std::string& name) {
    if (!is_safe_path_name(id)) return;
    auto trimmed = validate_show_name(name);
    if (!trimmed) return;
    // For a repeated id the first entry stays, with its name.
    const bool listed = std::any_of(recovered.shows.begin(), recovered.shows.end(),
                                    [&](const ShowInfo& show) { return show.id == id; });
    if (!listed) recovered.shows.push_back({id, *trimmed});
  }

  std::vector<Open> open_;
};

}  // namespace

RecoveredIndex recover_shows_index(std::string_view text) {
  // Non-strict reading does not object to text after the value. The result is ignored because a
  // failed parse still leaves the shows collected so far.
  Collector collector;
  (void)nlohmann::json::sax_parse(text.begin(), text.end(), &collector, nlohmann::detail::input_format_t::json,
                        /*strict=*/false);
  return std::move(collector.recovered);
}

}  // namespace lumvik

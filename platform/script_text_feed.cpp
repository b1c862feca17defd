#include "platform/script_text_feed.h"

#include <string>

namespace lumvik {
namespace {

// UTF-16 units a piece takes out at most: up to 1.5 MB of UTF-8, a few milliseconds to convert.
constexpr double kPieceUnits = 512 * 1024;

// A piece of at most `units` from `from`, never ending between the two halves of a pair.
constexpr const char* kPieceOf = R"((function (text, from, units) {
  let to = Math.min(text.length, from + units);
  const last = text.charCodeAt(to - 1);
  if (to < text.length && last >= 0xD800 && last <= 0xDBFF) to -= 1;
  return text.substring(from, to);
}))";

JSCValue* length_function(JSCContext* jsc) {
  return jsc_context_evaluate(jsc, "(function (text) { return text.length; })", -1);
}

double units_of(JSCValue* length_of, JSCValue* text) {
  JSCValue* length = jsc_value_function_call(length_of, JSC_TYPE_VALUE, text, G_TYPE_NONE);
  const double units = jsc_value_is_number(length) ? jsc_value_to_double(length) : 0.0;
  g_object_unref(length);
  return units;
}

struct Feed {
  Feed(JSCValue* text_in, std::shared_ptr<TextPipe> pipe_in, std::uint64_t max_bytes_in)
      : text(JSC_VALUE(g_object_ref(text_in))),
        length_of(length_function(jsc_value_get_context(text_in))),
        piece_of(jsc_context_evaluate(jsc_value_get_context(text_in), kPieceOf, -1)),
        units(units_of(length_of, text_in)),
        pipe(std::move(pipe_in)),
        max_bytes(max_bytes_in) {}
  ~Feed() {
    pipe->finish();  // a reader never waits on a feed that is gone
    g_object_unref(piece_of);
    g_object_unref(length_of);
    g_object_unref(text);
  }
  Feed(const Feed&) = delete;
  Feed& operator=(const Feed&) = delete;

  // One turn: a piece when the pipe has room; whether to come back.
  bool step() {
    if (pipe->stopped()) return false;
    if (!pipe->has_room()) return true;
    if (at >= units) {
      pipe->finish();
      return false;
    }
    JSCValue* piece =
        jsc_value_function_call(piece_of, JSC_TYPE_VALUE, text, G_TYPE_DOUBLE, at, G_TYPE_DOUBLE, kPieceUnits, G_TYPE_NONE);
    const double piece_units = units_of(length_of, piece);
    GBytes* bytes = jsc_value_to_string_as_bytes(piece);
    g_object_unref(piece);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    offered += size;
    at += piece_units;
    const bool too_long = offered > max_bytes;
    if (!too_long && piece_units > 0) pipe->offer(std::string(data ? data : "", size));
    g_bytes_unref(bytes);
    if (too_long || piece_units <= 0) {
      pipe->finish(too_long);
      return false;
    }
    return true;
  }

  JSCValue* text;
  JSCValue* length_of;
  JSCValue* piece_of;
  double units;
  std::shared_ptr<TextPipe> pipe;
  std::uint64_t max_bytes;
  double at = 0;
  std::uint64_t offered = 0;
};

}  // namespace

double script_text_units(JSCValue* text) {
  JSCValue* length_of = length_function(jsc_value_get_context(text));
  const double units = units_of(length_of, text);
  g_object_unref(length_of);
  return units;
}

void feed_script_text(JSCValue* text, std::shared_ptr<TextPipe> pipe, std::uint64_t max_bytes) {
  auto* feed = new Feed(text, std::move(pipe), max_bytes);
  // A turn at most every millisecond while the reader has not taken what waits.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, 1, [](gpointer data) -> gboolean { return static_cast<Feed*>(data)->step() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE; },
      feed, [](gpointer data) { delete static_cast<Feed*>(data); });
}

}  // namespace lumvik
